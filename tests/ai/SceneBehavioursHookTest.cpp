// The behaviour test's moving platform: the test scene's still "platform" (the game's own
// definition, its motion taken away as the scene does) gives way to one in its place that
// rides the path the hook gives it, up and back down.

#include "ai/AITestSupport.h"
#include "ai/SceneBehavioursTestHook.h"
#include "object/ComponentType.h"
#include "object/DefinitionReader.h"
#include "physics/PhysicsComponentReaders.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
class SceneBehavioursHookTest : public KovTest::AITest
{
};

TEST_F(SceneBehavioursHookTest, TheGamesPlatformRidesThePathUpAndBack)
{
    NObjectReaders::RegisterObjectComponentReaders(Factory.GetDefinitionReader());
    NObjectReaders::RegisterPhysicsComponentReaders(Factory.GetDefinitionReader());
    ASSERT_GE(Factory.LoadDefinitionFile(std::string(KOV_SOURCE_DIR) +
                                         "/data/Game Data/Object Definitions/platform.xml"),
              0);
    // The test scene's still platform, then the hook's moving one in its place.
    NObject::ObjectPtr still = Factory.CreateUnregisteredObject("platform");
    ASSERT_TRUE(still);
    still->RemoveComponent(NObject::COMPONENT_MOTION);
    still->Get<NObject::TransformComponent>()->SetPosition({-3, 4, 24});
    Factory.RegisterObject(std::move(still));
    setenv("KOV_TEST_BEHAVIOURS", "1", 1);
    const bool started = NAI::StartTestSceneBehavioursIfRequested();
    unsetenv("KOV_TEST_BEHAVIOURS");
    ASSERT_TRUE(started);
    Factory.PurgeDeadObjects();
    NObject::CGameObject* platform = nullptr;
    int platforms = 0;
    for (NObject::CGameObject* object : Factory.GetComponents(NObject::COMPONENT_TRANSFORM))
    {
        platforms += !object->IsDead();
        platform = object->IsDead() ? platform : object;
    }
    ASSERT_EQ(platforms, 1);
    ASSERT_TRUE(platform->HasComponent(NObject::COMPONENT_AI));
    EXPECT_EQ(PositionOf(platform), NMath::Vector3(-3, 4, 24));

    float highest = 4.0f;
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame(1.0f / 60.0f);
        highest = std::max(highest, PositionOf(platform).y);
    }
    EXPECT_NEAR(highest, 6.0f, 0.05f);
    for (int frame = 0; frame < 162; ++frame)
    {
        Frame(1.0f / 60.0f);
    }
    EXPECT_NEAR(PositionOf(platform).y, 4.0f, 0.05f);
    EXPECT_FLOAT_EQ(PositionOf(platform).x, -3.0f);
    EXPECT_EQ(Logs.ErrorCount("test level"), 0);
}
} // namespace
