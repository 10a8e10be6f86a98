// The application's few direct touches of game objects (pointer, crosshair and gun
// sprites).

#include "framework/Application.h"

bool CApplication::SetGraphicsVisible(NObject::CGameObject* object, bool /*visible*/)
{
    // Placeholder until game objects and their components exist: there is no graphics
    // component to switch, so only a missing object can be told apart.
    return object != nullptr;
}
