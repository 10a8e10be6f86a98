// The animation controller: keyed enable, speed and weight transitions, blending by weight,
// callback keys reported once per crossing, clones with their own clock.

#include "platform/AnimationController.h"
#include "core/NMath.h"

#include <gtest/gtest.h>

using namespace NPlatform;
using NMath::Matrix;
using NMath::Vector3;

namespace
{
// One channel on frame "F" moving x from 0 to 10 over a 1-second period (4800 ticks).
std::shared_ptr<CAnimationSet> MakeSlide(const std::string& name, float y)
{
    AnimationChannel c;
    c.frameName = "F";
    c.translation = {{0.0, {0, y, 0}}, {4800.0, {10, y, 0}}};
    return std::make_shared<CAnimationSet>(name, 4800.0, 4800.0, std::vector{c});
}

struct Recorder : IAnimationCallbackHandler
{
    std::vector<std::pair<std::uint32_t, void*>> calls;
    Result HandleCallback(std::uint32_t track, void* data) override
    {
        calls.push_back({track, data});
        return kOk;
    }
};

struct Fixture
{
    Matrix out, rest = NMath::Translation(0, 0, 7);
    CAnimationController ctrl{4, 4, 2, 16};
    std::shared_ptr<CAnimationSet> a = MakeSlide("A", 0.0f), b = MakeSlide("B", 4.0f);
    Fixture()
    {
        ctrl.RegisterAnimationOutput("F", &out, &rest);
        ctrl.RegisterAnimationSet(a);
        ctrl.RegisterAnimationSet(b);
    }
};
} // namespace

TEST(AnimationController, CrossFadeWeightsAtTheKeyedTimes)
{
    // The renderer's cross-fade at t = 0: the old track fades out and is switched off at
    // 0.25 s, the new one is switched on and fades in over the same 0.25 s.
    Fixture f;
    f.ctrl.SetTrackAnimationSet(0, f.a);
    f.ctrl.SetTrackEnable(0, true);
    f.ctrl.SetTrackAnimationSet(1, f.b);
    f.ctrl.SetTrackWeight(1, 0.0f);
    f.ctrl.KeyTrackEnable(0, false, 0.25);
    f.ctrl.KeyTrackSpeed(0, 0.0f, 0.0, 0.25);
    f.ctrl.KeyTrackWeight(0, 0.0f, 0.0, 0.25);
    f.ctrl.SetTrackEnable(1, true);
    f.ctrl.KeyTrackSpeed(1, 1.0f, 0.0, 0.25);
    f.ctrl.KeyTrackWeight(1, 1.0f, 0.0, 0.25);

    struct Row
    {
        double advance, time;
        float oldWeight, newWeight;
        bool oldEnabled;
    };
    const Row rows[] = {{0.0, 0.0, 1.0f, 0.0f, true},
                        {0.125, 0.125, 0.5f, 0.5f, true},
                        {0.125, 0.25, 0.0f, 1.0f, false}};
    for (const Row& r : rows)
    {
        ASSERT_EQ(f.ctrl.AdvanceTime(r.advance, nullptr), kOk);
        EXPECT_DOUBLE_EQ(f.ctrl.GetTime(), r.time);
        EXPECT_FLOAT_EQ(f.ctrl.GetTrackDesc(0).weight, r.oldWeight) << r.time;
        EXPECT_FLOAT_EQ(f.ctrl.GetTrackDesc(1).weight, r.newWeight) << r.time;
        EXPECT_EQ(f.ctrl.GetTrackDesc(0).enabled, r.oldEnabled) << r.time;
        EXPECT_TRUE(f.ctrl.GetTrackDesc(1).enabled);
    }
    EXPECT_EQ(f.ctrl.GetNumPendingEvents(), 0u);
    // The old track slowed linearly from 1 to 0: it moved half as far as the new one.
    EXPECT_DOUBLE_EQ(f.ctrl.GetTrackDesc(0).position, 0.125);
    EXPECT_DOUBLE_EQ(f.ctrl.GetTrackDesc(1).position, 0.25);
    // Only the new set shows now.
    EXPECT_NEAR(f.out.m[3][0], 2.5f, 1e-5f);
    EXPECT_NEAR(f.out.m[3][1], 4.0f, 1e-5f);
}

