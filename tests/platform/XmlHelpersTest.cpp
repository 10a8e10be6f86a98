// The XML helpers every data reader shares.

#include "platform/XmlHelpers.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
// Follows the shared XML helpers from file to value: finding and loading a document, refusing
// broken or too deeply nested text with a reason, and turning elements into vectors, booleans,
// numbers and strings. The tests write small files into a temporary folder or parse literal text
// through the helper here. TinyXML elements belong to their document, so a returned element is
// usable only while the caller's document lives.
TiXmlElement* Parse(TiXmlDocument& document, const char* text)
{
    document.Parse(text);
    return document.FirstChildElement();
}

TEST(XmlHelpersTest, LoadXmlRootFindsTheFileInAnyCaseAndReturnsTheFirstElement)
{
    KovTest::CTempFolder folder;
    // Written with mixed case and forward slashes, then asked for in other case and with
    // backslashes, so both differences have to be resolved. The declaration and the comment come
    // before the element, so the first child node would be the wrong answer.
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
    // The byte F0 opens a four-byte UTF-8 sequence whose other three bytes are missing, so this
    // text stops inside a character as well as inside two open elements.
    folder.Write("cut.xml", "<Object><Name>b\xF0");
    folder.MakeFolder("folder.xml");
    for (const char* name :
         {"missing.xml", "broken.xml", "empty.xml", "text.xml", "cut.xml", "folder.xml"})
    {
        // A new document for each name, so that no nodes or error state carry over from the case
        // before.
        TiXmlDocument document;
        EXPECT_EQ(LoadXmlRoot((folder.Path() / name).string(), document), nullptr) << name;
    }
}

TEST(XmlHelpersTest, EveryKindOfLineEndCountsAsOneRow)
{
    KovTest::CTempFolder folder;
    // Holds one line end of each kind. The CR LF pair must count once, which puts Name on row 2
    // (counting both characters would give 3), and the lone CR must count too, which puts Kind on
    // row 3.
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
    // Exact comparison is sound here because 1.5, -2 and 1000 all have exact float forms.
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 1000.0f);

    TiXmlDocument partial;
    // Each component falls back to 0 on its own: y has no value attribute and z holds no number,
    // yet x keeps its 3.
    const NMath::Vector3 w =
        ReadXmlVector(Parse(partial, "<P><x value=\"3\"/><y/><z value=\"abc\"/></P>"));
    EXPECT_EQ(w.x, 3.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_EQ(w.z, 0.0f);

    // A null element reads as the zero vector, so the result of a child lookup can be passed on
    // unchecked.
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
    // The lookup finds no such child and gives null, which yields the caller's fallback just as an
    // unreadable value does.
    EXPECT_EQ(ReadXmlInt(e->FirstChildElement("missing"), 4), 4);
    EXPECT_EQ(ReadXmlText(e->FirstChildElement("t")), "hello");
    // An element without text and a null element both read as the empty string, so a caller cannot
    // tell them apart by the result.
    EXPECT_EQ(ReadXmlText(e->FirstChildElement("e")), "");
    EXPECT_EQ(ReadXmlText(nullptr), "");
}
TEST(XmlHelpersTest, ALoadThatFailsSaysWhyWithRowAndColumn)
{
    KovTest::CTempFolder folder;
    folder.Write("broken.xml", "<Object>\n  <Name>ball</Object>");
    folder.Write("cut.xml", "<Object><Name>");
    folder.Write("empty.xml", "");
    folder.MakeFolder("folder.xml");
    // Pairs a file with a fragment of the expected reason. In broken.xml the mismatched closing
    // tag stands after the line break, hence row 2; cut.xml runs out with its elements still open,
    // so the reason names the end of the file.
    const std::pair<const char*, const char*> cases[] = {
        {"broken.xml", "at row 2, column"},    {"empty.xml", "empty"},
        {"folder.xml", "not a file"},          {"missing.xml", "does not exist"},
        {"cut.xml", "at the end of the file"},
    };
    for (const auto& [name, why] : cases)
    {
        TiXmlDocument document;
        std::string reason;
        EXPECT_EQ(LoadXmlRoot((folder.Path() / name).string(), document, reason), nullptr);
        EXPECT_NE(reason.find(why), std::string::npos) << name << ": " << reason;
    }
}

