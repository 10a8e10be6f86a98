// The behaviour an AI component owns, the "Behavior" element reader, and the AI engine's
// frame and end-of-frame steps.

#include "ai/AITestSupport.h"
#include "ai/StateMachine.h"
#include "ai/StateMachineBehavior.h"
#include "ai/kinds/ConstantRotatorFSM.h"
#include "ai/kinds/HoverFSM.h"
#include "graphics/TextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NAI::NStateMachine;
using NAI::NBehavior::StateMachineBehavior;
using NObject::CGameObject;

namespace
{
// Takes behaviours from XML text to running state machines and back out again. A behaviour belongs
// to an object's AI component, and each of its entries ties the object to one machine as a client.
// Most tests go through SpawnWithBehavior, whose closing purge has already initialised the AI when
// it returns, then run Frame and look at entries, debug text or the machine itself. The machines
// are shared instances that outlive a test, so a client count means something only against an
// earlier count or after Shutdown.
class BehaviorTest : public KovTest::AITest
{
protected:
    // The prototype has to exist before a test spawns "thing"; without it SpawnWithBehavior adds a
    // failure and returns null.
    BehaviorTest() { AddThing("thing"); }

    // The cast gives null when the component holds no behaviour of this type, and callers use the
    // result unchecked, so pass only objects that were given a state machine behaviour.
    static const StateMachineBehavior* BehaviorOf(const CGameObject* object)
    {
        return dynamic_cast<const StateMachineBehavior*>(
            object->Get<NObject::CAIComponent>()->GetBehavior());
    }
    // Every machine adds "State Machine: <kind>/Current State: <state>/", with a slash after the
    // last piece too. The overlay test depends on that closing slash.
    static std::string DebugText(const CGameObject* object)
    {
        std::string text;
        object->Get<NObject::CAIComponent>()->GetDebugText(text);
        return text;
    }
};

TEST_F(BehaviorTest, DebugTextListsEveryMachineInKindNameOrderAfterTheFirstFrame)
{
    // HoverFSM is written first but expected second, so the order comes from the kind names and
    // not from the document.
    const CGameObject* object =
        SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init") +
                                            Machine("ConstantRotatorFSM", "ConstantRotate")));
    // Before the first frame the names are the starting states.
    EXPECT_EQ(DebugText(object), "State Machine: ConstantRotatorFSM/Current State: "
                                 "ConstantRotate/State Machine: HoverFSM/Current State: Init/");
    // One frame carries HoverFSM from Init to Move, while ConstantRotate stays where it started.
    Frame(1.0f / 60.0f);
    EXPECT_EQ(DebugText(object), "State Machine: ConstantRotatorFSM/Current State: "
                                 "ConstantRotate/State Machine: HoverFSM/Current State: Move/");
}

TEST_F(BehaviorTest, AHoverAndAColourChangerShowTheirStatesAfterTheFirstFrame)
{
    // Both machines begin in Init, so the two different states expected below show that each made
    // its own first transition.
    const CGameObject* object = SpawnWithBehavior(
        "thing", Behavior(Machine("HoverFSM", "Init") + Machine("RandomColorFSM", "Init")));
    Frame(1.0f / 60.0f);
    EXPECT_EQ(DebugText(object), "State Machine: HoverFSM/Current State: Move/"
                                 "State Machine: RandomColorFSM/Current State: ColorLirp/");
}

TEST_F(BehaviorTest, AnObjectIsAClientFromTheEndOfItsRegistrationFrame)
{
    IStateMachine* hover = HoverFSM::GetInstance();
    // The machine is shared, so the test compares with the count found here and does not assume
    // zero.
    const std::size_t before = hover->GetClientCount();
    // These are the steps of SpawnWithBehavior written out, because the test has to look between
    // the registration and the purge.
    NObject::ObjectPtr object = Factory.CreateUnregisteredObject("thing");
    TiXmlDocument document;
    document.Parse(Behavior(Machine("HoverFSM", "Init")).c_str());
    NAI::NBehavior::ApplyLevelBehavior(*object, *document.FirstChildElement(), "test");
    CGameObject* registered = Factory.RegisterObject(std::move(object));
    // Registering alone does not join the machine; the purge below does, through the engine's
    // object list.
    EXPECT_EQ(hover->GetClientCount(), before);
    Factory.PurgeDeadObjects();
    ASSERT_EQ(hover->GetClientCount(), before + 1);
    const auto& entry = BehaviorOf(registered)->GetEntries().at("HoverFSM");
    // No frame has run, so the client is still in its starting state.
    EXPECT_EQ(hover->GetCurrentState(entry.ClientId), "Init");
    EXPECT_EQ(Engine.GetObjects().size(), 1u);
}

