// Paint splats: where a ray meets an object's mesh as a texture coordinate (front and back,
// edges, misses, the nearest of two layers, frames baked in, transformed objects), and the
// paint pass: a splat changes exactly the texels it covers on its object's own paint target
// and nothing of a shared texture, keeps the order requested, is mirrored by negative sizes,
// follows the texture scale level, and goes unstamped when its object died.

#include "support/SceneFixture.h"

#include "core/NMath.h"
#include "graphics/MeshTextureCoord.h"
#include "object/PaintDetectionComponent.h"
#include "platform/Random.h"

#include <cstring>
#include <set>

using NMath::Vector3;
using NObject::CGameObject;

namespace
{
// Rays are aimed at known points of simple meshes, and the resulting texture coordinates and
// painted texels are compared with values worked out by hand. AddPaintSplat turns a ray into a
// queued record holding a coordinate, a target texture and an object id, and a later paint pass
// stamps the queue and empties it. The tests therefore request first, then run Frame or PaintPass,
// and compare texels read before and after. The fixture supplies the splat image, the two-layer
// mesh and a listener that notes which objects were reported as painted.
constexpr const char* kSquare = "test_square.png"; // 16 x 16, opaque white
constexpr const char* kTarget = "grey_256.png";

// Keeps ids in the order of the calls, duplicates included, so a test can check both how often and
// in which order objects were reported. An id can still be compared after its object has been
// destroyed.
class CRecordingListener : public NGraphics::IPaintListener
{
public:
    void OnPaintStamped(CGameObject& object) override { Painted.push_back(object.GetId()); }
    std::vector<std::int32_t> Painted;
};

class PaintSplatTest : public SceneTest
{
protected:
    // The base set-up comes first because the folder, the device and the graphics object used here
    // come from it. A skip or fatal failure inside it returns only from that function, so it has
    // to be asked for here before going on.
    void SetUp() override
    {
        SceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        namespace fs = std::filesystem;
        // Links the two-layer mesh into the test's own asset folder, where it can be loaded by
        // name like any other mesh.
        fs::create_symlink(fs::path(KOV_SOURCE_DIR) / "tests" / "fixtures" / "meshes" /
                               "TwoLayers.x",
                           m_Folder.Path() / "Assets" / "Meshes" / "TwoLayers.x");
        WriteImage(kSquare, 16, 16, 0xFFFFFFFFu);
        // Level 0 keeps textures at full size. The texel positions worked out for a 256-texel
        // target depend on it, and the test of the scale level sets its own value.
        m_Graphics->TextureScaleLevel = 0;
        m_Graphics->SetPaintListener(&Listener);
    }
    // The graphics object holds a plain pointer to a member of this fixture, so it is taken back
    // before the base tears down. After a skipped set-up there may be no graphics object, hence
    // the check.
    void TearDown() override
    {
        if (m_Graphics)
        {
            m_Graphics->SetPaintListener(nullptr);
        }
        SceneTest::TearDown();
    }

    // A PNG of one colour (0xAABBGGRR bytes in memory order R, G, B, A) in the test's textures.
    void WriteImage(const std::string& name, int width, int height, std::uint32_t rgba)
    {
        // Four bytes for each pixel, all of one colour. The method returns void because the ASSERT
        // macros leave the function they stand in with a plain return, which also means that a
        // failure here ends only this helper.
        std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4)
        {
            for (int c = 0; c < 4; ++c)
            {
                // Takes the lowest byte first, so red comes from the low end of the number:
                // 0xFFFF0000 would give the bytes 0, 0, 255, 255, which is blue. The splat colours
                // passed to AddPaintSplat have red in the higher byte, and there the same number
                // is red.
                pixels[i + std::size_t(c)] = std::uint8_t(rgba >> (8 * c));
            }
        }
        NPlatform::TexturePtr image =
            Device().CreateTextureFromPixels(pixels.data(), width, height, 1, false);
        ASSERT_TRUE(image);
        ASSERT_EQ(NPlatform::CRenderDevice::SaveTextureToPNG(
                      *image, (m_Folder.Path() / "Assets" / "Textures" / name).string()),
                  NPlatform::kOk);
    }

