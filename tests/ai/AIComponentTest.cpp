// The AI component, which owns a clone of its behaviour; and its definition reader with the
// behaviour readers.

#include "ai/AIComponent.h"
#include "ai/AIComponentReader.h"
#include "ai/BehaviorReaders.h"
#include "object/GameObject.h"
#include "support/DefinitionTestSupport.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace NObject;

namespace
{
// Records the calls it gets. Clone passes the log pointer on, so calls on a copy buried inside a
// component show up in the same log. The log must outlive all copies, which is why the test
// declares it first. GetDebugText adds nothing to the log.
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
    // The first clone is made when the component takes in the behaviour, the second when the
    // component itself is cloned.
    EXPECT_EQ(log, (std::vector<std::string>{"clone", "clone"}));
    EXPECT_NE(static_cast<CAIComponent&>(*copy).GetBehavior(), ai.GetBehavior());

    CGameObject owner;
    owner.SetName("goal3");
    auto& component = static_cast<CAIComponent&>(*copy);
    component.Init(owner);
    component.Update();
    // Reset has to reach the behaviour's Detach, which the last log entry shows further down.
    component.Reset();
    std::string text;
    component.GetDebugText(text);
    EXPECT_EQ(text, "fake/");
    EXPECT_EQ(log.back(), "detach");

    component.SetBehavior(nullptr);
    component.Update(); // nothing held, nothing done
    // Had Update still reached the old behaviour, the last entry would now be "update".
    EXPECT_EQ(log.back(), "detach");
}

// ---- The "AIComponent" element and the behaviour readers -----------------------------------

namespace
{
// Carries a name through Clone and gives it out as debug text, so a test can recognise the
// behaviour however often it was copied on the way.
class CNamedBehavior : public NAI::NBehavior::IBehavior
{
public:
    explicit CNamedBehavior(std::string name) : Name(std::move(name)) {}
    void Init(CGameObject&) override {}
    void Update() override {}
    void Detach() override {}
    void GetDebugText(std::string& text) const override { text += Name; }
    std::unique_ptr<IBehavior> Clone() const override
    {
        return std::make_unique<CNamedBehavior>(Name);
    }
    std::string Name;
};

// The reader is registered while Behaviors is still without the tests' own entries. A test may add
// behaviour readers afterwards, and they are found when a definition is read.
class AIReaderTest : public KovTest::DefinitionTest
{
protected:
    AIReaderTest()
    {
        NObjectReaders::RegisterAIComponentReader(Factory.GetDefinitionReader(), Behaviors);
    }

    NAI::CBehaviorReaders Behaviors;
};
} // namespace

// The cases fail at different points: the first has no "Behavior" element at all, the second has
// one whose type no reader is registered for, so the message quotes that type.
TEST_F(AIReaderTest, WhatIsNoBehaviourIsLoggedAndGivesNoComponent)
{
    using KovTest::Definition;
    ExpectCases({
        {"AI without behaviour",
         Definition("x", "<AIComponent/>"),
         true,
         {},
         "AIComponent needs \"Behavior\""},
        {"AI with a behaviour type nobody reads",
         Definition("x", "<AIComponent><Behavior><Type>Dance</Type></Behavior></AIComponent>"),
         true,
         {},
         "behaviour type \"Dance\" is unknown"},
    });
}

// The object is still read both times, but without an AI component. The count stays at 1 after the
// second read, so a definition read repeatedly does not fill the log.
TEST_F(AIReaderTest, TheStateMachineBehaviourIsReportedOnceUntilItIsRegistered)
{
    const std::string text = KovTest::Definition(
        "x", "<AIComponent><Behavior><Type>StateMachineBehavior</Type></Behavior></AIComponent>");
    ASSERT_NE(Read(text), nullptr);
    ObjectPtr second = Read(text);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HasComponent(COMPONENT_AI));
    EXPECT_EQ(Logs.ErrorCount("\"StateMachineBehavior\" is not available yet"), 1);
}

TEST_F(AIReaderTest, TheAIEngineRegistersItsBehaviours)
{
    // Registering a reader under the name is all it takes for this type, reported as not available
    // in the test before, to be read.
    Behaviors.Register(
        "StateMachineBehavior",
        [](const TiXmlElement& behavior, const SDefinitionContext&)
        {
            const TiXmlElement* machine = behavior.FirstChildElement("StateMachine");
            const TiXmlElement* name = machine ? machine->FirstChildElement("Name") : nullptr;
            // A missing element or text gives an empty name instead of a null pointer to the
            // string, and the comparison at the end would then fail.
            return std::make_unique<CNamedBehavior>(name && name->GetText() ? name->GetText() : "");
        });
    ObjectPtr prototype = Read(KovTest::Definition(
        "Goal", "<AIComponent><Behavior><Type>StateMachineBehavior</Type>"
                "<StateMachine><Name>GoalBlobFSM</Name></StateMachine></Behavior></AIComponent>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(KovTest::Slots(*prototype), (std::set<int>{COMPONENT_AI}));
    std::string text;
    // The name comes back from inside the "StateMachine" element, which shows that the registered
    // reader was given the whole behaviour element and that its result reached the component.
    prototype->Get<CAIComponent>()->GetDebugText(text);
    EXPECT_EQ(text, "GoalBlobFSM");
    EXPECT_EQ(Logs.ErrorCount(), 0);
}
