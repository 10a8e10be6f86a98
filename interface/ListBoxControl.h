#pragma once
// A column of selectable rows with a vertical scroll bar at its right edge: when there are
// more rows than fit (visible rows = list height / row height), only the rows from the bar's
// position on are shown. Clicking a row selects it. The rows belong to the list (it deletes
// them); the list is placed in pixels with MoveTo.

#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/UIFont.h"
#include "interface/UILine.h"

#include <string>
#include <vector>

namespace NInterface
{
class CListItemControl;
class CScrollBarControl;

class CListBoxControl : public CUIControl
{
public:
    static constexpr float kScrollBarWidth = 15.0f;
    static constexpr std::uint32_t kEvenRowColor = 0xEF515151;
    static constexpr std::uint32_t kOddRowColor = 0xEF444444;
    static constexpr std::uint32_t kHighlightColor = 0xFF0011B2;

    CListBoxControl();
    // Deletes the rows; marks the picture and the highlight object dead. The scroll bar
    // belongs to the UI manager.
    ~CListBoxControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    void OnMouseDown(const SUIMessage&) override {}
    void OnMouseUp(const SUIMessage&) override {}
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    // The font and line only: the list is placed in pixels and keeps its place.
    void OnResetDevice() override;
    void OnLostDevice() override;

    // The vertical bar (from the scroll-bar factory), 15 x 120, and the list height 120.
    void CreateScrollBar();
    // Shows and appends the row: the list becomes as wide as its widest row + 20 and as high
    // as the list height; the row height is the last row's.
    void AddItem(CListItemControl* item);
    // The row whose id is the item's becomes the only selected one.
    void Select(CListItemControl* item);
    // The selected row's text, empty when nothing is selected.
    std::string GetSelectedText() const;
    // Places the list (its rows stacked from its top-left corner) and sizes the bar's range.
    void MoveTo(const NMath::Vector2& position);
    // Hides the list, its rows and its scroll bar.
    void Hide();

    std::vector<CListItemControl*> Items;
    CListItemControl* Selected = nullptr;
    CScrollBarControl* ScrollBar = nullptr;
    // Drawn behind the selected row.
    NObject::CGameObject* HighlightObject = nullptr;
    CUIFont Font;
    std::uint32_t VisibleRows = 5;
    float RowHeight = 0.0f;
    std::uint32_t ListHeight = 0;
    CUILine Line;
    RectOutline Outline{};

private:
    // The rows from the first shown, stacked by the row height; the rest hidden.
    void LayOutRows();
    bool Scrolls() const { return Items.size() > VisibleRows; }
};

// One row of a list box: its text on a tinted strip, highlighted while selected.
class CListItemControl : public CUIControl
{
public:
    CListItemControl();
    ~CListItemControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    void OnMouseDown(const SUIMessage&) override {}
    // Button 0: the row is selected in its list.
    void OnMouseUp(const SUIMessage& message) override;
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    void OnResetDevice() override;
    void OnLostDevice() override {}

    // Its parent, when that is a list box, or null.
    CListBoxControl* GetList() const;

    bool Selected = false;
    std::string Text;
};
} // namespace NInterface
