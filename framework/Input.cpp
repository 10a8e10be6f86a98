#include "framework/Input.h"

#include "core/Globals.h"
#include "framework/Window.h"

#include <algorithm>

CInput::CInput()
{
    Clear();
}

void CInput::Clear()
{
    std::fill(std::begin(PreviousKeys), std::end(PreviousKeys), std::uint8_t(0));
    std::fill(std::begin(CurrentKeys), std::end(CurrentKeys), std::uint8_t(0));
    std::fill(std::begin(PreviousButtons), std::end(PreviousButtons), std::uint8_t(0));
    MouseState = NPlatform::SMouseState();
}

bool CInput::Init()
{
    Clear();
    return true;
}

bool CInput::Update()
{
    if (!g_pWindow || !g_pWindow->HasFocus())
    {
        return false;
    }
    std::copy(std::begin(CurrentKeys), std::end(CurrentKeys), std::begin(PreviousKeys));
    NPlatform::ReadKeyboardState(CurrentKeys);
    std::copy(std::begin(MouseState.buttons), std::end(MouseState.buttons),
              std::begin(PreviousButtons));
    NPlatform::ReadMouseState(MouseState);
    return true;
}

void CInput::SetStateForTest(const std::uint8_t (&keys)[NKey::kCount],
                             const NPlatform::SMouseState& mouse)
{
    std::copy(std::begin(CurrentKeys), std::end(CurrentKeys), std::begin(PreviousKeys));
    std::copy(std::begin(keys), std::end(keys), std::begin(CurrentKeys));
    std::copy(std::begin(MouseState.buttons), std::end(MouseState.buttons),
              std::begin(PreviousButtons));
    MouseState = mouse;
}

namespace
{
bool Held(std::uint8_t state)
{
    return (state & NPlatform::kHeld) != 0;
}

bool ValidKey(int key)
{
    return key >= 0 && key < NKey::kCount;
}

bool ValidButton(int button)
{
    return button >= 0 && button < 4;
}
} // namespace

bool CInput::IsKeyDown(int key) const
{
    return ValidKey(key) && Held(CurrentKeys[key]);
}

bool CInput::IsKeyPressed(int key) const
{
    return ValidKey(key) && Held(CurrentKeys[key]) && !Held(PreviousKeys[key]);
}

bool CInput::IsKeyReleased(int key) const
{
    return ValidKey(key) && !Held(CurrentKeys[key]) && Held(PreviousKeys[key]);
}

bool CInput::IsMouseButtonDown(int button) const
{
    return ValidButton(button) && Held(MouseState.buttons[button]);
}

bool CInput::IsMouseButtonClicked(int button) const
{
    return ValidButton(button) && Held(MouseState.buttons[button]) &&
           !Held(PreviousButtons[button]);
}