    // The flag decides whether the mesh gets a target of its own. With false the object serves for
    // ray tests, or as one whose texture must not be painted. The default position puts it 10
    // units down the z axis, facing the rays that At builds.
    CGameObject* Paintable(const Vector3& position = {0, 0, 10}, bool paintable = true)
    {
        SObjectDesc desc;
        desc.position = position;
        desc.texture = kTarget;
        desc.paintable = paintable;
        return MakeObject(desc);
    }

    // The bytes come as blue, green, red, alpha, row after row without gaps, so texel (x, y)
    // starts at (y * width + x) * 4. A failed read is reported as a test failure, and the caller
    // still gets a vector.
    static std::vector<std::uint8_t> Texels(const NPlatform::TexturePtr& texture)
    {
        std::vector<std::uint8_t> bgra;
        EXPECT_EQ(texture->ReadLevel0(bgra), NPlatform::kOk);
        return bgra;
    }

    // The texels that differ, as (x, y) in a set.
    static std::set<std::pair<int, int>> Changed(const std::vector<std::uint8_t>& before,
                                                 const std::vector<std::uint8_t>& after, int width)
    {
        std::set<std::pair<int, int>> changed;
        // Steps over whole texels and stops at the end of the shorter buffer, so a difference in
        // size alone is not reported as a change.
        for (std::size_t i = 0; i + 3 < before.size() && i + 3 < after.size(); i += 4)
        {
            if (std::memcmp(&before[i], &after[i], 4) != 0)
            {
                // Turns the byte offset back into a position. With width 256, offset 66304 is
                // texel 16576, which is 64 rows of 256 plus 192: x 192, y 64.
                changed.insert({int(i / 4) % width, int(i / 4) / width});
            }
        }
        return changed;
    }

    // The upper bounds are excluded, so Square(184, 56, 200, 72) has 16 columns and 16 rows, 256
    // texels in all.
    static std::set<std::pair<int, int>> Square(int x0, int y0, int x1, int y1)
    {
        std::set<std::pair<int, int>> square;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                square.insert({x, y});
            }
        }
        return square;
    }

    // A ray straight at the body of ThreeParts from the camera's side, at (x, y) of the quad.
    static Physics_::Ray At(float x, float y) { return Physics_::Ray({x, y, 0}, {0, 0, 1}); }

    // A splat whose 16-pixel image covers exactly 16 x 16 texels at paint scale 1.
    static NMath::Vector2 SixteenTexels() { return {16.0f / 85.0f, 16.0f / 85.0f}; }

    // Must stay alive as long as it is set on the graphics object, which is why it is a member and
    // not a local of the set-up.
    CRecordingListener Listener;
};
} // namespace

