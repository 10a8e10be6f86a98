#pragma once
// The renderer with its scene: a CGraphics started on a hidden window, an object factory
// published beside it, and a working folder whose Assets hold the game's files (linked one
// by one, so that a test can add its own meshes and materials) plus the mesh fixtures.
// Objects are built by hand (a transform and a mesh component) and reach the renderer
// through the factory's purge, as in the game. Needs a display (a private Xvfb when
// DISPLAY is not set).

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "support/DisplayRequirement.h"
#include "support/LogCapture.h"
#include "support/RendererOnWindow.h"
#include "support/RendererPurgeConsumers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SceneTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    struct SObjectDesc
    {
        std::string mesh = "ThreeParts.x";
        std::string material = "Cel.txt";
        std::string texture = "NONE";
        NMath::Vector3 position{0, 0, 10};
        float radius = 4.0f;
        bool transparent = false;
        bool postProcess = true;
        bool visible = true;
        bool paintable = false;
        std::uint32_t color = 0xFFFFFFFF;
    };

    void SetUp() override
    {
        InitGlobalSettings();
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(KOV_SOURCE_DIR) / "data" / "Assets";
        for (const char* folder : {"Shaders", "Meshes", "Textures", "Materials"})
        {
            const fs::path mine = m_Folder.MakeFolder(std::string("Assets/") + folder);
            for (const auto& entry : fs::directory_iterator(assets / folder))
            {
                fs::create_symlink(entry.path(), mine / entry.path().filename());
            }
        }
        for (const char* fixture : {"ThreeParts.x", "KnownPose.x", "Skinned.x"})
        {
            fs::create_symlink(fs::path(KOV_SOURCE_DIR) / "tests" / "fixtures" / "meshes" / fixture,
                               m_Folder.Path() / "Assets" / "Meshes" / fixture);
        }
        fs::create_directory_symlink(fs::path(KOV_SOURCE_DIR) / "data" / "Game Data",
                                     m_Folder.Path() / "Game Data");
        g_Settings.bWidescreen = false;
        g_Settings.bPostProcessing = false;
        g_Settings.bDebugdraw = false;
        std::string error;
        const KovTest::RendererStart started =
            m_Renderer.Start("scene test", kWidth, kHeight, error);
        if (started == KovTest::RendererStart::NoDisplay)
        {
            KOV_END_TEST_WITHOUT_DISPLAY(error);
        }
        ASSERT_EQ(started, KovTest::RendererStart::Ok) << error;
        m_Graphics = m_Renderer.Graphics();
        m_Factory = std::make_unique<CObjectFactory>();
        m_Factory->SetPurgeConsumers(&m_Consumers);
        NGraphics::RegisterMeshComponentReader(m_Factory->GetDefinitionReader());
        NGraphics::RegisterSpriteComponentReader(m_Factory->GetDefinitionReader());
        g_pObjectFactory = m_Factory.get();
        // The camera at the origin looking along +z. The factory has no "CameraObject"
        // definition, so the camera keeps its own pose; that report is not the test's.
        m_Graphics->GetCamera().Init();
        m_Log.Clear();
        g_FrameDelta = 1.0f / 60.0f;
    }

    void TearDown() override
    {
        // Objects first: their mesh components give their paint targets back.
        if (m_Factory)
        {
            m_Factory->Shutdown();
        }
        g_pObjectFactory = nullptr;
        m_Factory.reset();
        m_Renderer.Stop();
        m_Graphics = nullptr;
        g_FrameDelta = 0.0f;
    }

    NGraphics::CShaderManager& Shaders() { return *m_Graphics->GetShaderManager(); }
    NPlatform::CRenderDevice& Device() { return m_Graphics->GetDevice(); }

    // A registered object with a transform and a mesh component; it reaches the renderer
    // at the next purge.
    NObject::CGameObject* MakeObject(const SObjectDesc& d)
    {
        auto object = std::make_unique<NObject::CGameObject>();
        object->SetName("test");
        NObject::TransformComponent transform;
        transform.SetPosition(d.position);
        object->SetComponent(transform.Clone());
        NObject::CMeshComponent mesh;
        NObject::MeshDescription description;
        description.Mesh = m_Graphics->GetMeshInstance(d.mesh);
        description.Material = d.material;
        description.Texture = d.texture;
        description.Radius = d.radius;
        description.Transparent = d.transparent;
        description.PostProcess = d.postProcess;
        description.Visible = d.visible;
        description.Paintable = d.paintable;
        description.Color = d.color;
        mesh.InitFromDescription(description, NMath::Vector3(0, 0, 0));
        object->SetComponent(mesh.Clone());
        object->SetId(m_NextId++);
        return m_Factory->RegisterObject(std::move(object));
    }

    static NObject::CMeshComponent* MeshOf(NObject::CGameObject* object)
    {
        return NObject::CMeshComponent::Of(*object);
    }

    // The purge (new objects into the render lists), then one frame of the renderer.
    void Frame()
    {
        m_Factory->PurgeDeadObjects();
        m_Graphics->RenderFrame();
    }

    // Which queue holds jobs of the object, -1 when none.
    int QueueOf(const NObject::CGameObject* object)
    {
        for (int q = 0; q < NGraphics::kQueueCount; ++q)
        {
            for (const NGraphics::RenderJob& job : Shaders().Queue(q))
            {
                if (job.Object == object)
                {
                    return q;
                }
            }
        }
        return -1;
    }

    std::size_t JobCount()
    {
        std::size_t n = Shaders().NewJobs().size();
        for (int q = 0; q < NGraphics::kQueueCount; ++q)
        {
            n += Shaders().Queue(q).size();
        }
        return n;
    }

    // RGBA of one back-buffer pixel, (0, 0) the top-left.
    std::uint32_t Pixel(int x, int y) { return KovTest::BackBufferPixel(Device(), x, y); }

    KovTest::CTempFolder m_Folder{true};
    LogCapture m_Log;
    KovTest::CRendererOnWindow m_Renderer;
    NGraphics::CGraphics* m_Graphics = nullptr;
    KovTest::CRendererPurgeConsumers m_Consumers;
    std::unique_ptr<CObjectFactory> m_Factory;
    int m_NextId = 1;
};
