// Object definition files: a table of small documents, what each yields and what it logs;
// then the folder load of the factory. The readers of other folders' components are tested
// with those folders (physics, sound, AI, the renderer's mesh).

#include "object/HealthComponent.h"
#include "object/PaintComponent.h"
#include "object/PaintDetectionComponent.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "support/DefinitionTestSupport.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace NObject;
using KovTest::Definition;
using KovTest::Slots;
namespace fs = std::filesystem;

namespace
{
// Adds only the folder argument to the shared fixture; the temporary folder, the factory, the
// captured log and the Read helper are inherited.
class DefinitionReaderTest : public KovTest::DefinitionTest
{
protected:
    // The folder as the factory takes it: with its trailing separator.
    std::string FolderArgument() const { return Folder.Path().string() + "/"; }
};
} // namespace

// Each row gives a label, the document, whether an object comes out of it, the component slots it
// fills and a text expected in the log, or nullptr where no problem is expected. Problems come in
// two grades. A document that does not load, or lacks its Name or Components, yields no object at
// all. A faulty or unknown component costs only itself: the row with the unknown "Box" still
// yields an object with its transform.
TEST_F(DefinitionReaderTest, EachDocumentYieldsItsComponentsAndLogsItsProblems)
{
    // The number rows fix how strict parsing is. The whole attribute has to be a number, so
    // "2.598abc" is refused rather than read as 2. It also has to fit its type: 99999999999 is
    // above the largest 32-bit int, 2147483647, and 1e39 is above the largest float, about 3.4e38.
    // "nan" and "inf" are refused because only finite values are accepted.
    ExpectCases({
        {"every object-side component",
         Definition("Crate",
                    std::string("<StdPositionComponent/>") +
                        "<BasicHealth><Health value=\"10\"/></BasicHealth><PlayerTeam/>"
                        "<ScoreComponent/><PaintDetectionComponent><CheckTime value=\"1\"/>"
                        "<ResetTime value=\"2\"/></PaintDetectionComponent>"
                        "<PaintComponent><Scale x=\"1\" y=\"2\"/><Splat>a.png</Splat>"
                        "</PaintComponent>"),
         true,
         {COMPONENT_TRANSFORM, COMPONENT_HEALTH, COMPONENT_TEAM, COMPONENT_SCORE,
          COMPONENT_PAINT_DETECTION, COMPONENT_PAINT},
         nullptr},
        {"relative position",
         Definition("Rider", "<RelativePositionComponent/>"),
         true,
         {COMPONENT_TRANSFORM},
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
        {"health with junk after its digits",
         Definition("x", "<BasicHealth><Health value=\"2.598abc\"/></BasicHealth>"),
         true,
         {},
         "BasicHealth needs \"Health\" as a whole number, not \"2.598abc\""},
        {"health beyond an int",
         Definition("x", "<BasicHealth><Health value=\"99999999999\"/></BasicHealth>"),
         true,
         {},
         "BasicHealth needs \"Health\" as a whole number, not \"99999999999\""},
        {"a NaN time",
         Definition("x", "<PaintDetectionComponent><CheckTime value=\"nan\"/>"
                         "<ResetTime value=\"1\"/></PaintDetectionComponent>"),
         true,
         {},
         "PaintDetectionComponent needs \"CheckTime\" as a finite number, not \"nan\""},
        {"a time beyond a float",
         Definition("x", "<PaintDetectionComponent><CheckTime value=\"1\"/>"
                         "<ResetTime value=\"1e39\"/></PaintDetectionComponent>"),
         true,
         {},
         "not \"1e39\""},
        {"a paint scale that is no number",
         Definition("x", "<PaintComponent><Scale x=\"inf\" y=\"1\"/></PaintComponent>"),
         true,
         {},
         "PaintComponent needs \"Scale\" with the numbers \"x\" and \"y\", not \"inf\""},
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
    });
}

TEST_F(DefinitionReaderTest, ValuesReachTheComponents)
{
    ObjectPtr prototype = Read(Definition(
        "GunObject",
        "<BasicHealth><Health value=\"10\"/></BasicHealth>"
        "<PaintComponent><Scale x=\"1.5\" y=\"2\"/><Splat>a.png</Splat><Splat>b.png</Splat>"
        "</PaintComponent>"));
    ASSERT_NE(prototype, nullptr);
    // The reader stores names in lower case, so "GunObject" becomes "gunobject".
    EXPECT_EQ(prototype->GetName(), "gunobject");
    EXPECT_EQ(prototype->Get<CHealthComponent>()->GetHealth(), 10);
    const auto* paint = prototype->Get<CPaintComponent>();
    // 1.5 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(paint->GetScaleX(), 1.5f);
    // Repeated Splat elements add up in document order, unlike repeated components, where the last
    // one wins.
    EXPECT_EQ(paint->GetSplatTextures(), (std::vector<std::string>{"a.png", "b.png"}));
}

// An object has one slot per component type, so the second BasicHealth replaces the first and 2
// remains, not 1 or a sum.
TEST_F(DefinitionReaderTest, ALaterComponentOfTheSameTypeWins)
{
    ObjectPtr prototype = Read(Definition("x", "<BasicHealth><Health value=\"1\"/></BasicHealth>"
                                               "<BasicHealth><Health value=\"2\"/></BasicHealth>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Get<CHealthComponent>()->GetHealth(), 2);
}

TEST_F(DefinitionReaderTest, ComponentsWithoutAReaderYetAreReportedOnce)
{
    const std::string text = Definition("x", "<StdPositionComponent/><MeshComponent><Mesh>a.x"
                                             "</Mesh></MeshComponent>");
    // The same document is read twice, and the count of 1 at the end shows that the report is
    // remembered between reads rather than made per document. The object still loads both times,
    // without its mesh.
    ASSERT_NE(Read(text), nullptr);
    ObjectPtr second = Read(text);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Slots(*second), (std::set<int>{COMPONENT_TRANSFORM}));
    EXPECT_EQ(Logs.ErrorCount("\"MeshComponent\" is not available yet"), 1);
}

TEST_F(DefinitionReaderTest, SubsystemsRegisterTheirOwnReaders)
{
    CDefinitionReader& reader = Factory.GetDefinitionReader();
    EXPECT_FALSE(reader.HasComponentReader("MeshComponent"));
    // The reader is a function from the XML element and its context to a new component. The fake
    // is a temporary that dies at the end of the return statement, so the function hands back a
    // clone that the object can own.
    reader.RegisterComponentReader(
        "MeshComponent", [](const TiXmlElement&, const SDefinitionContext&)
        { return KovTest::CFakeGraphics(CGraphicsComponent::GRAPHICS_MESH).Clone(); });
    EXPECT_TRUE(reader.HasComponentReader("MeshComponent"));
    ObjectPtr prototype = Read(Definition("Goal", "<MeshComponent/>"));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(Slots(*prototype), (std::set<int>{COMPONENT_GRAPHICS}));
    // With a reader registered, the element that is otherwise reported as not available yet fills
    // the graphics slot and logs nothing.
    EXPECT_EQ(Logs.ErrorCount(), 0);
}

// ---- The folder load -----------------------------------------------------------------------

TEST_F(DefinitionReaderTest, LoadsEveryFileInByteWiseOrderAndSkipsWhatDoesNotLoad)
{
    // The files are written out of order on purpose, so the indices below come from sorting and
    // not from creation. The byte values are B 0x42, a 0x61 and b 0x62, giving B.xml, a.xml,
    // b.xml. The file system has to tell upper and lower case apart, or b.xml and B.xml would be
    // one file.
    Folder.Write("b.xml", Definition("Second", ""));
    Folder.Write("B.xml", Definition("First", "")); // "B" sorts before "a" byte-wise
    Folder.Write("a.xml", Definition("Third", ""));
    // This name sorts after b.xml, fails to parse and takes no index, so the count stays at 3.
    Folder.Write("broken.xml", "<ObjectDefinition>");
    Folder.Write("notes.txt", Definition("Ignored", ""));
    // A directory whose name ends in .xml gets past a check of the extension alone; it has to be
    // reported and skipped.
    fs::create_directories(Folder.Path() / "folder.xml");
    // One file that loads is enough for success, even though two other entries are refused.
    ASSERT_TRUE(Factory.LoadDefinitions(FolderArgument()));
    ASSERT_EQ(Factory.GetDefinitionCount(), 3u);
    EXPECT_EQ(Factory.GetDefinition(0)->GetName(), "first");
    EXPECT_EQ(Factory.GetDefinition(1)->GetName(), "third");
    EXPECT_EQ(Factory.GetDefinition(2)->GetName(), "second");
    // Lookup ignores case too: "Third" finds the entry stored as "third".
    EXPECT_EQ(Factory.GetDefinitionIndex("Third"), 1);
    // notes.txt holds a valid definition, so only its extension keeps it out.
    EXPECT_EQ(Factory.GetPrototype("ignored"), nullptr);
    EXPECT_TRUE(Logs.Contains("broken.xml: the file does not load"));
    EXPECT_TRUE(Logs.Contains("folder.xml is not a file"));
}

TEST_F(DefinitionReaderTest, ALaterFileOfTheSameNameReplacesTheEntry)
{
    // The two names differ only in case and clash once lowered to "crate".
    Folder.Write("1.xml", Definition("Crate", ""));
    Folder.Write("2.xml", Definition("crate", "<StdPositionComponent/>"));
    ASSERT_TRUE(Factory.LoadDefinitions(FolderArgument()));
    // The earlier definition is not removed: both stay in the table at indices 0 and 1, and only
    // the name moves to the later one. Indices already given out therefore do not shift.
    EXPECT_EQ(Factory.GetDefinitionCount(), 2u);
    EXPECT_EQ(Factory.GetDefinitionIndex("crate"), 1);
    CGameObject* crate = Factory.CreateObject("Crate");
    ASSERT_NE(crate, nullptr);
    // Only 2.xml has a position component, so a transform proves that the object was made from the
    // later definition.
    EXPECT_TRUE(crate->HasComponent(COMPONENT_TRANSFORM));
    // Not silently: the clash is logged with both files.
    ASSERT_EQ(Logs.ErrorCount("the Name \"crate\" is also that of"), 1);
    EXPECT_TRUE(Logs.Contains("2.xml: the Name \"crate\" is also that of"));
    EXPECT_TRUE(Logs.Contains("1.xml; this later definition takes the name"));
}

TEST_F(DefinitionReaderTest, AFolderWithNothingThatLoadsFails)
{
    // Three ways to end up with no definitions all return false: an empty folder, a folder whose
    // only file does not parse, and a folder that does not exist.
    EXPECT_FALSE(Factory.LoadDefinitions(FolderArgument()));
    Folder.Write("bad.xml", "not xml at all");
    EXPECT_FALSE(Factory.LoadDefinitions(FolderArgument()));
    EXPECT_FALSE(Factory.LoadDefinitions(FolderArgument() + "missing/"));
    // The tests run where there is no "Game Data" folder.
    EXPECT_FALSE(Factory.Init());
    EXPECT_TRUE(Logs.Contains("Failed to load objects from file"));
}
