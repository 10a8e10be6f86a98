// The game's own mouse pointer (the system's cursor is hidden): a registered "MousePointer"
// object whose sprite the UI manager draws over every control. It moves by the mouse's
// relative movement of each frame, in pixels, held on the screen; its position is the UI
// manager's mouse position that every hit test uses.

#include "interface/UIManager.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/ReportHelpers.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "platform/InputState.h"

namespace
{
constexpr float kShownPointerTop = 200.0f;

NObject::CSpriteComponent* SpriteOf(NObject::CGameObject* object)
{
    return object ? NObject::CSpriteComponent::Of(*object) : nullptr;
}

// The mouse turns the camera instead while the player's camera is on and the game runs.
bool MouseTurnsTheCamera()
{
    return g_Settings.bPlayCamera && !g_Settings.bPaused;
}
} // namespace

void CUIManager::CreateMousePointer()
{
    MousePointer = g_pObjectFactory ? g_pObjectFactory->CreateObject("MousePointer") : nullptr;
    if (!MousePointer)
    {
        LogError("Unable to create mouse pointer");
        return;
    }
    MousePosition = {float(g_Settings.uScreenWidth / 2), float(g_Settings.uScreenHeight / 2)};
    ShowMousePointer(InputActive);
}

void CUIManager::ShowMousePointer(bool show)
{
    InputActive = show;
    if (show)
    {
        MousePosition = {float(g_Settings.uScreenWidth / 2), kShownPointerTop};
        SetMousePointerPosition(MousePosition.x, MousePosition.y);
    }
    if (!MousePointer)
    {
        return;
    }
    NObject::CSpriteComponent* sprite = SpriteOf(MousePointer);
    if (!sprite)
    {
        LogError("Unable to get the sprite of the mouse pointer");
        return;
    }
    sprite->Visible = show;
}

void CUIManager::SetMousePointerPosition(float x, float y)
{
    if (!MousePointer)
    {
        return;
    }
    NObject::TransformComponent* transform = MousePointer->Get<NObject::TransformComponent>();
    if (!transform)
    {
        LogError("Unable to set the position of the mouse pointer");
        return;
    }
    // Centred on the point while it stands for the crosshair, else its tip (the top-left
    // corner) is on the point.
    NMath::Vector2 offset;
    const NObject::CSpriteComponent* sprite = SpriteOf(MousePointer);
    if (MouseTurnsTheCamera() && sprite)
    {
        offset = {sprite->Width, sprite->Height};
    }
    transform->SetPosition({x - offset.x * 0.5f, y - offset.y * 0.5f, 0.0f});
}

void CUIManager::SetMousePointerAnimation(const std::string& name)
{
    if (!MousePointer)
    {
        return;
    }
    NObject::CSpriteComponent* sprite = SpriteOf(MousePointer);
    if (!sprite)
    {
        LogError("Unable to set the animation of the mouse pointer");
        return;
    }
    sprite->SetAnimation(name);
}

void CUIManager::UpdateMousePointer()
{
    if (!InputActive || MouseTurnsTheCamera() || !Input_)
    {
        return;
    }
    MousePosition.x += float(Input_->MouseState.X);
    MousePosition.y += float(Input_->MouseState.Y);
    ClampToScreen(MousePosition.x, MousePosition.y);
    SetMousePointerPosition(MousePosition.x, MousePosition.y);
}
