// The data components of the object folder: health, team, paint and paint detection.

#include "object/GameObject.h"
#include "object/HealthComponent.h"
#include "object/PaintComponent.h"
#include "object/PaintDetectionComponent.h"
#include "object/TeamComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace NObject;

TEST(HealthComponent, AddClampsAndSetDoesNot)
{
    CBasicHealthComponent health(10);
    // The constructor's 10 is also the upper limit: 10 + 5 is cut back to 10, and the later 10 -
    // 15 stops at 0 instead of reaching -5.
    health.AddHealth(5);
    EXPECT_EQ(health.GetHealth(), 10);
    health.AddHealth(-15);
    EXPECT_EQ(health.GetHealth(), 0);
    health.SetHealth(20);
    EXPECT_EQ(health.GetHealth(), 20);
}

TEST(TeamComponent, DefinitionTeamIsFive)
{
    CPlayerTeamComponent team;
    EXPECT_EQ(team.GetTeam(), 5);
    team.SetTeam(42);
    team.SetValue2(7);
    // The clone takes the current values, 42 and 7, not the default team 5. It comes back as a
    // base pointer, hence the casts.
    ComponentPtr clone = team.Clone();
    EXPECT_EQ(static_cast<CTeamComponent&>(*clone).GetTeam(), 42);
    EXPECT_EQ(static_cast<CTeamComponent&>(*clone).GetValue2(), 7);
}

TEST(PaintComponent, CountIsModulo256AndPicksAmongTheFirstNames)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
    {
        names.push_back("splat" + std::to_string(i));
    }
    const CPaintComponent paint(1, 1, names);
    // 300 names leave 300 - 256 = 44, so only splat0 to splat43 can ever be picked.
    EXPECT_EQ(paint.GetNameCount(), 44);
    EXPECT_EQ(paint.PickTexture(0), "splat0");
    // The roll is scaled over the count, not wrapped: 32767 % 44 would give 31, while the top roll
    // has to land on the last name, 43.
    EXPECT_EQ(paint.PickTexture(32767), "splat43");
}

TEST(PaintComponent, NoNamesGivesNoSplat)
{
    // Bullets with an empty splat list, or with exactly 256 names, must not index past
    // the list (the caller skips the splat).
    const CPaintComponent none(1, 1, {});
    EXPECT_EQ(none.PickTexture(12345), "");
    EXPECT_EQ(none.PickRandomTexture(), "");
    // 256 % 256 is 0, so a full list behaves like an empty one.
    const CPaintComponent full(1, 1, std::vector<std::string>(256, "s"));
    EXPECT_EQ(full.PickTexture(32767), "");
}

TEST(PaintDetectionComponent, CloneStartsDisarmed)
{
    CPaintDetectionComponent detection(2.0f, 0.5f);
    // Each piece of running state gets a value other than its starting one, so the checks below
    // prove that Clone resets it while keeping the two configured times.
    detection.Armed = true;
    detection.TimerA = 3;
    detection.TimerB = 4;
    ComponentPtr clone = detection.Clone();
    const auto& copy = static_cast<const CPaintDetectionComponent&>(*clone);
    EXPECT_FALSE(copy.Armed);
    EXPECT_EQ(copy.TimerA, -1.0f);
    EXPECT_EQ(copy.TimerB, -1.0f);
    EXPECT_EQ(copy.ResetTime, 2.0f);
    EXPECT_EQ(copy.CheckTime, 0.5f);
}
