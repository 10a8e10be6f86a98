// Render jobs and the scene passes: jobs made once per mesh container in tree order, routed
// by their material subset's effect file into the queues, drawn in the fixed pass order
// (transparent last, far to near, without depth writes), culled, and dropped from every
// queue when their object dies; highlights for one frame; the clock of an animated mesh and
// its texture animation advance once per frame.

#include "support/SceneFixture.h"

#include "core/NMath.h"

#include <algorithm>

using NGraphics::CShaderManager;
using NGraphics::RenderJob;

namespace
{
std::vector<int> QueueSequence(const std::vector<CShaderManager::DrawRecord>& log, bool normalDepth)
{
    std::vector<int> sequence;
    for (const CShaderManager::DrawRecord& r : log)
    {
        if (r.NormalDepth == normalDepth && (sequence.empty() || sequence.back() != r.Queue))
        {
            sequence.push_back(r.Queue);
        }
    }
    return sequence;
}
} // namespace

TEST_F(SceneTest, ContainersBecomeJobsInTreeOrderWithTheirSubsets)
{
    m_Folder.Write("Assets/Materials/TwoSubsets.txt", "shader CelShader.fx\nbegin\ntechnique Cel\n"
                                                      "end\nshader ColorPhong.fx\nbegin\n"
                                                      "technique Phong\nend\n");
    SObjectDesc d;
    d.material = "TwoSubsets.txt";
    NObject::CGameObject* object = MakeObject(d);
    Frame();
    // Container 0 with subset 0 (cel, outlined); 1 and 2 with the last subset (Phong).
    ASSERT_EQ(Shaders().Queue(NGraphics::kQueueCelPostProcess).size(), 1u);
    ASSERT_EQ(Shaders().Queue(NGraphics::kQueueColorPhong).size(), 2u);
    const RenderJob& body = Shaders().Queue(NGraphics::kQueueCelPostProcess)[0];
    EXPECT_EQ(body.Object, object);
    EXPECT_EQ(body.ContainerIndex, 0);
    EXPECT_EQ(body.Frame->name, "Root");
    const auto& phong = Shaders().Queue(NGraphics::kQueueColorPhong);
    EXPECT_EQ(phong[0].ContainerIndex, 1);
    EXPECT_EQ(phong[0].Frame->name, "Left");
    EXPECT_EQ(phong[1].ContainerIndex, 2);
    EXPECT_EQ(phong[1].Frame->name, "Right");
    EXPECT_TRUE(m_Graphics->ListMesh.empty());
    // Jobs are made once: more frames add none.
    Frame();
    Frame();
    EXPECT_EQ(JobCount(), 3u);
}

TEST_F(SceneTest, JobsGoToTheQueueOfTheirEffectFile)
{
    m_Folder.Write("Assets/Materials/PaintOnly.txt",
                   "shader Paint.fx\nbegin\ntechnique Paint\nend\n");
    struct Case
    {
        const char* material;
        bool transparent, postProcess;
        int queue;
    };
    const Case cases[] = {
        {"Cel.txt", false, true, NGraphics::kQueueCelPostProcess},
        {"Cel.txt", false, false, NGraphics::kQueueCel},
        {"Cel.txt", true, true, NGraphics::kQueueTransparent}, // whatever the outline flag
        {"Cel.txt", true, false, NGraphics::kQueueTransparent},
        {"ColorCel.txt", false, true, NGraphics::kQueueColorCel},
        {"ColorPhong.txt", false, true, NGraphics::kQueueColorPhong},
        {"Face.txt", false, true, NGraphics::kQueueFace},
        {"ColorFace.txt", false, true, NGraphics::kQueueColorFace},
        {"Player.txt", false, true, NGraphics::kQueuePlayer},
        {"Blob.txt", false, true, NGraphics::kQueueBlob},
        {"Skybox.txt", false, true, NGraphics::kQueueSkybox},
        {"DebugDraw.txt", false, true, NGraphics::kQueueDebug},
        {"NoLight.txt", false, true, NGraphics::kQueueNoLight},
        {"PaintOnly.txt", false, true, -1}, // no queue for that effect: dropped
    };
    std::vector<NObject::CGameObject*> objects;
    for (const Case& c : cases)
    {
        SObjectDesc d;
        d.mesh = "box.x";
        d.material = c.material;
        d.transparent = c.transparent;
        d.postProcess = c.postProcess;
        objects.push_back(MakeObject(d));
    }
    Frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(QueueOf(objects[i]), cases[i].queue) << cases[i].material;
    }
    EXPECT_TRUE(Shaders().Queue(NGraphics::kQueueUnused).empty());
}

