/*
 * Builds user interface controls in a fixed order: make and link the control, set its fields and
 * picture, give it a rectangle, then hand it to the UI manager. MakeControl does the shared first
 * part and Place the geometry for those controls that are given fractions. Menus and lists must
 * exist before their entries, because an entry is measured with the font of its menu or list.
 * Entries are linked as children here but are not adopted by the manager. A null result means that
 * nothing was made.
 */
#include "interface/ControlFactory.h"

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "interface/ButtonControl.h"
#include "interface/LabelControl.h"
#include "interface/ListBoxControl.h"
#include "interface/MenuControl.h"
#include "interface/ScrollBarControl.h"
#include "interface/TextBoxControl.h"
#include "interface/UIManager.h"
#include "interface/WindowControl.h"
#include "object/ObjectFactory.h"

namespace NInterface
{
namespace
{
constexpr int kLabelFontSize = 25;
constexpr const char* kMenuFace = "Arial";
constexpr int kMenuFontHeight = 16;
constexpr std::uint32_t kPanelColor = 0xBF444444;

// Every factory's first steps: the manager (none: nothing is made), the next id, the parent
// (given, else the root), the child link.
template <typename T>
T* MakeControl(CUIControl* parent, bool takeId = true)
{
    // Each factory returns at once on this null, which is why they can use g_pUIManager further
    // down without testing it again.
    if (!g_pUIManager)
    {
        LogError("A user interface control cannot be made without the UI manager");
        return nullptr;
    }
    auto* control = new T();
    // Separators pass false and leave the counter alone: if an item takes id 7 and a separator
    // follows, the next item gets 8.
    if (takeId)
    {
        control->Id = g_pUIManager->TakeNextControlId();
    }
    AddChild(parent ? parent : g_pUIManager->GetRootWindow(), control);
    return control;
}

// The relative rectangle, turned into pixels once, then the layout of what hangs below.
void Place(CUIControl& control, const NMath::Vector2& position, const NMath::Vector2& size)
{
    control.RelativePosition = position;
    control.RelativeSize = size;
    // Pixels come before the layout, since whatever hangs below is placed against this control's
    // pixel rectangle.
    control.PlaceFromRelative();
    control.UpdateLayout();
}

NObject::CGameObject* MakePicture(const char* definition)
{
    // Each call asks for a new object, so controls do not share a picture and each can be tinted
    // and stretched by itself.
    return g_pObjectFactory ? g_pObjectFactory->CreateObject(definition) : nullptr;
}
} // namespace

CWindowControl* CreateWindowControl(CUIControl* parent, const NMath::Vector2& position,
                                    const NMath::Vector2& size, std::uint32_t colour,
                                    NObject::CGameObject* spriteObject, bool border,
                                    float fadeDelay, float fadeDuration, bool relative)
{
    auto* window = MakeControl<CWindowControl>(parent);
    if (!window)
    {
        return nullptr;
    }
    window->Kind = CWindowControl::KIND_FACTORY;
    window->Visible = true;
    window->Color = colour;
    window->Relative = relative;
    window->FadeDelay = fadeDelay;
    window->FadeDuration = fadeDuration;
    window->Border = border;
    // The picture comes from the caller here, unlike menus, lists and scroll bars, which make
    // their own.
    SetTexture(window, spriteObject);
    Place(*window, position, size);
    g_pUIManager->AdoptControl(window);
    return window;
}

CButtonControl* CreateButtonControl(CUIControl* parent, const NMath::Vector2& position,
                                    NObject::CGameObject* spriteObject, const std::string& caption,
                                    bool border, bool relative, float width, float height)
{
    auto* button = MakeControl<CButtonControl>(parent);
    if (!button)
    {
        return nullptr;
    }
    button->Visible = true;
    button->Color = 0xFFFFFFFF;
    button->Relative = relative;
    button->Border = border;
    SetTexture(button, spriteObject);
    Place(*button, position, {width, height});
    // After Place, so that the caption is laid out in a button that already has its size. An empty
    // caption still makes the label.
    button->SetText(caption);
    g_pUIManager->AdoptControl(button);
    return button;
}

CLabelControl* CreateLabelControl(CUIControl* parent, const NMath::Vector2& position,
                                  const std::string& text, float fadeDelay, float fadeDuration,
                                  float width, float height)
{
    auto* label = MakeControl<CLabelControl>(parent);
    if (!label)
    {
        return nullptr;
    }
    label->Visible = true;
    label->PassThrough = true;
    label->Text = text;
    // Set before Place, so the font size is already known when the label is laid out.
    label->SetFontSize(kLabelFontSize);
    label->TextColor = 0xFFFFFFFF;
    label->FadeDelay = fadeDelay;
    label->FadeDuration = fadeDuration;
    Place(*label, position, {width, height});
    g_pUIManager->AdoptControl(label);
    return label;
}

CTextBoxControl* CreateTextBoxControl(CUIControl* parent, const NMath::Vector2& position,
                                      const std::string& prompt, NObject::CGameObject* spriteObject,
                                      float width)
{
    auto* box = MakeControl<CTextBoxControl>(parent);
    if (!box)
    {
        return nullptr;
    }
    box->Visible = true;
    box->Color = kPanelColor;
    SetTexture(box, spriteObject);
    const float parentHeight = box->Parent ? box->Parent->AbsoluteSize.y : 0.0f;
    // Place expects a fraction of the parent, so the pixel height is divided by the parent's: a
    // line height of 20 in a parent 600 high gives 30 / 600 = 0.05. A missing or flat parent gives
    // 0 rather than a division by zero.
    const float height = parentHeight > 0.0f ? (box->LineHeight + 10.0f) / parentHeight : 0.0f;
    Place(*box, position, {width, height});
    const int promptWidth = box->MeasureText(prompt);
    // Needs the pixel width that Place has just set. A prompt exactly as wide as the box still
    // fits; a wider one is left out whole, not cut.
    if (float(promptWidth) <= box->AbsoluteSize.x)
    {
        box->Text = prompt;
        // Kept in step with Text, so the stored width is that of the prompt.
        box->TextWidth = promptWidth;
    }
    g_pUIManager->AdoptControl(box);
    return box;
}

CScrollBarControl* CreateScrollBarControl(CUIControl* parent, const NMath::Vector2& position,
                                          const NMath::Vector2& size, std::int32_t orientation)
{
    auto* bar = MakeControl<CScrollBarControl>(parent);
    if (!bar)
    {
        return nullptr;
    }
    bar->Visible = true;
    bar->Color = 0xFFFFFFFF;
    // The fractions serve only for the first placing; after that the bar is treated as placed in
    // pixels.
    bar->Relative = false;
    bar->Orientation = orientation;
    SetTexture(bar, MakePicture(kWindowDefinition));
    Place(*bar, position, size);
    // The arrows and thumb are made once the bar has its rectangle.
    bar->CreateButtons();
    g_pUIManager->AdoptControl(bar);
    return bar;
}

CMenuControl* CreateMenuControl(std::int32_t submenu)
{
    // A null parent puts the menu under the root window, whatever control it will serve.
    auto* menu = MakeControl<CMenuControl>(nullptr);
    if (!menu)
    {
        return nullptr;
    }
    menu->Submenu = submenu;
    menu->Visible = false;
    menu->Color = CMenuControl::kBackgroundColor;
    menu->Relative = false;
    // Must be ready before the first entry is made, because CreateMenuItemControl measures
    // captions with it.
    menu->Font.Create(kMenuFace, kMenuFontHeight);
    SetTexture(menu, MakePicture(kWindowDefinition));
    // A second object, so that the highlight can have its own place and colour apart from the
    // background.
    menu->HighlightObject = MakePicture(kWindowDefinition);
    // No Place here: a menu is given no rectangle when it is made.
    menu->UpdateLayout();
    g_pUIManager->AdoptControl(menu);
    return menu;
}

CMenuItemControl* CreateMenuItemControl(CMenuControl* menu, const std::string& caption,
                                        MenuResponse response, CMenuControl* submenu)
{
    if (!menu)
    {
        return nullptr;
    }
    auto* item = MakeControl<CMenuItemControl>(menu);
    if (!item)
    {
        return nullptr;
    }
    item->Visible = false;
    item->Relative = false;
    const NMath::Vector2 size = menu->Font.Measure(caption);
    // The margins are added to the measured text: a caption of 60 by 16 pixels makes an item of 80
    // by 20. The response is moved, so the parameter must not be used after this line.
    item->SetCaption(caption, size.x + 20.0f, size.y + 4.0f, std::move(response), submenu);
    return item;
}

CMenuItemControl* CreateMenuSeparator(CMenuControl* menu)
{
    if (!menu)
    {
        return nullptr;
    }
    // Made without an id, and without a caption to measure; MakeSeparator does the rest.
    auto* item = MakeControl<CMenuItemControl>(menu, false);
    if (!item)
    {
        return nullptr;
    }
    item->Visible = false;
    item->Color = 0xFFFFFFFF;
    item->Relative = false;
    item->MakeSeparator();
    return item;
}

CListBoxControl* CreateListBoxControl(CUIControl* parent)
{
    auto* list = MakeControl<CListBoxControl>(parent);
    if (!list)
    {
        return nullptr;
    }
    list->Visible = false;
    list->Color = kPanelColor;
    list->Relative = false;
    // Row widths and heights come from this font, so it is created before any row can be.
    list->Font.Create(kMenuFace, kMenuFontHeight);
    SetTexture(list, MakePicture(kWindowDefinition));
    list->HighlightObject = MakePicture(kWindowDefinition);
    list->UpdateLayout();
    // Owned before its scroll bar is made, so the manager's list keeps creation order.
    g_pUIManager->AdoptControl(list);
    list->CreateScrollBar();
    return list;
}

CListItemControl* CreateListItemControl(CListBoxControl* list, const std::string& text)
{
    if (!list)
    {
        return nullptr;
    }
    auto* item = MakeControl<CListItemControl>(list);
    if (!item)
    {
        return nullptr;
    }
    item->Visible = false;
    item->Relative = false;
    // Each row has a picture of its own, besides the list's background and highlight.
    SetTexture(item, MakePicture(kWindowDefinition));
    item->Text = text;
    const NMath::Vector2 size = list->Font.Measure(text);
    // Only the size is set, and the position is passed back unchanged. Text of 50 by 16 pixels
    // gives a row of 60 by 20.
    item->SetAbsoluteRect(item->AbsolutePosition, {size.x + 10.0f, size.y + 4.0f});
    return item;
}
} // namespace NInterface