TEST_F(BehaviorTest, ADeadObjectLeavesItsMachinesAtTheEndOfThatFrameWithoutExit)
{
    CGameObject* object =
        SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init")), {0, 10, 0});
    // The frame brings the hover into Move, the state whose Exit would leave a visible trace.
    Frame(1.0f / 60.0f);
    IStateMachine* hover = HoverFSM::GetInstance();
    const int id = BehaviorOf(object)->GetEntries().at("HoverFSM").ClientId;
    // The record is read again after its client is gone, so this local has to keep it alive past
    // the purge.
    auto record = static_cast<HoverFSM::ClientData*>(hover->GetClientData(id))->Value;
    // Copied out as a value, since comparing the record with itself later would prove nothing.
    const NMath::Vector3 start = record->Start;
    Factory.DestroyObject(object);
    // The purge reaches RemoveFlaggedObjects through CAIPurgeConsumers, and that is where the
    // client is dropped.
    Factory.PurgeDeadObjects();
    EXPECT_EQ(hover->GetClientData(id), nullptr);
    EXPECT_TRUE(Engine.GetObjects().empty());
    // Move's Exit swaps the leg's ends: it did not run.
    EXPECT_EQ(record->Start, start);
}

TEST_F(BehaviorTest, ShutdownEmptiesEveryMachine)
{
    SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init") +
                                        Machine("ConstantRotatorFSM", "ConstantRotate")));
    // The fixture's destructor calls Shutdown again, so a second call on emptied machines has to
    // be harmless.
    Engine.Shutdown();
    // Walking the whole registry also covers kinds this object never used.
    for (const auto& [name, entry] : Engine.GetRegistry())
    {
        EXPECT_EQ(entry.Getter()->GetClientCount(), 0u) << name;
    }
    EXPECT_TRUE(Engine.GetObjects().empty());
}

// One row of the reader table. Name becomes part of the test's name, so it must be unique and hold
// only letters and digits. Kinds must be in ascending name order because it is compared with the
// entries as they iterate. A null Logged demands that no error is logged at all.
struct ReaderCase
{
    const char* Name;
    std::string Xml;
    std::vector<std::string> Kinds;
    const char* Logged;
};

class BehaviorReaderTest : public BehaviorTest, public ::testing::WithParamInterface<ReaderCase>
{
};

TEST_P(BehaviorReaderTest, ReadsTheGoodMachinesAndSkipsTheBadOnes)
{
    const ReaderCase& c = GetParam();
    const CGameObject* object = SpawnWithBehavior("thing", c.Xml);
    // A bad machine must not cost the level its object, so even the rows with no good machine
    // expect one.
    ASSERT_NE(object, nullptr);
    std::vector<std::string> kinds;
    for (const auto& [name, entry] : BehaviorOf(object)->GetEntries())
    {
        kinds.push_back(name);
        // A valid client id shows that the machine was joined and not merely read.
        EXPECT_GE(entry.ClientId, 0) << name;
    }
    // Comparing the whole list catches a good machine that was lost as well as a bad one that was
    // kept.
    EXPECT_EQ(kinds, c.Kinds);
    if (c.Logged)
    {
        EXPECT_TRUE(Logs.Contains(c.Logged)) << c.Logged;
        EXPECT_TRUE(Logs.Contains("test level")) << "the line names where";
    }
    else
    {
        EXPECT_EQ(Logs.ErrorCount(), 0);
    }
}