TEST_F(SceneTest, QueuesDrawInTheirFixedOrderTransparentLastFarToNear)
{
    const char* materials[] = {"Cel.txt",  "ColorCel.txt",  "ColorPhong.txt",
                               "Face.txt", "ColorFace.txt", "Player.txt",
                               "Blob.txt", "Skybox.txt",    "NoLight.txt"};
    for (const char* material : materials)
    {
        SObjectDesc d;
        d.mesh = "box.x";
        d.material = material;
        MakeObject(d);
    }
    SObjectDesc plain;
    plain.mesh = "box.x";
    plain.postProcess = false;
    MakeObject(plain);
    std::vector<NObject::CGameObject*> transparent;
    for (float z : {5.0f, 20.0f, 12.0f})
    {
        SObjectDesc d;
        d.mesh = "box.x";
        d.transparent = true;
        d.position = {0, 0, z};
        transparent.push_back(MakeObject(d));
    }
    std::vector<CShaderManager::DrawRecord> log;
    Shaders().DrawLog = &log;
    Frame();
    using namespace NGraphics;
    const std::vector<int> expected = {kQueueSkybox,   kQueueCelPostProcess, kQueueFace,
                                       kQueueNoLight,  kQueueColorPhong,     kQueueColorFace,
                                       kQueueColorCel, kQueuePlayer,         kQueueBlob,
                                       kQueueCel,      kQueueTransparent};
    EXPECT_EQ(QueueSequence(log, false), expected);
    EXPECT_TRUE(QueueSequence(log, true).empty()); // no post-process: no normal-depth pass
    std::vector<const NObject::CGameObject*> order;
    for (const auto& r : log)
    {
        if (r.Queue == kQueueTransparent)
        {
            order.push_back(r.Object);
            EXPECT_FALSE(r.DepthWrites);
        }
        else if (r.Queue != kQueueSkybox)
        {
            EXPECT_TRUE(r.DepthWrites) << r.Queue;
        }
    }
    const std::vector<const NObject::CGameObject*> farToNear = {transparent[1], transparent[2],
                                                                transparent[0]};
    EXPECT_EQ(order, farToNear);
    EXPECT_FALSE(m_Graphics->HasRenderTarget("NormalDepth"));
    EXPECT_FALSE(m_Graphics->HasRenderTarget("output"));

    // With the post-process: the outlined queues draw first into the normal-depth picture.
    log.clear();
    g_Settings.bPostProcessing = true;
    Frame();
    EXPECT_EQ(QueueSequence(log, true),
              (std::vector<int>{kQueueCelPostProcess, kQueueFace, kQueueNoLight}));
    EXPECT_EQ(QueueSequence(log, false), expected);
    EXPECT_TRUE(m_Graphics->HasRenderTarget("NormalDepth"));
    EXPECT_TRUE(m_Graphics->HasRenderTarget("output"));
    Shaders().DrawLog = nullptr;
}

TEST_F(SceneTest, OnlyTheFirstSkyIsDrawn)
{
    for (int i = 0; i < 2; ++i)
    {
        SObjectDesc d;
        d.mesh = "skybox.x";
        d.material = "skybox.txt";
        d.position = {0, 0, -1000}; // skies are never culled
        MakeObject(d);
    }
    std::vector<CShaderManager::DrawRecord> log;
    Shaders().DrawLog = &log;
    Frame();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Queue, NGraphics::kQueueSkybox);
    EXPECT_EQ(Shaders().Queue(NGraphics::kQueueSkybox).size(), 2u);
    // The sky follows the camera: it is drawn around it, so the whole picture shows it.
    EXPECT_NE(Pixel(kWidth / 2, 5) & 0xFFFFFF00u, 0u);
    Shaders().DrawLog = nullptr;
}

