// Animated mesh instances: the frame matrices of the fixture's known pose, the cross-fade
// onto alternating tracks, one clock advance per frame however often it is drawn, skinning
// in the container's own space, callback keys per instance.

#include "graphics/AnimatedMesh.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "support/LogCapture.h"
#include "support/MathExpect.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace NGraphics;
using KovTest::ExpectNear;
using NMath::Matrix;

namespace
{
const std::string kFixtures = std::string(KOV_SOURCE_DIR) + "/tests/fixtures/meshes/";

struct FrameDelta
{
    explicit FrameDelta(float d) : old(g_FrameDelta) { g_FrameDelta = d; }
    ~FrameDelta() { g_FrameDelta = old; }
    float old;
};
} // namespace

TEST(AnimatedMesh, FrameMatricesMultiplyDownTheHierarchy)
{
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(kFixtures + "KnownPose.x", "KnownPose.x"));
    auto inst = mesh.CreateInstance();
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->GetName(), "KnownPose.x");
    EXPECT_EQ(inst->GetSetCount(), 2);
    EXPECT_EQ(inst->GetCurrentSet(), -1);
    FrameDelta fd(0.0f);
    const Matrix world = NMath::Translation(10, 0, 0);
    inst->Update(world, 1); // every track off: the file's bind pose
    const Matrix root = NMath::Translation(1, 2, 3);
    const Matrix arm(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1);
    NPlatform::SFrame* r = inst->GetRoot();
    ExpectNear(NPlatform::FindFrame(r, "Root")->combined, NMath::Multiply(root, world));
    ExpectNear(
        NPlatform::FindFrame(r, "Hand")->combined,
        NMath::Multiply(NMath::Multiply(NMath::Multiply(NMath::Translation(2, 0, 0), arm), root),
                        world));
    ExpectNear(NPlatform::FindFrame(r, "Finger")->combined,
               NMath::Multiply(
                   NMath::Multiply(NMath::Multiply(NMath::Multiply(NMath::Scaling(2, 2, 2),
                                                                   NMath::Translation(0, 0, 1)),
                                                   arm),
                                   root),
                   world));
    ExpectNear(NPlatform::FindFrame(r, "Leg")->combined,
               NMath::Multiply(NMath::Multiply(NMath::Translation(0, -1, 0), root), world));
    ASSERT_TRUE(inst->GetFirstContainer());
    EXPECT_EQ(inst->GetFirstContainer(), NPlatform::FindFrame(r, "Arm")->meshContainer.get());
}

TEST(AnimatedMesh, CrossFadesAlternateTracksAndAdvanceOncePerFrame)
{
    LogCapture log;
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(kFixtures + "KnownPose.x", "KnownPose.x"));
    auto inst = mesh.CreateInstance();
    inst->SetAnimation(0);
    EXPECT_EQ(inst->GetCurrentTrack(), 1);
    inst->SetAnimation(0); // the current set: no restart
    EXPECT_EQ(inst->GetCurrentTrack(), 1);
    inst->SetAnimation(2); // == set count: nothing
    EXPECT_EQ(inst->GetCurrentSet(), 0);
    inst->PlayAnimation("Kick");
    EXPECT_EQ(inst->GetCurrentTrack(), 0);
    inst->PlayAnimation("Wave");
    EXPECT_EQ(inst->GetCurrentTrack(), 1);
    inst->PlayAnimation("Nope");
    EXPECT_EQ(log.Count("Animation Nope not found for KnownPose.x"), 1);
    EXPECT_EQ(inst->GetAnimationName(5), "ERROR");
    EXPECT_EQ(log.Count("Animation with index 5 does not exist"), 1);

    // Drawn three times in one frame (three containers or passes): one step of the clock.
    FrameDelta fd(0.1f);
    for (int draw = 0; draw < 3; ++draw)
    {
        inst->Update(Matrix::Identity(), 7);
    }
    EXPECT_NEAR(inst->GetTime(), 0.1, 1e-6);
    inst->Update(Matrix::Identity(), 8);
    EXPECT_NEAR(inst->GetTime(), 0.2, 1e-6);
    // Two instances keep their own clocks.
    auto other = mesh.CreateInstance();
    other->Update(Matrix::Identity(), 8);
    EXPECT_NEAR(other->GetTime(), 0.1, 1e-6);
}

TEST(AnimatedMesh, SkinsInTheContainersSpaceWithOneWorkingCopy)
{
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(kFixtures + "Skinned.x", "Skinned.x"));
    auto a = mesh.CreateInstance();
    auto b = mesh.CreateInstance();
    NPlatform::SMeshContainer* c = a->GetFirstContainer();
    ASSERT_TRUE(c && c->skinnedMesh);
    EXPECT_EQ(b->GetFirstContainer()->skinnedMesh, c->skinnedMesh); // made once
    FrameDelta fd(0.0f);
    // A far-away world matrix: skinned vertices stay in model space, unmoved at bind pose.
    a->Update(NMath::Translation(100, 0, 0), 1);
    for (std::uint32_t v = 0; v < c->mesh->GetNumVertices(); ++v)
    {
        const NMath::Vector3 p = c->mesh->GetPosition(v), q = c->skinnedMesh->GetPosition(v);
        EXPECT_NEAR(p.x, q.x, 1e-5f);
        EXPECT_NEAR(p.y, q.y, 1e-5f);
    }
}

