// The credits document: line numbering, pictures, properties, values that are refused, and
// the game's own credits.

#include "ai/kinds/CreditsDocument.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

using namespace NAI::NStateMachine;

namespace
{
// Turns credits XML into lines and pictures that each carry a line index, and checks the
// numbering, the properties and the refusals. Read wraps a fragment in a Credits root and passes
// it to ReadCreditsDocument, so most tests need no file; the last two go through
// LoadCreditsDocument. One counter runs through headings, texts, breaks and pictures, which is why
// the tests look at the index of the line after the element in question.
SCreditsDocument Read(const std::string& body)
{
    TiXmlDocument xml;
    xml.Parse(("<Credits>" + body + "</Credits>").c_str());
    SCreditsDocument document;
    ReadCreditsDocument(*xml.FirstChildElement(), document);
    return document;
}

TEST(CreditsDocumentTest, HeadingsTakeTwoLinesTextsOneAndBreaksTheirCount)
{
    const SCreditsDocument d = Read(
        "<Heading text=\"Team\"/><Text>first</Text><LineBreak value=\"3\"/><Text>second</Text>");
    // The break makes no entry of its own. The assertion also guards the indexing below.
    ASSERT_EQ(d.Lines.size(), 3u);
    EXPECT_EQ(d.Lines[0].LineIndex, 0);
    EXPECT_EQ(d.Lines[0].Kind, SCreditsLineEntry::HEADING);
    EXPECT_EQ(d.Lines[1].LineIndex, 2);
    EXPECT_EQ(d.Lines[2].LineIndex, 6);
}

TEST(CreditsDocumentTest, AHeadingsTextChildrenFollowItAndUnderscoresAreSpaces)
{
    // Nested texts end up in the same flat list as their heading, numbered on from its two lines:
    // 2, then 3.
    const SCreditsDocument d = Read("<Heading text=\"Built_with\" align=\"center\"><Text "
                                    "align=\"center\">Open_AL</Text><Text>Boost</Text></Heading>");
    ASSERT_EQ(d.Lines.size(), 3u);
    EXPECT_EQ(d.Lines[0].Text, "Built with");
    EXPECT_TRUE(d.Lines[0].Centred);
    EXPECT_EQ(d.Lines[1].Text, "Open AL");
    EXPECT_EQ(d.Lines[1].LineIndex, 2);
    EXPECT_TRUE(d.Lines[1].Centred);
    // Centring is not inherited: this text has no align of its own, though its heading is centred.
    EXPECT_FALSE(d.Lines[2].Centred);
    EXPECT_EQ(d.Lines[2].LineIndex, 3);
}

TEST(CreditsDocumentTest, APictureTakesTheColumnsWidthAndItsFramesProportions)
{
    // The frame is 256 wide and 128 high, so a width of 430 gives 430 * 128 / 256 = 215. The Size
    // element has no effect on that.
    const SCreditsDocument d =
        Read("<Texture><Name>logo.png</Name><Frame top=\"0\" left=\"256\" bottom=\"128\" "
             "right=\"512\"/><Size x=\"1\" y=\"1\"/></Texture><Text>after</Text>");
    ASSERT_EQ(d.Pictures.size(), 1u);
    EXPECT_FLOAT_EQ(d.Pictures[0].Width, 430.0f);
    EXPECT_FLOAT_EQ(d.Pictures[0].Height, 215.0f);
    EXPECT_EQ(d.Pictures[0].LineIndex, 0);
    // ceil(215 / 32) = 7 lines.
    EXPECT_EQ(d.Lines[0].LineIndex, 7);
}

TEST(CreditsDocumentTest, PropertiesSetWhatTheyNameAndTheRestKeepTheirDefaults)
{
    // "Shininess" is no known property and is passed over without disturbing the one after it.
    const SCreditsDocument d = Read("<Properties><LineSize value=\"40\"/><Shininess "
                                    "value=\"9\"/><TextLeftOffset value=\"300\"/></Properties>");
    EXPECT_EQ(d.Properties.LineSize, 40);
    EXPECT_EQ(d.Properties.TextLeftOffset, 300);
    EXPECT_EQ(d.Properties.CrawlPixelsPerSecond, 60);
    EXPECT_EQ(d.Properties.HeadingTextSize, 25);
    EXPECT_FLOAT_EQ(d.Properties.BGScrollPixelsPerSecond, 0.0f);
}

TEST(CreditsDocumentTest, ValuesThatWouldStopTheCrawlAreRefused)
{
    // The capture has to exist before the read, or the refusals would go unseen.
    LogCapture logs;
    const SCreditsDocument d =
        Read("<Properties><CrawlPixelsPerSecond value=\"0\"/><LineSize value=\"-4\"/>"
             "</Properties><Text>a</Text><LineBreak value=\"-3\"/><Text>b</Text>"
             "<Texture><Name>flat.png</Name><Frame left=\"10\" top=\"0\" right=\"10\" "
             "bottom=\"20\"/></Texture><Texture><Name>none.png</Name></Texture><Text>c</Text>");
    // A refused property keeps its default instead of being clamped.
    EXPECT_EQ(d.Properties.CrawlPixelsPerSecond, 60);
    EXPECT_EQ(d.Properties.LineSize, 32);
    ASSERT_EQ(d.Lines.size(), 3u);
    // The refused break adds nothing, so the lines are 0, 1 and 2.
    EXPECT_EQ(d.Lines[1].LineIndex, 1);
    EXPECT_EQ(d.Lines[2].LineIndex, 2);
    // The first frame is 10 - 10 = 0 wide and the second picture has no frame. Neither takes up
    // lines, as the index of "c" shows.
    EXPECT_TRUE(d.Pictures.empty());
    EXPECT_TRUE(logs.Contains("\"CrawlPixelsPerSecond\" of 0 refused"));
    EXPECT_TRUE(logs.Contains("\"LineBreak\" of -3 refused"));
    EXPECT_TRUE(logs.Contains("no width or height"));
    EXPECT_TRUE(logs.Contains("without \"Name\" or \"Frame\""));
}

TEST(CreditsDocumentTest, APictureWithoutAColumnToFillIsSkippedAndHugeValuesKeepTheOrder)
{
    LogCapture logs;
    // Left offset inside the right one: a picture there would have a negative height and
    // send the lines after it back up the list.
    const SCreditsDocument narrow =
        Read("<Properties><TextLeftOffset value=\"10\"/><TextRightOffset value=\"20\"/>"
             "</Properties><Text>a</Text><Texture><Name>logo.png</Name><Frame left=\"0\" "
             "top=\"0\" right=\"10\" bottom=\"10\"/></Texture><Text>b</Text>");
    EXPECT_TRUE(narrow.Pictures.empty());
    ASSERT_EQ(narrow.Lines.size(), 2u);
    // The skipped picture takes no lines, so "b" follows "a" directly.
    EXPECT_EQ(narrow.Lines[1].LineIndex, 1);
    EXPECT_TRUE(logs.Contains("has no width; \"logo.png\" is skipped"));

    // Breaks and frames at the ends of the numbers: the counter stops instead of wrapping.
    const SCreditsDocument huge =
        Read("<Text>a</Text><LineBreak value=\"2147483647\"/><Text>b</Text><LineBreak "
             "value=\"2147483647\"/><Texture><Name>tall.png</Name><Frame left=\"-2147483648\" "
             "top=\"-2147483648\" right=\"2147483647\" bottom=\"2147483647\"/></Texture>"
             "<Texture><Name>thin.png</Name><Frame left=\"0\" top=\"-2147483648\" "
             "right=\"1\" bottom=\"2147483647\"/></Texture><Text>c</Text>");
    ASSERT_EQ(huge.Lines.size(), 3u);
    EXPECT_GT(huge.Lines[1].LineIndex, huge.Lines[0].LineIndex);
    // Equality is allowed here because everything after the counter has reached its top shares
    // that value.
    EXPECT_GE(huge.Lines[2].LineIndex, huge.Lines[1].LineIndex);
    // Huge frames are still valid pictures, unlike flat ones, so both are kept.
    ASSERT_EQ(huge.Pictures.size(), 2u);
    EXPECT_GE(huge.Pictures[1].LineIndex, huge.Pictures[0].LineIndex);
}

TEST(CreditsDocumentTest, AMissingDocumentIsLoggedAndShowsNothing)
{
    LogCapture logs;
    SCreditsDocument d;
    EXPECT_FALSE(LoadCreditsDocument("no such folder\\credits.xml", d));
    EXPECT_TRUE(d.Lines.empty());
    EXPECT_TRUE(logs.Contains("does not load"));
}

TEST(CreditsDocumentTest, TheGamesCreditsReadCleanly)
{
    LogCapture logs;
    SCreditsDocument d;
    // Read from the source tree, so a mistake in the shipped document fails here.
    ASSERT_TRUE(LoadCreditsDocument(
        std::string(KOV_SOURCE_DIR) + "/data/Game Data/UI Definitions/credits.xml", d));
    EXPECT_EQ(logs.ErrorCount(), 0);
    // A lower bound lets the credits grow without a change here, while the number of pictures is
    // exact.
    EXPECT_GE(d.Lines.size(), 10u);
    EXPECT_EQ(d.Pictures.size(), 2u);
    // Lines and pictures come in line order, never sharing a line.
    int last = -1;
    for (const SCreditsLineEntry& line : d.Lines)
    {
        EXPECT_GT(line.LineIndex, last);
        last = line.LineIndex;
    }
}
} // namespace
