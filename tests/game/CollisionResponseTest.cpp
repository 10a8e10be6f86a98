// The collision responses over a table of contact pairs (which message each posts, and what
// it holds whichever side the mover is on), and the handlers that need no renderer: bullets
// that die on walls and fly on through players, pick-ups, the gun, the goal, checkpoints
// and deaths without a level, the death sphere, enemy splashes and the surface contacts
// that store paint rays.

#include "GameTestSupport.h"
#include "PaintTestSupport.h"

#include "game/BuffComponent.h"
#include "graphics/MeshComponent.h"
#include "object/PaintComponent.h"
#include "physics/CollisionCategories.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace KovTest;
using NMath::Vector3;
using NObject::CGameObject;

namespace
{
// The time that TestClock hands to the game logic. The splash test moves it by hand before each
// contact, so its intervals do not depend on how fast the test runs.
std::chrono::steady_clock::time_point g_TestNow;
std::chrono::steady_clock::time_point TestClock()
{
    return g_TestNow;
}

// The tests reach the logic from two ends. Contact and Respond run a collision response, and Only
// reads the message it left in the queue; Trigger and the local lambdas post a finished message
// instead, so that its handler runs when the queue is drained. A test that responds in a loop must
// drain the queue after each round, because Only accepts exactly one queued message.
class CollisionResponseTest : public GameTest
{
protected:
    CollisionResponseTest()
    {
        const NObject::TransformComponent transform;
        NObject::MotionComponent motion(1.0f, 0.0f);
        NObject::CMeshComponent tinted;
        NObject::MeshDescription description;
        description.Color = 0xFF00FF00u;
        tinted.InitFromDescription(description, {});
        const NObject::CPaintComponent paint(1.0f, 1.0f, {"paintsplat_dense_1.png"});
        const NObject::CPlayerBuffComponent buff;
        // The prototypes differ in the components the handlers look for. Bare has a transform
        // alone, so there is no mesh to take a colour or paint from, and Walker is the one with
        // buffs. Bullet has a mesh but no buffs.
        AddPrototype("Wall", {&transform, &tinted});
        AddPrototype("Bare", {&transform});
        AddPrototype("Bullet", {&transform, &motion, &tinted, &paint});
        AddPrototype("Walker", {&transform, &motion, &buff});
        AddPrototype("Pickup", {&transform, &tinted});
        // From here on, elapsed time is whatever g_TestNow says.
        Logic.SetClock(&TestClock);
    }
    // The editor flag is global and one test turns it on. Resetting it here also covers a test
    // that an assertion ends early, so the next one starts outside the editor.
    ~CollisionResponseTest() override { g_Settings.bEditorMode = false; }

    // Builds the record that physics would report. A null object gets the id 9999, which stands
    // for an object that is gone. Point B lies half a unit below point A on z, so an expected
    // position shows which of the two points a response used. The normal is +z whichever way round
    // the sides are given; tests that depend on the side overwrite it.
    Physics_::CollisionData Contact(const CGameObject* a, std::int32_t typeA, std::int32_t boundA,
                                    const CGameObject* b, std::int32_t typeB, std::int32_t boundB)
    {
        Physics_::CollisionData contact;
        contact.objectIdA = std::uint32_t(a ? a->GetId() : 9999);
        contact.collisionTypeA = typeA;
        contact.boundingIdA = boundA;
        contact.objectIdB = std::uint32_t(b ? b->GetId() : 9999);
        contact.collisionTypeB = typeB;
        contact.boundingIdB = boundB;
        contact.pointA = {1, 2, 3};
        contact.pointB = {1, 2, 2.5f};
        contact.normal = {0, 0, 1};
        return contact;
    }
    // Looks the response up by the two types in the contact's own order and calls it through the
    // member pointer. A failed ASSERT here marks the test as failed but returns only from this
    // helper, so the caller carries on.
    void Respond(const Physics_::CollisionData& contact)
    {
        const CGameLogic::CollisionResponse response =
            Logic.GetCollisionResponse(contact.collisionTypeA, contact.collisionTypeB);
        ASSERT_TRUE(response);
        (Logic.*response)(contact);
    }
    // Returns null if the queue does not hold exactly one message or if that message has another
    // id, so callers assert on the result before reading it. The id check is what makes the
    // static_cast valid. The queue still owns the message, so the pointer must not be used after
    // the queue is drained.
    template <typename T>
    const T* Only() const
    {
        const auto& queued = Logic.GetQueuedMessages();
        EXPECT_EQ(queued.size(), 1u);
        return queued.size() == 1 && queued.front()->Id == T::kId
                   ? static_cast<const T*>(queued.front().get())
                   : nullptr;
    }
    // Skips physics and the response table: the message goes straight to the queue, and its
    // handler has finished by the time this returns. A null trigger may be passed.
    void Trigger(CGameObject* trigger, std::int32_t boundingId)
    {
        auto message = MakeGameMessage<STriggerMessage>();
        message->Trigger = trigger;
        message->BoundingId = boundingId;
        Post(std::move(message));
        Logic.DrainQueue();
    }
    CGameObject* Make(const char* name, const Vector3& position = {})
    {
        CGameObject* object = Factory.CreateObject(name);
        TransformOf(object).SetPosition(position);
        return object;
    }

