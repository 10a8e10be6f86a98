// Text requests: layers, font kinds, colours, measuring with the cell-height fonts, and the
// format flags as drawn.

#include "support/GraphicsFixture.h"

#include <gmock/gmock.h>

using NGraphics::CTextManager;
using NGraphics::TextRequest;
using NPlatform::CFont;
using NPlatform::IntRect;

namespace
{
// A white request in a rectangle 280 wide and 180 high at (20, 20). Tests change only the fields
// they are about, so the pixel ranges they check follow from these numbers.
TextRequest Request(int layer, const std::string& text, int font = 0)
{
    TextRequest request;
    request.Layer = layer;
    request.Text = text;
    request.Font = font;
    request.Left = 20;
    request.Top = 20;
    request.Right = 300;
    request.Bottom = 200;
    request.Color = {1, 1, 1, 1};
    return request;
}

// The bounding box of the lit pixels of the back buffer.
struct Box
{
    // The start values are inside out, so the first lit pixel replaces all four. With nothing lit
    // they stay, and right is then less than left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
} // namespace

TEST(TextManagerQueueTest, LayersOutsideTheThreeAreDropped)
{
    CTextManager manager;
    // One request goes to each of five layer numbers; -1 and 3 must vanish without disturbing the
    // entries in 0, 1 and 2.
    for (int layer : {-1, 0, 1, 2, 3})
    {
        manager.QueueText(Request(layer, "x"));
    }
    EXPECT_EQ(manager.GetLayer(0).size(), 1u);
    EXPECT_EQ(manager.GetLayer(1).size(), 1u);
    EXPECT_EQ(manager.GetLayer(2).size(), 1u);
    manager.ClearLayer(1);
    manager.ClearLayer(7); // nothing
    EXPECT_TRUE(manager.GetLayer(1).empty());
    EXPECT_EQ(manager.GetLayer(0)[0].Right, 300);
}

TEST(TextManagerQueueTest, ColoursPackLikeTheRestOfTheGame)
{
    // Components are clamped to 0 to 1 before scaling: 1.5 gives FF and -0.2 gives 00. The 0.5
    // becomes 127.5 and rounds up to 80 hexadecimal. Alpha goes into the top byte.
    EXPECT_EQ(CTextManager::PackTextColor({1.5f, -0.2f, 0.5f, 1.0f}), 0xFFFF0080u);
    EXPECT_EQ(CTextManager::PackTextColor({0.0f, 0.0f, 0.0f, 0.0f}), 0x00000000u);
}

TEST(FontFaceTest, FaceNamesMapToFreeFaces)
{
    // Only the end of the path is compared, since the font directory may differ. The face name is
    // matched without regard to case, and a weight of 700 selects the bold file.
    EXPECT_THAT(CFont::FontFileFor("Arial", 400), testing::EndsWith("LiberationSans-Regular.ttf"));
    EXPECT_THAT(CFont::FontFileFor("arial", 700), testing::EndsWith("LiberationSans-Bold.ttf"));
    EXPECT_THAT(CFont::FontFileFor("Courier New", 700),
                testing::EndsWith("LiberationMono-Bold.ttf"));
    EXPECT_THAT(CFont::FontFileFor("Courier New", 400),
                testing::EndsWith("LiberationMono-Regular.ttf"));
    // A face without a mapping of its own falls back to the sans family.
    EXPECT_THAT(CFont::FontFileFor("Comic Sans MS", 400), testing::HasSubstr("Sans"));
}

class TextDrawTest : public GraphicsTest
{
protected:
    Box LitBox()
    {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        Device().ReadBackBuffer(rgba, w, h);
        Box box;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
                // Alpha is left out, otherwise an opaque black background would count as lit.
                if (p[0] | p[1] | p[2])
                {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    // Right and bottom are one past the last lit pixel, so right - left is the
                    // width and can be compared with measured sizes.
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return box;
    }
    // This is the manager that RenderFrame draws from, and NGraphics::QueueText adds to the same
    // one.
    CTextManager& Text() { return *m_Graphics->GetTextManager(); }
};

TEST_F(TextDrawTest, FontKindsAndReplaceableFonts)
{
    // Kinds outside the known range use the font of kind 1. Kinds 3 and up that are replaceable
    // differ: they give null until SetFont fills them.
    EXPECT_EQ(Text().FontFor(7), Text().FontFor(1));
    EXPECT_EQ(Text().FontFor(-3), Text().FontFor(1));
    EXPECT_EQ(Text().FontFor(0)->GetCellHeight(), 18);
    EXPECT_EQ(Text().FontFor(1)->GetCellHeight(), 20);
    EXPECT_EQ(Text().FontFor(2)->GetCellHeight(), 24);
    EXPECT_EQ(Text().FontFor(3), nullptr);
    EXPECT_EQ(Text().MeasureText(4, "before SetFont"), IntRect{});
    // SetFont counts replaceable slots from 0, and slot 0 is kind 3, so slot 1 is reached as kind
    // 4.
    Text().SetFont(1, "Courier New", 30, 700);
    ASSERT_NE(Text().FontFor(4), nullptr);
    // Liberation Mono: every letter has the same advance.
    EXPECT_EQ(Text().MeasureText(4, "iii").right, Text().MeasureText(4, "WWW").right);
    EXPECT_EQ(Text().MeasureText(4, "iii").bottom, 30);
    Text().SetFont(5, "Arial", 10, 400); // not a slot
    EXPECT_EQ(Text().FontFor(3), nullptr);
}

TEST_F(TextDrawTest, MeasureUsesTheCellHeightAndLineBreaks)
{
    EXPECT_EQ(Text().MeasureText(0, ""), IntRect{});
    const IntRect one = Text().MeasureText(0, "Hg");
    EXPECT_EQ(one.left, 0);
    EXPECT_EQ(one.bottom, 18);
    EXPECT_GT(one.right, 10);
    EXPECT_EQ(Text().MeasureText(2, "Hg").bottom, 24);
    const IntRect two = Text().MeasureText(0, "Hg\nlonger line");
    // Two lines of 18 make 36; the width is that of the widest line.
    EXPECT_EQ(two.bottom, 36);
    EXPECT_GT(two.right, one.right);
    // Single line: the break is not a new line.
    IntRect rect{};
    // With the calculate flag the size is written into rect and nothing is drawn, which is why the
    // first argument may be null.
    Text().FontFor(0)->DrawText(nullptr, "a\nb", rect,
                                NPlatform::kTextCalcRect | NPlatform::kTextSingleLine, 0);
    EXPECT_EQ(rect.bottom, 18);
}

TEST_F(TextDrawTest, LayerZeroDrawsOnceLayerTwoUntilEmptied)
{
    TextRequest once = Request(0, "ONCE");
    TextRequest kept = Request(2, "KEPT");
    kept.Top = 120;
    NGraphics::QueueText(once);
    NGraphics::QueueText(kept);
    m_Graphics->RenderFrame();
    EXPECT_GT(LitPixels(20, 20, 300, 38), 20);
    EXPECT_GT(LitPixels(20, 120, 300, 138), 20);
    // Drawing empties layer 0, so its text must be queued again for every frame. Layer 2 stays
    // until ClearLayer.
    EXPECT_TRUE(Text().GetLayer(0).empty());
    m_Graphics->RenderFrame();
    EXPECT_EQ(LitPixels(20, 20, 300, 38), 0);
    EXPECT_GT(LitPixels(20, 120, 300, 138), 20);
    Text().ClearLayer(2);
    m_Graphics->RenderFrame();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
}

TEST_F(TextDrawTest, EntryWithoutItsFontIsSkippedAndStays)
{
    NGraphics::QueueText(Request(1, "no font yet", 3));
    m_Graphics->RenderFrame();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
    // An entry whose font is missing is kept, not dropped, so it appears as soon as SetFont
    // supplies kind 3.
    EXPECT_EQ(Text().GetLayer(1).size(), 1u);
    Text().SetFont(0, "Arial", 20, 400);
    m_Graphics->RenderFrame();
    EXPECT_GT(LitPixels(0, 0, kWidth, kHeight), 20);
}

TEST_F(TextDrawTest, TextSitsInItsCellAtTheRectangle)
{
    TextRequest request = Request(0, "Hxg");
    request.Left = 40;
    request.Top = 50;
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    const Box box = LitBox();
    EXPECT_GE(box.left, 40);
    // A glyph may start a little to the right of its origin, so two pixels are allowed. Vertically
    // the ink must stay within the 18-pixel cell.
    EXPECT_LE(box.left, 42);
    EXPECT_GE(box.top, 50);
    EXPECT_LE(box.bottom, 50 + 18);
    EXPECT_GT(box.bottom - box.top, 10);
}

TEST_F(TextDrawTest, CentreAndRightAlignment)
{
    const IntRect size = Text().MeasureText(0, "middle");
    TextRequest request = Request(0, "middle");
    request.Left = 0;
    request.Right = 200;
    request.Format = NPlatform::kTextCenter;
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    Box box = LitBox();
    EXPECT_NEAR((box.left + box.right) / 2, 100, 3);
    // The measured width counts advances while the box counts ink, so the two may differ by a few
    // pixels.
    EXPECT_NEAR(box.right - box.left, size.right, 3);

    // Layer 0 was emptied by the last frame, so the next box holds the right-aligned text alone.
    request.Format = NPlatform::kTextRight;
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    box = LitBox();
    EXPECT_NEAR(box.right, 200, 2);
}

TEST_F(TextDrawTest, ClippedToTheRectangleUnlessNoClip)
{
    TextRequest request = Request(0, "A long line of text that does not fit");
    request.Left = 10;
    request.Top = 10;
    request.Right = 60;
    request.Bottom = 20; // half a line high
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    Box box = LitBox();
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 60);
    EXPECT_LE(box.bottom, 20);
    EXPECT_GT(LitPixels(10, 10, 60, 20), 10);

