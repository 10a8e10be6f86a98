// The controls on a real renderer, made by the factories with the game's own definitions
// and fonts: windows (their picture, border and fade), buttons (states and clicks), labels,
// text boxes (editing, the caret, every printable character), menus (placement, fade-in,
// submenus, responses and the object they were opened on), scroll bars (arrows, track,
// thumb, wheel, keys, an empty range) and list boxes (rows shown, selection), and the tree
// laid out again after a device reset.

#include "support/UITestSupport.h"

#include "interface/ButtonControl.h"
#include "interface/ControlFactory.h"
#include "interface/LabelControl.h"
#include "interface/ListBoxControl.h"
#include "interface/MenuControl.h"
#include "interface/MenuItemControl.h"
#include "interface/ScrollBarControl.h"
#include "interface/TextBoxControl.h"
#include "interface/WindowControl.h"
#include "object/TransformComponent.h"
#include "platform/Keys.h"

#include <cmath>

using namespace NInterface;

namespace
{
struct SRgb
{
    int r, g, b;
};

SRgb Rgb(std::uint32_t rgba)
{
    return {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)};
}

bool IsColour(std::uint32_t rgba, std::uint32_t argb)
{
    const SRgb c = Rgb(rgba);
    return std::abs(c.r - int((argb >> 16) & 0xFF)) < 6 &&
           std::abs(c.g - int((argb >> 8) & 0xFF)) < 6 && std::abs(c.b - int(argb & 0xFF)) < 6;
}

class UIControlsTest : public KovTest::UIRendererTest
{
protected:
    void SetUp() override
    {
        UIRendererTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        // The pointer's own picture would lie over what the tests look at.
        if (NObject::CSpriteComponent* sprite =
                NObject::CSpriteComponent::Of(*Manager->MousePointer))
        {
            sprite->Visible = false;
        }
        Manager->InputActive = true;
        Manager->MousePosition = {0, 0};
    }

    static NObject::CGameObject* Picture()
    {
        return g_pObjectFactory->CreateObject(kWindowDefinition);
    }

    CTextBoxControl* TypingBox(const std::string& prompt, float width = 0.8f)
    {
        CWindowControl* panel =
            CreateWindowControl(nullptr, {0, 0}, {1, 1}, 0xFF000000, nullptr, false, -1, 0, true);
        return CreateTextBoxControl(panel, {0.1f, 0.1f}, prompt, Picture(), width);
    }

    void Type(const std::string& text)
    {
        for (char c : text)
        {
            Manager->OnChar(static_cast<unsigned char>(c));
        }
    }

    int LitPixels(int x0, int y0, int x1, int y1)
    {
        const KovTest::SBackBuffer buffer(Device());
        int lit = 0;
        for (int y = std::max(0, y0); y < std::min(buffer.height, y1); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(buffer.width, x1); ++x)
            {
                const std::uint8_t* p = buffer.At(x, y);
                lit += (p[0] | p[1] | p[2]) != 0;
            }
        }
        return lit;
    }
};
} // namespace

TEST_F(UIControlsTest, AWindowDrawsItsTintedPictureStretchedWithItsBorderOnTheEdges)
{
    CWindowControl* window = CreateWindowControl(nullptr, {0.25f, 0.25f}, {0.5f, 0.5f}, 0xFF00FF00,
                                                 Picture(), true, -1, 0, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->AbsolutePosition, NMath::Vector2(80, 60));
    EXPECT_EQ(window->AbsoluteSize, NMath::Vector2(160, 120));
    Frame();
    EXPECT_TRUE(IsColour(Pixel(160, 120), 0x00FF00));
    EXPECT_TRUE(IsColour(Pixel(81, 61), 0x00FF00));
    // The border: one white pixel wide, on the rectangle's edges.
    EXPECT_TRUE(IsColour(Pixel(120, 60), 0xFFFFFF));
    EXPECT_TRUE(IsColour(Pixel(80, 100), 0xFFFFFF));
    EXPECT_TRUE(IsColour(Pixel(240, 100), 0xFFFFFF));
    EXPECT_TRUE(IsColour(Pixel(120, 180), 0xFFFFFF));
    EXPECT_TRUE(IsColour(Pixel(120, 61), 0x00FF00));
    EXPECT_EQ(LitPixels(0, 0, 320, 59), 0);
    EXPECT_EQ(LitPixels(242, 0, 320, 240), 0);
    EXPECT_EQ(Log.ErrorCount(), 0);
}

