#pragma once
// A popup menu: a column of items (entries, submenu entries and separator lines) on a
// tinted background that fades in over 0.2 seconds when opened. A popup menu (submenu 0)
// opens at a point, a submenu (1) beside the entry that opens it; each opens towards the
// side where it fits on the screen. The items belong to the menu (it deletes them).

#include "interface/UIControl.h"
#include "interface/UIDrawing.h"
#include "interface/UIFont.h"
#include "interface/UILine.h"

#include <vector>

namespace NInterface
{
class CMenuItemControl;

class CMenuControl : public CUIControl
{
public:
    static constexpr std::uint32_t kBackgroundColor = 0xBF444444;
    static constexpr std::uint32_t kHighlightColor = 0xFF0011B2;
    static constexpr std::uint32_t kLineColor = 0xFFFFFFFF;
    static constexpr float kFadeInSeconds = 0.2f;

    CMenuControl();
    // Deletes the items; marks the picture and the highlight object dead.
    ~CMenuControl() override;

    void Render() override;
    void OnMouseMove(const SUIMessage&) override {}
    void OnMouseDown(const SUIMessage&) override {}
    void OnMouseUp(const SUIMessage&) override {}
    void OnKey(const SUIMessage&) override {}
    void OnMessage5(const SUIMessage&) override {}
    // The font and line only: a menu is placed in pixels and keeps its place.
    void OnResetDevice() override;
    void OnLostDevice() override;

    // Appends the item (a child of the menu): the menu becomes as wide as its widest item and
    // as high as its items with a pixel between each, and every item as wide as the menu.
    void AddItem(CMenuItemControl* item);
    // Places the menu at the anchor (see the algorithm in the .cpp), stacks and shows its
    // items with the object the menu is opened on, and starts the fade-in.
    void ShowAt(const NMath::Vector2& anchor, const NMath::Vector2& offset,
                NObject::CGameObject* userData);
    // Hidden and closed, with every item and every item's submenu.
    void Hide();

    std::int32_t Submenu = 0;
    std::vector<CMenuItemControl*> Items;
    // Drawn behind the hovered item.
    NObject::CGameObject* HighlightObject = nullptr;
    RectOutline Outline{};
    CUILine BorderLine;
    CUIFont Font;
    std::uint32_t TextColor = kLineColor;
    std::uint32_t BorderColor = kLineColor;
    std::uint32_t HighlightColor = kHighlightColor;
    std::uint32_t SeparatorColor = kLineColor;
    std::uint32_t ArrowColor = kLineColor;
    // Seconds since the menu opened while it fades in; -1 when no fade-in runs.
    float FadeTime = -1.0f;
    bool Open = false;

private:
    void UpdateFadeIn();
};
} // namespace NInterface
