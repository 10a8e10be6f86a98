// The state-machine framework on a machine of its own: step order, transition priorities,
// many clients on one machine, ids, and what a bad name does.

// GCC 12 at -O3 takes the std::function members of the braced lists of states below for
// uninitialised where the lists' arrays are destroyed (a false -Wmaybe-uninitialized that
// fails the optimised tree with the tests).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "ai/StateMachine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace NAI::NStateMachine;

namespace
{
// Builds small machines out of FiniteStateMachine and checks what one step does to each client. A
// client's data is a shared Journal: the logging actions append to its Events and the transitions
// of "Middle" read its flags, so a test steers a machine through the same record it later
// compares. AddClient runs an Enter at once, and everything after that waits for UpdateAll. Each
// test makes its own machines and journals, so ids start again from zero and no events carry over.
struct Journal
{
    // Only ever appended to, so comparing the whole list also proves that no other action ran in
    // between.
    std::vector<std::string> Events;
    // Tells clients apart in the tests that count or order them; the three-state machine does not
    // read it.
    int Value = 0;
    // Stays set until a test clears it, so "Middle" re-enters itself on each step while it holds.
    bool GoA = false;
    bool GoB = false;
};
using Data = SharedClientData<Journal>;

// The text is captured by value because the action is kept in the machine long after the argument
// is gone.
Action<Data> Log(const std::string& what)
{
    return [what](Data& data) { data.Value->Events.push_back(what); };
}

// Each call makes a new journal, while copies of the returned Data share that one journal.
Data MakeData()
{
    return Data(std::make_shared<Journal>());
}

// The cast is unchecked and the pointer is used at once, so this needs a live id on a machine
// whose client data is Data. For a removed id GetClientData gives null.
Journal& JournalOf(IStateMachine& machine, int id)
{
    return *static_cast<Data*>(machine.GetClientData(id))->Value;
}

// "Start" passes straight to "Middle"; "Middle" loops on itself when GoA holds and goes on
// to "End" when GoB holds; "End" has no transitions.
std::vector<StateDefinition<Data>> ThreeStates()
{
    // Each entry reads name, Enter, Update, Exit, then transitions as {{priority, condition},
    // target name}. Targets are names here and become indexes when the machine is built.
    return {
        {"Start",
         Log("Start.Enter"),
         Log("Start.Update"),
         Log("Start.Exit"),
         {{{0, Always<Data>}, "Middle"}}},
        {"Middle",
         Log("Middle.Enter"),
         Log("Middle.Update"),
         Log("Middle.Exit"),
         {{{0, [](const Data& d) { return d.Value->GoA; }}, "Middle"},
          {{1, [](const Data& d) { return d.Value->GoB; }}, "End"}}},
        {"End", Log("End.Enter"), Log("End.Update"), Log("End.Exit"), {}},
    };
}

using Events = std::vector<std::string>;
} // namespace

// The Always transition of "Start" already holds, yet the client stays there: transitions are not
// tried until the first step.
TEST(StateMachineTest, AddingAClientRunsOnlyTheStartingStatesEnter)
{
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    const int id = machine.AddClient(MakeData(), "Start");
    EXPECT_EQ(machine.GetCurrentState(id), "Start");
    EXPECT_EQ(JournalOf(machine, id).Events, Events{"Start.Enter"});
}

TEST(StateMachineTest, AnAlwaysTransitionPassesThroughInOneStep)
{
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    const int id = machine.AddClient(MakeData(), "Start");
    machine.UpdateAll();
    EXPECT_EQ(machine.GetCurrentState(id), "Middle");
    EXPECT_EQ(JournalOf(machine, id).Events,
              (Events{"Start.Enter", "Start.Update", "Start.Exit", "Middle.Enter"}));
    // The new state's Update first runs in the next step.
    machine.UpdateAll();
    EXPECT_EQ(JournalOf(machine, id).Events.back(), "Middle.Update");
}

// The client is added straight into "Middle", so the journal has no "Start" events. A
// self-transition is a real one: Exit and Enter both run again even though the state's name does
// not change.
TEST(StateMachineTest, ASelfTransitionRunsUpdateExitAndEnterOfTheSameState)
{
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    const int id = machine.AddClient(MakeData(), "Middle");
    JournalOf(machine, id).GoA = true;
    machine.UpdateAll();
    EXPECT_EQ(machine.GetCurrentState(id), "Middle");
    EXPECT_EQ(JournalOf(machine, id).Events,
              (Events{"Middle.Enter", "Middle.Update", "Middle.Exit", "Middle.Enter"}));
}

