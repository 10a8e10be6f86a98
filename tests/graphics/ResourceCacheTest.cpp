// The renderer's caches: hits and misses, what a level change keeps and what it reloads,
// paint targets (scale level, release with their object), image sizes, static meshes and
// materials across a device loss.

#include "support/SceneFixture.h"

#include "core/NMath.h"
#include "platform/Mesh.h"

#include <algorithm>

namespace
{
// The level manager's three calls on a level change.
void ChangeLevel(NGraphics::CGraphics& graphics)
{
    graphics.ReleaseUnkeptTextures();
    graphics.ReleaseRenderTargets();
    graphics.RestoreRenderLists();
}
} // namespace

TEST_F(SceneTest, MissingTextureIsReportedOnceAndStaysMissing)
{
    EXPECT_EQ(m_Graphics->GetTexture("nothing.png"), nullptr);
    EXPECT_EQ(m_Graphics->GetTexture("nothing.png"), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load texture from file: nothing.png"), 1);
    EXPECT_TRUE(m_Graphics->IsTextureCached("nothing.png"));
    // A hit returns the same texture.
    const NPlatform::TexturePtr wall = m_Graphics->GetTexture("wall.png");
    ASSERT_TRUE(wall);
    EXPECT_EQ(m_Graphics->GetTexture("wall.png"), wall);
    // While the device is lost nothing is loaded or cached.
    g_Settings.bDeviceLost = true;
    EXPECT_EQ(m_Graphics->GetTexture("floor.png"), nullptr);
    g_Settings.bDeviceLost = false;
    EXPECT_FALSE(m_Graphics->IsTextureCached("floor.png"));
}

TEST_F(SceneTest, ALevelChangeKeepsThePreloadedTexturesOnly)
{
    // Start-up preloaded the 28 fixed textures (kept), the bump texture among them.
    EXPECT_EQ(m_Graphics->GetKeptTextureCount(), 28u);
    EXPECT_EQ(m_Graphics->GetTextureCacheSize(), 28u);
    ASSERT_TRUE(m_Graphics->GetBumpTexture());
    EXPECT_EQ(m_Graphics->GetBumpTexture(), m_Graphics->GetTexture("bump_256.png"));
    const NPlatform::TexturePtr splat = m_Graphics->GetTexture("paintsplat3.png");
    m_Graphics->GetTexture("wall.png");
    m_Graphics->GetTexture("nothing.png");
    EXPECT_EQ(m_Graphics->GetTextureCacheSize(), 30u);
    ChangeLevel(*m_Graphics);
    EXPECT_EQ(m_Graphics->GetTextureCacheSize(), 28u);
    EXPECT_FALSE(m_Graphics->IsTextureCached("wall.png"));
    EXPECT_FALSE(m_Graphics->IsTextureCached("nothing.png"));
    EXPECT_EQ(m_Graphics->GetTexture("paintsplat3.png"), splat);
}

TEST_F(SceneTest, PaintTargetsShrinkWithTheScaleLevelOrdinaryTexturesDoNot)
{
    m_Graphics->TextureScaleLevel = 2;
    const NPlatform::TexturePtr target = m_Graphics->LoadPaintTarget("grey_512.png");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetWidth(), 128);
    EXPECT_EQ(target->GetHeight(), 128);
    EXPECT_TRUE(target->IsRenderTarget());
    EXPECT_EQ(target->GetLevelCount(), 5);
    const NPlatform::TexturePtr texture = m_Graphics->GetTexture("grey_512.png");
    EXPECT_EQ(texture->GetWidth(), 512);
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    m_Graphics->ReleasePaintTarget(target);
    EXPECT_TRUE(m_Graphics->GetPaintTargets().empty());
    m_Graphics->ReleasePaintTarget(target); // not in the array: nothing
}

