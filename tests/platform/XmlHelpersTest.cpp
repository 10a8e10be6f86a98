// The XML helpers every data reader shares.

#include "platform/XmlHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
TiXmlElement* Parse(TiXmlDocument& document, const char* text)
{
    document.Parse(text);
    return document.FirstChildElement();
}

TEST(XmlHelpersTest, LoadXmlRootFindsTheFileInAnyCaseAndReturnsTheFirstElement)
{
    KovTest::CTempFolder folder;
    folder.Write("Game Data/Object Definitions/Ball.xml",
                 "<?xml version=\"1.0\"?>\n<!-- c -->\n<Object><Name>ball</Name></Object>");
    TiXmlDocument document;
    TiXmlElement* root =
        LoadXmlRoot((folder.Path() / "game data\\object definitions\\BALL.xml").string(), document);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "Object");
}

TEST(XmlHelpersTest, LoadXmlRootGivesNullForWhatIsNotADocument)
{
    KovTest::CTempFolder folder;
    folder.Write("broken.xml", "<Object><Name>ball</Object>");
    folder.Write("empty.xml", "");
    folder.Write("text.xml", "just text");
    folder.Write("cut.xml", "<Object><Name>b\xF0");
    folder.MakeFolder("folder.xml");
    for (const char* name :
         {"missing.xml", "broken.xml", "empty.xml", "text.xml", "cut.xml", "folder.xml"})
    {
        TiXmlDocument document;
        EXPECT_EQ(LoadXmlRoot((folder.Path() / name).string(), document), nullptr) << name;
    }
}

TEST(XmlHelpersTest, EveryKindOfLineEndCountsAsOneRow)
{
    KovTest::CTempFolder folder;
    folder.Write("windows.xml", "<Object>\r\n<Name>ball</Name>\r<Kind/>\n</Object>");
    TiXmlDocument document;
    TiXmlElement* root = LoadXmlRoot((folder.Path() / "windows.xml").string(), document);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FirstChildElement("Name")->Row(), 2);
    EXPECT_EQ(root->FirstChildElement("Kind")->Row(), 3);
    EXPECT_STREQ(root->FirstChildElement("Name")->GetText(), "ball");
}

TEST(XmlHelpersTest, ReadXmlVectorReadsTheValueAttributesOfXYZ)
{
    TiXmlDocument document;
    const TiXmlElement* e = Parse(document, "<P><x value=\"1.5\"/><y value=\"-2\"/>"
                                            "<z value=\"1e3\"/></P>");
    const NMath::Vector3 v = ReadXmlVector(e);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 1000.0f);

    TiXmlDocument partial;
    const NMath::Vector3 w =
        ReadXmlVector(Parse(partial, "<P><x value=\"3\"/><y/><z value=\"abc\"/></P>"));
    EXPECT_EQ(w.x, 3.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_EQ(w.z, 0.0f);

    const NMath::Vector3 none = ReadXmlVector(nullptr);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
}

TEST(XmlHelpersTest, ReadXmlBoolIsTrueOnlyForTheExactText)
{
    const std::pair<const char*, bool> cases[] = {
        {"<B>true</B>", true},   {"<B>True</B>", false},  {"<B>TRUE</B>", false},
        {"<B>1</B>", false},     {"<B>false</B>", false}, {"<B></B>", false},
        {"<B> true </B>", true}, // TinyXML condenses the surrounding white space
        {"<B>truey</B>", false},
    };
    for (const auto& [text, expected] : cases)
    {
        TiXmlDocument document;
        EXPECT_EQ(ReadXmlBool(Parse(document, text)), expected) << text;
    }
    EXPECT_FALSE(ReadXmlBool(nullptr));
}

TEST(XmlHelpersTest, NumbersAndTextWithFallbacks)
{
    TiXmlDocument document;
    const TiXmlElement* e = Parse(document, "<R><f value=\"0.25\"/><i value=\"-7\"/>"
                                            "<bad value=\"x\"/><t>hello</t><e/></R>");
    EXPECT_EQ(ReadXmlFloat(e->FirstChildElement("f")), 0.25f);
    EXPECT_EQ(ReadXmlInt(e->FirstChildElement("i")), -7);
    EXPECT_EQ(ReadXmlFloat(e->FirstChildElement("bad"), 9.0f), 9.0f);
    EXPECT_EQ(ReadXmlInt(e->FirstChildElement("missing"), 4), 4);
    EXPECT_EQ(ReadXmlText(e->FirstChildElement("t")), "hello");
    EXPECT_EQ(ReadXmlText(e->FirstChildElement("e")), "");
    EXPECT_EQ(ReadXmlText(nullptr), "");
}
} // namespace