// The body quad runs from -1 to 1 on both axes, with u growing to the right and v growing
// downwards: u = (x + 1) / 2 and v = (1 - y) / 2. The point (0.5, 0.5) thus becomes (0.75, 0.25),
// the value many of the rows expect.
TEST_F(PaintSplatTest, ARayBecomesTheTextureCoordinateOfItsNearestHit)
{
    CGameObject* parts = Paintable({0, 0, 10}, false);
    SObjectDesc layersDesc;
    layersDesc.mesh = "TwoLayers.x";
    layersDesc.position = {20, 0, 10};
    CGameObject* layers = MakeObject(layersDesc);
    CGameObject* turned = Paintable({-20, 0, 10}, false);
    NObject::TransformComponent& turning = *turned->Get<NObject::TransformComponent>();
    // Turning about two axes makes sure that the ray is carried into the object's own space by the
    // full matrix. A move along an axis alone would not show a wrong rotation.
    turning.SetRotationMatrix(NMath::RotationY(0.5f) * NMath::RotationX(-0.3f));
    CGameObject* scaled = Paintable({0, 20, 10}, false);
    scaled->Get<NObject::TransformComponent>()->SetScale(2.0f);
    // Squashed flat along y: a world matrix without an inverse.
    CGameObject* flat = Paintable({0, -20, 10}, false);
    // Scaling y by 0 leaves the matrix without an inverse, so a ray cannot be brought into the
    // mesh's space. That must count as a miss.
    flat->Get<NObject::TransformComponent>()->SetRotationMatrix(NMath::Scaling(1.0f, 0.0f, 1.0f));

    // Where the turned object's body point (0.5, -0.5, 0) lies in the world, and its normal.
    const NMath::Matrix world =
        NObject::TransformHelpers::GetWorldMatrix(*turned->Get<NObject::TransformComponent>());
    // Works backwards from a known body point: (0.5, -0.5, 0) has the coordinate (0.75, 0.75), so
    // a ray built through its world position must give that back. The ray starts 5 units before
    // the point and runs along the turned normal.
    const Vector3 turnedPoint = NMath::TransformCoord({0.5f, -0.5f, 0}, world);
    const Vector3 turnedNormal = NMath::Normalize(NMath::TransformNormal({0, 0, 1}, world));

    // One ray against one object. The coordinate is compared only when a hit is expected, so the
    // misses leave it empty.
    struct SCase
    {
        const char* name;
        CGameObject* object;
        Physics_::Ray ray;
        bool hit;
        NMath::Vector2 uv;
    };
    // The direction of length 7 shows that rays need not be normalised. In the two-layer mesh the
    // layers differ in u, 0.25 on the front one and 0.75 on the back one, so u tells which was
    // hit. The ray that starts between them must find the layer ahead and not the one behind its
    // origin. For the doubled object, a world offset of (1, 1) is (0.5, 0.5) in the mesh.
    const SCase cases[] = {
        {"front", parts, At(0.5f, 0.5f), true, {0.75f, 0.25f}},
        {"back", parts, Physics_::Ray({0.5f, 0.5f, 20}, {0, 0, -1}), true, {0.75f, 0.25f}},
        {"a long direction",
         parts,
         Physics_::Ray({0.5f, 0.5f, 0}, {0, 0, 7}),
         true,
         {0.75f, 0.25f}},
        {"the shared diagonal", parts, At(0.2f, 0.2f), true, {0.6f, 0.4f}},
        {"the outer edge", parts, At(1.0f, 0.0f), true, {1.0f, 0.5f}},
        {"a child frame's part", parts, At(3.5f, -0.5f), true, {0.75f, 0.75f}},
        {"between the parts", parts, At(1.5f, 0.0f), false, {}},
        {"pointing away", parts, Physics_::Ray({0.5f, 0.5f, 0}, {0, 0, -1}), false, {}},
        {"nearest of two from the front",
         layers,
         Physics_::Ray({20, 0, 0}, {0, 0, 1}),
         true,
         {0.25f, 0.5f}},
        {"nearest of two from the back",
         layers,
         Physics_::Ray({20, 0, 20}, {0, 0, -1}),
         true,
         {0.75f, 0.5f}},
        {"between the two", layers, Physics_::Ray({20, 0, 10}, {0, 0, 1}), true, {0.75f, 0.5f}},
        {"turned and moved",
         turned,
         Physics_::Ray(turnedPoint - turnedNormal * 5.0f, turnedNormal),
         true,
         {0.75f, 0.75f}},
        {"scaled twice", scaled, Physics_::Ray({1.0f, 21.0f, 0}, {0, 0, 1}), true, {0.75f, 0.25f}},
        {"no inverse", flat, Physics_::Ray({0, -20, 0}, {0, 0, 1}), false, {}},
    };
    for (const SCase& c : cases)
    {
        // Starts at a value that no hit on these meshes gives, so the miss branch can tell that
        // the output was left untouched.
        NMath::Vector2 uv(-5, -5);
        EXPECT_EQ(NGraphics::RayToTextureCoord(*c.object, c.ray, uv), c.hit) << c.name;
        if (c.hit)
        {
            EXPECT_NEAR(uv.x, c.uv.x, 1e-4f) << c.name;
            EXPECT_NEAR(uv.y, c.uv.y, 1e-4f) << c.name;
        }
        else
        {
            EXPECT_EQ(uv.x, -5.0f) << c.name;
        }
    }

    // Only a mesh component with an instance can be hit.
    CGameObject bare;
    // Adds the parts one at a time: a transform without graphics, a mesh component without a mesh
    // instance, then a sprite. All three must be refused without a crash.
    bare.SetComponent(NObject::TransformComponent().Clone());
    NMath::Vector2 uv;
    EXPECT_FALSE(NGraphics::RayToTextureCoord(bare, At(0, 0), uv));
    bare.SetComponent(NObject::CMeshComponent().Clone());
    EXPECT_FALSE(NGraphics::RayToTextureCoord(bare, At(0, 0), uv));
    bare.SetComponent(NObject::CSpriteComponent().Clone());
    EXPECT_FALSE(NGraphics::RayToTextureCoord(bare, At(0, 0), uv));
}