    request.Format = NPlatform::kTextNoClip;
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    box = LitBox();
    // The same rectangle ends at x = 60 and y = 20; ink beyond both shows that the flag lifts the
    // clipping on both axes.
    EXPECT_GT(box.right, 150);
    EXPECT_GT(box.bottom, 20);
}

TEST_F(TextDrawTest, NewlinesBreakLinesOneCellApart)
{
    TextRequest request = Request(2, "top\nsecond");
    request.Top = 30;
    request.Font = 2;
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    // Kind 2 has a cell of 24, so the lines take rows 30 to 54 and 54 to 78.
    EXPECT_GT(LitPixels(20, 30, 300, 54), 10);
    EXPECT_GT(LitPixels(20, 54, 300, 78), 10);
    request.Format = NPlatform::kTextSingleLine;
    // Layer 2 keeps its entries, so the two-line version has to go before the single-line one is
    // queued, or its second line would still be lit.
    Text().ClearLayer(2);
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    EXPECT_EQ(LitPixels(20, 56, 300, 78), 0);
}

TEST_F(TextDrawTest, ColoursReachTheScreen)
{
    TextRequest request = Request(0, "#####");
    request.Font = 2;
    request.Color = {0, 1, 0, 1};
    NGraphics::QueueText(request);
    m_Graphics->RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    Device().ReadBackBuffer(rgba, w, h);
    int green = 0, other = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        if (rgba[i] | rgba[i + 1] | rgba[i + 2])
        {
            (rgba[i] == 0 && rgba[i + 2] == 0 ? green : other)++;
        }
    }
    EXPECT_GT(green, 50);
    // Smoothed glyph edges blend green with black and only become darker green, so no pixel may
    // hold any red or blue.
    EXPECT_EQ(other, 0);
}