    // Counts plays by file name, which is how the pick-up tests tell that a handler ran.
    CPaintSounds Sounds;
};
} // namespace

TEST_F(CollisionResponseTest, ReflectMirrorsAboutTheNormal)
{
    // The velocity's part along the normal is -4. A factor of 1 turns it into +4 and a factor of 0
    // removes it, while the 3 and 5 along the surface stay as they are.
    ExpectNear(CGameLogic::Reflect({0, 1, 0}, {3, -4, 5}, 1.0f), {3, 4, 5});
    ExpectNear(CGameLogic::Reflect({0, 1, 0}, {3, -4, 5}, 0.0f), {3, 0, 5});
}

TEST_F(CollisionResponseTest, AProjectileOnEitherSidePostsAPaintHitBackAlongTheNormal)
{
    CGameObject* wall = Make("Wall");
    CGameObject* bullet = Make("Bullet");
    // The velocity has a part along the wall (-2) and a part into it (-10), so the reflected
    // result shows that only the second is turned round.
    MotionOf(bullet).SetVelocity({0, -2, -10});
    for (const bool bulletFirst : {true, false})
    {
        const Physics_::CollisionData contact =
            bulletFirst ? Contact(bullet, NObject::PROJECTILE, NObject::BULLET, wall,
                                  NObject::ENVIRONMENT, NObject::WALL)
                        : Contact(wall, NObject::ENVIRONMENT, NObject::WALL, bullet,
                                  NObject::PROJECTILE, NObject::BULLET);
        Respond(contact);
        const SPaintHitMessage* hit = Only<SPaintHitMessage>();
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Projectile, bullet);
        EXPECT_EQ(hit->ProjectileBoundingId, NObject::BULLET);
        EXPECT_EQ(hit->Struck, wall);
        EXPECT_EQ(hit->StruckBoundingId, NObject::WALL);
        // The paint ray starts one unit off the surface, at point A plus the normal: (1, 2, 3) +
        // (0, 0, 1) = (1, 2, 4). It then runs back against the normal, through the contact point.
        ExpectNear(hit->PaintRay.GetOrigin(), {1, 2, 4});
        ExpectNear(hit->PaintRay.GetDirection(), {0, 0, -1});
        EXPECT_EQ(hit->PaintRay.GetBoundingID(), NObject::BULLET);
        // Mirrored about +z, (0, -2, -10) becomes (0, -2, 10). The message only carries this
        // value.
        ExpectNear(hit->ReflectedVelocity, {0, -2, 10});
        ExpectNear(hit->Normal, {0, 0, 1});
        ExpectNear(hit->Point, {1, 2, 3});
        // The response itself leaves the velocity alone.
        ExpectNear(MotionOf(bullet).GetVelocity(), {0, -2, -10});
        // Handling the message kills the bullet, as any hit on a wall does. The second round can
        // still find it by id because nothing has purged the dead objects yet.
        Logic.DrainQueue();
    }
}