TEST_F(PaintSplatTest, ASplatChangesExactlyTheTexelsItCoversOnItsObjectsOwnTarget)
{
    CGameObject* wall = Paintable();
    CGameObject* shared = Paintable({0, 0, 30}, false);
    MeshOf(shared)->SetTexture(kTarget);
    const NPlatform::TexturePtr target = MeshOf(wall)->GetTexture();
    const NPlatform::TexturePtr cached = MeshOf(shared)->GetTexture();
    ASSERT_TRUE(target && target->IsRenderTarget());
    ASSERT_TRUE(cached && !cached->IsRenderTarget());
    ASSERT_EQ(target->GetWidth(), 256);
    // Both textures are read before anything is queued. They come from the same image name, so the
    // second snapshot shows whether painting the wall's own target reached the shared one.
    const std::vector<std::uint8_t> before = Texels(target), cachedBefore = Texels(cached);

    // At (0.75, 0.25): texel (192, 64) is the splat's centre.
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    // A mesh that is not paintable shows a texture other objects share: nothing is queued.
    m_Graphics->AddPaintSplat(shared, Physics_::Ray({0.5f, 0.5f, 0}, {0, 0, 1}), kSquare,
                              0xFFFF0000u, 0.0f, SixteenTexels());
    // A miss queues nothing either.
    m_Graphics->AddPaintSplat(wall, At(1.5f, 0.0f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    // Three requests leave one record, because the shared texture and the miss are turned away
    // when requested and not later in the pass.
    ASSERT_EQ(m_Graphics->GetPendingSplats().size(), 1u);
    const NGraphics::SPaintSplatRecord& record = m_Graphics->GetPendingSplats().front();
    EXPECT_NEAR(record.U, 0.75f, 1e-5f);
    EXPECT_NEAR(record.V, 0.25f, 1e-5f);
    // The record keeps the target and the object's id, not a pointer to the object. The pass can
    // therefore look the object up again and notice that it is gone.
    EXPECT_EQ(record.Target, target);
    EXPECT_EQ(record.ObjectId, wall->GetId());

    Frame();
    EXPECT_TRUE(m_Graphics->GetPendingSplats().empty());
    const std::vector<std::uint8_t> after = Texels(target);
    // The centre is (0.75 * 256, 0.25 * 256) = (192, 64). Eight texels to either side give columns
    // 184 to 199 and rows 56 to 71.
    EXPECT_EQ(Changed(before, after, 256), Square(184, 56, 200, 72));
    const std::uint8_t* centre = &after[(64 * 256 + 192) * 4];
    EXPECT_EQ(centre[2], 255); // red
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[0], 0);
    EXPECT_TRUE(Changed(cachedBefore, Texels(cached), cached->GetWidth()).empty());
    // Nothing on the wall detects paint: no one is told.
    EXPECT_TRUE(Listener.Painted.empty());
    EXPECT_EQ(m_Log.ErrorCount(), 0);
}

TEST_F(PaintSplatTest, SplatsAreStampedInTheOrderRequestedAndEachOneIsToldOnce)
{
    CGameObject* wall = Paintable();
    // Without this component the listener is not called, as the previous test shows. It is added
    // here so that the number of calls can be checked.
    wall->SetComponent(NObject::CPaintDetectionComponent(5.0f, 0.25f).Clone());
    const NPlatform::TexturePtr target = MeshOf(wall)->GetTexture();
    // Red and then blue on the same spot, both opaque: whichever is stamped last is what the texel
    // shows, so the centre reveals the order.
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFF0000FFu, 0.0f, SixteenTexels());
    Frame();
    const std::vector<std::uint8_t> after = Texels(target);
    EXPECT_EQ(after[(64 * 256 + 192) * 4 + 0], 255); // blue, stamped last
    EXPECT_EQ(after[(64 * 256 + 192) * 4 + 2], 0);
    // The same id twice: the listener is told once for each splat, not once for each object or
    // each pass.
    EXPECT_EQ(Listener.Painted, (std::vector<std::int32_t>{wall->GetId(), wall->GetId()}));
}

