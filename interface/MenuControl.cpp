/*
 * Sizes, places, fades and draws a column of menu items. AddItem works out the menu's size, which
 * ShowAt relies on to choose the opening side, so items have to be added before the menu is shown.
 * ShowAt also sets FadeTime to 0, and from then on each Render advances the fade by the frame time
 * before it draws. Hide clears the flag that Render checks first, so a closed menu's fade stands
 * still until ShowAt restarts it.
 */
#include "interface/MenuControl.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/SpriteComponent.h"
#include "interface/MenuItemControl.h"
#include "interface/UIFade.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"

#include <algorithm>

namespace NInterface
{
CMenuControl::CMenuControl()
{
    Type = CONTROL_MENU;
    Color = kBackgroundColor;
}

CMenuControl::~CMenuControl()
{
    for (CMenuItemControl* item : Items)
    {
        delete item;
    }
    // Both lists are emptied so that no pointer to a deleted item is left in them for the rest of
    // the destruction.
    Items.clear();
    Children.clear();
    Font.Release();
    if (HighlightObject && g_pObjectFactory)
    {
        g_pObjectFactory->DestroyObject(HighlightObject);
    }
    HighlightObject = nullptr;
    ReleaseSpriteObject();
}

void CMenuControl::UpdateFadeIn()
{
    if (FadeTime < 0.0f)
    {
        return;
    }
    FadeTime += g_FrameDelta;
    // The last step can pass 1: 0.19 s plus a frame of 0.03 s gives 0.22 / 0.2 = 1.1. The end of
    // the fade is tested after the colours are set, so this step still reaches them.
    const float t = FadeTime / kFadeInSeconds;
    Color = FadeInColor(kBackgroundColor, t);
    HighlightColor = FadeInColor(kHighlightColor, t);
    TextColor = BorderColor = SeparatorColor = ArrowColor = FadeInColor(kLineColor, t);
    if (FadeTime >= kFadeInSeconds)
    {
        FadeTime = -1.0f;
    }
}

void CMenuControl::Render()
{
    // A closed menu draws nothing, its items included.
    if (!Visible)
    {
        return;
    }
    Drawing = true;
    UpdateFadeIn();
    DrawTexturedRect(AbsolutePosition, SpriteObject, AbsoluteSize, Color, true);
    BorderLine.DrawStrip(Outline.data(), int(Outline.size()), BorderColor);
    RenderChildren();
}

void CMenuControl::OnResetDevice()
{
    BorderLine.OnResetDevice();
    Font.OnResetDevice();
}

void CMenuControl::OnLostDevice()
{
    BorderLine.OnLostDevice();
    Font.OnLostDevice();
}

void CMenuControl::AddItem(CMenuItemControl* item)
{
    if (!item)
    {
        return;
    }
    if (item->Parent != this)
    {
        AddChild(this, item);
    }
    Items.push_back(item);
    float width = 0.0f, height = 0.0f;
    // The size is worked out afresh over all the items. Two items of 80 by 20 and 120 by 20 give a
    // width of 120 and a height of 42, as one pixel is added after each item, the last included.
    for (const CMenuItemControl* each : Items)
    {
        width = std::max(width, each->AbsoluteSize.x);
        height += each->AbsoluteSize.y + 1.0f;
    }
    SetAbsoluteRect(AbsolutePosition, {width, height});
    for (CMenuItemControl* each : Items)
    {
        each->SetAbsoluteRect(each->AbsolutePosition, {width, each->AbsoluteSize.y});
    }
}

void CMenuControl::ShowAt(const NMath::Vector2& anchor, const NMath::Vector2& offset,
                          NObject::CGameObject* userData)
{
    const float screenWidth = float(g_Settings.uScreenWidth);
    const float screenHeight = float(g_Settings.uScreenHeight);
    const float width = AbsoluteSize.x, height = AbsoluteSize.y;
    float x = anchor.x, y = anchor.y;
    bool left = false, up = false;
    if (Submenu == 0)
    {
        // The extra 1 is the pixel added below. On an 800 pixel wide screen a menu 120 wide at x =
        // 700 needs 121 but has 100, so it opens to the left at 580, then 579.
        if (width + 1.0f > screenWidth - x)
        {
            x = anchor.x - width;
            left = true;
        }
        if (height + 1.0f > screenHeight - y)
        {
            y = anchor.y - height;
            up = true;
        }
    }
    else
    {
        // Beside the entry that opens it (the offset is the entry's size).
        x = anchor.x + offset.x;
        if (width + 1.0f > screenWidth - x)
        {
            x = anchor.x - width;
            left = true;
        }
        if (height + 1.0f > screenHeight - y)
        {
            // Lines the submenu's bottom edge up with that of the entry that opens it, before the
            // one-pixel shift.
            y = anchor.y - height + offset.y;
            up = true;
        }
    }
    // A pixel away from the anchor in the opening direction.
    x += left ? -1.0f : 1.0f;
    y += up ? -1.0f : 1.0f;
    SetAbsoluteRect({x, y}, AbsoluteSize);

    if (SpriteObject)
    {
        if (NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*SpriteObject))
        {
            sprite->ResetCurrentAnimation();
        }
    }
    float itemY = y;
    for (CMenuItemControl* item : Items)
    {
        item->Visible = true;
        item->SetUserData(userData);
        item->SetAbsoluteRect({x, itemY}, item->AbsoluteSize);
        if (item->Kind == CMenuItemControl::KIND_SEPARATOR)
        {
            const float middle = itemY + item->AbsoluteSize.y * 0.5f;
            item->SeparatorPoints = {NMath::Vector2(x + 2.0f, middle),
                                     NMath::Vector2(x + width - 2.0f, middle)};
        }
        itemY += item->AbsoluteSize.y + 1.0f;
    }
    Outline = GetRectOutline({x - 1.0f, y - 1.0f}, {width + 1.0f, height + 1.0f});
    Visible = true;
    Open = true;
    FadeTime = 0.0f;
}

void CMenuControl::Hide()
{
    Visible = false;
    Open = false;
    for (CMenuItemControl* item : Items)
    {
        item->Visible = false;
        // An item that names its own menu as submenu would make this call itself without end,
        // hence the second test.
        if (item->Submenu && item->Submenu != this)
        {
            item->Submenu->Hide();
        }
    }
}
} // namespace NInterface