TEST_F(UIControlsTest, ThePointerIsDrawnOverTheControls)
{
    CreateWindowControl(nullptr, {0, 0}, {1, 1}, 0xFF0000FF, Picture(), false, -1, 0, true);
    NObject::CSpriteComponent::Of(*Manager->MousePointer)->Visible = true;
    PointAt(100, 100);
    Frame();
    // The pointer's outline starts at its tip, the point itself.
    EXPECT_FALSE(IsColour(Pixel(100, 101), 0x0000FF));
    EXPECT_TRUE(IsColour(Pixel(90, 90), 0x0000FF));
}

TEST_F(UIControlsTest, AWindowFadesOutAfterItsDelayAndDisappears)
{
    CWindowControl* fading = CreateWindowControl(nullptr, {0, 0}, {0.5f, 0.5f}, 0xFFFFFFFF,
                                                 Picture(), false, 2.0f, 1.0f, true);
    CWindowControl* sudden = CreateWindowControl(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, 0xFFFFFFFF,
                                                 Picture(), false, 2.0f, 0.0f, true);
    g_FrameDelta = 0.25f;
    for (int i = 0; i < 7; ++i)
    {
        Frame();
    }
    EXPECT_EQ(fading->Color, 0xFFFFFFFFu);
    EXPECT_TRUE(sudden->Visible);
    // The frame in which the delay runs out starts the fade with its own time.
    Frame();
    EXPECT_FALSE(sudden->Visible);
    EXPECT_TRUE(fading->Visible);
    EXPECT_EQ(fading->Color >> 24, 191u);
    Frame();
    EXPECT_EQ(fading->Color >> 24, 128u);
    Frame();
    EXPECT_EQ(fading->Color >> 24, 64u);
    EXPECT_TRUE(fading->Visible);
    Frame();
    EXPECT_EQ(fading->Color >> 24, 0u);
    EXPECT_FALSE(fading->Visible);
}

TEST_F(UIControlsTest, AButtonFollowsThePointerAndAReleaseOnItIsAClick)
{
    CWindowControl* panel =
        CreateWindowControl(nullptr, {0, 0}, {1, 1}, 0xFF000000, nullptr, false, -1, 0, true);
    CButtonControl* button =
        CreateButtonControl(panel, {0.25f, 0.25f}, Picture(), "OK", true, true, 0.25f, 0.25f);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->Caption, nullptr);
    EXPECT_TRUE(button->Caption->PassThrough);
    EXPECT_EQ(button->Caption->Text, "OK");
    PointAt(10, 10);
    EXPECT_EQ(button->State, CButtonControl::STATE_NORMAL);
    EXPECT_TRUE(IsColour(Pixel(120, 80), 0xFFFFFF));
    PointAt(100, 90);
    EXPECT_EQ(button->State, CButtonControl::STATE_HOVER);
    EXPECT_TRUE(IsColour(Pixel(85, 110), button->HoverColor));
    HeldLeft = true;
    Frame(0, 0, true);
    Frame(0, 0, true);
    EXPECT_EQ(button->State, CButtonControl::STATE_PRESSED);
    EXPECT_FALSE(button->Clicked);
    HeldLeft = false;
    Frame(0, 0, false);
    EXPECT_TRUE(button->Clicked);
    // Pressed on the button, let go outside: no click.
    button->Clicked = false;
    HeldLeft = true;
    Frame(0, 0, true);
    PointAt(300, 230);
    EXPECT_EQ(button->State, CButtonControl::STATE_NORMAL);
    HeldLeft = false;
    Frame(0, 0, false);
    EXPECT_FALSE(button->Clicked);
    EXPECT_FALSE(button->HeldButtons[0]);
    // The caption's text is drawn inside the button.
    PointAt(10, 10);
    EXPECT_GT(LitPixels(80, 60, 160, 120), 0);
}