TEST(AnimatedMesh, SkinsTheFirstContainerThatHasASkin)
{
    // Skinned.x with a plain mesh ahead of the skinned strip on the same frame.
    std::string text = KovTest::ReadFile(kFixtures + "Skinned.x");
    const std::size_t strip = text.find("  Mesh Strip {");
    ASSERT_NE(strip, std::string::npos);
    text.insert(strip, "  Mesh Plate {\n    3;\n    0.0;0.0;5.0;,\n    1.0;0.0;5.0;,\n"
                       "    0.0;1.0;5.0;;\n    1;\n    3;0,2,1;;\n  }\n");
    KovTest::CTempFolder folder;
    const std::string path = folder.Write("PlateThenStrip.x", text).string();
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(path, "PlateThenStrip.x"));
    auto inst = mesh.CreateInstance();
    ASSERT_TRUE(inst->GetFirstContainer());
    EXPECT_FALSE(inst->GetFirstContainer()->skinInfo);
    NPlatform::SMeshContainer* c = inst->GetSkinnedContainer();
    ASSERT_TRUE(c && c->skinInfo && c->skinnedMesh);
    EXPECT_EQ(c->mesh->GetNumVertices(), 4u);
    // Bone1 one unit higher than at bind pose: the corners it carries follow it.
    NPlatform::FindFrame(inst->GetRoot(), "Bone1")->transformation = NMath::Translation(0, 2, 0);
    FrameDelta fd(0.0f);
    inst->Update(Matrix::Identity(), 1);
    for (std::uint32_t v = 0; v < 4; ++v)
    {
        const float bind = c->mesh->GetPosition(v).y;
        EXPECT_NEAR(c->skinnedMesh->GetPosition(v).y, bind > 1.0f ? 3.0f : bind, 1e-5f) << v;
    }
}

TEST(AnimatedMesh, PosesAgainOnlyWhenSomethingElseWroteTheSharedFrames)
{
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(kFixtures + "KnownPose.x", "KnownPose.x"));
    auto a = mesh.CreateInstance();
    auto b = mesh.CreateInstance();
    NPlatform::SFrame* root = NPlatform::FindFrame(mesh.GetRoot(), "Root");
    const Matrix local = NMath::Translation(1, 2, 3);
    FrameDelta fd(0.0f);
    const Matrix here = NMath::Translation(10, 0, 0), there = NMath::Translation(20, 0, 0);
    a->Update(here, 1);
    ExpectNear(root->combined, NMath::Multiply(local, here));
    // Drawn again in the same frame under the same parent: nothing is written (a scribble
    // on the shared frame stays).
    root->combined = Matrix::Zero();
    a->Update(here, 1);
    EXPECT_EQ(root->combined, Matrix::Zero());
    // Another instance, another parent, another frame or another animation: posed again.
    b->Update(there, 1);
    ExpectNear(root->combined, NMath::Multiply(local, there));
    a->Update(here, 1);
    ExpectNear(root->combined, NMath::Multiply(local, here));
    a->Update(there, 1);
    ExpectNear(root->combined, NMath::Multiply(local, there));
    root->combined = Matrix::Zero();
    a->Update(there, 2);
    ExpectNear(root->combined, NMath::Multiply(local, there));
    root->combined = Matrix::Zero();
    a->SetAnimation(0);
    a->Update(there, 2);
    EXPECT_NE(root->combined, Matrix::Zero());
}

TEST(AnimatedMesh, AddingCallbackKeysKeepsThePlayingSet)
{
    // Sets [Wave, Kick] with Wave playing: re-registering Wave moves it to the end, and the
    // current set must still be Wave (its name taken before the move, not after).
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(kFixtures + "KnownPose.x", "KnownPose.x"));
    auto a = mesh.CreateInstance();
    ASSERT_EQ(a->GetAnimationName(0), "Wave");
    ASSERT_EQ(a->GetAnimationName(1), "Kick");
    a->PlayAnimation("Wave");
    AnimationCallbackData quarter{0.25f, 1, "step.wav", nullptr};
    a->AddCallbackKeys({{"Wave", {&quarter}}});
    ASSERT_GE(a->GetCurrentSet(), 0);
    EXPECT_EQ(a->GetAnimationName(a->GetCurrentSet()), "Wave");
}

TEST(AnimatedMesh, CallbackKeysBelongToTheirInstance)
{
    CAnimationCallback handler;
    CAnimationCallback* old = g_pAnimationCallback;
    g_pAnimationCallback = &handler;
    CAnimatedMesh mesh;
    ASSERT_TRUE(mesh.LoadFromPath(kFixtures + "KnownPose.x", "KnownPose.x"));
    auto a = mesh.CreateInstance();
    auto b = mesh.CreateInstance();
    AnimationCallbackData quarter{0.25f, 1, "step.wav", nullptr};
    AnimationCallbackData half{0.5f, 3, "Kick", nullptr};
    a->AddCallbackKeys({{"Wave", {&quarter, &half}}, {"Missing", {&quarter}}});
    const auto* set = a->GetController()->GetAnimationSet(1).get(); // moved to the end
    ASSERT_EQ(set->GetName(), "Wave");
    ASSERT_EQ(set->GetCallbackKeys().size(), 2u);
    EXPECT_DOUBLE_EQ(set->GetCallbackKeys()[0].time, 1200.0); // 1 s x 0.25 x 4800
    a->PlayAnimation("Wave");
    b->PlayAnimation("Wave");
    FrameDelta fd(0.3f);
    a->Update(Matrix::Identity(), 1);
    b->Update(Matrix::Identity(), 1);
    auto fired = handler.Take();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], &quarter);
    a->Update(Matrix::Identity(), 2);
    handler.Update(); // drained each frame
    EXPECT_EQ(handler.Pending(), 0u);
    g_pAnimationCallback = old;
}