TEST_F(SceneTest, CullingKeepsTheJobsAndSkipsTheDraw)
{
    struct Case
    {
        NMath::Vector3 position;
        float radius;
        bool visible;
        bool drawn;
    };
    // The camera at the origin looks along +z with a 45-degree field of view.
    const Case cases[] = {
        {{0, 0, 10}, 1.0f, true, true},    // straight ahead
        {{0, 0, -10}, 1.0f, true, false},  // behind
        {{0, 0, -1}, 3.0f, true, true},    // behind, but the sphere reaches the near plane
        {{40, 0, 10}, 1.0f, true, false},  // far to the right
        {{12, 0, 10}, 8.0f, true, true},   // outside, its sphere overlaps the frustum
        {{0, 0, 2000}, 1.0f, true, false}, // past the far plane
        {{0, 0, 10}, 1.0f, false, false},  // invisible
    };
    std::vector<NObject::CGameObject*> objects;
    for (const Case& c : cases)
    {
        SObjectDesc d;
        d.mesh = "box.x";
        d.position = c.position;
        d.radius = c.radius;
        d.visible = c.visible;
        objects.push_back(MakeObject(d));
    }
    std::vector<CShaderManager::DrawRecord> log;
    Shaders().DrawLog = &log;
    Frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const bool drawn = std::any_of(log.begin(), log.end(),
                                       [&](const auto& r) { return r.Object == objects[i]; });
        EXPECT_EQ(drawn, cases[i].drawn) << i;
        EXPECT_EQ(QueueOf(objects[i]), NGraphics::kQueueCelPostProcess) << i;
    }
    // The culled jobs count for the timing overlay, which shows the count and starts again.
    EXPECT_EQ(m_Graphics->CulledCount(), 4u);
    m_Graphics->DrawProfile();
    EXPECT_EQ(m_Graphics->GetTextManager()->GetLayer(1).back().Text.rfind("Culled: 4/", 0), 0u);
    EXPECT_EQ(m_Graphics->CulledCount(), 0u);
    // The frustum's planes are normalised.
    for (const NMath::Plane& p : Shaders().GetFrustum())
    {
        EXPECT_NEAR(NMath::Length(p.Normal()), 1.0f, 1e-5f);
    }
    Shaders().DrawLog = nullptr;
}

TEST_F(SceneTest, ThePurgeDropsDeadObjectsFromEveryQueue)
{
    SObjectDesc debug;
    debug.mesh = "box.x";
    debug.material = "DebugDraw.txt"; // queue 9 is never swept while debug drawing is off
    NObject::CGameObject* a = MakeObject(debug);
    SObjectDesc cel;
    NObject::CGameObject* b = MakeObject(cel);
    NObject::CGameObject* keep = MakeObject(cel);
    Frame();
    ASSERT_EQ(QueueOf(a), NGraphics::kQueueDebug);
    ASSERT_EQ(JobCount(), 7u);
    m_Factory->DestroyObject(a);
    m_Factory->DestroyObject(b);
    m_Factory->PurgeDeadObjects(); // frees them: no queue may still hold their jobs
    EXPECT_EQ(JobCount(), 3u);
    for (int q = 0; q < NGraphics::kQueueCount; ++q)
    {
        for (const RenderJob& job : Shaders().Queue(q))
        {
            EXPECT_EQ(job.Object, keep);
        }
    }
    // An object that dies in the frame of its registration never makes jobs.
    NObject::CGameObject* brief = MakeObject(cel);
    m_Factory->DestroyObject(brief);
    Frame();
    Frame();
    EXPECT_EQ(JobCount(), 3u);
}