TEST(AnimationController, BlendsTracksByWeightAndRestsWhenNothingPlays)
{
    Fixture f;
    f.ctrl.AdvanceTime(0.0, nullptr);
    EXPECT_EQ(f.out, f.rest); // no enabled track: the frame's own pose
    f.ctrl.SetTrackAnimationSet(0, f.a);
    f.ctrl.SetTrackAnimationSet(1, f.b);
    f.ctrl.SetTrackEnable(0, true);
    f.ctrl.SetTrackEnable(1, true);
    f.ctrl.SetTrackWeight(0, 0.75f);
    f.ctrl.SetTrackWeight(1, 0.25f);
    f.ctrl.SetTrackSpeed(1, 2.0f);
    f.ctrl.AdvanceTime(0.25, nullptr);
    // Track 0 at 0.25 s: x 2.5, y 0; track 1 at 0.5 s: x 5, y 4.
    EXPECT_NEAR(f.out.m[3][0], 0.75f * 2.5f + 0.25f * 5.0f, 1e-5f);
    EXPECT_NEAR(f.out.m[3][1], 1.0f, 1e-5f);
    // Positions loop over the period.
    f.ctrl.SetTrackEnable(1, false);
    f.ctrl.AdvanceTime(1.0, nullptr);
    EXPECT_NEAR(f.out.m[3][0], 2.5f, 1e-4f);
    EXPECT_EQ(f.ctrl.AdvanceTime(-1.0, nullptr), kErrInvalidCall);
}

TEST(AnimationController, CallbackKeysFireOnceWhenCrossed)
{
    Fixture f;
    int k1 = 1, k2 = 2, k3 = 3;
    auto withKeys = f.a->WithCallbackKeys({{3600.0, &k3}, {1200.0, &k1}, {2400.0, &k2}});
    EXPECT_EQ(withKeys->GetName(), "A");
    EXPECT_EQ(withKeys->GetCallbackKeys()[0].data, &k1); // sorted by time
    EXPECT_TRUE(f.a->GetCallbackKeys().empty());         // the source set is untouched
    f.ctrl.UnregisterAnimationSet(f.a.get());
    f.ctrl.RegisterAnimationSet(withKeys);
    f.ctrl.SetTrackAnimationSet(1, withKeys);
    f.ctrl.SetTrackEnable(1, true);

    Recorder rec;
    // 0.25 s is key 1's time: reached exactly at the end of the first step, so it belongs
    // to the second step; a zero step fires nothing.
    f.ctrl.AdvanceTime(0.25, &rec);
    EXPECT_TRUE(rec.calls.empty());
    f.ctrl.AdvanceTime(0.0, &rec);
    EXPECT_TRUE(rec.calls.empty());
    f.ctrl.AdvanceTime(0.3, &rec);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0], std::make_pair(1u, static_cast<void*>(&k1)));
    EXPECT_EQ(rec.calls[1].second, &k2);
    // Across the loop point: key 3 of this loop and key 1 of the next.
    f.ctrl.AdvanceTime(0.75, &rec);
    ASSERT_EQ(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[2].second, &k3);
    EXPECT_EQ(rec.calls[3].second, &k1);
    // A disabled track fires nothing.
    f.ctrl.SetTrackEnable(1, false);
    f.ctrl.AdvanceTime(2.0, &rec);
    EXPECT_EQ(rec.calls.size(), 4u);
}

TEST(AnimationController, CloneSharesSetsButNotTheClock)
{
    Fixture f;
    f.ctrl.SetTrackAnimationSet(0, f.a);
    f.ctrl.SetTrackEnable(0, true);
    f.ctrl.AdvanceTime(0.5, nullptr);
    auto clone = f.ctrl.Clone(4, 4, 2, 16);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetAnimationSet(1), f.b);
    EXPECT_DOUBLE_EQ(clone->GetTime(), 0.5);
    clone->AdvanceTime(0.25, nullptr);
    EXPECT_DOUBLE_EQ(f.ctrl.GetTime(), 0.5);
    EXPECT_DOUBLE_EQ(clone->GetTrackDesc(0).position, 0.75);
    EXPECT_FALSE(f.ctrl.Clone(0, 4, 2, 16)); // fewer outputs than registered
}

TEST(AnimationController, LimitsAndBadTracksAreRefused)
{
    Fixture f;
    EXPECT_EQ(f.ctrl.SetTrackEnable(2, true), kErrInvalidCall);
    EXPECT_EQ(f.ctrl.KeyTrackWeight(5, 1.0f, 0.0, 1.0), kErrInvalidCall);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(f.ctrl.KeyTrackEnable(0, true, 10.0), kOk);
    }
    EXPECT_EQ(f.ctrl.KeyTrackEnable(0, true, 10.0), kErrInvalidCall);
    f.ctrl.UnkeyAllTrackEvents(0);
    EXPECT_EQ(f.ctrl.GetNumPendingEvents(), 0u);
    EXPECT_EQ(f.ctrl.RegisterAnimationSet(f.a), kErrInvalidCall); // already there
}
