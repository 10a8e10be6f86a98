// The credits crawl: lines entering at the bottom in order and rising at the crawl speed,
// pictures among them, the scrolling background, the fade at the end, and the credits'
// pictures going with them however they end.

#include "ai/AIRendererSupport.h"
#include "ai/kinds/CreditsCrawlFSM.h"
#include "graphics/SpriteComponent.h"
#include "graphics/TextManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace NAI::NStateMachine;
using NObject::CGameObject;

namespace
{
// Plays a CreditsCrawlFSM over a credits document placed in the test's folder. The document has to
// be there before Start, because spawning already reads it, queues the lines and creates the
// background. Frames then move lines from PendingLines to ActiveLines, and the tests follow them
// through the text requests on layer 0. Backgrounds and pictures are objects of their own, so the
// tests also check that they go when the credits end or are destroyed.
constexpr float kFrame = 1.0f / 60.0f;

class CreditsCrawlTest : public KovTest::AIRendererTest
{
protected:
    void SetUp() override
    {
        AIRendererTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be asked for here before the factory is used.
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        // The sprite reader comes first so that it is known when the TooltipImage definition is
        // read.
        NGraphics::RegisterSpriteComponentReader(Factory.GetDefinitionReader());
        ASSERT_GE(Factory.LoadDefinitionFile("Game Data/Object Definitions/TooltipImage.xml"), 0);
        AddThing("creditscrawl");
        // This gives a player record without an object: GetLocalPlayerObject still answers null.
        Services.LocalPlayer = true;
    }
    void WriteCredits(const std::string& body)
    {
        std::filesystem::create_directories(Folder.Path() / "Game Data" / "UI Definitions");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before Start reads it.
        std::ofstream(Folder.Path() / "Game Data" / "UI Definitions" / "credits.xml")
            << "<Credits>" << body << "</Credits>";
    }
    // When this returns the machine has read the document and holds its lines, with no frame run
    // yet.
    CGameObject* Start()
    {
        return SpawnWithBehavior("creditscrawl",
                                 Behavior(Machine("CreditsCrawlFSM", "CreditsCrawl")));
    }
    // The reference points into the behaviour's entry, so it is good only while the credits object
    // exists.
    CreditsCrawlFSMClientData& DataOf(CGameObject* credits)
    {
        const auto* behavior = dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(
            credits->Get<NObject::CAIComponent>()->GetBehavior());
        return *static_cast<CreditsCrawlFSM::ClientData*>(
                    behavior->GetEntries().at("CreditsCrawlFSM").ClientData.get())
                    ->Value;
    }
    // Backgrounds and pictures share one definition, so a document with one picture gives three
    // objects.
    std::set<CGameObject*> Images() const
    {
        std::set<CGameObject*> images;
        Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("TooltipImage"), images);
        return images;
    }
    // The text requests of this frame's layer 0, cleared for the next.
    std::vector<NGraphics::TextEntry> Texts()
    {
        std::vector<NGraphics::TextEntry> texts = g_pTextManager->GetLayer(0);
        g_pTextManager->ClearLayer(0);
        return texts;
    }

    static constexpr const char* kSmall =
        "<Properties><CrawlPixelsPerSecond value=\"60\"/><LineSize value=\"32\"/>"
        "<BGScrollPixelsPerSecond value=\"30\"/></Properties>"
        "<Heading text=\"Team\" align=\"center\"/><Text>Ada_Lovelace</Text>"
        "<LineBreak value=\"1\"/><Text>Grace</Text>";
};

TEST_F(CreditsCrawlTest, LinesEnterAtTheBottomInOrderOneEveryLineTime)
{
    WriteCredits(kSmall);
    CGameObject* credits = Start();
    CreditsCrawlFSMClientData& data = DataOf(credits);
    // Both of these happen while the object is spawned, before any frame.
    EXPECT_EQ(Services.Restamps, 1);
    EXPECT_TRUE(Services.HasGun);
    // The heading and the two texts; a break only moves the numbering on and queues nothing.
    ASSERT_EQ(data.PendingLines.size(), 3u);
    // Measured with their fonts: not 0 x 0.
    EXPECT_GT(data.PendingLines.front().Height, 0);
    EXPECT_GT(data.WidestLine, 0);
    // 32 / 60 s a line: the heading (line 0) enters at the first line time.
    Texts();
    int frames = 0;
    // The limit of 100 frames, about 1.7 s, is over three line times and keeps a stuck crawl from
    // hanging the test.
    while (data.ActiveLines.empty() && frames < 100)
    {
        Frame(kFrame);
        ++frames;
    }
    // 32 / 60 s is 32 frames, with two frames of slack for rounding.
    EXPECT_NEAR(frames * kFrame, 32.0f / 60.0f, 2 * kFrame);
    const std::vector<NGraphics::TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Team");
    EXPECT_EQ(texts[0].Font, 3);
    EXPECT_EQ(texts[0].Format, 1u);
    EXPECT_EQ(texts[0].Left, kWidth - 450);
    // The line enters at the bottom edge and has risen one frame's worth, 60 / 60 = 1 pixel.
    EXPECT_NEAR(texts[0].Top, kHeight - 1, 1);
    // The text line (line 2) comes in two line times later, two lines below the heading,
    // which has risen at 60 pixels a second meanwhile.
    std::vector<NGraphics::TextEntry> later;
    int more = 0;
    // The heading is requested again in each frame, so two entries mean that the next line has
    // joined it.
    while (later.size() < 2 && more < 200)
    {
        Frame(kFrame);
        ++more;
        later = Texts();
    }
    ASSERT_EQ(later.size(), 2u);
    EXPECT_NEAR(more * kFrame, 2.0f * 32.0f / 60.0f, 2 * kFrame);
    // The heading had already moved for one frame before this loop, hence more + 1: after 64 more
    // frames it stands about 65 pixels up.
    EXPECT_NEAR(later[0].Top, kHeight - 60.0f * (more + 1) * kFrame, 2);
    EXPECT_EQ(later[1].Text, "Ada Lovelace");
    EXPECT_EQ(later[1].Font, 4);
    EXPECT_EQ(later[1].Format, 0u);
    EXPECT_NEAR(later[1].Top - later[0].Top, 64, 3);
}

