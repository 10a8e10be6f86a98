// Object definition files: a table of small documents, what each yields and what it logs;
// then the folder load of the factory.

#include "ai/Behavior.h"
#include "object/AIComponent.h"
#include "object/HealthComponent.h"
#include "object/MotionComponent.h"
#include "object/PaintComponent.h"
#include "object/PaintDetectionComponent.h"
#include "object/PhysicalProperties.h"
#include "object/SoundComponent.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "support/ObjectTestSupport.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

using namespace NObject;
namespace fs = std::filesystem;

namespace
{
// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        static int counter = 0;
        Path_ = fs::temp_directory_path() /
                ("kov_definitions_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(Path_);
        fs::create_directories(Path_);
    }
    ~TempFolder() { fs::remove_all(Path_); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path_ / name) << text;
        return (Path_ / name).string();
    }
    // The folder as the factory takes it: with its trailing separator.
    std::string Folder() const { return Path_.string() + "/"; }
    const fs::path& Path() const { return Path_; }

private:
    fs::path Path_;
};

std::string Definition(const std::string& name, const std::string& components)
{
    return "<ObjectDefinition><Name>" + name + "</Name><Components>" + components +
           "</Components></ObjectDefinition>";
}

const char* kMotion = "<MotionComponent><GravityScale value=\"1\"/><Drag value=\"0.5\"/>"
                      "</MotionComponent>";

std::set<int> Slots(const CGameObject& object)
{
    std::set<int> slots;
    for (int slot = 0; slot < COMPONENT_COUNT; ++slot)
    {
        if (object.HasComponent(slot))
        {
            slots.insert(slot);
        }
    }
    return slots;
}

class DefinitionReaderTest : public KovTest::FactoryTest
{
protected:
    ObjectPtr Read(const std::string& text)
    {
        return Factory.GetDefinitionReader().ReadObjectDefinition(Folder.Write("def.xml", text));
    }
    TempFolder Folder;
};
} // namespace

TEST_F(DefinitionReaderTest, EachDocumentYieldsItsComponentsAndLogsItsProblems)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool loads;
        std::set<int> slots;
        const char* logged; // nullptr: nothing may be logged
    };
    const Case cases[] = {
        {"every object-side component",
         Definition("Crate",
                    std::string("<StdPositionComponent/>") + kMotion +
                        "<PhysicalProperties><Dimensions><x value=\"1\"/><y value=\"2\"/>"
                        "<z value=\"3\"/></Dimensions><Mass value=\"12\"/>"
                        "<StaticFriction value=\"0.5\"/><KineticFriction value=\"0.3\"/>"
                        "<Restitution value=\"0.2\"/></PhysicalProperties>"
                        "<SoundComponent><Ambient volume=\"0.3\">hum.wav</Ambient>"
                        "<Sound><File>a.wav</File><Type type=\"2\"/></Sound></SoundComponent>"
                        "<BasicHealth><Health value=\"10\"/></BasicHealth><PlayerTeam/>"
                        "<ScoreComponent/><PaintDetectionComponent><CheckTime value=\"1\"/>"
                        "<ResetTime value=\"2\"/></PaintDetectionComponent>"
                        "<PaintComponent><Scale x=\"1\" y=\"2\"/><Splat>a.png</Splat>"
                        "</PaintComponent>"),
         true,
         {COMPONENT_TRANSFORM, COMPONENT_MOTION, COMPONENT_PHYSICAL_PROPERTIES, COMPONENT_SOUND,
          COMPONENT_HEALTH, COMPONENT_TEAM, COMPONENT_SCORE, COMPONENT_PAINT_DETECTION,
          COMPONENT_PAINT},
         nullptr},
        {"relative components",
         Definition("Rider", "<RelativePositionComponent/>"
                             "<RelativeMotionComponent><GravityScale "
                             "value=\"0\"/><Drag value=\"0\"/>"
                             "</RelativeMotionComponent>"),
         true,
         {COMPONENT_TRANSFORM, COMPONENT_MOTION},
         nullptr},
        {"empty components", Definition("Nothing", ""), true, {}, nullptr},
        {"not XML", "<ObjectDefinition><Name>x</Name>", false, {}, "does not load"},
        {"empty file", "", false, {}, "does not load"},
        {"no name", "<ObjectDefinition><Components/></ObjectDefinition>", false, {}, "no \"Name\""},
        {"no components",
         "<ObjectDefinition><Name>x</Name></ObjectDefinition>",
         false,
         {},
         "no \"Components\""},
        {"motion without drag",
         Definition("x", "<StdPositionComponent/><MotionComponent><GravityScale value=\"1\"/>"
                         "</MotionComponent>"),
         true,
         {COMPONENT_TRANSFORM},
         "MotionComponent needs \"Drag\""},
        {"drag that is not a number",
         Definition("x", "<MotionComponent><GravityScale value=\"1\"/><Drag value=\"fast\"/>"
                         "</MotionComponent>"),
         true,
         {},
         "MotionComponent needs \"Drag\""},
        {"physical properties without mass",
         Definition("x", "<PhysicalProperties><Dimensions/><StaticFriction value=\"0\"/>"
                         "<KineticFriction value=\"0\"/><Restitution value=\"0\"/>"
                         "</PhysicalProperties>"),
         true,
         {},
         "PhysicalProperties needs \"Mass\""},
        {"sound without file",
         Definition("x", "<SoundComponent><Sound><Type type=\"1\"/></Sound></SoundComponent>"),
         true,
         {},
         "Missing filename in sound component definition"},
        {"sound without type",
         Definition("x", "<SoundComponent><Sound><File>a.wav</File></Sound></SoundComponent>"),
         true,
         {},
         "Missing sound type in sound component definition"},
        {"sound type in letters",
         Definition("x", "<SoundComponent><Sound><File>a.wav</File><Type type=\"two\"/>"
                         "</Sound></SoundComponent>"),
         true,
         {},
         "Failed reading sound type in sound component definition"},
        {"health without a value",
         Definition("x", "<BasicHealth><Health/></BasicHealth>"),
         true,
         {},
         "BasicHealth needs \"Health\""},
        {"paint without scale",
         Definition("x", "<PaintComponent><Splat>a</Splat>"
                         "</PaintComponent>"),
         true,
         {},
         "PaintComponent needs \"Scale\""},
        {"paint detection without a time",
         Definition("x", "<PaintDetectionComponent><CheckTime value=\"1\"/>"
                         "</PaintDetectionComponent>"),
         true,
         {},
         "PaintDetectionComponent needs \"ResetTime\""},
        {"unknown element",
         Definition("x", "<StdPositionComponent/><Box/>"),
         true,
         {COMPONENT_TRANSFORM},
         "unknown component element \"Box\""},
        {"component names are exact",
         Definition("x", "<stdpositioncomponent/>"),
         true,
         {},
         "unknown component element \"stdpositioncomponent\""},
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Logs.Clear();
        ObjectPtr prototype = Read(c.text);
        ASSERT_EQ(prototype != nullptr, c.loads);
        if (prototype)
        {
            EXPECT_EQ(Slots(*prototype), c.slots);
        }
        if (c.logged)
        {
            EXPECT_TRUE(Logs.Contains(c.logged));
        }
        else
        {
            EXPECT_EQ(Logs.ErrorCount(), 0);
        }
    }
}

