// The data components: health, team, paint, paint detection, physical properties, sound
// and AI.

#include "object/AIComponent.h"
#include "object/GameObject.h"
#include "object/HealthComponent.h"
#include "object/PaintComponent.h"
#include "object/PaintDetectionComponent.h"
#include "object/PhysicalProperties.h"
#include "object/SoundComponent.h"
#include "object/TeamComponent.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

using namespace NObject;

TEST(HealthComponent, AddClampsAndSetDoesNot)
{
    CBasicHealthComponent health(10);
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
    EXPECT_EQ(paint.GetNameCount(), 44);
    EXPECT_EQ(paint.PickTexture(0), "splat0");
    EXPECT_EQ(paint.PickTexture(32767), "splat43");
}

TEST(PaintComponent, NoNamesGivesNoSplat)
{
    // Bullets with an empty splat list, or with exactly 256 names, must not index past
    // the list (the caller skips the splat).
    const CPaintComponent none(1, 1, {});
    EXPECT_EQ(none.PickTexture(12345), "");
    EXPECT_EQ(none.PickRandomTexture(), "");
    const CPaintComponent full(1, 1, std::vector<std::string>(256, "s"));
    EXPECT_EQ(full.PickTexture(32767), "");
}

TEST(PaintDetectionComponent, CloneStartsDisarmed)
{
    CPaintDetectionComponent detection(2.0f, 0.5f);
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

TEST(PhysicalProperties, MassRule)
{
    for (float mass : {0.0f, -5.0f, FLT_MAX})
    {
        const PhysicalProperties properties({1, 2, 3}, mass, 0, 0, 0);
        EXPECT_EQ(properties.GetMass(), 0.0f) << mass;
        EXPECT_EQ(properties.GetInverseMass(), 0.0f) << mass;
        EXPECT_EQ(properties.GetInertiaTensor(), NMath::Matrix::Zero()) << mass;
        EXPECT_EQ(properties.GetInverseInertiaTensor(), NMath::Matrix::Zero()) << mass;
    }
    const PhysicalProperties flat({0, 0, 0}, 2, 0, 0, 0);
    EXPECT_EQ(flat.GetInverseMass(), 0.5f);
    EXPECT_EQ(flat.GetInertiaTensor(), NMath::Matrix::Zero());
}

TEST(PhysicalProperties, BoxInertiaAndItsInverse)
{
    const PhysicalProperties properties({1, 2, 3}, 12, 0, 0, 0);
    const NMath::Matrix& tensor = properties.GetInertiaTensor();
    EXPECT_NEAR(tensor.m[0][0], 13.0f, 1e-5f);
    EXPECT_NEAR(tensor.m[1][1], 10.0f, 1e-5f);
    EXPECT_NEAR(tensor.m[2][2], 5.0f, 1e-5f);
    EXPECT_EQ(tensor.m[3][3], 1.0f);
    EXPECT_NEAR(properties.GetInverseInertiaTensor().m[0][0], 1.0f / 13.0f, 1e-6f);
}

TEST(PhysicalProperties, SingularTensorGetsADefinedInverse)
{
    // A box flat in two dimensions has the diagonal (0, 1/3, 1/3, 1), which has no inverse.
    const PhysicalProperties rod({2, 0, 0}, 1, 0, 0, 0);
    const NMath::Matrix& inverse = rod.GetInverseInertiaTensor();
    EXPECT_EQ(inverse.m[0][0], 0.0f);
    EXPECT_NEAR(inverse.m[1][1], 3.0f, 1e-5f);
    EXPECT_NEAR(inverse.m[2][2], 3.0f, 1e-5f);
    EXPECT_EQ(inverse.m[0][1], 0.0f);
}

TEST(PhysicalProperties, SettersClampButTheDefinitionValuesStand)
{
    PhysicalProperties properties({1, 1, 1}, 1, 0.5f, 0.4f, 1.5f);
    EXPECT_EQ(properties.GetRestitution(), 1.5f);
    properties.SetRestitution(1.5f);
    EXPECT_EQ(properties.GetRestitution(), 1.0f);
    properties.SetRestitution(-1.0f);
    EXPECT_EQ(properties.GetRestitution(), 0.0f);
    properties.SetStaticFriction(-0.2f);
    EXPECT_EQ(properties.GetStaticFriction(), 0.0f);
    properties.SetKineticFriction(-0.2f);
    EXPECT_EQ(properties.GetKineticFriction(), 0.0f);
}

TEST(PhysicalProperties, SetMassRecomputesOnRequest)
{
    PhysicalProperties properties({1, 2, 3}, 12, 0, 0, 0);
    properties.SetMass(24, false);
    EXPECT_NEAR(properties.GetInertiaTensor().m[0][0], 13.0f, 1e-5f);
    properties.SetMass(24, true);
    EXPECT_NEAR(properties.GetInertiaTensor().m[0][0], 26.0f, 1e-5f);
    properties.SetMass(0, true);
    EXPECT_EQ(properties.GetInertiaTensor(), NMath::Matrix::Zero());
}

// ---- Sound -------------------------------------------------------------------------------

// The channel rules (finished channels dropped, loops stopped, copies) are tested with the
// sound system's fake in tests/sound/SoundComponentTest.cpp.

TEST(SoundComponent, PlayRandomSplitsTheDrawRangeEvenly)
{
    CSoundComponent sound;
    sound.PlayRandomWith(3, 1.0f, 100); // an id without sounds does nothing
    EXPECT_TRUE(sound.GetRequests().empty());
    // Stand-ins for loaded sounds: only their addresses are compared.
    char storage[3] = {};
    NSound::CSound* sounds[3];
    for (int i = 0; i < 3; ++i)
    {
        sounds[i] = reinterpret_cast<NSound::CSound*>(&storage[i]);
        sound.AddLoadedSound(sounds[i], 3);
    }
    const std::pair<int, int> draws[] = {{0, 0},     {10922, 0}, {10923, 1},
                                         {21845, 1}, {21846, 2}, {32767, 2}};
    for (const auto& [draw, index] : draws)
    {
        sound.PlayRandomWith(3, 0.25f, draw);
        const CSoundComponent::PlayRequest& request = sound.GetRequests().back();
        EXPECT_EQ(request.Sound, sounds[index]) << draw;
        EXPECT_EQ(request.Volume, 0.25f);
        EXPECT_FALSE(request.Loop);
    }
}

// ---- AI ----------------------------------------------------------------------------------

namespace
{
class CFakeBehavior : public NAI::NBehavior::IBehavior
{
public:
    explicit CFakeBehavior(std::vector<std::string>* log) : Log(log) {}
    void Init(CGameObject& owner) override { Log->push_back("init " + owner.GetName()); }
    void Update() override { Log->push_back("update"); }
    void Detach() override { Log->push_back("detach"); }
    void GetDebugText(std::string& text) const override { text += "fake/"; }
    std::unique_ptr<IBehavior> Clone() const override
    {
        Log->push_back("clone");
        return std::make_unique<CFakeBehavior>(Log);
    }
    std::vector<std::string>* Log;
};
} // namespace

TEST(AIComponent, ForwardsToItsOwnCloneOfTheBehavior)
{
    std::vector<std::string> log;
    const CFakeBehavior behavior(&log);
    CAIComponent ai(&behavior);
    ComponentPtr copy = ai.Clone();
    EXPECT_EQ(log, (std::vector<std::string>{"clone", "clone"}));
    EXPECT_NE(static_cast<CAIComponent&>(*copy).GetBehavior(), ai.GetBehavior());

    CGameObject owner;
    owner.SetName("goal3");
    auto& component = static_cast<CAIComponent&>(*copy);
    component.Init(owner);
    component.Update();
    component.Reset();
    std::string text;
    component.GetDebugText(text);
    EXPECT_EQ(text, "fake/");
    EXPECT_EQ(log.back(), "detach");

    component.SetBehavior(nullptr);
    component.Update(); // nothing held, nothing done
    EXPECT_EQ(log.back(), "detach");
}