TEST_F(SceneTest, AnObjectWithoutAMeshInstanceIsSkipped)
{
    SObjectDesc d;
    d.mesh = "NoSuchMesh.x";
    NObject::CGameObject* object = MakeObject(d);
    ASSERT_EQ(MeshOf(object)->GetMesh(), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load mesh from file NoSuchMesh.x"), 1);
    Frame();
    Frame();
    EXPECT_EQ(JobCount(), 0u);
    EXPECT_TRUE(m_Graphics->ListMesh.empty());
}

TEST_F(SceneTest, HighlightsShowForOneFrameEachFromTheirFirstSubset)
{
    ASSERT_GE(m_Factory->LoadDefinitionFile("Game Data\\Object Definitions\\EditorHighlight.xml"),
              0);
    m_Folder.Write("Assets/Materials/Outline.txt", "shader DebugDraw.fx\nbegin\ntechnique Debug\n"
                                                   "end\nshader NoLight.fx\nbegin\n"
                                                   "technique NoLight\nend\n");
    g_Settings.bDebugdraw = true;
    std::vector<CShaderManager::DrawRecord> log;
    Shaders().DrawLog = &log;
    NObject::CGameObject* first = m_Graphics->AddEditorHighlight(
        {1, 1, 0, 1}, "box.x", "Outline.txt", 2.0f, NMath::Translation(0, 0, 10));
    NObject::CGameObject* second = m_Graphics->AddEditorHighlight(
        {0, 1, 1, 1}, "box.x", "Outline.txt", 2.0f, NMath::Translation(2, 0, 10));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(MeshOf(first)->GetColor(), 0xFFFFFF00u);
    EXPECT_EQ(MeshOf(first)->GetTextureName(), "NONE");
    EXPECT_EQ(m_Graphics->ListHighlight.size(), 2u);
    m_Graphics->RenderFrame(); // the frame of the editor's request
    // Both drawn through subset 0 (the debug effect), in the same frame.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Queue, NGraphics::kQueueDebug);
    EXPECT_EQ(log[1].Queue, NGraphics::kQueueDebug);
    EXPECT_EQ(log[1].ContainerIndex, 0);
    EXPECT_TRUE(first->IsDead());
    EXPECT_TRUE(second->IsDead());
    EXPECT_TRUE(m_Graphics->ListHighlight.empty());
    m_Factory->PurgeDeadObjects();
    EXPECT_EQ(JobCount(), 0u);
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
    Shaders().DrawLog = nullptr;
}

TEST_F(SceneTest, DebugQueueDrawsOnlyWithDebugDrawingAndIsEmptiedThen)
{
    SObjectDesc d;
    d.mesh = "box.x";
    d.material = "DebugDraw.txt";
    NObject::CGameObject* object = MakeObject(d);
    std::vector<CShaderManager::DrawRecord> log;
    Shaders().DrawLog = &log;
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(QueueOf(object), NGraphics::kQueueDebug);
    g_Settings.bDebugdraw = true;
    Frame();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(QueueOf(object), -1);
    Shaders().DrawLog = nullptr;
}

TEST_F(SceneTest, AnimationClockAdvancesOncePerFrameWhateverThePasses)
{
    g_Settings.bPostProcessing = true; // outlined: drawn in the normal-depth pass too
    SObjectDesc d;
    d.mesh = "KnownPose.x";
    NObject::CGameObject* object = MakeObject(d);
    NGraphics::CAnimatedMeshInstance* instance = MeshOf(object)->GetMesh();
    ASSERT_TRUE(instance);
    instance->PlayAnimation("Wave");
    std::vector<CShaderManager::DrawRecord> log;
    Shaders().DrawLog = &log;
    for (int i = 0; i < 6; ++i)
    {
        Frame();
    }
    // Six drawn frames (the first makes the jobs and draws them), each drawing the mesh
    // twice.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& r) { return r.NormalDepth; }),
              6);
    EXPECT_NEAR(instance->GetTime(), 6.0 * g_FrameDelta, 1e-6);
    Shaders().DrawLog = nullptr;
}

