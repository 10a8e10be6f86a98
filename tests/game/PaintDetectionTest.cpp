// Paint read back out of real paint targets: buff detection reads the row a splat was
// stamped into (row r at v = r / height), once per texture however many movers touch it,
// never for a mesh that is not paintable, only the block's texels inside the texture, and
// its samples switch the mover's buff; paint detection compares a whole paint texture with
// reference masks, and an armed component runs the effect of the mask its paint covers.

#include "PaintSceneFixture.h"

#include "object/PaintDetectionComponent.h"

using NMath::Vector3;
using NObject::CGameObject;

namespace
{
using KovTest::kTarget;
using KovTest::kUnpainted;
using PaintDetectionTest = KovTest::PaintSceneTest;
} // namespace

TEST_F(PaintDetectionTest, TheRayReadsBackTheRowTheSplatWasStampedInto)
{
    CGameObject* wall = Wall();
    CGameObject* mover = Mover();
    // (0.5, 0.5) of the body is texture coordinate (0.75, 0.25): the upper part of the
    // texture. Its mirror below, (0.5, -0.5), is (0.75, 0.75).
    Splat(wall, 0.5f, 0.5f, 0xFFFF0000u);
    Frame();
    Touch(wall, mover, 0.5f, 0.5f);
    Touch(wall, mover, 0.5f, -0.5f);
    Logic.Update();
    const std::vector<SPaintRayHit>& entries = BuffOf(mover).PendingEntries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[0].TextureCoord.y, 0.25f, 1e-4f);
    EXPECT_EQ(entries[0].Samples.size(), 9u);
    EXPECT_TRUE(AllOf(entries[0].Samples, 1, 0, 0)) << "the splat's row";
    EXPECT_FALSE(AllOf(entries[1].Samples, 1, 0, 0)) << "the mirrored row";
    EXPECT_EQ(entries[0].Texture, MeshOf(wall)->GetTexture());
    EXPECT_TRUE(Logic.GetPendingPaintRays().empty());
}

TEST_F(PaintDetectionTest, TwoMoversOnOneWallCauseOneReadBackAndTwoHandOvers)
{
    CGameObject* wall = Wall();
    CGameObject* first = Mover();
    CGameObject* second = Mover();
    CGameObject* shared = Wall(kTarget, false);
    Touch(wall, first, 0.5f, 0.5f);
    Touch(wall, second, -0.5f, 0.5f);
    // A mesh that is not paintable is never read.
    Touch(shared, second, 0.0f, 0.0f);
    // A ray that misses the mesh is dropped.
    Touch(wall, first, 1.5f, 0.0f);
    Logic.Update();
    EXPECT_EQ(Logic.GetPaintReadbackCount(), 1u);
    EXPECT_EQ(BuffOf(first).PendingEntries.size(), 1u);
    EXPECT_EQ(BuffOf(second).PendingEntries.size(), 1u);
}

TEST_F(PaintDetectionTest, AtTheTexturesCornerOnlyTheFourTexelsInsideAreSampled)
{
    CGameObject* wall = Wall();
    CGameObject* mover = Mover();
    Touch(wall, mover, -1.0f, 1.0f); // the corner with texture coordinate (0, 0)
    Logic.Update();
    ASSERT_EQ(BuffOf(mover).PendingEntries.size(), 1u);
    EXPECT_EQ(BuffOf(mover).PendingEntries[0].Samples.size(), 4u);
}

TEST_F(PaintDetectionTest, GreenPaintUnderAMoverLaunchesIt)
{
    CGameObject* wall = Wall();
    CGameObject* mover = Mover();
    Logic.UpdateComponentLists({}, {mover});
    Splat(wall, 0.0f, 0.0f, 0xFF00FF00u);
    Frame();
    Touch(wall, mover, 0.0f, 0.0f);
    Logic.Update();
    EXPECT_TRUE(BuffOf(mover).Green);
    // Launched off the surface the ray came back from (towards -z).
    EXPECT_NEAR(mover->Get<NObject::MotionComponent>()->GetVelocity().y, 80.0f * std::sqrt(0.5f),
                1e-3f);
    // A frame without contact switches it off.
    Logic.Update();
    EXPECT_FALSE(BuffOf(mover).Green);
}