TEST_F(CreditsCrawlTest, TheCrawlEndsFadesAndTakesItsPicturesWithIt)
{
    WriteCredits(std::string(kSmall) +
                 "<Texture><Name>logo_wenstal.png</Name><Frame left=\"0\" top=\"0\" "
                 "right=\"512\" bottom=\"256\"/></Texture>");
    CGameObject* credits = Start();
    EXPECT_EQ(Images().size(), 3u); // two backgrounds and the picture
    int frames = 0;
    // 3000 steps of 0.05 s allow 150 s before the test gives up.
    while (!credits->IsDead() && frames < 3000)
    {
        Frame(0.05f);
        ++frames;
    }
    // (600 px of screen + the lines) at 60 px/s, then the 2 s fade.
    EXPECT_TRUE(credits->IsDead());
    // Two purges leave room for pictures that are marked dead only while the first one removes the
    // credits.
    Factory.PurgeDeadObjects();
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Images().empty());
}

TEST_F(CreditsCrawlTest, LeavingEarlyTakesTheBackgroundAndPicturesToo)
{
    WriteCredits(std::string(kSmall) +
                 "<Texture><Name>logo_wenstal.png</Name><Frame left=\"0\" top=\"0\" "
                 "right=\"512\" bottom=\"256\"/></Texture>");
    CGameObject* credits = Start();
    // Half a second is less than the first line time of 0.533 s, so the credits are destroyed
    // before any line has entered.
    for (int i = 0; i < 30; ++i)
    {
        Frame(kFrame);
    }
    Factory.DestroyObject(credits);
    Factory.PurgeDeadObjects();
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Images().empty());
}

TEST_F(CreditsCrawlTest, TheBackgroundScrollsAndTiles)
{
    WriteCredits(kSmall);
    CGameObject* credits = Start();
    CreditsCrawlFSMClientData& data = DataOf(credits);
    ASSERT_EQ(data.Backgrounds.size(), 2u);
    // Kept as an id and looked up again after the frames, so no object pointer is held across
    // them.
    const std::int32_t first = data.Backgrounds.front();
    EXPECT_EQ(PositionOf(Factory.GetObjectByID(first)).y, 0.0f);
    // 60 frames make one second.
    for (int i = 0; i < 60; ++i)
    {
        Frame(kFrame);
    }
    // 30 pixels a second.
    EXPECT_NEAR(PositionOf(Factory.GetObjectByID(first)).y, -30.0f, 1.0f);
    const std::int32_t second = data.Backgrounds.back();
    // The second tile lies one tile height below the first, at -30 + 512 = 482, so both move
    // together without a gap.
    EXPECT_NEAR(PositionOf(Factory.GetObjectByID(second)).y, -30.0f + 512.0f, 1.0f);
}

TEST_F(CreditsCrawlTest, WithoutADocumentTheCreditsEndAtOnce)
{
    // No document was written, so the load fails, but the credits must still run to their end.
    CGameObject* credits = Start();
    EXPECT_TRUE(Logs.Contains("does not load"));
    // Nothing to crawl: the end comes in the first step, then the 2 s fade.
    for (int i = 0; i < 4; ++i)
    {
        Frame(1.0f);
    }
    EXPECT_TRUE(credits->IsDead());
}
} // namespace

namespace
{
TEST_F(CreditsCrawlTest, TheGamesCreditsCrawlToTheirEnd)
{
    std::filesystem::create_directories(Folder.Path() / "Game Data" / "UI Definitions");
    // The machine looks in the test's folder, so the shipped document is copied there. By default
    // copy_file fails when the target exists, so WriteCredits must not run first.
    std::filesystem::copy_file(std::filesystem::path(KOV_SOURCE_DIR) / "data" / "Game Data" /
                                   "UI Definitions" / "credits.xml",
                               Folder.Path() / "Game Data" / "UI Definitions" / "credits.xml");
    CGameObject* credits = Start();
    EXPECT_EQ(Logs.ErrorCount("Credits"), 0);
    std::set<std::string> seen;
    int frames = 0;
    while (!credits->IsDead() && frames < 4000)
    {
        Frame(0.05f);
        ++frames;
        // Texts are gathered in every frame because lines come and go as they rise; the set folds
        // the repeated requests for one line into one.
        for (const NGraphics::TextEntry& text : Texts())
        {
            seen.insert(text.Text);
        }
    }
    EXPECT_TRUE(credits->IsDead());
    // These show only that both lines appeared at some time, not in which order.
    EXPECT_TRUE(seen.count("KOV"));
    EXPECT_TRUE(seen.count("Thank you for playing!"));
    Factory.PurgeDeadObjects();
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Images().empty());
}
} // namespace