TEST_F(CollisionResponseTest, EachPairPostsItsMessageOrNone)
{
    CGameObject* wall = Make("Wall");
    CGameObject* walker = Make("Walker", {5, 6, 7});
    CGameObject* other = Make("Bare");
    using namespace NObject;
    struct SCase
    {
        const char* name;
        std::int32_t typeA, typeB;
        // A row with -1 still needs an entry in the response table, because Respond asserts that
        // there is one. It stands for a response that runs and posts nothing, unlike the pairs
        // without a response at the end of the test.
        std::int32_t expectedId; // -1: no message
    };
    const SCase cases[] = {
        {"environment-player", ENVIRONMENT, PLAYER, MSG_SURFACE_CONTACT},
        {"enemy-environment", ENEMY, ENVIRONMENT, MSG_SURFACE_CONTACT},
        {"player-projectile", PLAYER, PROJECTILE, MSG_PAINT_HIT},
        {"projectile-enemy", PROJECTILE, ENEMY, MSG_PAINT_HIT},
        {"environment-particle", ENVIRONMENT, PARTICLE, MSG_PAINT_HIT},
        {"enemy-particle", ENEMY, PARTICLE, MSG_PAINT_HIT},
        {"player-enemy", PLAYER, ENEMY, MSG_ENEMY_CONTACT},
        {"trigger-player", TRIGGER, PLAYER, MSG_TRIGGER},
        {"player-invisible wall", PLAYER, INVISIBLE_WALL, -1},
        {"player-player", PLAYER, PLAYER, -1},
        {"enemy-enemy", ENEMY, ENEMY, -1},
    };
    for (const SCase& c : cases)
    {
        // The mover of each pair is the walker, the other side the wall or the bare object.
        const bool environmentA = c.typeA == ENVIRONMENT;
        // For enemy-environment this gives the walker as A and the wall as B; for
        // environment-player it is the reverse. In a pair without the environment, the bare object
        // is side B. The bounding ids are the same in every row, so the message is chosen by the
        // types alone.
        Respond(Contact(environmentA ? wall : walker, c.typeA, WALL,
                        environmentA ? walker : (c.typeB == ENVIRONMENT ? wall : other), c.typeB,
                        GROUND));
        const auto& queued = Logic.GetQueuedMessages();
        if (c.expectedId < 0)
        {
            EXPECT_TRUE(queued.empty()) << c.name;
        }
        else
        {
            ASSERT_EQ(queued.size(), 1u) << c.name;
            EXPECT_EQ(queued.front()->Id, c.expectedId) << c.name;
        }
        // Without this the next row would find the previous message still queued and its count
        // would be wrong.
        Logic.DrainQueue();
    }
    // Pairs that have no response at all.
    EXPECT_FALSE(Logic.GetCollisionResponse(PROJECTILE, PROJECTILE));
    // A null entry means that the pair is not handled at all, so callers have to test the pointer
    // before calling through it.
    EXPECT_FALSE(Logic.GetCollisionResponse(TRIGGER, ENVIRONMENT));
    EXPECT_FALSE(Logic.GetCollisionResponse(PARTICLE, PARTICLE));
}

TEST_F(CollisionResponseTest, ASurfaceContactRayRunsFromTheMoverTowardsTheEnvironment)
{
    CGameObject* floor = Make("Wall");
    CGameObject* walker = Make("Walker", {5, 6, 7});
    for (const bool environmentFirst : {true, false})
    {
        // The normal points from the second shape to the first.
        Physics_::CollisionData contact =
            environmentFirst
                ? Contact(floor, NObject::ENVIRONMENT, NObject::GROUND, walker, NObject::PLAYER, 3)
                : Contact(walker, NObject::PLAYER, 3, floor, NObject::ENVIRONMENT, NObject::GROUND);
        // The walker stands above the floor. With the floor as the first shape the normal runs
        // from walker to floor, which is down; with the walker first it is up. The response has to
        // turn one of the two round to give the same ray for both.
        contact.normal = environmentFirst ? Vector3(0, -1, 0) : Vector3(0, 1, 0);
        Respond(contact);
        const SSurfaceContactMessage* touch = Only<SSurfaceContactMessage>();
        ASSERT_TRUE(touch);
        EXPECT_EQ(touch->Mover, walker);
        EXPECT_EQ(touch->Environment, floor);
        // The ray starts at the mover's own position, (5, 6, 7), and not at the contact point (1,
        // 2, 3).
        ExpectNear(touch->ContactRay.GetOrigin(), {5, 6, 7});
        ExpectNear(touch->ContactRay.GetDirection(), {0, -1, 0});
        EXPECT_EQ(touch->ContactRay.GetBoundingID(), 21);
        Logic.DrainQueue();
    }
}