TEST_F(PaintDetectionTest, PaintIsMatchedAgainstTheMasksOfItsOwnSize)
{
    CGameObject* wall = Wall(kUnpainted);
    const NPlatform::TexturePtr paint = MeshOf(wall)->GetTexture();
    ASSERT_TRUE(paint && paint->GetWidth() == 64);
    // Masks: the left half black, the right half black, all black at another size, none
    // black.
    auto mask = [&](int size, auto black)
    {
        std::vector<std::uint8_t> pixels = Solid(size, size, 0xFFFFFFFFu);
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                if (black(x))
                {
                    std::fill_n(&pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4],
                                3, 0);
                }
            }
        }
        return Device().CreateTextureFromPixels(pixels.data(), size, size, 1, false);
    };
    const std::map<std::string, NPlatform::TexturePtr> masks = {
        {"LEFT", mask(64, [](int x) { return x < 32; })},
        {"RIGHT", mask(64, [](int x) { return x >= 32; })},
        {"SMALL", mask(32, [](int) { return true; })},
        {"WHITE", mask(64, [](int) { return false; })},
    };
    float percent = -1.0f;
    EXPECT_EQ(Logic.DetectPaint(masks, paint, percent), "NOT_FOUND");
    EXPECT_EQ(percent, 0.0f);

    // Paint over the left 28 columns: 87.5 % of LEFT.
    std::vector<std::uint8_t> painted = Solid(64, 64, 0xFF191919u);
    for (int y = 0; y < 64; ++y)
    {
        std::fill_n(&painted[std::size_t(y) * 64 * 4], 28 * 4, 200);
    }
    ASSERT_EQ(paint->WriteLevel0(painted.data(), 64, 64), NPlatform::kOk);
    EXPECT_EQ(Logic.DetectPaint(masks, paint, percent), "LEFT");
    EXPECT_NEAR(percent, 87.5f, 1e-3f);
    // Below 80 %: 24 columns are 75 %.
    for (int y = 0; y < 64; ++y)
    {
        std::fill_n(&painted[(std::size_t(y) * 64 + 24) * 4], 4 * 4, 0x19);
    }
    ASSERT_EQ(paint->WriteLevel0(painted.data(), 64, 64), NPlatform::kOk);
    EXPECT_EQ(Logic.DetectPaint(masks, paint, percent), "NOT_FOUND");
    EXPECT_NEAR(percent, 75.0f, 1e-3f);
    EXPECT_EQ(Logic.DetectPaint(masks, nullptr, percent), "NOT_FOUND");
}

TEST_F(PaintDetectionTest, AnArmedObjectRunsTheEffectOfTheMaskItsPaintCovers)
{
    CGameObject* wall = Wall(kUnpainted);
    wall->SetComponent(NObject::CPaintDetectionComponent(5.0f, 0.25f).Clone());
    auto* detection = wall->Get<NObject::CPaintDetectionComponent>();
    Logic.UpdateComponentLists({wall}, {});
    std::vector<std::uint8_t> all = Solid(64, 64, 0xFF000000u);
    const NPlatform::TexturePtr mask =
        Device().CreateTextureFromPixels(all.data(), 64, 64, 1, false);
    Logic.RegisterPaintEffect("COVERED", &CGameLogic::EffectNotFound, mask, nullptr);

    // A splat on it: the renderer says so (message 23) and the check period starts.
    const NPlatform::TexturePtr before = MeshOf(wall)->GetTexture();
    Splat(wall, 0.0f, 0.0f, 0xFFFF0000u);
    Frame();
    ASSERT_EQ(Logic.GetQueuedMessageCount(), 1u);
    Logic.Update();
    EXPECT_EQ(detection->TimerA, 0.0f);
    // Painted all over; armed, the check comes once the check time has passed.
    std::vector<std::uint8_t> red = Solid(64, 64, 0xFF0000FFu);
    ASSERT_EQ(before->WriteLevel0(red.data(), 64, 64), NPlatform::kOk);
    detection->Armed = true;
    for (int frame = 0; frame < 14; ++frame) // 0.23 s
    {
        Logic.Update();
    }
    EXPECT_TRUE(detection->Armed);
    Logic.Update();
    Logic.Update();
    EXPECT_FALSE(detection->Armed);
    EXPECT_EQ(detection->TimerA, -1.0f);
    // The effect ran: a fresh unpainted paint target and twenty screen splats.
    EXPECT_NE(MeshOf(wall)->GetTexture(), before);
    ASSERT_EQ(Host.HudSplats.size(), 1u);
    EXPECT_EQ(Host.HudSplats[0].Count, 20);
}
