// Colour fades: two seconds each, each starting from the colour the last one reached, on
// wall-clock time, and the local player's colour with its own object's.

#include "ai/AITestSupport.h"
#include "ai/kinds/RandomColorFSM.h"
#include "graphics/MeshComponent.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

using namespace NAI::NStateMachine;
using NObject::CGameObject;

namespace
{
class RandomColorTest : public KovTest::AITest
{
protected:
    RandomColorTest()
    {
        NPlatform::SRand(7);
        NObject::CMeshComponent mesh;
        AddThing("lamp", {&mesh});
    }
    CGameObject* Spawn()
    {
        CGameObject* lamp = SpawnWithBehavior("lamp", Behavior(Machine("RandomColorFSM", "Init")));
        Engine.Update(); // "Init" passes to "ColorLirp": the first fade starts now
        return lamp;
    }
    static std::uint32_t ColorOf(const CGameObject* object)
    {
        return NObject::CMeshComponent::Of(*object)->GetColor();
    }
    static RandomColorClientData& DataOf(CGameObject* object)
    {
        const auto* behavior = dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(
            object->Get<NObject::CAIComponent>()->GetBehavior());
        return *static_cast<RandomColorFSM::ClientData*>(
                    behavior->GetEntries().at("RandomColorFSM").ClientData.get())
                    ->Value;
    }
    void After(double seconds)
    {
        AdvanceClock(seconds);
        Engine.Update();
    }
};

TEST_F(RandomColorTest, AFadeRunsFromTheCurrentColourToARandomSaturatedOneInTwoSeconds)
{
    CGameObject* lamp = Spawn();
    const RandomColorClientData& data = DataOf(lamp);
    const NMath::ColorF start = data.Start;
    const NMath::ColorF target = data.Target;
    // The first fade starts from the colour Init gave: saturated, opaque.
    EXPECT_EQ(NMath::PackColor(start), NMath::PackColor(NMath::UnpackColor(ColorOf(lamp))));
    EXPECT_FLOAT_EQ(start.a, 1.0f);
    After(1.0);
    const NMath::ColorF half = NMath::UnpackColor(ColorOf(lamp));
    EXPECT_NEAR(half.r, (start.r + target.r) / 2.0f, 1.0f / 255.0f);
    EXPECT_NEAR(half.g, (start.g + target.g) / 2.0f, 1.0f / 255.0f);
    EXPECT_NEAR(half.b, (start.b + target.b) / 2.0f, 1.0f / 255.0f);
    After(1.0);
    EXPECT_EQ(ColorOf(lamp), NMath::PackColor(target));
    // Still this fade at exactly 2 s; the next step past it starts the next fade from here.
    EXPECT_EQ(data.Target, target);
    After(0.001);
    EXPECT_NE(data.Target, target);
    EXPECT_NEAR(data.Start.r, target.r, 2.0f / 255.0f);
    EXPECT_NEAR(data.Start.g, target.g, 2.0f / 255.0f);
    EXPECT_NEAR(data.Start.b, target.b, 2.0f / 255.0f);
}

TEST_F(RandomColorTest, FadesGoOnWhileTheGameIsPaused)
{
    CGameObject* lamp = Spawn();
    const std::uint32_t before = ColorOf(lamp);
    g_FrameDelta = 0.0f;
    After(1.0);
    EXPECT_NE(ColorOf(lamp), before);
}

TEST_F(RandomColorTest, OnTheLocalPlayersObjectThePlayersColourFades)
{
    NObject::ObjectPtr object = Factory.CreateUnregisteredObject("lamp");
    Services.LocalPlayer = true;
    Services.PlayerObject = object.get();
    TiXmlDocument document;
    document.Parse(Behavior(Machine("RandomColorFSM", "Init")).c_str());
    NAI::NBehavior::ApplyLevelBehavior(*object, *document.FirstChildElement(), "test");
    CGameObject* player = Factory.RegisterObject(std::move(object));
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Services.ColorChanges, 1);
    Engine.Update();
    // The fade starts from the player's colour, and the player's colour follows it.
    EXPECT_EQ(NMath::PackColor(DataOf(player).Start), Services.Color);
    After(0.5);
    EXPECT_EQ(Services.Color, ColorOf(player));
    EXPECT_EQ(Services.ColorChanges, 2);
}

TEST_F(RandomColorTest, AnObjectWithoutGraphicsStillRuns)
{
    AddThing("ghost");
    CGameObject* ghost = SpawnWithBehavior("ghost", Behavior(Machine("RandomColorFSM", "Init")));
    for (int i = 0; i < 200; ++i)
    {
        Frame(1.0f / 60.0f);
    }
    std::string text;
    ghost->Get<NObject::CAIComponent>()->GetDebugText(text);
    EXPECT_EQ(text, "State Machine: RandomColorFSM/Current State: ColorLirp/");
}
} // namespace