TEST_F(DefinitionReaderTest, ValuesReachTheComponents)
{
    ObjectPtr prototype = Read(Definition(
        "GunObject",
        std::string(kMotion) +
            "<PhysicalProperties><Dimensions><x value=\"1\"/><y value=\"2\"/><z value=\"3\"/>"
            "</Dimensions><Mass value=\"12\"/><StaticFriction value=\"0.5\"/>"
            "<KineticFriction value=\"0.3\"/><Restitution value=\"1.5\"/></PhysicalProperties>"
            "<SoundComponent><Ambient volume=\"0.3\">hum.wav</Ambient>"
            "<Sound><File>a.wav</File><Type type=\"2\"/></Sound>"
            "<Sound><File>b.wav</File><Type type=\"2\"/></Sound></SoundComponent>"
            "<BasicHealth><Health value=\"10\"/></BasicHealth>"
            "<PaintComponent><Scale x=\"1.5\" y=\"2\"/><Splat>a.png</Splat><Splat>b.png</Splat>"
            "</PaintComponent>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetName(), "gunobject");
    const auto* motion = prototype->Get<MotionComponent>();
    EXPECT_EQ(motion->GetScalar(), 1.0f);
    EXPECT_EQ(motion->GetDrag(), 0.5f);
    const auto* properties = prototype->Get<PhysicalProperties>();
    EXPECT_EQ(properties->GetMass(), 12.0f);
    // The definition's coefficients are not clamped.
    EXPECT_EQ(properties->GetRestitution(), 1.5f);
    EXPECT_NEAR(properties->GetInertiaTensor().m[0][0], 13.0f, 1e-5f);
    const auto* sound = prototype->Get<CSoundComponent>();
    EXPECT_EQ(sound->GetAmbientName(), "hum.wav");
    EXPECT_FLOAT_EQ(sound->GetAmbientVolume(), 0.3f);
    EXPECT_EQ(sound->GetSounds().at(2).size(), 2u);
    EXPECT_EQ(prototype->Get<CHealthComponent>()->GetHealth(), 10);
    const auto* paint = prototype->Get<CPaintComponent>();
    EXPECT_EQ(paint->GetScaleX(), 1.5f);
    EXPECT_EQ(paint->GetSplatTextures(), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(DefinitionReaderTest, ALaterComponentOfTheSameTypeWins)
{
    ObjectPtr prototype = Read(Definition(
        "x", "<MotionComponent><GravityScale value=\"1\"/><Drag value=\"0\"/></MotionComponent>"
             "<MotionComponent><GravityScale value=\"2\"/><Drag value=\"0\"/></MotionComponent>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Get<MotionComponent>()->GetScalar(), 2.0f);
}

TEST_F(DefinitionReaderTest, ComponentsWithoutAReaderYetAreReportedOnce)
{
    const std::string text = Definition("x", "<StdPositionComponent/><MeshComponent><Mesh>a.x"
                                             "</Mesh></MeshComponent>");
    ASSERT_NE(Read(text), nullptr);
    ObjectPtr second = Read(text);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Slots(*second), (std::set<int>{COMPONENT_TRANSFORM}));
    EXPECT_EQ(Logs.ErrorCount("\"MeshComponent\" is not available yet"), 1);
}

namespace
{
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
} // namespace

TEST_F(DefinitionReaderTest, SubsystemsRegisterTheirOwnReaders)
{
    CDefinitionReader& reader = Factory.GetDefinitionReader();
    reader.RegisterBehaviorReader(
        "StateMachineBehavior",
        [](const TiXmlElement& behavior, const SDefinitionContext&)
        {
            const TiXmlElement* machine = behavior.FirstChildElement("StateMachine");
            const TiXmlElement* name = machine ? machine->FirstChildElement("Name") : nullptr;
            return std::make_unique<CNamedBehavior>(name && name->GetText() ? name->GetText() : "");
        });
    reader.RegisterComponentReader(
        "MeshComponent", [](const TiXmlElement&, const SDefinitionContext&)
        { return KovTest::CFakeGraphics(CGraphicsComponent::GRAPHICS_MESH).Clone(); });
    ObjectPtr prototype = Read(Definition(
        "Goal", "<MeshComponent/><AIComponent><Behavior><Type>StateMachineBehavior</Type>"
                "<StateMachine><Name>GoalBlobFSM</Name></StateMachine></Behavior></AIComponent>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(Slots(*prototype), (std::set<int>{COMPONENT_GRAPHICS, COMPONENT_AI}));
    std::string text;
    prototype->Get<CAIComponent>()->GetDebugText(text);
    EXPECT_EQ(text, "GoalBlobFSM");
    EXPECT_EQ(Logs.ErrorCount(), 0);
}

// ---- The folder load -----------------------------------------------------------------------

TEST_F(DefinitionReaderTest, LoadsEveryFileInByteWiseOrderAndSkipsWhatDoesNotLoad)
{
    Folder.Write("b.xml", Definition("Second", ""));
    Folder.Write("B.xml", Definition("First", "")); // "B" sorts before "a" byte-wise
    Folder.Write("a.xml", Definition("Third", ""));
    Folder.Write("broken.xml", "<ObjectDefinition>");
    Folder.Write("notes.txt", Definition("Ignored", ""));
    fs::create_directories(Folder.Path() / "folder.xml");
    ASSERT_TRUE(Factory.LoadDefinitions(Folder.Folder()));
    ASSERT_EQ(Factory.GetDefinitionCount(), 3u);
    EXPECT_EQ(Factory.GetDefinition(0)->GetName(), "first");
    EXPECT_EQ(Factory.GetDefinition(1)->GetName(), "third");
    EXPECT_EQ(Factory.GetDefinition(2)->GetName(), "second");
    EXPECT_EQ(Factory.GetDefinitionIndex("Third"), 1);
    EXPECT_EQ(Factory.GetPrototype("ignored"), nullptr);
    EXPECT_TRUE(Logs.Contains("broken.xml: the file does not load"));
    EXPECT_TRUE(Logs.Contains("folder.xml is not a file"));
}

TEST_F(DefinitionReaderTest, ALaterFileOfTheSameNameReplacesTheEntry)
{
    Folder.Write("1.xml", Definition("Crate", ""));
    Folder.Write("2.xml", Definition("crate", "<StdPositionComponent/>"));
    ASSERT_TRUE(Factory.LoadDefinitions(Folder.Folder()));
    EXPECT_EQ(Factory.GetDefinitionCount(), 2u);
    EXPECT_EQ(Factory.GetDefinitionIndex("crate"), 1);
    CGameObject* crate = Factory.CreateObject("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->HasComponent(COMPONENT_TRANSFORM));
}

TEST_F(DefinitionReaderTest, AFolderWithNothingThatLoadsFails)
{
    EXPECT_FALSE(Factory.LoadDefinitions(Folder.Folder()));
    Folder.Write("bad.xml", "not xml at all");
    EXPECT_FALSE(Factory.LoadDefinitions(Folder.Folder()));
    EXPECT_FALSE(Factory.LoadDefinitions(Folder.Folder() + "missing/"));
    // The tests run where there is no "Game Data" folder.
    EXPECT_FALSE(Factory.Init());
    EXPECT_TRUE(Logs.Contains("Failed to load objects from file"));
}