TEST_F(PaintSplatTest, AMirroredSplatPaintsTheSameTexels)
{
    CGameObject* wall = Paintable();
    const NPlatform::TexturePtr target = MeshOf(wall)->GetTexture();
    const std::vector<std::uint8_t> before = Texels(target);
    // One axis is negative at a time. The sign mirrors the image and its size stays 16 texels
    // about the same centre, so the covered square does not move. A stamp that disappeared when
    // its orientation was reversed would show up here.
    for (const NMath::Vector2 size : {NMath::Vector2(-16.0f / 85.0f, 16.0f / 85.0f),
                                      NMath::Vector2(16.0f / 85.0f, -16.0f / 85.0f)})
    {
        m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFF00FF00u, 0.0f, size);
        Frame();
        EXPECT_EQ(Changed(before, Texels(target), 256), Square(184, 56, 200, 72));
    }
}

TEST_F(PaintSplatTest, TheTextureScaleLevelHalvesTheSplatAndItsTarget)
{
    // Set before the object is made, because the target takes its size when it is created.
    // Changing the level afterwards would leave a target of 256.
    m_Graphics->TextureScaleLevel = 1;
    CGameObject* wall = Paintable();
    const NPlatform::TexturePtr target = MeshOf(wall)->GetTexture();
    ASSERT_EQ(target->GetWidth(), 128); // the paint target is loaded at half size too
    const std::vector<std::uint8_t> before = Texels(target);
    m_Graphics->AddPaintSplat(wall, At(0.0f, 0.0f), kSquare, 0xFF00FF00u, 0.0f, {2.0f, 2.0f});
    ASSERT_EQ(m_Graphics->GetPendingSplats().size(), 1u);
    // The requested size of 2 is already halved in the queued record, before the pass runs. A size
    // of 1 covers 85 texels, so the halved splat is 85 wide and 85 high.
    EXPECT_EQ(m_Graphics->GetPendingSplats().front().Width, 1.0f);
    EXPECT_EQ(m_Graphics->GetPendingSplats().front().Height, 1.0f);
    Frame();
    // 85 x 85 texels about the centre (64, 64).
    EXPECT_EQ(Changed(before, Texels(target), 128).size(), 85u * 85u);
}

