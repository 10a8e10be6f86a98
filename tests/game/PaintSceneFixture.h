#pragma once
// The game logic on a real renderer: the scene fixture (a renderer on a hidden window, its
// factory and the game's assets) with the game logic published as the game's and a host
// that records the screen splats, the paint colours, a square splat image and an unpainted
// paint image, and the helpers that touch, splat and sample.

#include "GameTestSupport.h"
#include "support/SceneFixture.h"

#include "core/NMath.h"
#include "game/BuffComponent.h"

namespace KovTest
{
constexpr const char* kSquare = "test_square.png";  // 16 x 16, opaque white
constexpr const char* kUnpainted = "unpainted.png"; // 64 x 64 of the unpainted grey 25
constexpr const char* kTarget = "grey_256.png";

class PaintSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        g_Settings.PaintColorsRGB[0] = {0, 1, 0};
        g_Settings.PaintColorsRGB[1] = {1, 0, 0};
        g_Settings.PaintColorsRGB[2] = {0, 0, 1};
        WriteImage(kSquare, 16, 16, 0xFFFFFFFFu);
        WriteImage(kUnpainted, 64, 64, 0xFF191919u);
        m_Graphics->TextureScaleLevel = 0;
        g_pGameLogic = &Logic;
        Logic.SetHost(&Host);
        Logic.Init();
    }
    void TearDown() override
    {
        g_pGameLogic = nullptr;
        SceneTest::TearDown();
    }

    void WriteImage(const std::string& name, int width, int height, std::uint32_t rgba)
    {
        const std::vector<std::uint8_t> pixels = Solid(width, height, rgba);
        NPlatform::TexturePtr image =
            Device().CreateTextureFromPixels(pixels.data(), width, height, 1, false);
        ASSERT_TRUE(image);
        ASSERT_EQ(NPlatform::CRenderDevice::SaveTextureToPNG(
                      *image, (m_Folder.Path() / "Assets" / "Textures" / name).string()),
                  NPlatform::kOk);
    }
    // RGBA bytes of one colour (0xAABBGGRR).
    static std::vector<std::uint8_t> Solid(int width, int height, std::uint32_t rgba)
    {
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
        {
            pixels[i] = std::uint8_t(rgba >> (8 * (i % 4)));
        }
        return pixels;
    }

    NObject::CGameObject* Wall(const char* texture = kTarget, bool paintable = true)
    {
        SObjectDesc desc;
        desc.texture = texture;
        desc.paintable = paintable;
        NObject::CGameObject* wall = MakeObject(desc);
        if (!paintable)
        {
            MeshOf(wall)->SetTexture(texture);
        }
        return wall;
    }
    NObject::CGameObject* Mover()
    {
        auto object = std::make_unique<NObject::CGameObject>();
        object->SetName("mover");
        object->SetComponent(NObject::TransformComponent().Clone());
        object->SetComponent(NObject::MotionComponent(1.0f, 0.0f).Clone());
        object->SetComponent(NObject::CPlayerBuffComponent().Clone());
        object->SetId(m_NextId++);
        return m_Factory->RegisterObject(std::move(object));
    }
    static NObject::CBuffComponent& BuffOf(NObject::CGameObject* object)
    {
        return *object->Get<NObject::CBuffComponent>();
    }
    // The mover touches the ThreeParts body (at z 10) at (x, y) of the quad.
    void Touch(NObject::CGameObject* wall, NObject::CGameObject* mover, float x, float y)
    {
        Logic.AddPaintRay(*wall, *mover, Physics_::Ray({x, y, 8}, {0, 0, 2}));
    }
    // A splat of the square image covering 16 x 16 texels at (x, y) of the body.
    void Splat(NObject::CGameObject* wall, float x, float y, std::uint32_t colour)
    {
        m_Graphics->AddPaintSplat(wall, Physics_::Ray({x, y, 0}, {0, 0, 1}), kSquare, colour, 0.0f,
                                  {16.0f / 85.0f, 16.0f / 85.0f});
    }
    static bool AllOf(const std::vector<NMath::ColorF>& samples, float r, float g, float b)
    {
        for (const NMath::ColorF& s : samples)
        {
            if (std::abs(s.r - r) > 0.01f || std::abs(s.g - g) > 0.01f || std::abs(s.b - b) > 0.01f)
            {
                return false;
            }
        }
        return !samples.empty();
    }

    KovTest::CFakeHost Host;
    CGameLogic Logic;
};
} // namespace KovTest