TEST_F(CollisionResponseTest, AParticleRayPointsIntoTheEnvironmentWhicheverSideItIsOn)
{
    CGameObject* wall = Make("Wall");
    // The object is made from the Bullet prototype but counts as a particle, because the response
    // goes by the types in the contact and not by the object's components.
    CGameObject* drop = Make("Bullet");
    for (const bool particleFirst : {true, false})
    {
        Physics_::CollisionData contact =
            particleFirst ? Contact(drop, NObject::PARTICLE, NObject::PAINT_PARTICLE, wall,
                                    NObject::ENVIRONMENT, NObject::WALL)
                          : Contact(wall, NObject::ENVIRONMENT, NObject::WALL, drop,
                                    NObject::PARTICLE, NObject::PAINT_PARTICLE);
        // The wall lies on +z of the drop: normal from B to A.
        contact.normal = particleFirst ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
        Respond(contact);
        const SPaintHitMessage* hit = Only<SPaintHitMessage>();
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Projectile, drop);
        ExpectNear(hit->PaintRay.GetDirection(), {0, 0, 1});
        // The origin lies one unit back from point A against the ray's direction: (1, 2, 3) - (0,
        // 0, 1) = (1, 2, 2). It is the same in both orders, so the ray always meets the wall from
        // the drop's side.
        ExpectNear(hit->PaintRay.GetOrigin(), Vector3(1, 2, 3) - Vector3(0, 0, 1));
        Logic.DrainQueue();
    }
}

TEST_F(CollisionResponseTest, AContactWithAnObjectThatIsGoneGivesNoMessage)
{
    CGameObject* wall = Make("Wall");
    // All three pairs have a response, so Respond passes. It is the response itself that finds no
    // object for the id and gives up, whether the missing side is the projectile, the player or
    // the trigger.
    Respond(Contact(nullptr, NObject::PROJECTILE, NObject::BULLET, wall, NObject::ENVIRONMENT,
                    NObject::WALL));
    Respond(Contact(wall, NObject::ENVIRONMENT, NObject::WALL, nullptr, NObject::PLAYER, 3));
    Respond(Contact(nullptr, NObject::TRIGGER, NObject::GREEN_PICKUP, wall, NObject::PLAYER, 3));
    EXPECT_TRUE(Logic.GetQueuedMessages().empty());
}

TEST_F(CollisionResponseTest, ABulletDiesOnAWallButFliesOnThroughAPlayer)
{
    CGameObject* wall = Make("Wall");
    CGameObject* body = Make("Walker");
    CGameObject* bullet = Make("Bullet");
    // Only posts and does not drain, so that several hits can wait in the queue and be handled in
    // one go, as they would be within a frame.
    auto hit = [&](CGameObject* struck, std::int32_t bound, std::int32_t moving)
    {
        auto message = MakeGameMessage<SPaintHitMessage>();
        message->Projectile = bullet;
        message->ProjectileBoundingId = moving;
        message->Struck = struck;
        message->StruckBoundingId = bound;
        Post(std::move(message));
    };
    hit(body, NObject::UPPER_TORSO, NObject::BULLET);
    // The same body is struck again under an enemy's bounding id. The bullet survives both hits,
    // so passing through is not limited to the player's own shapes.
    hit(body, NObject::BASIC_ENEMY, NObject::BULLET);
    Logic.DrainQueue();
    EXPECT_FALSE(bullet->IsDead());
    // Twice on the wall in one frame: the second finds it dead already.
    hit(wall, NObject::WALL, NObject::BULLET);
    hit(wall, NObject::WALL, NObject::BULLET);
    Logic.DrainQueue();
    EXPECT_TRUE(bullet->IsDead());
    // A paint sphere dies on the ground too (it never splats).
    CGameObject* sphere = Make("Bullet");
    auto message = MakeGameMessage<SPaintHitMessage>();
    message->Projectile = sphere;
    message->ProjectileBoundingId = NObject::PAINT_SPHERE;
    message->Struck = wall;
    message->StruckBoundingId = NObject::GROUND;
    Post(std::move(message));
    // A bullet that struck itself is not a wall hit.
    CGameObject* self = Make("Bullet");
    // The old message was moved into the queue, so the variable needs a fresh one before it is
    // filled again.
    message = MakeGameMessage<SPaintHitMessage>();
    message->Projectile = self;
    message->ProjectileBoundingId = NObject::BULLET;
    message->Struck = self;
    message->StruckBoundingId = NObject::WALL;
    Post(std::move(message));
    Logic.DrainQueue();
    // Both hits are handled in the same drain. The last bullet was struck under the wall's
    // bounding id, so what spares it is that projectile and struck object are the same.
    EXPECT_TRUE(sphere->IsDead());
    EXPECT_FALSE(self->IsDead());
}