TEST_F(UIControlsTest, ALabelDrawsItsTextInsideItsRectangleOnly)
{
    CLabelControl* label = CreateLabelControl(nullptr, {0.1f, 0.1f}, "Some words that go on and on",
                                              -1, 0, 0.3f, 0.2f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->TextColor, 0xFFFFFFFFu);
    EXPECT_TRUE(label->PassThrough);
    Frame();
    const int x0 = int(label->AbsolutePosition.x), y0 = int(label->AbsolutePosition.y);
    const int x1 = x0 + int(label->AbsoluteSize.x), y1 = y0 + int(label->AbsoluteSize.y);
    EXPECT_GT(LitPixels(x0, y0, x1, y1), 20);
    EXPECT_EQ(LitPixels(x1 + 1, 0, 320, 240), 0);
    EXPECT_EQ(LitPixels(0, y1 + 1, 320, 240), 0);
}

TEST_F(UIControlsTest, ATextBoxTakesEveryPrintableCharacterAndMovesItsCaret)
{
    CTextBoxControl* box = TypingBox("Enter Level Name Here");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text, "Enter Level Name Here");
    EXPECT_EQ(box->AbsoluteSize.y, box->LineHeight + 10.0f);
    // Keys before the box has the focus change nothing.
    Type("x");
    EXPECT_EQ(box->Text, "Enter Level Name Here");
    // The first press empties the prompt and puts the caret at the start.
    PointAt(box->AbsolutePosition.x + 100, box->AbsolutePosition.y + 5);
    Click();
    EXPECT_TRUE(box->Focused);
    EXPECT_EQ(box->Text, "");
    EXPECT_EQ(box->CaretIndex, 0);
    Type("Bob's 100%");
    EXPECT_EQ(box->Text, "Bob's 100%");
    EXPECT_EQ(box->CaretIndex, 10);
    // The arrow keys move the caret; Backspace deletes before it.
    for (int i = 0; i < 6; ++i)
    {
        Manager->OnChar(NKey::UiKeyCode(NKey::Left));
    }
    EXPECT_EQ(box->CaretIndex, 4);
    Manager->OnChar(8);
    EXPECT_EQ(box->Text, "Bobs 100%");
    EXPECT_EQ(box->CaretIndex, 3);
    Manager->OnChar(NKey::UiKeyCode(NKey::Right));
    EXPECT_EQ(box->CaretIndex, 4);
    Type("'");
    EXPECT_EQ(box->Text, "Bobs' 100%");
    // The console keys never type.
    Type("~`");
    EXPECT_EQ(box->Text, "Bobs' 100%");
    // Past either end nothing moves.
    for (int i = 0; i < 20; ++i)
    {
        Manager->OnChar(NKey::UiKeyCode(NKey::Left));
    }
    EXPECT_EQ(box->CaretIndex, 0);
    Manager->OnChar(8);
    EXPECT_EQ(box->Text, "Bobs' 100%");
    EXPECT_FALSE(box->Entered);
    Manager->OnChar(13);
    EXPECT_TRUE(box->Entered);
    // The caret stands where the text before it ends.
    EXPECT_EQ(box->CaretPoints[0].x, box->AbsolutePosition.x - 1.0f + 5.0f);

    // Every printable character, one box of its own each so none runs out of room.
    box->Text.clear();
    box->TextWidth = 0;
    box->SetCaret(0);
    for (int c = ' '; c <= '~'; ++c)
    {
        if (c == '`' || c == '~')
        {
            continue;
        }
        box->Text.clear();
        box->TextWidth = 0;
        box->SetCaret(0);
        Manager->OnChar(c);
        EXPECT_EQ(box->Text, std::string(1, char(c))) << "character " << c;
    }
}

TEST_F(UIControlsTest, ATextBoxRefusesWhatWouldNotFitAndStartsEmptyWhenThePromptIsTooWide)
{
    CTextBoxControl* narrow = TypingBox("A prompt far too wide for the box", 0.1f);
    EXPECT_EQ(narrow->Text, "");
    EXPECT_TRUE(narrow->ShowingPrompt);
    CTextBoxControl* box = TypingBox("", 0.2f);
    Manager->SetFocus(box);
    Type(std::string(40, 'W'));
    const std::string full = box->Text;
    EXPECT_FALSE(full.empty());
    EXPECT_LT(full.size(), 40u);
    EXPECT_LE(box->TextWidth, int(box->AbsoluteSize.x));
    Type("i");
    EXPECT_EQ(box->Text.size(),
              full.size() + (box->MeasureText(full + "i") <= int(box->AbsoluteSize.x)));
    // A click on the text puts the caret before the character under the pointer.
    box->ShowingPrompt = false;
    box->Text = "abcdef";
    box->TextWidth = box->MeasureText(box->Text);
    const float afterTwo = box->AbsolutePosition.x + float(box->MeasureText("ab")) + 1.0f;
    EXPECT_EQ(box->CaretFromPoint({afterTwo, 0}), 2);
    EXPECT_EQ(box->CaretFromPoint({box->AbsolutePosition.x + 500, 0}), 6);
}

