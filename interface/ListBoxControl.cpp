/*
 * Keeps a list of rows, places the visible part of it each frame and draws it with a frame and a
 * scroll bar. CreateScrollBar has to come before AddItem, because it sets the list height from
 * which the size and the number of visible rows follow. MoveTo comes after the rows are added,
 * since it derives the bar's range and the outline from them. From then on Render reads the bar's
 * position, lays out the rows and draws them as children, while a mouse release on a row goes back
 * to the list through Select.
 */
#include "interface/ListBoxControl.h"

#include "core/Globals.h"
#include "graphics/SpriteComponent.h"
#include "interface/ControlFactory.h"
#include "interface/ScrollBarControl.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

#include <algorithm>

namespace NInterface
{
namespace
{
constexpr std::uint32_t kListHeight = 120;
// Room beside the rows for the scroll bar.
constexpr float kRowMargin = 20.0f;
constexpr float kTextInset = 5.0f;

void RestartAnimation(NObject::CGameObject* object)
{
    if (!object)
    {
        return;
    }
    if (NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*object))
    {
        sprite->ResetCurrentAnimation();
    }
}
} // namespace

CListBoxControl::CListBoxControl()
{
    Type = CONTROL_LIST_BOX;
    Relative = false;
}

CListBoxControl::~CListBoxControl()
{
    // Other children may be gone already when the UI manager deletes its controls: the list
    // is let go without walking it.
    Children.clear();
    for (CListItemControl* item : Items)
    {
        delete item;
    }
    Items.clear();
    Selected = nullptr;
    Font.Release();
    if (HighlightObject && g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(HighlightObject);
    }
    HighlightObject = nullptr;
    ReleaseSpriteObject();
}

void CListBoxControl::CreateScrollBar()
{
    // Set before the early return, so a repeated call still restores the height while keeping the
    // existing bar.
    ListHeight = kListHeight;
    if (ScrollBar)
    {
        return;
    }
    ScrollBar =
        CreateScrollBarControl(this, {0.0f, 0.0f}, {0.0f, 0.0f}, CScrollBarControl::VERTICAL);
    if (ScrollBar)
    {
        // The bar was created with no size; it gets its pixel rectangle here, and its geometry is
        // updated afterwards to match.
        ScrollBar->SetAbsoluteRect(ScrollBar->AbsolutePosition,
                                   {kScrollBarWidth, float(kListHeight)});
        ScrollBar->UpdateGeometry();
    }
}

void CListBoxControl::AddItem(CListItemControl* item)
{
    if (!item)
    {
        return;
    }
    // A row created with this list as its parent is already a child and must not be attached
    // twice.
    if (item->Parent != this)
    {
        AddChild(this, item);
    }
    item->Visible = true;
    // Add each row only once: duplicates are not filtered here, and the destructor deletes every
    // entry.
    Items.push_back(item);
    float widest = 0.0f;
    for (const CListItemControl* each : Items)
    {
        widest = std::max(widest, each->AbsoluteSize.x);
    }
    // Rows 80 and 120 pixels wide make the list 140 wide.
    SetAbsoluteRect(AbsolutePosition, {widest + kRowMargin, float(ListHeight)});
    RowHeight = item->AbsoluteSize.y;
    // A row without height leaves the count of visible rows as it was.
    if (RowHeight >= 1.0f)
    {
        // The division rounds down, so only whole rows count: 120 / 25 gives 4.
        VisibleRows = std::uint32_t(float(ListHeight) / RowHeight);
    }
}

void CListBoxControl::Select(CListItemControl* item)
{
    Selected = nullptr;
    for (CListItemControl* each : Items)
    {
        // Rows are matched by Id, not by address, and a null item clears the selection. If several
        // rows share the Id, all are marked and Selected points to the first.
        each->Selected = item && each->Id == item->Id;
        if (each->Selected && !Selected)
        {
            Selected = each;
        }
    }
    if (Selected)
    {
        RestartAnimation(HighlightObject);
    }
}

std::string CListBoxControl::GetSelectedText() const
{
    return Selected ? Selected->Text : std::string();
}

void CListBoxControl::MoveTo(const NMath::Vector2& position)
{
    SetAbsoluteRect(position, AbsoluteSize);
    const float x = AbsolutePosition.x, y = AbsolutePosition.y;
    const float width = AbsoluteSize.x;
    if (ScrollBar)
    {
        ScrollBar->MoveTo({x + width - kScrollBarWidth, y});
        if (Scrolls())
        {
            // With 10 rows and 4 visible the range is 7, one for each possible first row from 0 to
            // 6. Scrolls() guarantees more rows than fit, so the unsigned subtraction cannot wrap.
            ScrollBar->SetRange(std::int32_t(Items.size() - VisibleRows + 1));
        }
        else
        {
            ScrollBar->SetRange(0);
        }
    }
    float rowY = y;
    for (CListItemControl* item : Items)
    {
        item->SetAbsoluteRect({x, rowY}, {width - kRowMargin, item->AbsoluteSize.y});
        rowY += item->AbsoluteSize.y;
    }
    // The outline is computed only here, one pixel outside the top-left corner; after AddItem has
    // widened the list, it needs another MoveTo to fit.
    Outline = GetRectOutline({x - 1.0f, y - 1.0f}, {width + 1.0f, AbsoluteSize.y + 1.0f});
}

