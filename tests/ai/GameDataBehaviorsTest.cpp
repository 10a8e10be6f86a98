// The behaviours in the game's own object definitions: every one names a kind and a state
// that exist, and the definitions that the game runs by behaviour carry theirs.

#include "ai/AIComponentReader.h"
#include "ai/AITestSupport.h"
#include "ai/BehaviorKinds.h"
#include "ai/BehaviorReader.h"
#include "ai/StateMachine.h"
#include "ai/StateMachineBehavior.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{
// Checks the shipped XML data against the code that reads it. One test walks the object
// definitions as plain XML and looks up each kind and starting state, one applies the behaviours
// of all levels to throwaway objects, and one loads the definitions through the factory and
// inspects the prototypes. The log that the fixture captures serves as a second result, since a
// reader may report a problem there and still go on.
class GameDataBehaviorsTest : public KovTest::AITest
{
protected:
    // The source folder is compiled in, so the tests find the data whatever the working directory
    // is. The result ends in a slash.
    static std::string Folder()
    {
        return std::string(KOV_SOURCE_DIR) + "/data/Game Data/Object Definitions/";
    }
};

TEST_F(GameDataBehaviorsTest, EveryDefinitionsMachineNamesAKindAndOneOfItsStates)
{
    int machines = 0;
    for (const auto& file : std::filesystem::directory_iterator(Folder()))
    {
        TiXmlDocument document;
        // Stops the test at a file that does not parse, because the root element is used without a
        // check right after.
        ASSERT_TRUE(document.LoadFile(file.path().string().c_str())) << file.path();
        // Components, AI component and behaviour are each optional; a file that lacks one of them
        // is skipped, not failed.
        const TiXmlElement* components =
            document.FirstChildElement()->FirstChildElement("Components");
        const TiXmlElement* ai =
            components ? components->FirstChildElement("AIComponent") : nullptr;
        const TiXmlElement* behavior = ai ? ai->FirstChildElement("Behavior") : nullptr;
        if (!behavior)
        {
            continue;
        }
        for (const TiXmlElement* machine = behavior->FirstChildElement("StateMachine"); machine;
             machine = machine->NextSiblingElement("StateMachine"))
        {
            ++machines;
            // Each machine needs a non-empty "Name" and "StartingState"; the texts are used here
            // without a check.
            const std::string kind = machine->FirstChildElement("Name")->GetText();
            const std::string state = machine->FirstChildElement("StartingState")->GetText();
            // A kind can be known by name and still have no machine in the engine. Such a kind
            // passes here, and its state is checked only when the machine exists.
            EXPECT_TRUE(NAI::IsKnownBehaviorKind(kind)) << file.path() << ": " << kind;
            if (NAI::NStateMachine::IStateMachine* built = Engine.GetMachine(kind))
            {
                EXPECT_TRUE(built->HasState(state)) << file.path() << ": " << kind << "/" << state;
            }
        }
    }
    // Without a lower bound the test would pass on data in which it found no machine at all.
    EXPECT_GE(machines, 4);
}

TEST_F(GameDataBehaviorsTest, EveryLevelsBehavioursReadWithoutAComplaint)
{
    const NObject::MotionComponent motion(0.0f, 0.0f);
    AddThing("stand-in", {&motion});
    AddThing("TooltipImage"); // the picture a tooltip makes
    const std::string levels = std::string(KOV_SOURCE_DIR) + "/data/Game Data/Level Definitions/";
    // Collects the kinds seen over all levels, for the check at the end that certain ones are
    // really in use.
    std::set<std::string> kinds;
    for (const auto& file : std::filesystem::directory_iterator(levels))
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(file.path().string().c_str())) << file.path();
        for (const TiXmlElement* object = document.FirstChildElement()->FirstChildElement("Object");
             object; object = object->NextSiblingElement("Object"))
        {
            const TiXmlElement* behavior = object->FirstChildElement("Behavior");
            if (!behavior)
            {
                continue;
            }
            for (const TiXmlElement* machine = behavior->FirstChildElement("StateMachine"); machine;
                 machine = machine->NextSiblingElement("StateMachine"))
            {
                kinds.insert(machine->FirstChildElement("Name")->GetText());
                if (const TiXmlElement* image = machine->FirstChildElement("Image"))
                {
                    // The picture is looked for on disk, because loading it needs a renderer that
                    // this fixture lacks.
                    EXPECT_TRUE(std::filesystem::exists(
                        std::string(KOV_SOURCE_DIR) + "/data/Assets/Textures/" + image->GetText()))
                        << file.path() << ": " << image->GetText();
                }
            }
            // A new object for each behaviour keeps what one of them adds from reaching the next.
            NObject::ObjectPtr standIn = Factory.CreateUnregisteredObject("stand-in");
            // The file name is passed along as the name of the source.
            EXPECT_TRUE(NAI::NBehavior::ApplyLevelBehavior(*standIn, *behavior,
                                                           file.path().filename().string()));
        }
    }
    // Without a renderer the pictures do not load; that they exist is checked above.
    EXPECT_EQ(Logs.ErrorCount() - Logs.ErrorCount("the tooltip shows nothing"), 0)
        << (Logs.Lines().empty() ? "" : Logs.Lines().front());
    // If a level edit removed the last use of one of these kinds, the loop above would no longer
    // cover it, and this check says so.
    for (const char* kind : {"ConstantRotatorFSM", "HoverFSM", "MoverFSM", "TooltipFSM"})
    {
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " is in no level";
    }
}

TEST_F(GameDataBehaviorsTest, TheObjectsRunByBehaviourCarryTheirKinds)
{
    // The reader has to be registered before the definitions are loaded, since it is what turns
    // their AI components into behaviours.
    NObjectReaders::RegisterAIComponentReader(Factory.GetDefinitionReader(),
                                              Engine.GetBehaviorReaders());
    ASSERT_TRUE(Factory.LoadDefinitions(Folder()));
    const std::pair<const char*, const char*> expected[] = {{"GunObject", "FPSGunFSM"},
                                                            {"StickArrow", "StickArrowFSM"},
                                                            {"goal", "GoalBlobFSM"},
                                                            {"CreditsCrawl", "CreditsCrawlFSM"}};
    for (const auto& [definition, kind] : expected)
    {
        // The behaviour is inspected on the prototype, so no object has to be created.
        const NObject::CGameObject* prototype = Factory.GetPrototype(definition);
        ASSERT_NE(prototype, nullptr) << definition;
        const auto* ai = prototype->Get<NObject::CAIComponent>();
        // A kind the engine does not have yet must at least have been reported; the checks of the
        // component do not apply to it.
        if (!Engine.HasKind(kind))
        {
            // Said once as not available yet; the object loads without its behaviour.
            EXPECT_TRUE(Logs.Contains("\"" + std::string(kind) + "\" is not available yet"))
                << kind;
            continue;
        }
        ASSERT_NE(ai, nullptr) << definition;
        // The cast gives null for a behaviour that is not made of state machines, which the next
        // check turns into a failure.
        const auto* behavior =
            dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(ai->GetBehavior());
        ASSERT_NE(behavior, nullptr) << definition;
        // The entries are keyed by kind, so a count of 1 means that the machine is there.
        EXPECT_EQ(behavior->GetEntries().count(kind), 1u) << definition;
    }
    // These two cover the whole folder, not just the four definitions listed above.
    EXPECT_EQ(Logs.ErrorCount("unknown behaviour kind"), 0);
    EXPECT_EQ(Logs.ErrorCount("has no state"), 0);
}
} // namespace