TEST_F(UIControlsTest, APopupOpensTowardsTheRoomThereIsAndFadesInToItsOwnColours)
{
    CMenuControl* menu = CreateMenuControl(0);
    ASSERT_NE(menu, nullptr);
    CMenuItemControl* entry = CreateMenuItemControl(menu, "SaveEditorLevel", nullptr, nullptr);
    menu->AddItem(entry);
    menu->AddItem(CreateMenuSeparator(menu));
    menu->AddItem(CreateMenuItemControl(menu, "Quit", nullptr, nullptr));
    const float width = menu->AbsoluteSize.x, height = menu->AbsoluteSize.y;
    EXPECT_EQ(width, entry->AbsoluteSize.x);
    EXPECT_EQ(entry->AbsoluteSize.x, menu->Font.Measure("SaveEditorLevel").x + 45.0f);
    EXPECT_EQ(height, entry->AbsoluteSize.y * 2 + 5 + 3);

    menu->ShowAt({310, 10}, {0, 0}, nullptr);
    EXPECT_EQ(menu->AbsolutePosition, NMath::Vector2(310 - width - 1, 11));
    menu->ShowAt({10, 235}, {0, 0}, nullptr);
    EXPECT_EQ(menu->AbsolutePosition, NMath::Vector2(11, 235 - height - 1));
    // The items stack from the menu's top with a pixel between them.
    EXPECT_EQ(menu->Items[1]->AbsolutePosition.y,
              menu->AbsolutePosition.y + entry->AbsoluteSize.y + 1);

    // The fade-in: the crossing frame ends on the default colours exactly.
    g_FrameDelta = 0.15f;
    Frame();
    EXPECT_EQ(menu->Color >> 24, std::uint32_t(0.75f * 191.0f + 0.5f));
    Frame();
    EXPECT_EQ(menu->Color, CMenuControl::kBackgroundColor);
    EXPECT_EQ(menu->TextColor, 0xFFFFFFFFu);
    EXPECT_EQ(menu->HighlightColor, CMenuControl::kHighlightColor);
    EXPECT_EQ(menu->FadeTime, -1.0f);
}

TEST_F(UIControlsTest, ASubmenuOpensAfterHalfASecondAndClosesWhenThePointerRestsElsewhere)
{
    CMenuControl* sub = CreateMenuControl(1);
    sub->AddItem(CreateMenuItemControl(sub, "Deeper", nullptr, nullptr));
    CMenuControl* menu = CreateMenuControl(0);
    CMenuItemControl* opener = CreateMenuItemControl(menu, "More", nullptr, sub);
    CMenuItemControl* other = CreateMenuItemControl(menu, "Other", nullptr, nullptr);
    menu->AddItem(opener);
    menu->AddItem(other);
    Manager->PopupMenus["Main"] = menu;
    Manager->MousePosition = {20, 20};
    Manager->OpenPopup("Main", nullptr);
    g_FrameDelta = 0.125f;
    PointAt(opener->AbsolutePosition.x + 5, opener->AbsolutePosition.y + 5);
    Frame();
    Frame();
    EXPECT_FALSE(sub->Open);
    Frame(); // half a second on the entry
    ASSERT_TRUE(sub->Open);
    EXPECT_EQ(Manager->ActiveMenu, sub);
    // Beside its entry.
    EXPECT_EQ(sub->AbsolutePosition.x, opener->AbsolutePosition.x + opener->AbsoluteSize.x + 1);
    // Into the submenu: it stays open.
    PointAt(sub->AbsolutePosition.x + 5, sub->AbsolutePosition.y + 5);
    for (int i = 0; i < 8; ++i)
    {
        Frame();
    }
    EXPECT_TRUE(sub->Open);
    // Onto the other entry of the parent menu for half a second: it closes.
    PointAt(other->AbsolutePosition.x + 5, other->AbsolutePosition.y + 5);
    Frame();
    Frame();
    EXPECT_TRUE(sub->Open);
    Frame();
    EXPECT_FALSE(sub->Open);
    EXPECT_EQ(Manager->ActiveMenu, menu);
}