TEST_F(SceneTest, PaintTargetsOfOneImageAreTexturesOfTheirOwnFromOneDecode)
{
    NGraphics::CResourceCaches& caches = m_Graphics->GetCaches();
    NPlatform::CRenderDevice& device = m_Graphics->GetDevice();
    m_Graphics->TextureScaleLevel = 1; // resampled, 256 -> 128
    const std::size_t decodes = caches.GetPaintImageDecodes();
    const NPlatform::TexturePtr first = m_Graphics->LoadPaintTarget("wall.png");
    const NPlatform::TexturePtr second = m_Graphics->LoadPaintTarget("wall.png");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(caches.GetPaintImageDecodes(), decodes + 1);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetGLName(), second->GetGLName());
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 2u);
    for (const NPlatform::TexturePtr& target : {first, second})
    {
        EXPECT_EQ(target->GetWidth(), 128);
        EXPECT_TRUE(target->IsRenderTarget());
        EXPECT_EQ(target->GetLevelCount(), 5);
    }

    // Every level of both holds what a target loaded straight from the file holds, its mips
    // built by the device.
    const NPlatform::TexturePtr direct =
        device.LoadTextureFromFile("Assets/Textures\\wall.png", 128, 128, 5, true);
    ASSERT_TRUE(direct);
    std::vector<std::vector<std::uint8_t>> expected, a, b;
    ASSERT_EQ(direct->ReadLevels(expected), NPlatform::kOk);
    ASSERT_EQ(first->ReadLevels(a), NPlatform::kOk);
    ASSERT_EQ(second->ReadLevels(b), NPlatform::kOk);
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(expected[4].size(), 8u * 8u * 4u);
    EXPECT_TRUE(a == expected);
    EXPECT_TRUE(b == expected);

    // Paint on one leaves the other as it was.
    const std::vector<std::uint8_t> black(128 * 128 * 4, 0);
    ASSERT_EQ(first->WriteLevel0(black.data(), 128, 128), NPlatform::kOk);
    ASSERT_EQ(second->ReadLevels(b), NPlatform::kOk);
    EXPECT_TRUE(b == expected);

    // Another scale level is another image; a level change and a device loss read the file
    // again.
    m_Graphics->TextureScaleLevel = 0;
    const NPlatform::TexturePtr full = m_Graphics->LoadPaintTarget("wall.png");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetWidth(), 256);
    EXPECT_EQ(caches.GetPaintImageDecodes(), decodes + 2);
    EXPECT_EQ(caches.GetPaintImageCacheSize(), 2u);
    ChangeLevel(*m_Graphics);
    EXPECT_EQ(caches.GetPaintImageCacheSize(), 0u);
    EXPECT_TRUE(m_Graphics->LoadPaintTarget("wall.png"));
    EXPECT_EQ(caches.GetPaintImageDecodes(), decodes + 3);
    caches.ReleaseTextures();
    EXPECT_EQ(caches.GetPaintImageCacheSize(), 0u);
}