TEST(StateMachineTest, WhenTwoTransitionsHoldTheLowerPriorityNumberWins)
{
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    const int id = machine.AddClient(MakeData(), "Middle");
    JournalOf(machine, id).GoA = true;
    JournalOf(machine, id).GoB = true;
    machine.UpdateAll();
    EXPECT_EQ(machine.GetCurrentState(id), "Middle");
    // With GoA cleared, only the priority 1 transition still holds, so the next step reaches
    // "End".
    JournalOf(machine, id).GoA = false;
    machine.UpdateAll();
    EXPECT_EQ(machine.GetCurrentState(id), "End");
}

// Targets become indexes A = 0, B = 1, C = 2, so the sorted list is (0, B, Never), (0, C, Never),
// (0, C, Always), (1, B, Always). The first that holds leads to "C", although the Always to "B"
// was declared first.
TEST(StateMachineTest, TransitionsAreOrderedByPriorityThenTargetThenDeclaration)
{
    // Declared out of order: the machine tries priority 0 before 1, and at equal priority
    // the lower target index first; equal pairs keep their declaration order.
    std::vector<StateDefinition<Data>> states = {
        {"A",
         DoNothing<Data>,
         DoNothing<Data>,
         DoNothing<Data>,
         {{{1, Always<Data>}, "B"},
          {{0, Never<Data>}, "C"},
          {{0, Always<Data>}, "C"},
          {{0, Never<Data>}, "B"}}},
        {"B", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {}},
        {"C", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {}},
    };
    FiniteStateMachine<Data> machine("Test", std::move(states));
    const auto& transitions = machine.GetStates()[0].Transitions;
    ASSERT_EQ(transitions.size(), 4u);
    EXPECT_EQ(transitions[0].second.Priority, 0);
    EXPECT_EQ(transitions[0].first, 1u); // B
    EXPECT_EQ(transitions[1].first, 2u); // C, Never, declared first
    EXPECT_EQ(transitions[2].first, 2u); // C, Always
    EXPECT_EQ(transitions[3].second.Priority, 1);
    const int id = machine.AddClient(MakeData(), "A");
    machine.UpdateAll();
    EXPECT_EQ(machine.GetCurrentState(id), "C");
}

TEST(StateMachineTest, OneMachineServesManyClientsEachWithItsOwnDataInIdOrder)
{
    // The Update below holds a reference to this list, so it is declared before the machine and
    // outlives it.
    std::vector<int> order;
    std::vector<StateDefinition<Data>> states = {
        {"Count",
         DoNothing<Data>,
         [&order](Data& d)
         {
             ++d.Value->Value;
             order.push_back(d.Value->Value);
         },
         DoNothing<Data>,
         {}},
    };
    FiniteStateMachine<Data> machine("Test", std::move(states));
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
    {
        Data data = MakeData();
        // The clients start at 0, 100, 200, 300 and 400. Update adds one before it records the
        // value, so one step in id order gives 1, 101, 201, 301, 401.
        data.Value->Value = i * 100;
        ids.push_back(machine.AddClient(data, "Count"));
    }
    machine.UpdateAll();
    EXPECT_EQ(order, (std::vector<int>{1, 101, 201, 301, 401}));
    EXPECT_EQ(JournalOf(machine, ids[3]).Value, 301);
    EXPECT_EQ(machine.GetClientCount(), 5u);
}

// Two machines count separately. Removing id 1, the highest in use, does not free the number: the
// next client gets 2, and looking up 1 finds null data and an empty state name instead of the
// newcomer.
TEST(StateMachineTest, IdsArePerMachineFromZeroAndNeverReused)
{
    FiniteStateMachine<Data> first("Test", ThreeStates());
    FiniteStateMachine<Data> second("Test", ThreeStates());
    EXPECT_EQ(first.AddClient(MakeData(), "End"), 0);
    EXPECT_EQ(first.AddClient(MakeData(), "End"), 1);
    EXPECT_EQ(second.AddClient(MakeData(), "End"), 0);
    first.RemoveClient(1);
    EXPECT_EQ(first.GetNextClientId(), 2);
    EXPECT_EQ(first.AddClient(MakeData(), "End"), 2);
    EXPECT_EQ(first.GetClientData(1), nullptr);
    EXPECT_EQ(first.GetCurrentState(1), "");
}