TEST_F(UIControlsTest, AClickedEntryGetsItsCaptionAndTheObjectUnlessItIsGone)
{
    std::vector<std::pair<std::string, NObject::CGameObject*>> calls;
    const MenuResponse respond = [&calls](const std::string& caption, NObject::CGameObject* object)
    {
        calls.push_back({caption, object});
    };
    CMenuControl* menu = CreateMenuControl(0);
    CMenuItemControl* act = CreateMenuItemControl(menu, "ModifyMover", respond, nullptr);
    CMenuItemControl* inert = CreateMenuItemControl(menu, "Nothing", nullptr, nullptr);
    menu->AddItem(act);
    menu->AddItem(inert);
    Manager->PopupMenus["ObjectPickedMenu"] = menu;
    NObject::CGameObject* picked = g_pObjectFactory->CreateObject("crate");
    ASSERT_NE(picked, nullptr);

    Manager->MousePosition = {20, 20};
    Manager->OpenPopup("ObjectPickedMenu", picked);
    PointAt(inert->AbsolutePosition.x + 5, inert->AbsolutePosition.y + 3);
    Click();
    EXPECT_TRUE(menu->Open); // no response: nothing happens
    PointAt(act->AbsolutePosition.x + 5, act->AbsolutePosition.y + 3);
    Click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "ModifyMover");
    EXPECT_EQ(calls[0].second, picked);
    EXPECT_FALSE(menu->Open);

    // Opened on the object, which is destroyed (and freed) while the menu is open.
    Manager->MousePosition = {20, 20};
    Manager->OpenPopup("ObjectPickedMenu", picked);
    g_pObjectFactory->DestroyObject(picked);
    Frame();
    PointAt(act->AbsolutePosition.x + 5, act->AbsolutePosition.y + 3);
    Click();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].second, nullptr);
}

TEST_F(UIControlsTest, AScrollBarSteppedByItsArrowsTrackAndThumb)
{
    CScrollBarControl* bar =
        CreateScrollBarControl(nullptr, {0.5f, 0.1f}, {15.0f / 320.0f, 0.5f}, 0);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->StartArrow, nullptr);
    ASSERT_NE(bar->Thumb, nullptr);
    EXPECT_EQ(Log.ErrorCount(), 0);
    const float x = bar->AbsolutePosition.x, y = bar->AbsolutePosition.y;
    EXPECT_EQ(bar->StartArrow->AbsolutePosition, NMath::Vector2(x, y));
    EXPECT_EQ(bar->StartArrow->AbsoluteSize, NMath::Vector2(15, 15));
    EXPECT_EQ(bar->EndArrow->AbsolutePosition, NMath::Vector2(x, y + 120 - 15));
    EXPECT_EQ(bar->TrackStart, y + 15);
    EXPECT_EQ(bar->TrackEnd, y + 105);
    bar->SetRange(9);
    EXPECT_EQ(bar->Thumb->AbsoluteSize, NMath::Vector2(15, 10));
    bar->SetPosition(50);
    EXPECT_EQ(bar->Position, 8);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position, 0);

    // Holding the end arrow: a step at once, then one every 0.2 seconds.
    g_FrameDelta = 0.05f;
    PointAt(x + 7, y + 112);
    HeldLeft = true;
    Frame(0, 0, true);
    Frame(0, 0, true);
    EXPECT_EQ(bar->Position, 1);
    for (int i = 0; i < 4; ++i)
    {
        Frame(0, 0, true);
    }
    EXPECT_EQ(bar->Position, 2);
    HeldLeft = false;
    Frame(0, 0, false);
    Frame(0, 0, false);
    EXPECT_EQ(bar->Position, 2);

    // A press on the track walks the thumb towards it; the release stops it.
    PointAt(x + 7, y + 100);
    HeldLeft = true;
    Frame(0, 0, true);
    EXPECT_EQ(bar->JumpTarget, 8);
    for (int i = 0; i < 6; ++i)
    {
        Frame(0, 0, true);
    }
    EXPECT_GT(bar->Position, 3);
    EXPECT_LT(bar->Position, 8);
    HeldLeft = false;
    Frame(0, 0, false);
    const std::int32_t stopped = bar->Position;
    for (int i = 0; i < 10; ++i)
    {
        Frame();
    }
    EXPECT_EQ(bar->Position, stopped);
    EXPECT_EQ(bar->JumpTarget, -1);

    // Dragging the thumb follows the pointer; let go over the end arrow it stops dragging.
    PointAt(bar->Thumb->AbsolutePosition.x + 7, bar->Thumb->AbsolutePosition.y + 5);
    HeldLeft = true;
    Frame(0, 0, true);
    Frame(0, 0, true);
    PointAt(x + 7, y + 18);
    Frame(0, 0, true);
    EXPECT_EQ(bar->Position, 0);
    PointAt(x + 7, y + 100);
    Frame(0, 0, true);
    EXPECT_EQ(bar->Position, 8);
    // Over the end arrow (off the track) the thumb stays; the release lands on the arrow.
    PointAt(x + 7, y + 112);
    Frame(0, 0, true);
    EXPECT_EQ(bar->Position, 8);
    HeldLeft = false;
    Frame(0, 0, false);
    EXPECT_FALSE(bar->Thumb->HeldButtons[0]);
    PointAt(bar->Thumb->AbsolutePosition.x + 7, bar->Thumb->AbsolutePosition.y + 5);
    Frame();
    Frame();
    EXPECT_FALSE(bar->Dragging);
    EXPECT_NE(bar->Thumb->State, CButtonControl::STATE_PRESSED);
}

