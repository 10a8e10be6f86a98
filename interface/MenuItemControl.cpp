/*
 * Draws one menu item and runs its behaviour. Hovering, the opening and closing of submenus and
 * their timers are all worked out in RenderEntry, so they advance only in frames where the item is
 * visible inside a menu. Neighbouring menus are coordinated through the UI manager's ActiveMenu,
 * which moves to the submenu on opening and back to this menu on closing. Clicks arrive apart from
 * this, in OnMouseUp, which runs the stored response and then closes the popups.
 */
#include "interface/MenuItemControl.h"

#include "core/Globals.h"
#include "graphics/SpriteComponent.h"
#include "interface/MenuControl.h"
#include "interface/UIDrawing.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

namespace NInterface
{
namespace
{
constexpr float kCaptionIndent = 20.0f;
constexpr float kSeparatorWidth = 100.0f;
constexpr float kSeparatorHeight = 5.0f;
constexpr float kEntryExtraWidth = 25.0f;

NMath::Vector2 Mouse()
{
    return g_pUIManager ? g_pUIManager->MousePosition : NMath::Vector2();
}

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

CMenuItemControl::CMenuItemControl()
{
    Type = CONTROL_MENU_ITEM;
    Relative = false;
}

CMenuItemControl::~CMenuItemControl()
{
    ReleaseSpriteObject();
}

// The type tag is checked before the cast, so a parent of another kind gives null instead of a
// wrongly typed pointer.
CMenuControl* CMenuItemControl::GetMenu() const
{
    return Parent && Parent->Type == CONTROL_MENU ? static_cast<CMenuControl*>(Parent) : nullptr;
}

// Looks the object up afresh on each call. An object that still exists but is already marked dead
// counts as gone.
NObject::CGameObject* CMenuItemControl::GetUserData() const
{
    if (UserDataId == 0 || !g_pObjectFactory)
    {
        return nullptr;
    }
    NObject::CGameObject* object = g_pObjectFactory->GetObjectByID(UserDataId);
    return object && !object->IsDead() ? object : nullptr;
}

void CMenuItemControl::SetUserData(NObject::CGameObject* object)
{
    UserDataId = object ? object->GetId() : 0;
}

// Turns the item into an entry and keeps its position; only the size changes. A width of 100 gives
// an entry 125 wide. The response is taken by value and moved in, and an empty one makes clicks do
// nothing.
void CMenuItemControl::SetCaption(const std::string& caption, float width, float height,
                                  MenuResponse response, CMenuControl* submenu)
{
    Caption = caption;
    Response = std::move(response);
    Submenu = submenu;
    Kind = KIND_ENTRY;
    Visible = false;
    SetAbsoluteRect(AbsolutePosition, {width + kEntryExtraWidth, height});
}

void CMenuItemControl::MakeSeparator()
{
    Visible = false;
    Kind = KIND_SEPARATOR;
    SetAbsoluteRect(AbsolutePosition, {kSeparatorWidth, kSeparatorHeight});
}

void CMenuItemControl::Render()
{
    Drawing = true;
    CMenuControl* menu = GetMenu();
    // Without a menu there is no font, colour or highlight picture to draw with, so the item
    // itself is skipped. Its children are rendered either way.
    if (Visible && menu)
    {
        if (Kind == KIND_SEPARATOR)
        {
            RenderSeparator(*menu);
        }
        else
        {
            RenderEntry(*menu);
        }
    }
    RenderChildren();
}

// One frame of an entry: find the hover state, draw highlight, caption and arrow, then open or
// close the submenu. The order matters, since the later steps read the Hovered and HoverTime set
// by the first.
void CMenuItemControl::RenderEntry(CMenuControl& menu)
{
    const NMath::Vector2 mouse = Mouse();
    CMenuControl* active = g_pUIManager ? g_pUIManager->ActiveMenu : nullptr;
    const float x = AbsolutePosition.x, y = AbsolutePosition.y;
    const float width = AbsoluteSize.x, height = AbsoluteSize.y;

    // The pointer on a deeper open menu that overlaps this one belongs to that menu.
    bool overMenu = menu.HitTest(mouse);
    if (active && active != &menu && active->HitTest(mouse))
    {
        Hovered = 0;
        HoverTime = 0.0f;
        overMenu = false;
    }
    else if (HitTest(mouse))
    {
        Hovered = 1;
        HoverTime += g_FrameDelta;
    }
    else
    {
        Hovered = 0;
        HoverTime = 0.0f;
    }

    // An open submenu keeps its entry highlighted while the pointer is inside the submenu. Once
    // LeaveTime has begun to count and the pointer is not on the entry, the highlight goes, ahead
    // of the submenu's closing.
    const bool submenuOpen = Submenu && Submenu->Open;
    const bool leaving = LeaveTime > 0.0f && HoverTime == 0.0f;
    if ((Hovered || submenuOpen) && !leaving)
    {
        // Only the first highlighted frame restarts the animation; doing it each frame would hold
        // the picture at its start.
        if (!HighlightShown)
        {
            RestartAnimation(menu.HighlightObject);
        }
        // The highlight reaches 10 pixels past both sides: an entry at x 50 and 125 wide is lit
        // from 40 to 185.
        DrawTexturedRect({x - 10.0f, y}, menu.HighlightObject, {width + 20.0f, height},
                         menu.HighlightColor, true);
        HighlightShown = true;
    }
    else
    {
        HighlightShown = false;
    }

    // The left edge is indented and the right edge stays at the entry's own: x 50 and width 125
    // give a caption from 70 to 175.
    const NPlatform::IntRect captionRect{int(x + kCaptionIndent), int(y),
                                         int(x + kCaptionIndent + (width - kCaptionIndent)),
                                         int(y + height)};
    menu.Font.Draw(Caption, captionRect,
                   NPlatform::kTextLeft | NPlatform::kTextVCenter | NPlatform::kTextSingleLine,
                   menu.TextColor);

    if (!Submenu || !g_pUIManager)
    {
        return;
    }
    // For an entry 20 high the arrow's top is y + 5, which centres its 10 pixels.
    DrawTexturedRect({x + width - 14.0f, y + height - 20.0f + (height - 10.0f) * 0.5f},
                     g_pUIManager->GetWindowObject(), {8.0f, 10.0f}, menu.ArrowColor, true);
    // The submenu gets this entry's rectangle to place itself by, and the same object, so
    // responses further down see what the menu was opened on. LeaveTime starts from 0 for the new
    // opening.
    if (!Submenu->Open && HoverTime >= kSubmenuDelay)
    {
        g_pUIManager->SetFocus(Submenu);
        Submenu->ShowAt(AbsolutePosition, AbsoluteSize, GetUserData());
        LeaveTime = 0.0f;
        g_pUIManager->ActiveMenu = Submenu;
    }
    // Resting elsewhere in this menu while the submenu is open closes it after a while.
    if (Submenu->Open && overMenu && !Hovered && !Submenu->HitTest(mouse))
    {
        LeaveTime += g_FrameDelta;
        if (LeaveTime >= kSubmenuDelay)
        {
            Submenu->Hide();
            g_pUIManager->ActiveMenu = &menu;
        }
    }
}

void CMenuItemControl::RenderSeparator(const CMenuControl& menu)
{
    SeparatorLine.DrawStrip(SeparatorPoints.data(), int(SeparatorPoints.size()),
                            menu.SeparatorColor);
    // Halves the alpha byte and keeps the colour: 0xFF808080 becomes 0x7F808080. The second line,
    // one pixel lower, is drawn with it.
    const std::uint32_t halfAlpha =
        (menu.SeparatorColor & 0x00FFFFFFu) | (((menu.SeparatorColor >> 24) / 2) << 24);
    const std::array<NMath::Vector2, 2> lower = {
        NMath::Vector2(SeparatorPoints[0].x, SeparatorPoints[0].y + 1.0f),
        NMath::Vector2(SeparatorPoints[1].x, SeparatorPoints[1].y + 1.0f)};
    SeparatorLine.DrawStrip(lower.data(), int(lower.size()), halfAlpha);
}

// Separators, entries without a response and other buttons return early, so clicking them leaves
// the popups open.
void CMenuItemControl::OnMouseUp(const SUIMessage& message)
{
    if (message.Button() != 0 || Kind != KIND_ENTRY || !Response)
    {
        return;
    }
    // A copy: the response may rebuild menus, and closing them must not cut it short.
    const MenuResponse response = Response;
    const std::string caption = Caption;
    response(caption, GetUserData());
    if (g_pUIManager)
    {
        g_pUIManager->CloseAllPopups();
    }
}

void CMenuItemControl::OnResetDevice()
{
    SeparatorLine.OnResetDevice();
    UpdateLayout();
}

void CMenuItemControl::OnLostDevice()
{
    SeparatorLine.OnLostDevice();
}
} // namespace NInterface