TEST_F(SceneTest, APaintTargetOfAMissingImageIsReportedEachTime)
{
    EXPECT_EQ(m_Graphics->LoadPaintTarget("nothing.png"), nullptr);
    EXPECT_EQ(m_Graphics->LoadPaintTarget("nothing.png"), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load texture from file: nothing.png"), 2);
    EXPECT_EQ(m_Graphics->GetCaches().GetPaintImageCacheSize(), 0u);
    EXPECT_TRUE(m_Graphics->GetPaintTargets().empty());
}

TEST_F(SceneTest, ImageSizeOfAMissingFileIsZeroAndFails)
{
    float w = 7.0f, h = 7.0f;
    EXPECT_TRUE(m_Graphics->GetImageSize("wall.png", w, h));
    EXPECT_EQ(w, 256.0f);
    EXPECT_EQ(h, 256.0f);
    w = h = 7.0f;
    EXPECT_FALSE(m_Graphics->GetImageSize("nothing.png", w, h));
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

TEST_F(SceneTest, MeshesLoadOnceWithAStaticCopyForPicking)
{
    m_Folder.Write("Assets/Meshes/NoNormals.x", R"(xof 0303txt 0032
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }
  Mesh Quad {
    4;
    -1.0;-1.0;0.0;, -1.0;1.0;0.0;, 1.0;1.0;0.0;, 1.0;-1.0;0.0;;
    2;
    3;0,1,2;, 3;0,2,3;;
    MeshTextureCoords { 4; 0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;; }
  }
}
)");
    auto a = m_Graphics->GetMeshInstance("NoNormals.x");
    auto b = m_Graphics->GetMeshInstance("NoNormals.x");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetRoot(), b->GetRoot()); // one hierarchy, shared
    const auto copy = m_Graphics->GetStaticMesh("NoNormals.x");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetStride(), 56u);
    // Computed normals face the clockwise side, -z.
    const NMath::Vector3 n = copy->GetVector(NPlatform::VertexUsage::Normal, 0);
    EXPECT_NEAR(n.z, -1.0f, 1e-5f);
    // A mesh with normals in its file keeps them (KnownPose's arm: (0, 0, -1) rotated about z).
    m_Graphics->GetMeshInstance("KnownPose.x");
    const auto pose = m_Graphics->GetStaticMesh("KnownPose.x");
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->GetVector(NPlatform::VertexUsage::Normal, 0).z, -1.0f, 1e-5f);
    // Picking works on the copy, in world units of the file's frames.
    NPlatform::MeshHit hit;
    EXPECT_TRUE(copy->Intersect({0.25f, 0.5f, -5.0f}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    // Missing files: no instance, no static copy, logged once.
    EXPECT_EQ(m_Graphics->GetMeshInstance("gone.x"), nullptr);
    EXPECT_EQ(m_Graphics->GetMeshInstance("gone.x"), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load mesh from file gone.x"), 1);
    EXPECT_EQ(m_Graphics->GetStaticMesh("gone.x"), nullptr);
    // The debug meshes are in the 24-byte layout.
    ASSERT_TRUE(m_Graphics->GetStaticMesh("sphere"));
    EXPECT_EQ(m_Graphics->GetStaticMesh("sphere")->GetStride(), 24u);
    EXPECT_EQ(m_Graphics->GetStaticMesh("box")->GetStride(), 24u);
}

TEST_F(SceneTest, MaterialsAreLoadedAgainAfterADeviceLoss)
{
    NGraphics::CMaterial* material = m_Graphics->GetMaterial("Cel.txt");
    ASSERT_TRUE(material);
    EXPECT_EQ(m_Graphics->GetMaterial("Cel.txt"), material);
    m_Graphics->OnLostDevice();
    m_Graphics->OnResetDevice();
    NGraphics::CMaterial* again = m_Graphics->GetMaterial("Cel.txt");
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->GetSubset(0));
    EXPECT_EQ(again->GetSubset(0)->ShaderFile, "CelShader.fx");
    // Deleted on loss (the name stays), loaded on first use after it.
    m_Graphics->OnLostDevice();
    ASSERT_TRUE(m_Graphics->GetMaterial("Cel.txt"));
    EXPECT_EQ(m_Graphics->GetMaterial("Cel.txt")->GetSubsetCount(), 1u);
}

TEST_F(SceneTest, ALevelChangeReloadsMaterialsWithTheirNewTargets)
{
    m_Folder.Write("Assets/Materials/Targets.txt",
                   "shader CelShader.fx\nrendertarget Mirror\nbegin\ntechnique Cel\n"
                   "rttexture DiffuseTex Mirror\ntexture BumpTex wall.png\nend\n");
    NGraphics::CMaterial* material = m_Graphics->GetMaterial("Targets.txt");
    const NPlatform::TexturePtr before = material->GetSubset(0)->RenderTarget;
    ASSERT_TRUE(before);
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    ChangeLevel(*m_Graphics);
    NGraphics::CMaterial* after = m_Graphics->GetMaterial("Targets.txt");
    ASSERT_TRUE(after && after->GetSubset(0));
    // The subset draws into the target the cache holds now, not the released one.
    const NPlatform::TexturePtr now =
        m_Graphics->GetRenderTarget("Mirror", NPlatform::TextureFormat::A8R8G8B8);
    EXPECT_NE(now, before);
    EXPECT_EQ(after->GetSubset(0)->RenderTarget, now);
    // The material's paint target was made again, and the old one is not kept anywhere.
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
}

TEST_F(SceneTest, APaintableObjectGivesItsPaintTargetBackWhenItDies)
{
    SObjectDesc d;
    d.mesh = "box.x";
    d.texture = "grey_256.png";
    d.paintable = true;
    NObject::CGameObject* object = MakeObject(d);
    // The registered copy made its own target.
    ASSERT_TRUE(MeshOf(object)->GetTexture());
    EXPECT_TRUE(MeshOf(object)->GetTexture()->IsRenderTarget());
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    // A second object has its own.
    NObject::CGameObject* other = MakeObject(d);
    EXPECT_NE(MeshOf(other)->GetTexture(), MeshOf(object)->GetTexture());
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 2u);
    m_Factory->DestroyObject(object);
    m_Factory->PurgeDeadObjects();
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    EXPECT_EQ(m_Graphics->GetPaintTargets()[0], MeshOf(other)->GetTexture());
    // A paintable copy of "NONE" makes no target and logs nothing.
    SObjectDesc none = d;
    none.texture = "NONE";
    NObject::CGameObject* blank = MakeObject(none);
    EXPECT_EQ(MeshOf(blank)->GetTexture(), nullptr);
    EXPECT_EQ(m_Log.Count("NONE"), 0);
    EXPECT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
}