TEST_F(CollisionResponseTest, PaintPickUpsSetTheirBitPlayTheirSoundAndLeave)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    player.UnlockedPaints = 0;
    struct SCase
    {
        std::int32_t bound;
        std::uint8_t bits;
    };
    // The bits add up over the cans: green gives 0x1, red makes it 0x3 and blue 0x7. The second
    // green can changes no bit but is still used up and heard, which is why four plays are
    // expected.
    for (const SCase& c : {SCase{NObject::GREEN_PICKUP, 0x1}, SCase{NObject::RED_PICKUP, 0x3},
                           SCase{NObject::BLUE_PICKUP, 0x7}, SCase{NObject::GREEN_PICKUP, 0x7}})
    {
        CGameObject* can = Make("Pickup");
        Trigger(can, c.bound);
        EXPECT_EQ(player.UnlockedPaints, c.bits);
        EXPECT_TRUE(can->IsDead());
    }
    EXPECT_EQ(Sounds.Plays("Paint_Reload.mp3"), 4);
}

TEST_F(CollisionResponseTest, TheGunPickUpArmsThePlayerInOpaqueWhite)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    player.HasGun = false;
    // The starting colour differs from white in all four bytes, the top one included, so the check
    // below shows that the whole value is replaced.
    player.Color = 0x80102030u;
    CGameObject* gun = Make("Pickup");
    Trigger(gun, NObject::GUN_PICKUP);
    EXPECT_TRUE(player.HasGun);
    EXPECT_EQ(player.Color, 0xFFFFFFFFu);
    EXPECT_TRUE(gun->IsDead());
    EXPECT_EQ(Sounds.Plays("gun_pickup.wav"), 1);
}

TEST_F(CollisionResponseTest, WithoutALevelTheGoalCheckpointsAndDeathsDoNothing)
{
    SpawnLocalPlayer();
    // One trigger serves for all four kinds, which works because none of them may use it up when
    // no level is loaded.
    CGameObject* trigger = Make("Pickup");
    for (const std::int32_t bound :
         {std::int32_t(NObject::LEVEL_GOAL), std::int32_t(NObject::CHECKPOINT),
          std::int32_t(NObject::DEATH), std::int32_t(NObject::ENEMY_SPAWN)})
    {
        Trigger(trigger, bound);
        EXPECT_FALSE(trigger->IsDead());
    }
    // A trigger that has gone must be skipped even for a kind that works without a level, so the
    // reload sound is part of the sum below.
    Trigger(nullptr, NObject::GREEN_PICKUP);
    EXPECT_EQ(Sounds.Plays("goal_enter.mp3") + Sounds.Plays("checkpoint.mp3") +
                  Sounds.Plays("Paint_Reload.mp3"),
              0);
}

TEST_F(CollisionResponseTest, OutsideTheDeathSphereObjectsDieButThePlayerIsLeftToTheLevel)
{
    SPlayerInfo& player = SpawnLocalPlayer();
    CGameObject* crate = Make("Bare");
    CGameObject* selected = Make("Bare");
    // Both messages are in the queue before it is drained, so the player being spared must not
    // keep the crate from being handled.
    for (CGameObject* object : {player.PlayerObject, crate})
    {
        auto message = MakeGameMessage<SObjectLeftLevelMessage>();
        message->Object = object;
        Post(std::move(message));
    }
    Logic.DrainQueue();
    EXPECT_FALSE(player.PlayerObject->IsDead());
    EXPECT_TRUE(crate->IsDead());
    // The crate has died by now without the selection being touched, since the editor flag is
    // still off.
    EXPECT_EQ(Host.SelectionClears, 0);
    // In the editor the selection is emptied before the object goes.
    g_Settings.bEditorMode = true;
    auto message = MakeGameMessage<SObjectLeftLevelMessage>();
    message->Object = selected;
    Post(std::move(message));
    Logic.DrainQueue();
    EXPECT_EQ(Host.SelectionClears, 1);
    EXPECT_TRUE(selected->IsDead());
}