TEST_F(PaintSplatTest, TheSplatsOfAnObjectThatDiedAreDroppedUnstamped)
{
    CGameObject* wall = Paintable();
    // With paint detection on the wall, a splat stamped by mistake would also be reported to the
    // listener, so the test sees it in two ways.
    wall->SetComponent(NObject::CPaintDetectionComponent(5.0f, 0.25f).Clone());
    CGameObject* other = Paintable({0, 0, 30});
    const NPlatform::TexturePtr target = MeshOf(wall)->GetTexture();
    const std::vector<std::uint8_t> before = Texels(target);
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    m_Graphics->AddPaintSplat(wall, At(-0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    m_Graphics->AddPaintSplat(other, Physics_::Ray({0, 0, 20}, {0, 0, 1}), kSquare, 0xFFFF0000u,
                              0.0f, SixteenTexels());
    // The object is destroyed after its splats were queued, and the pass is called directly with
    // no purge requested in between. Both splats of the wall must be dropped while the one for the
    // other object stays in the same queue.
    m_Factory->DestroyObject(wall);
    m_Graphics->PaintPass();
    EXPECT_TRUE(Changed(before, Texels(target), 256).empty());
    // The other object has no paint detection, so its splat gives no call. An entry here could
    // only come from the destroyed wall.
    EXPECT_TRUE(Listener.Painted.empty());
    EXPECT_TRUE(m_Graphics->GetPendingSplats().empty());

    // Queued, then the object is purged before a pass runs: found gone, nothing read of it.
    m_Graphics->AddPaintSplat(other, Physics_::Ray({0, 0, 20}, {0, 0, 1}), kSquare, 0xFFFF0000u,
                              0.0f, SixteenTexels());
    m_Factory->DestroyObject(other);
    // The purge goes one step further than destroying alone: the object itself is gone when the
    // pass looks for its id. The record must still leave the queue.
    m_Factory->PurgeDeadObjects();
    m_Graphics->PaintPass();
    EXPECT_TRUE(m_Graphics->GetPendingSplats().empty());
}

TEST_F(PaintSplatTest, AMissingSplatImageIsReportedAndTheRestGoesOn)
{
    CGameObject* wall = Paintable();
    const NPlatform::TexturePtr target = MeshOf(wall)->GetTexture();
    const std::vector<std::uint8_t> before = Texels(target);
    // The missing image is queued first on purpose, so that the valid splat behind it proves the
    // pass carries on.
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), "no_such_splat.png", 0xFFFF0000u, 0.0f,
                              SixteenTexels());
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    // Drops whatever was logged while queueing, so the one error counted below comes from the
    // frame.
    m_Log.Clear();
    Frame();
    EXPECT_EQ(m_Log.ErrorCount("Splat texture not found"), 1);
    // 256 is the full 16 by 16 square of the second splat, so the failed one neither added texels
    // nor took any away.
    EXPECT_EQ(Changed(before, Texels(target), 256).size(), 256u);
}

TEST_F(PaintSplatTest, ASplatWhileTheDeviceIsLostIsIgnored)
{
    CGameObject* wall = Paintable();
    // The flag is global and is set only around this one request. It is put back before the next
    // call, so that the null object is then the sole reason for refusing, and later tests do not
    // start with a lost device.
    g_Settings.bDeviceLost = true;
    m_Graphics->AddPaintSplat(wall, At(0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    g_Settings.bDeviceLost = false;
    m_Graphics->AddPaintSplat(nullptr, At(0.5f, 0.5f), kSquare, 0xFFFF0000u, 0.0f, SixteenTexels());
    EXPECT_TRUE(m_Graphics->GetPendingSplats().empty());
}

TEST_F(PaintSplatTest, TheRandomScreenSplatIsOneOfTheTenImages)
{
    // Holds addresses as identities. This works because asking the cache for the same name again
    // gives the same texture object.
    std::set<const NPlatform::CTexture*> ten;
    for (const char* kind : {"paintsplat_dense_", "paintsplat_sparse_"})
    {
        for (int n = 1; n <= 5; ++n)
        {
            ten.insert(m_Graphics->GetTexture(kind + std::to_string(n) + ".png").get());
        }
    }
    // Two kinds with five numbers each must give ten different textures. Names that led to the
    // same texture would shrink the set and weaken the checks below.
    ASSERT_EQ(ten.size(), 10u);
    std::set<const NPlatform::CTexture*> seen;
    // A fixed seed makes the draws the same on each run, so the result does not depend on chance.
    NPlatform::SRand(7);
    // 400 draws for ten images are far more than needed: with even odds the chance of missing a
    // given one is 0.9 to the power of 400, practically zero. An image left out therefore points
    // to a wrong range in the choice.
    for (int i = 0; i < 400; ++i)
    {
        std::vector<NPlatform::TexturePtr> textures;
        m_Graphics->AddRandomSplatTexture(textures);
        // The vector is new in each turn, so a size of 1 means that the call adds exactly one
        // texture.
        ASSERT_EQ(textures.size(), 1u);
        EXPECT_TRUE(ten.count(textures[0].get()));
        seen.insert(textures[0].get());
    }
    EXPECT_EQ(seen.size(), 10u);
}