TEST_F(UIControlsTest, AScrollBarTakesTheWheelAndArrowKeysWhileActiveAndAnEmptyRangeHasNoThumb)
{
    CScrollBarControl* bar =
        CreateScrollBarControl(nullptr, {0.1f, 0.1f}, {0.5f, 15.0f / 240.0f}, 1);
    bar->SetRange(20);
    bar->SetPosition(4);
    EXPECT_EQ(bar->StartAngle, 3.14159265f * 1.5f);
    // Not active: the wheel and keys do nothing.
    Frame(0, 0, false, -120);
    Manager->OnChar(NKey::UiKeyCode(NKey::Right));
    EXPECT_EQ(bar->Position, 4);
    Manager->SetFocus(bar);
    Frame(0, 0, false, -120);
    EXPECT_EQ(bar->Position, 5);
    Frame(0, 0, false, 120);
    EXPECT_EQ(bar->Position, 4);
    Manager->OnChar(NKey::UiKeyCode(NKey::Right));
    Manager->OnChar(NKey::UiKeyCode(NKey::Down));
    EXPECT_EQ(bar->Position, 6);
    Manager->OnChar(NKey::UiKeyCode(NKey::Left));
    EXPECT_EQ(bar->Position, 5);
    // '%' and '&' are characters, not arrows.
    Manager->OnChar('%');
    Manager->OnChar('\'');
    Manager->OnChar('&');
    Manager->OnChar('(');
    EXPECT_EQ(bar->Position, 5);

    bar->SetRange(0);
    EXPECT_EQ(bar->Position, 0);
    Frame(0, 0, false, -120);
    EXPECT_FALSE(bar->Thumb->Visible);
    EXPECT_EQ(bar->Position, 0);
    EXPECT_EQ(bar->PositionFromPoint({bar->AbsolutePosition.x + 50, bar->AbsolutePosition.y + 5}),
              -1);
    EXPECT_TRUE(std::isfinite(bar->Thumb->AbsolutePosition.x));
    EXPECT_TRUE(std::isfinite(bar->ThumbSize.x));
    // A move or a reset places the buttons again without making new ones.
    const std::size_t children = bar->Children.size();
    bar->MoveTo({10, 10});
    bar->OnResetDevice();
    EXPECT_EQ(bar->Children.size(), children);
    EXPECT_EQ(bar->StartArrow->AbsolutePosition, NMath::Vector2(10, 10));
}

