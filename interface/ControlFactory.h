#pragma once
// One factory per control class: each makes the control, gives it the UI manager's next id,
// hooks it at the back of its parent's children (the root window when no parent is given,
// none when there is no root either), sets its geometry, colour and picture, lays it out and
// enters it into the UI manager's list of controls, which owns it. Menu items, separators
// and list items belong to their menu or list instead (the caller adds them with AddItem).
//
// Pictures are registered objects made by the object factory from a definition name (most
// controls use "UIWindow", a plain picture that the control tints and stretches); a control
// whose picture cannot be made has none.

#include "core/NMathTypes.h"
#include "interface/MenuItemControl.h"

#include <cstdint>
#include <string>

namespace NInterface
{
class CUIControl;
class CWindowControl;
class CButtonControl;
class CLabelControl;
class CTextBoxControl;
class CScrollBarControl;
class CMenuControl;
class CListBoxControl;
class CListItemControl;

// The definition most controls take their picture from.
inline constexpr const char* kWindowDefinition = "UIWindow";

// Kind 2, visible, the given colour, picture, border, fade fields and relative flag.
CWindowControl* CreateWindowControl(CUIControl* parent, const NMath::Vector2& position,
                                    const NMath::Vector2& size, std::uint32_t colour,
                                    NObject::CGameObject* spriteObject, bool border,
                                    float fadeDelay, float fadeDuration, bool relative);
// Visible, colour white, the caption (SetText), border and relative flag.
CButtonControl* CreateButtonControl(CUIControl* parent, const NMath::Vector2& position,
                                    NObject::CGameObject* spriteObject, const std::string& caption,
                                    bool border, bool relative, float width, float height);
// Visible, pass-through, font size 25, white text.
CLabelControl* CreateLabelControl(CUIControl* parent, const NMath::Vector2& position,
                                  const std::string& text, float fadeDelay, float fadeDuration,
                                  float width, float height);
// Visible, colour 0xBF444444, one line high (the font's line height + 10 pixels), showing the
// prompt when it fits the box.
CTextBoxControl* CreateTextBoxControl(CUIControl* parent, const NMath::Vector2& position,
                                      const std::string& prompt, NObject::CGameObject* spriteObject,
                                      float width);
// Visible, white, placed in pixels (from the fractions once), a "UIWindow" picture, and its
// arrows and thumb.
CScrollBarControl* CreateScrollBarControl(CUIControl* parent, const NMath::Vector2& position,
                                          const NMath::Vector2& size, std::int32_t orientation);
// Under the root, hidden, 0xBF444444, "Arial" 16, a "UIWindow" picture and highlight.
CMenuControl* CreateMenuControl(std::int32_t submenu);
// An entry of the menu, sized from its caption as the menu's font measures it; null without
// a menu.
CMenuItemControl* CreateMenuItemControl(CMenuControl* menu, const std::string& caption,
                                        MenuResponse response, CMenuControl* submenu);
// A separator of the menu (no id); null without a menu.
CMenuItemControl* CreateMenuSeparator(CMenuControl* menu);
// Hidden, 0xBF444444, "Arial" 16, a "UIWindow" picture and highlight, and its scroll bar.
CListBoxControl* CreateListBoxControl(CUIControl* parent);
// A row of the list, sized from its text as the list's font measures it; null without a list.
CListItemControl* CreateListItemControl(CListBoxControl* list, const std::string& text);
} // namespace NInterface