// Names match by exact case, so "Hoverfsm" and "init" are both refused. In MisspeltState the good
// machine comes after the bad one, which proves that reading goes on past an error. A Behavior
// element without machines is no error and still gives the object a behaviour, with no entries.
INSTANTIATE_TEST_SUITE_P(
    Elements, BehaviorReaderTest,
    ::testing::Values(
        ReaderCase{"TwoMachines",
                   "<Behavior><StateMachine><Name>HoverFSM</Name><StartingState>Init</"
                   "StartingState></StateMachine><StateMachine><Name>AutoOrientFSM</"
                   "Name><StartingState>AutoOrient</StartingState></StateMachine></Behavior>",
                   {"AutoOrientFSM", "HoverFSM"},
                   nullptr},
        ReaderCase{"MisspeltKind",
                   "<Behavior><StateMachine><Name>Hoverfsm</Name><StartingState>Init</"
                   "StartingState></StateMachine></Behavior>",
                   {},
                   "unknown behaviour kind \"Hoverfsm\""},
        ReaderCase{"MisspeltState",
                   "<Behavior><StateMachine><Name>HoverFSM</Name><StartingState>init</"
                   "StartingState></StateMachine><StateMachine><Name>AutoOrientFSM</"
                   "Name><StartingState>AutoOrient</StartingState></StateMachine></Behavior>",
                   {"AutoOrientFSM"},
                   "has no state \"init\""},
        ReaderCase{"NoName",
                   "<Behavior><StateMachine><StartingState>Init</StartingState></"
                   "StateMachine></Behavior>",
                   {},
                   "without \"Name\""},
        ReaderCase{"NoStartingState",
                   "<Behavior><StateMachine><Name>HoverFSM</Name></StateMachine></Behavior>",
                   {},
                   "has no state \"\""},
        ReaderCase{"NoMachines", "<Behavior/>", {}, nullptr},
        ReaderCase{"OtherChildrenIgnored",
                   "<Behavior><Type>StateMachineBehavior</Type><Junk/><StateMachine><Name>"
                   "HoverFSM</Name><StartingState>Init</StartingState></StateMachine></Behavior>",
                   {"HoverFSM"},
                   nullptr}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.Name); });

TEST_F(BehaviorTest, ASecondMachineOfTheSameKindReplacesTheFirst)
{
    // Entries are keyed by kind, so an object has at most one machine of each. Of the speeds 1 and
    // 3 the later one stays.
    const CGameObject* object = SpawnWithBehavior(
        "thing", Behavior(Machine("ConstantRotatorFSM", "ConstantRotate", Value("Speed", 1.0f)) +
                          Machine("ConstantRotatorFSM", "ConstantRotate", Value("Speed", 3.0f))));
    const auto& entries = BehaviorOf(object)->GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    const auto* data = static_cast<ConstantRotatorFSM::ClientData*>(
        entries.at("ConstantRotatorFSM").ClientData.get());
    EXPECT_FLOAT_EQ(data->Value->Params.Speed, 3.0f);
}

TEST_F(BehaviorTest, ADefinitionsMachineIgnoresItsParameterChildren)
{
    TiXmlDocument document;
    document.Parse(
        Behavior(Machine("ConstantRotatorFSM", "ConstantRotate", Value("Speed", 5.0f))).c_str());
    // The null owner marks this as a definition's read; ApplyLevelBehavior is given the object
    // instead.
    std::unique_ptr<StateMachineBehavior> read = NAI::NBehavior::ReadStateMachineBehavior(
        *document.FirstChildElement(), nullptr, "definition");
    // The unique_ptr goes on owning the behaviour, and AddThing puts a clone of this component
    // into the prototype.
    const NObject::CAIComponent component(read.get());
    AddThing("rotating", {&component});
    const CGameObject* object = Factory.CreateObject("rotating");
    // The client data checked below exists only once the purge has initialised the AI.
    Factory.PurgeDeadObjects();
    const auto* data = static_cast<ConstantRotatorFSM::ClientData*>(
        BehaviorOf(object)->GetEntries().at("ConstantRotatorFSM").ClientData.get());
    // The XML asked for 5, so finding the default shows that the parameter was not read.
    EXPECT_FLOAT_EQ(data->Value->Params.Speed, ConstantRotatorFSM::kDefaultSpeed);
    EXPECT_TRUE(data->Value->Params.SelfPivot);
}