TEST_F(SceneTest, TextureAnimationsAdvanceOncePerDrawnFrame)
{
    g_Settings.bPostProcessing = true; // queue 3 is drawn twice a frame
    SObjectDesc d;
    d.mesh = "box.x";
    d.material = "Face.txt";
    NObject::CGameObject* object = MakeObject(d);
    NObject::CMeshComponent* mesh = MeshOf(object);
    std::map<std::string, std::unique_ptr<NObject::TextureAnimation>> animations;
    animations["Blink"] = std::make_unique<NObject::TextureAnimation>();
    animations["Blink"]->Assign("Blink", {{"face_idle.png", 0.04f}, {"face_blink.png", 0.04f}});
    mesh->CopyAnimations(animations);
    ASSERT_TRUE(mesh->GetCurrentTextureAnimation());
    Frame(); // 1/60 s
    Frame(); // 2/60 s
    EXPECT_EQ(mesh->GetCurrentTextureAnimation()->GetPosition(), 0u);
    Frame(); // 3/60 s = 0.05 > 0.04: the second frame from 0
    EXPECT_EQ(mesh->GetCurrentTextureAnimation()->GetPosition(), 1u);
    EXPECT_FLOAT_EQ(mesh->GetCurrentTextureAnimation()->GetElapsed(), 0.0f);
}

TEST_F(SceneTest, RunTimeObjectsTakeTheirTextureWhenTheirJobsAreMade)
{
    SObjectDesc d;
    d.mesh = "box.x";
    d.texture = "wall.png"; // a prototype's copy: the name, no texture yet
    NObject::CGameObject* object = MakeObject(d);
    ASSERT_EQ(MeshOf(object)->GetTexture(), nullptr);
    Frame();
    EXPECT_NE(MeshOf(object)->GetTexture(), nullptr);
    EXPECT_EQ(MeshOf(object)->GetTexture(), m_Graphics->GetTexture("wall.png"));
}

TEST_F(SceneTest, DiffuseColourIsThePackedColourOverTwoHundredFiftyFive)
{
    // An unlit white box in half-transparent red over black: (1, 0, 0, 128/255) blended.
    SObjectDesc d;
    d.mesh = "box.x";
    d.material = "NoLight.txt";
    d.texture = "white_256.png";
    d.color = 0x80FF0000;
    d.position = {0, 0, 3};
    MakeObject(d);
    Frame();
    const std::uint32_t centre = Pixel(kWidth / 2, kHeight / 2);
    const std::uint32_t red = centre >> 24, green = (centre >> 16) & 0xFF;
    // The texture is white_256 (a little noise below 245): about half of 245.
    EXPECT_NEAR(double(red), 245.0 * 128.0 / 255.0, 16.0);
    EXPECT_LT(green, 8u);
}

TEST_F(SceneTest, EdgeDetectionDrawsOutlinesWhereTheNormalDepthPictureChanges)
{
    SObjectDesc d;
    d.mesh = "box.x";
    d.material = "NoLight.txt";
    d.texture = "white_256.png";
    d.position = {0, 0, 4};
    MakeObject(d);
    auto luminance = [this](int x, int y)
    {
        const std::uint32_t p = Pixel(x, y);
        return int(p >> 24) + int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF);
    };
    auto brightOnMiddleRow = [&]()
    {
        int bright = 0;
        for (int x = 0; x < kWidth; ++x)
        {
            bright += luminance(x, kHeight / 2) > 300;
        }
        return bright;
    };
    Frame();
    const int plainInside = luminance(kWidth / 2, kHeight / 2);
    const int plainWidth = brightOnMiddleRow();
    g_Settings.bPostProcessing = true;
    Frame();
    // The inside is untouched; the ink darkens the box's border on both sides.
    EXPECT_GT(plainInside, 600);
    EXPECT_NEAR(luminance(kWidth / 2, kHeight / 2), plainInside, 6);
    EXPECT_GT(plainWidth, 20);
    EXPECT_LT(brightOnMiddleRow(), plainWidth);
    EXPECT_GT(brightOnMiddleRow(), plainWidth - 8);
}