void CListBoxControl::LayOutRows()
{
    const float x = AbsolutePosition.x, y = AbsolutePosition.y;
    std::size_t first = 0, count = Items.size();
    if (Scrolls())
    {
        const std::int32_t position = ScrollBar ? ScrollBar->Position : 0;
        // Never past the last page, whatever the bar holds.
        first = std::min(std::size_t(std::max(position, 0)), Items.size() - VisibleRows);
        count = VisibleRows;
    }
    for (std::size_t i = 0; i < Items.size(); ++i)
    {
        CListItemControl* item = Items[i];
        // The tint follows the row's index in the list, not its place on the screen, so a row
        // keeps its colour while scrolling.
        item->Color = i % 2 == 0 ? kEvenRowColor : kOddRowColor;
        const bool shown = i >= first && i < first + count;
        item->Visible = shown;
        if (shown)
        {
            // With first at 3 and a row height of 25, row 5 lands 50 pixels below the top.
            const NMath::Vector2 at(x, y + float(i - first) * RowHeight);
            if (!(item->AbsolutePosition == at))
            {
                item->SetAbsoluteRect(at, item->AbsoluteSize);
            }
        }
    }
}

void CListBoxControl::Render()
{
    // A hidden list draws nothing, its rows and scroll bar included.
    if (!Visible)
    {
        return;
    }
    Drawing = true;
    // Must precede RenderChildren, which draws the rows with the positions and visibility set
    // here.
    LayOutRows();
    if (ScrollBar)
    {
        ScrollBar->MoveTo(
            {AbsolutePosition.x + AbsoluteSize.x - kScrollBarWidth, AbsolutePosition.y});
        // The bar is told it is active while the mouse is anywhere over the list, not just over
        // the bar.
        ScrollBar->OwnerSaysActive = g_pUIManager && HitTest(g_pUIManager->MousePosition);
    }
    Line.DrawStrip(Outline.data(), int(Outline.size()), 0xFFFFFFFF);
    RenderChildren();
}

// The rows need no matching call to come back: once Visible is set again, the next Render
// recomputes each row's flag in LayOutRows.
void CListBoxControl::Hide()
{
    Visible = false;
    for (CListItemControl* item : Items)
    {
        item->Visible = false;
    }
    for (CUIControl* child : Children)
    {
        if (child)
        {
            child->Visible = false;
        }
    }
    if (ScrollBar)
    {
        ScrollBar->Hide();
        ScrollBar->OwnerSaysActive = false;
    }
}

void CListBoxControl::OnResetDevice()
{
    Font.OnResetDevice();
    Line.OnResetDevice();
}

void CListBoxControl::OnLostDevice()
{
    Font.OnLostDevice();
    Line.OnLostDevice();
}

CListItemControl::CListItemControl()
{
    Type = CONTROL_LIST_ITEM;
    Relative = false;
}

CListItemControl::~CListItemControl()
{
    ReleaseSpriteObject();
}

CListBoxControl* CListItemControl::GetList() const
{
    // The type tag is checked first, which is what makes the static_cast valid.
    return Parent && Parent->Type == CONTROL_LIST_BOX ? static_cast<CListBoxControl*>(Parent)
                                                      : nullptr;
}

void CListItemControl::Render()
{
    Drawing = true;
    const CListBoxControl* list = GetList();
    if (Visible && list)
    {
        const float x = AbsolutePosition.x, y = AbsolutePosition.y;
        const float width = AbsoluteSize.x, height = AbsoluteSize.y;
        DrawTexturedRect(AbsolutePosition, SpriteObject, {width + 5.0f, height}, Color, true);
        if (Selected)
        {
            // Drawn over the tinted strip but under the text. It starts 10 pixels further left and
            // is 10 wider than the strip, so both end at the same right edge.
            DrawTexturedRect({x - 10.0f, y}, list->HighlightObject, {width + 15.0f, height},
                             CListBoxControl::kHighlightColor, true);
        }
        const NPlatform::IntRect rect{int(x + kTextInset), int(y),
                                      int(x + kTextInset + (width - kTextInset)), int(y + height)};
        list->Font.Draw(Text, rect,
                        NPlatform::kTextLeft | NPlatform::kTextVCenter | NPlatform::kTextSingleLine,
                        0xFFFFFFFF);
    }
    RenderChildren();
}

void CListItemControl::OnMouseUp(const SUIMessage& message)
{
    if (message.Button() != 0)
    {
        return;
    }
    if (CListBoxControl* list = GetList())
    {
        list->Select(this);
    }
}

void CListItemControl::OnResetDevice()
{
    UpdateLayout();
}
} // namespace NInterface