TEST(XmlHelpersTest, AFileEndingInsideAUtf8SequenceLoadsWithinItsBuffer)
{
    // Each text cut short and ended with a UTF-8 lead byte, as a mutated definition can be;
    // under AddressSanitizer a read past the buffer fails the test.
    const std::string good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Object a=\"b\">"
                             "<Name>ball</Name><!-- c --><V value=\"1\"/></Object>\n";
    KovTest::CTempFolder folder;
    for (std::size_t cut = 1; cut <= good.size(); ++cut)
    {
        // Lead bytes of two-byte (C2), three-byte (E0, EF) and four-byte (F0, F4) sequences, so
        // that one, two or three following bytes are missing at the end of the buffer.
        for (const char lead : {'\xC2', '\xE0', '\xEF', '\xF0', '\xF4'})
        {
            const auto path = folder.Write("cut.xml", good.substr(0, cut) + lead);
            TiXmlDocument document;
            std::string why;
            // The result is ignored on purpose: a given cut may load or be refused, and only the
            // memory accesses matter.
            LoadXmlRoot(path.string(), document, why);
        }
    }
}

TEST(XmlHelpersTest, NestingPastTheLimitIsRefusedBeforeParsing)
{
    std::string deep;
    for (int i = 0; i < 200000; ++i)
    {
        deep += "<a>";
    }
    EXPECT_GE(XmlNestingDepth(deep), 200000);
    TiXmlDocument document;
    std::string why;
    // The depth has to be measured first, because TinyXML parses nested elements by recursion and
    // 200000 levels could exhaust the stack.
    EXPECT_EQ(ParseXmlRoot(deep, "deep.xml", document, why), nullptr); // no stack overflow
    EXPECT_NE(why.find("nest 200000 deep"), std::string::npos) << why;

    // What does not open an element is not counted: comments, declarations, CDATA, empty
    // elements, closing tags, and '>' inside quoted values.
    EXPECT_EQ(XmlNestingDepth("<?xml version=\"1.0\"?><!DOCTYPE x><!-- <a><a> --><r><e/>"
                              "<t a=\"<b>\"><![CDATA[<c><c>]]></t><t/></r>"),
              2);
    std::string limit;
    for (int i = 0; i < kMaxXmlDepth; ++i)
    {
        // Each round wraps the text in one more element, so the result is exactly kMaxXmlDepth
        // deep. It must still load: the limit itself is allowed.
        limit = "<a>" + limit + "</a>";
    }
    EXPECT_NE(ParseXmlRoot(limit, "limit.xml", document, why), nullptr) << why;
}

TEST(XmlHelpersTest, NumbersAreReadWhole)
{
    // Blanks around a number are accepted, but trailing characters are not. 3.4e38 lies just under
    // the largest float, while 1e39 is beyond it and is refused rather than read as infinity.
    const std::pair<const char*, bool> floats[] = {
        {"1.5", true},  {" -2e3 ", true}, {"0", true},      {"2.598abc", false},
        {"nan", false}, {"inf", false},   {"-inf", false},  {"1e39", false},
        {"", false},    {"abc", false},   {"1.0.0", false}, {"3.4e38", true},
    };
    for (const auto& [text, ok] : floats)
    {
        float value = -1.0f;
        EXPECT_EQ(ParseWholeFloat(text, value), ok) << text;
    }
    // 2147483647 is the largest 32-bit int and passes; longer values are refused instead of
    // wrapping, and 2.5 is refused instead of being cut to 2.
    const std::pair<const char*, bool> ints[] = {
        {"12", true},   {"-7", true},           {" 3 ", true},           {"2.598abc", false},
        {"2.5", false}, {"99999999999", false}, {"-99999999999", false}, {"2147483647", true},
        {"", false},    {"x1", false},
    };
    for (const auto& [text, ok] : ints)
    {
        int value = -1;
        EXPECT_EQ(ParseWholeInt(text, value), ok) << text;
    }
}

TEST(XmlHelpersTest, ABadNumberIsLoggedWithFileAndLineAndReadAsMissing)
{
    // Declared ahead of the load and the reads, so that it is in place when they log.
    LogCapture log;
    KovTest::CTempFolder folder;
    const auto path = folder.Write("level.xml", "<R>\n<f value=\"nan\"/>\n<i value=\"12abc\"/>\n"
                                                "<v><x value=\"1e38\"/><y value=\"inf\"/></v></R>");
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(path.string(), document);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ReadXmlFloat(root->FirstChildElement("f"), 2.0f), 2.0f);
    EXPECT_EQ(ReadXmlInt(root->FirstChildElement("i"), 4), 4);
    const NMath::Vector3 v = ReadXmlVector(root->FirstChildElement("v"));
    EXPECT_EQ(v.x, 1e38f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_TRUE(log.Contains("level.xml line 2: \"f\" holds \"nan\", which is no finite number"));
    EXPECT_TRUE(log.Contains("level.xml line 3: \"i\" holds \"12abc\", which is no whole number"));
    EXPECT_TRUE(log.Contains("line 4: \"y\" holds \"inf\""));
    // One error each for f, i and y. The vector has no z element at all, and that absence adds no
    // error: only a value that is present but unreadable is logged.
    EXPECT_EQ(log.ErrorCount(), 3);
}
} // namespace