TEST_F(UIControlsTest, AListShowsTheRowsFromTheBarsPositionAndAClickSelectsOne)
{
    CWindowControl* panel =
        CreateWindowControl(nullptr, {0, 0}, {1, 1}, 0xFF000000, nullptr, false, -1, 0, true);
    CListBoxControl* list = CreateListBoxControl(panel);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->ScrollBar, nullptr);
    list->Visible = true;
    // Rows of "Arial" 16 are 20 pixels high: 6 of the 9 fit the 120 pixels.
    for (int i = 0; i < 9; ++i)
    {
        list->AddItem(CreateListItemControl(list, "row " + std::to_string(i)));
    }
    EXPECT_EQ(list->ListHeight, 120u);
    EXPECT_EQ(list->RowHeight, 20.0f);
    EXPECT_EQ(list->VisibleRows, 6u);
    list->MoveTo({40, 40});
    EXPECT_EQ(list->ScrollBar->Minimum, 0);
    EXPECT_EQ(list->ScrollBar->Maximum, 4);
    EXPECT_EQ(list->GetSelectedText(), "");
    Frame();
    EXPECT_TRUE(list->Items[5]->Visible);
    EXPECT_FALSE(list->Items[6]->Visible);
    list->ScrollBar->SetPosition(3);
    Frame();
    EXPECT_FALSE(list->Items[2]->Visible);
    EXPECT_TRUE(list->Items[3]->Visible);
    EXPECT_TRUE(list->Items[8]->Visible);
    EXPECT_EQ(list->Items[3]->AbsolutePosition.y, 40.0f);
    // A click on the second row shown selects row 4.
    PointAt(50, 40 + list->RowHeight * 1.5f);
    Click();
    EXPECT_EQ(list->GetSelectedText(), "row 4");
    EXPECT_TRUE(list->Items[4]->Selected);
    PointAt(50, 40 + list->RowHeight * 0.5f);
    Click();
    EXPECT_EQ(list->GetSelectedText(), "row 3");
    EXPECT_FALSE(list->Items[4]->Selected);
    // The wheel over the list scrolls it.
    Frame(0, 0, false, 120);
    EXPECT_EQ(list->ScrollBar->Position, 2);
    // Hidden with its rows and its bar.
    list->Hide();
    EXPECT_FALSE(list->ScrollBar->Visible);
    EXPECT_FALSE(list->ScrollBar->Thumb->Visible);
    EXPECT_FALSE(list->Items[3]->Visible);
    EXPECT_EQ(Log.ErrorCount(), 0);
}

TEST_F(UIControlsTest, AfterADeviceResetMenusKeepTheirSizeAndTheRestIsLaidOutAgain)
{
    CMenuControl* menu = CreateMenuControl(0);
    CMenuItemControl* entry = CreateMenuItemControl(menu, "Entry", nullptr, nullptr);
    menu->AddItem(entry);
    CButtonControl* button =
        CreateButtonControl(nullptr, {0.5f, 0.5f}, Picture(), "B", false, true, 0.25f, 0.25f);
    const NMath::Vector2 menuSize = menu->AbsoluteSize, entrySize = entry->AbsoluteSize;
    ASSERT_GT(menuSize.x, 0.0f);
    // Dragged out of place; the reset lays it out from its relative rectangle again.
    button->AbsolutePosition = {0, 0};
    ASSERT_TRUE(Graphics->ResetDevice());
    EXPECT_EQ(menu->AbsoluteSize, menuSize);
    EXPECT_EQ(entry->AbsoluteSize, entrySize);
    EXPECT_EQ(button->AbsolutePosition, NMath::Vector2(160, 120));
    menu->ShowAt({50, 50}, {0, 0}, nullptr);
    EXPECT_EQ(entry->AbsoluteSize, entrySize);
}

TEST_F(UIControlsTest, AHiddenScrollBarNeitherDrawsNorTakesPressesOnItsArrows)
{
    // A panel behind the bar, as a pause menu's panel lies behind its sensitivity bar.
    CWindowControl* panel =
        CreateWindowControl(nullptr, {0, 0}, {1, 1}, 0xFF000000, nullptr, false, -1, 0, true);
    CScrollBarControl* bar = CreateScrollBarControl(panel, {0.5f, 0.1f}, {15.0f / 320.0f, 0.5f}, 0);
    bar->SetRange(5);
    Frame();
    const int x = int(bar->AbsolutePosition.x), y = int(bar->AbsolutePosition.y);
    EXPECT_GT(LitPixels(x, y, x + 15, y + 120), 15 * 100);
    // Hidden the way a dialog hides its controls: only the bar's own flag.
    bar->Visible = false;
    Frame();
    EXPECT_EQ(LitPixels(x - 1, y - 1, x + 17, y + 122), 0);
    PointAt(float(x + 7), float(y + 112));
    Click();
    EXPECT_FALSE(bar->EndArrow->Clicked);
    EXPECT_EQ(bar->Position, 0);
    EXPECT_TRUE(panel->Focused); // the press went to what lies behind
}