TEST(StateMachineTest, RemovingAClientRunsNoExitAndReleasesItsShare)
{
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    Data data = MakeData();
    const int id = machine.AddClient(data, "Middle");
    // The wrapper's copy shares the record.
    EXPECT_EQ(data.Value.use_count(), 2);
    machine.RemoveClient(id);
    // No "Middle.Exit" follows, so any cleanup a state does in Exit does not happen on removal.
    EXPECT_EQ(data.Value->Events, Events{"Middle.Enter"});
    EXPECT_EQ(data.Value.use_count(), 1);
}

TEST(StateMachineTest, RemoveAllClientsForgetsEveryClientWithoutExit)
{
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    // Both clients share this one journal, so their Enter events land in a single list, and the
    // use count falls back to 1 only if the machine lets go of both copies.
    Data data = MakeData();
    machine.AddClient(data, "Middle");
    machine.AddClient(data, "End");
    machine.RemoveAllClients();
    EXPECT_EQ(machine.GetClientCount(), 0u);
    EXPECT_EQ(data.Value.use_count(), 1);
    EXPECT_EQ(data.Value->Events, (Events{"Middle.Enter", "End.Enter"}));
}

// A refusal leaves no trace on the machine: no Enter runs, no client is counted and id 0 is still
// the next to be given.
TEST(StateMachineTest, AStartingStateThatIsNotThereIsRefusedAndLogged)
{
    LogCapture logs;
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    Data data = MakeData();
    EXPECT_EQ(machine.AddClient(data, "start"), -1); // names are case-sensitive
    EXPECT_TRUE(logs.Contains("no state \"start\""));
    EXPECT_EQ(machine.GetClientCount(), 0u);
    EXPECT_TRUE(data.Value->Events.empty());
    EXPECT_EQ(machine.GetNextClientId(), 0);
}

TEST(StateMachineTest, DataOfAnotherKindIsRefused)
{
    LogCapture logs;
    FiniteStateMachine<Data> machine("Test", ThreeStates());
    // "Start" does exist, so it is the type of the data alone that gets this client refused. That
    // check is what lets JournalOf cast without testing.
    const ClientDataWrapper<int> other(3);
    EXPECT_EQ(machine.AddClient(other, "Start"), -1);
    EXPECT_TRUE(logs.Contains("another kind"));
}

TEST(StateMachineTest, ATransitionToNoStateIsDroppedWhenBuilt)
{
    // The capture has to exist before the machine, because the message is logged while the machine
    // is being built.
    LogCapture logs;
    std::vector<StateDefinition<Data>> states = {
        {"A", DoNothing<Data>, DoNothing<Data>, DoNothing<Data>, {{{0, Always<Data>}, "Nowhere"}}},
    };
    FiniteStateMachine<Data> machine("Test", std::move(states));
    EXPECT_TRUE(logs.Contains("no state \"Nowhere\""));
    const int id = machine.AddClient(MakeData(), "A");
    // Had the Always transition been kept, it would have fired in this step; staying in "A" shows
    // it was dropped and the state still works.
    machine.UpdateAll();
    EXPECT_EQ(machine.GetCurrentState(id), "A");
}

// Each client's Value equals its id, so a lookup that lands on the wrong client after a removal
// shows up as a wrong number.
TEST(StateMachineTest, RemovingClientsKeepsTheOthersFoundByIdAndInOrder)
{
    std::vector<int> order;
    std::vector<StateDefinition<Data>> states = {
        {"Count",
         DoNothing<Data>,
         [&order](Data& d) { order.push_back(d.Value->Value); },
         DoNothing<Data>,
         {}},
    };
    FiniteStateMachine<Data> machine("Test", std::move(states));
    for (int i = 0; i < 5; ++i)
    {
        Data data = MakeData();
        data.Value->Value = i;
        machine.AddClient(data, "Count");
    }
    machine.RemoveClient(1);
    machine.RemoveClient(3);
    // Removing an id that has already gone, or one never given out such as 42, changes nothing.
    machine.RemoveClient(3);
    machine.RemoveClient(42);
    EXPECT_EQ(machine.GetClientCount(), 3u);
    EXPECT_EQ(JournalOf(machine, 4).Value, 4);
    EXPECT_EQ(JournalOf(machine, 2).Value, 2);
    machine.UpdateAll();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));
    Data data = MakeData();
    data.Value->Value = 5;
    // Three clients are left, but the next id is 5: it comes from the running counter, not from
    // the client count.
    EXPECT_EQ(machine.AddClient(data, "Count"), 5);
    EXPECT_EQ(JournalOf(machine, 5).Value, 5);
}