TEST_F(BehaviorTest, ACopyReadsItsOwnDataFromTheSameParametersAndSharesNothing)
{
    CGameObject* original = SpawnWithBehavior(
        "thing", Behavior(Machine("ConstantRotatorFSM", "ConstantRotate", Value("Speed", 2.0f))));
    NObject::ObjectPtr copy = NObject::CGameObject::Clone(*original);
    // The id is cleared before registration so that the copy cannot claim the original's.
    copy->SetId(0);
    CGameObject* copied = Factory.RegisterObject(Factory.InstantiateDefinition(*copy));
    Factory.PurgeDeadObjects();
    const auto& first = BehaviorOf(original)->GetEntries().at("ConstantRotatorFSM");
    const auto& second = BehaviorOf(copied)->GetEntries().at("ConstantRotatorFSM");
    ASSERT_NE(second.ClientData, nullptr);
    // Separate data and separate client ids: either one shared would let one object step the
    // other.
    EXPECT_NE(first.ClientData.get(), second.ClientData.get());
    EXPECT_NE(first.ClientId, second.ClientId);
    const auto* data = static_cast<ConstantRotatorFSM::ClientData*>(second.ClientData.get());
    // The owner is the copy, so the data was built for it and not carried over, while the speed of
    // 2 came along.
    EXPECT_EQ(data->Value->Owner, copied);
    EXPECT_FLOAT_EQ(data->Value->Params.Speed, 2.0f);
    // Removing the copy ends the use of "second", which refers into its entries; only "first" is
    // read from here on.
    Factory.DestroyObject(copied);
    Factory.PurgeDeadObjects();
    Frame(0.1f); // the original still steps on its own data
    EXPECT_EQ(static_cast<ConstantRotatorFSM::ClientData*>(first.ClientData.get())->Value->Owner,
              original);
}

TEST_F(BehaviorTest, TheOverlayShowsOneColumnPerMachine)
{
    NGraphics::CTextManager text;
    g_pTextManager = &text;
    CGameObject* object =
        SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init") +
                                            Machine("ConstantRotatorFSM", "ConstantRotate")));
    // The overlay needs both the debug switch and a selected object before it writes anything to
    // check.
    Engine.ToggleDebug();
    Engine.SetSelectedObject(object);
    Frame(1.0f / 60.0f);
    // Reset before the first assertion that can return early, so the global never points at the
    // dead local.
    g_pTextManager = nullptr;
    const auto& layer = text.GetLayer(0);
    ASSERT_EQ(layer.size(), 5u); // two columns of two lines, and the empty piece at the end
    EXPECT_EQ(layer[0].Text, "State Machine: ConstantRotatorFSM");
    EXPECT_EQ(layer[0].Left, 10);
    EXPECT_EQ(layer[0].Top, 30);
    EXPECT_EQ(layer[1].Text, "Current State: ConstantRotate");
    EXPECT_EQ(layer[1].Top, 50);
    EXPECT_EQ(layer[2].Left, 310);
    EXPECT_EQ(layer[2].Top, 30);
    EXPECT_EQ(layer[3].Text, "Current State: Move");
    EXPECT_EQ(layer[0].Font, 1);
    EXPECT_EQ(layer[0].Color, NMath::ColorF(0, 0, 0, 1));
}

TEST_F(BehaviorTest, ASelectedObjectThatDiesLeavesTheOverlay)
{
    CGameObject* object = SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init")));
    Engine.ToggleDebug();
    Engine.SetSelectedObject(object);
    Factory.DestroyObject(object);
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Engine.GetSelectedObject(), nullptr);
    // The overlay is still on here, so this frame has to get by without a selection.
    Frame(1.0f / 60.0f);
}

TEST_F(BehaviorTest, TurningTheOverlayOffClearsPlayWhileDebuggingAndTheSelection)
{
    CGameObject* object = SpawnWithBehavior("thing", Behavior(Machine("HoverFSM", "Init")));
    Engine.ToggleDebug();
    Engine.TogglePlayWhileDebugging();
    Engine.SetSelectedObject(object);
    // The second toggle turns the overlay off. All three settings were on before it, so the checks
    // below show a real change.
    Engine.ToggleDebug();
    EXPECT_FALSE(Engine.IsDebugging());
    EXPECT_FALSE(Engine.IsPlayingWhileDebugging());
    EXPECT_EQ(Engine.GetSelectedObject(), nullptr);
}
} // namespace
