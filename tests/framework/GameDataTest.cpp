// The game's own object definitions: every name the program asks for exists, each file
// loads cleanly with the readers of every subsystem but the renderer's, and the authored
// collision categories are symmetric.

#include "ai/AIComponentReader.h"
#include "ai/BehaviorReaders.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionWorld.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsComponentReaders.h"
#include "physics/PhysicsEngine.h"
#include "sound/SoundComponentReader.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NObject;

namespace
{
// Loads the authored object definitions into a fresh factory for each test and checks what came
// out. The fixture's constructor brings up physics, adds the physics, sound and AI component
// readers to the factory's definition reader, and then loads the folder; the result is left in a
// flag that the tests assert before anything else. After that the tests just query the factory, by
// name, by index or by prototype. Shape bundles named by a collision component are looked up in
// the world of the fixture's own engine.
class GameDataTest : public KovTest::FactoryTest
{
protected:
    GameDataTest()
    {
        // The engine is initialised and published before the load, because loading a collision
        // component has to leave its shape set in this engine's world, where the bullet test looks
        // it up.
        Physics.Init();
        g_pPhysics = &Physics;
        CDefinitionReader& reader = Factory.GetDefinitionReader();
        // Registration has to come before LoadDefinitions, which needs the readers to turn the
        // files' component data into components.
        NObjectReaders::RegisterPhysicsComponentReaders(reader);
        NObjectReaders::RegisterSoundComponentReader(reader);
        NObjectReaders::RegisterAIComponentReader(reader, Behaviors);
        // The result is stored, not asserted, because a fatal gtest assertion returns from its
        // function and cannot be used in a constructor.
        Loaded = Factory.LoadDefinitions(std::string(KOV_SOURCE_DIR) +
                                         "/data/Game Data/Object Definitions/");
    }
    // The body runs before the members are destroyed, so the global is cleared while the engine
    // still exists.
    ~GameDataTest() override { g_pPhysics = nullptr; }

    CPhysicsEngine Physics;
    NAI::CBehaviorReaders Behaviors;
    bool Loaded = false;
};
} // namespace

TEST_F(GameDataTest, EveryRequiredDefinitionExists)
{
    ASSERT_TRUE(Loaded);
    const char* required[] = {"LocalPlayer",
                              "GunObject",
                              "HoseBullet",
                              "BulletTrail",
                              "HoseTrail",
                              "checkpoint",
                              "CreditsCrawl",
                              "CameraObject",
                              "MousePointer",
                              "UIWindow",
                              "TransitionBackground",
                              "LevelLoading",
                              "Crosshair",
                              "JumpIcon",
                              "SpeedIcon",
                              "StickIcon",
                              "StickArrow",
                              "LargeProjectile",
                              "goal",
                              "menustartgame",
                              "menuquitgame",
                              "menufullscreen",
                              "menucredits",
                              "EditorHighlight",
                              "sphere",
                              "playerspawnpoint",
                              "continuousspawnpoint",
                              "dummyspawnpoint",
                              "BasicEnemy",
                              "ScrollBarArrow",
                              "PauseMenu",
                              "WenstalLogo",
                              "QuorvixLogo",
                              "gun_can",
                              "TooltipImage",
                              "TestBullet",
                              "ProxyBullet",
                              "Console Object",
                              "Skybox"};
    for (const char* name : required)
    {
        // Index 0 is a valid definition, so only a negative result means absent. EXPECT with the
        // streamed name lists all the missing names in one run.
        EXPECT_GE(Factory.GetDefinitionIndex(name), 0) << name;
    }
}

TEST_F(GameDataTest, EveryFileLoadsWithoutErrors)
{
    ASSERT_TRUE(Loaded);
    // Only the components whose subsystems are not built yet may be reported.
    const int notAvailable = Logs.ErrorCount("is not available yet");
    // Comparing the total with the tolerated count fails on any other error: 4 errors of which 4
    // are tolerated pass, 5 of which 4 are tolerated do not.
    EXPECT_EQ(Logs.ErrorCount(), notAvailable);
    for (std::size_t i = 0; i < Factory.GetDefinitionCount(); ++i)
    {
        const CGameObject* prototype = Factory.GetDefinition(static_cast<int32_t>(i));
        EXPECT_TRUE(prototype->HasComponent(COMPONENT_TRANSFORM)) << prototype->GetName();
    }
}

TEST_F(GameDataTest, CollisionCategoriesAreSymmetric)
{
    ASSERT_TRUE(Loaded);
    std::vector<const CollisionComponent*> colliders;
    for (std::size_t i = 0; i < Factory.GetDefinitionCount(); ++i)
    {
        if (const auto* c =
                Factory.GetDefinition(static_cast<int32_t>(i))->Get<CollisionComponent>())
        {
            // The type is passed to TestFlag below, so it must be a real category under
            // COLLISION_TYPE_COUNT.
            EXPECT_LT(c->GetCollisionType(), COLLISION_TYPE_COUNT);
            colliders.push_back(c);
        }
    }
    // With no colliders the pair loops would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(colliders.empty());
    for (const CollisionComponent* a : colliders)
    {
        for (const CollisionComponent* b : colliders)
        {
            // Whether a collides with b's category must match whether b collides with a's. The
            // loops cover a definition paired with itself, which is trivially equal, and two
            // definitions sharing a category, which can still disagree.
            EXPECT_EQ(a->TestFlag(b->GetCollisionType()), b->TestFlag(a->GetCollisionType()));
        }
    }
}

TEST_F(GameDataTest, ThePlayerAndTheBulletArePlausible)
{
    ASSERT_TRUE(Loaded);
    // The required list above spells this name LocalPlayer, so the lookup is expected to ignore
    // case.
    const CGameObject* player = Factory.GetPrototype("localplayer");
    ASSERT_NE(player, nullptr);
    for (int slot : {COMPONENT_TRANSFORM, COMPONENT_MOTION, COMPONENT_COLLISION,
                     COMPONENT_PHYSICAL_PROPERTIES, COMPONENT_HEALTH, COMPONENT_TEAM})
    {
        EXPECT_TRUE(player->HasComponent(slot)) << slot;
    }
    EXPECT_EQ(player->Get<CollisionComponent>()->GetCollisionType(), PLAYER);

    const CGameObject* bullet = Factory.GetPrototype("hosebullet");
    ASSERT_NE(bullet, nullptr);
    const auto* collision = bullet->Get<CollisionComponent>();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetCollisionType(), PROJECTILE);
    // The component holds just an id; resolving it shows that the load built the shape in this
    // engine.
    const Physics_::ShapeSet* bundle = Physics.GetWorld()->GetShapeSet(collision->GetBundleId());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetKind(), Physics_::ShapeSet::KIND_SINGLE);
    const auto* properties = bullet->Get<PhysicalProperties>();
    ASSERT_NE(properties, nullptr);
    // Bounds rather than exact values leave room to tune the data.
    EXPECT_LT(properties->GetMass(), 1.0f);
    EXPECT_GT(properties->GetRestitution(), 0.0f);
}