TEST_F(SceneTest, ALevelChangeGivesListedObjectsTheirTexturesAgain)
{
    SObjectDesc d;
    d.mesh = "box.x";
    d.texture = "wall.png";
    NObject::CGameObject* queued = MakeObject(d);
    SObjectDesc p = d;
    p.texture = "grey_256.png";
    p.paintable = true;
    NObject::CGameObject* painted = MakeObject(p);
    Frame(); // both have jobs now
    const NPlatform::TexturePtr oldWall = MeshOf(queued)->GetTexture();
    const NPlatform::TexturePtr oldPaint = MeshOf(painted)->GetTexture();
    ASSERT_TRUE(oldWall && oldPaint);
    ChangeLevel(*m_Graphics);
    // The wall texture was released from the cache and loaded again; the paint target is new.
    EXPECT_NE(MeshOf(queued)->GetTexture(), oldWall);
    EXPECT_EQ(MeshOf(queued)->GetTexture(), m_Graphics->GetTexture("wall.png"));
    EXPECT_NE(MeshOf(painted)->GetTexture(), oldPaint);
    ASSERT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    EXPECT_EQ(m_Graphics->GetPaintTargets()[0], MeshOf(painted)->GetTexture());
}

TEST_F(SceneTest, RefusedTexturesAndTheSkyCubeSayWhy)
{
    m_Folder.Write("Assets/Textures/junk.png", "not a picture at all");
    EXPECT_EQ(m_Graphics->GetTexture("junk.png"), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load texture from file: junk.png (not a picture the game "
                          "reads (PNG, JPEG or BMP))"),
              1);
    EXPECT_EQ(m_Graphics->GetTexture("gone.png"), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load texture from file: gone.png (the file cannot be read)"),
              1);
    // A sky cube that is a flat picture.
    std::filesystem::remove(m_Folder.Path() / "Assets/Textures/cube_skybox.dds");
    std::filesystem::copy_file(std::filesystem::path(KOV_SOURCE_DIR) /
                                   "tests/fuzz/corpus/dds/image-4x4-dxt5.dds",
                               m_Folder.Path() / "Assets/Textures/cube_skybox.dds");
    EXPECT_EQ(m_Graphics->GetCubeTexture(), nullptr);
    EXPECT_EQ(m_Log.Count("Unable to load cube texture from file: cube_skybox.dds (the file holds "
                          "no cube map with square faces)"),
              1);
}

TEST_F(SceneTest, TheSkyCubeLoadsOnce)
{
    const NPlatform::TexturePtr cube = m_Graphics->GetCubeTexture();
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->GetKind(), NPlatform::CTexture::Kind::Cube);
    EXPECT_EQ(m_Graphics->GetCubeTexture(), cube);
}

TEST_F(SceneTest, NewRenderTargetsStartCleared)
{
    // "ShadowMap" is handed to the cel effect although nothing draws into it.
    const NPlatform::TexturePtr shadow =
        m_Graphics->GetRenderTarget("ShadowMap", NPlatform::TextureFormat::R32F);
    ASSERT_TRUE(shadow);
    std::vector<float> depths;
    ASSERT_EQ(shadow->ReadLevel0Float(depths), NPlatform::kOk);
    ASSERT_EQ(depths.size(), std::size_t(kWidth * kHeight));
    EXPECT_EQ(std::count(depths.begin(), depths.end(), 0.0f), kWidth * kHeight);
    const NPlatform::TexturePtr colour =
        m_Graphics->GetRenderTarget("Fresh", NPlatform::TextureFormat::A8R8G8B8);
    std::vector<std::uint8_t> bgra;
    ASSERT_EQ(colour->ReadLevel0(bgra), NPlatform::kOk);
    EXPECT_EQ(std::count(bgra.begin(), bgra.end(), std::uint8_t(0)), kWidth * kHeight * 4);
    // Making a target leaves the stack and the device's target as they were.
    EXPECT_TRUE(m_Graphics->GetRenderTargetStack().empty());
    EXPECT_EQ(Device().GetRenderTarget(), nullptr);
}