TEST_F(CollisionResponseTest, EnemyContactsSplashTheScreenAtMostEveryTenthOfASecond)
{
    CGameObject* enemy = Make("Bullet"); // tinted green
    auto touch = [&](double seconds, CGameObject* who)
    {
        // A duration in double seconds does not convert to the clock's own ticks implicitly, hence
        // the cast. The times start at 100 seconds, so the first contact does not fall on the
        // clock's zero point.
        g_TestNow = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(100.0 + seconds)));
        auto message = MakeGameMessage<SEnemyContactMessage>();
        message->Enemy = who;
        Post(std::move(message));
        Logic.DrainQueue();
    };
    touch(0.0, enemy);  // the clock starts
    touch(0.05, enemy); // too soon
    EXPECT_TRUE(Host.HudSplats.empty());
    // This is 0.11 seconds after the first contact, so it splashes. The contact at 0.05 must not
    // have restarted the wait, or only 0.06 seconds would have passed.
    touch(0.11, enemy);
    ASSERT_EQ(Host.HudSplats.size(), 1u);
    EXPECT_EQ(Host.HudSplats[0].Count, 1);
    EXPECT_EQ(Host.HudSplats[0].Colour, 0xFF00FF00u);
    EXPECT_EQ(Host.HudSplats[0].Factor, -1.0f);
    // Only 0.04 seconds after the splash at 0.11, so nothing is added.
    touch(0.15, enemy);
    touch(0.5, nullptr); // the enemy is gone: nothing, and the clock keeps its time
    // This is 0.11 seconds after the last splash and makes the second one. Had the contact without
    // an enemy set the clock to 0.5, this earlier time would have been refused.
    touch(0.22, enemy);
    EXPECT_EQ(Host.HudSplats.size(), 2u);
}

TEST_F(CollisionResponseTest, ASurfaceContactStoresAPaintRayOnlyForAMoverWithBuffs)
{
    CGameObject* wall = Make("Wall");
    CGameObject* bare = Make("Bare");
    CGameObject* walker = Make("Walker");
    CGameObject* bullet = Make("Bullet"); // has no buffs
    auto touch = [&](CGameObject* mover, CGameObject* environment)
    {
        auto message = MakeGameMessage<SSurfaceContactMessage>();
        message->Mover = mover;
        message->Environment = environment;
        // The direction is two units long on purpose of the check below: the stored back direction
        // is (0, 1, 0), which is the ray reversed and brought to length one.
        message->ContactRay = Physics_::Ray({0, 5, 0}, {0, -2, 0}, 21);
        Post(std::move(message));
    };
    touch(walker, wall);
    touch(walker, bare); // no graphics to read paint from
    touch(bullet, wall);
    Logic.DrainQueue();
    // Of the three contacts only the first has both a mover with buffs and an environment with
    // graphics.
    ASSERT_EQ(Logic.GetPendingPaintRays().size(), 1u);
    const SPaintRayHit& ray = Logic.GetPendingPaintRays().front();
    EXPECT_EQ(ray.MoverId, walker->GetId());
    EXPECT_EQ(ray.TouchedObjectId, wall->GetId());
    ExpectNear(ray.BackDirection, {0, 1, 0});
    // Storing the ray reads no paint yet; the samples stay empty until a later pass.
    EXPECT_TRUE(ray.Samples.empty());
}

TEST_F(CollisionResponseTest, PaintRaysAreCappedAndThoseOfObjectsThatWentAreDropped)
{
    CGameObject* wall = Make("Wall");
    CGameObject* walker = Make("Walker");
    // Goes 50 rays past the cap. The surplus is refused, and the error is logged once and not 50
    // times.
    for (std::size_t i = 0; i < CGameLogic::kMaxPendingPaintRays + 50; ++i)
    {
        Logic.AddPaintRay(*wall, *walker, Physics_::Ray({0, 5, 0}, {0, -1, 0}));
    }
    EXPECT_EQ(Logic.GetPendingPaintRays().size(), CGameLogic::kMaxPendingPaintRays);
    EXPECT_EQ(Logs.ErrorCount("Paint rays: too many"), 1);
    // While the device is lost they wait.
    g_Settings.bDeviceLost = true;
    // An update normally works through the pending rays, but with the device lost it must leave
    // the full list as it is.
    Logic.Update();
    EXPECT_EQ(Logic.GetPendingPaintRays().size(), CGameLogic::kMaxPendingPaintRays);
    g_Settings.bDeviceLost = false;
    // Both objects die and are freed before the pass: the records are dropped, nothing read.
    Factory.DestroyObject(wall);
    Factory.DestroyObject(walker);
    // Destroying an object only marks it dead; the purge frees it. The records hold ids and no
    // pointers, so the next update can find that both objects are gone without touching freed
    // memory.
    Factory.PurgeDeadObjects();
    Logic.Update();
    EXPECT_TRUE(Logic.GetPendingPaintRays().empty());
    EXPECT_EQ(Logic.GetPaintReadbackCount(), 0u);
}
