#pragma once
// Keyboard and mouse input, read once a frame (the first stage) while the window has the
// keyboard focus, and the player's controls: the keys and the mouse become game messages
// for the game logic's queue (movement, look, fire, paint wheel and paint keys) with the
// gun's sounds. The stage also forwards the console's history keys and the user
// interface's arrow keys, and drives the frame-step key.
//
// The snapshot (NPlatform::CInputState) keeps the current and the previous state of both
// devices, so that any subsystem can test whether a key is held and whether it went down
// this frame. Without the focus nothing is read and the mouse reports no movement; losing
// the focus lets go of every key and button, so nothing keeps walking or turning behind
// another window.

#include "core/NMathTypes.h"
#include "platform/InputState.h"

#include <cstdint>

namespace NObject
{
class CGameObject;
}
struct SPlayerInfo;

class CInput : public NPlatform::CInputState
{
public:
    CInput() = default;

    // Clears the snapshot. Always succeeds: the keyboard and mouse are read from the
    // window's event pump and need no device of their own.
    bool Init();
    // The input stage; false when the window has no focus (nothing read, no controls).
    bool Update();
    // Lets go of the pointer; kept for the shutdown order.
    void Release();

    // What the stage does with a fresh snapshot: the player's controls, the console's
    // history keys, the user interface's arrow keys and the frame-step key.
    void ActOnSnapshot();
    // The player's keys and mouse as game messages; only while the player object is set and
    // the game is not paused.
    void UpdatePlayerControls();
    // The mouse movement scaled for looking: by the look and mouse sensitivities and the
    // axis scales while playing with the play camera, by a fifth of the look sensitivity
    // otherwise.
    NMath::Vector2 GetMouseLookDelta() const;

    // The local player's object, set when the session spawns it; the controls run only
    // while it is set.
    NObject::CGameObject* PlayerObject = nullptr;

private:
    // The firing sounds stop (both loops) and the player's firing flags clear.
    void StopFiring(SPlayerInfo* player);
    void UpdateFiring(SPlayerInfo* player);

    bool HadFocus_ = false;
};
