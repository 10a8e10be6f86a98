// The application's few direct touches of game objects (pointer, crosshair and gun
// sprites).

#include "framework/Application.h"
#include "object/GraphicsComponent.h"

bool CApplication::SetGraphicsVisible(NObject::CGameObject* object, bool visible)
{
    NObject::CGraphicsComponent* graphics =
        object ? object->Get<NObject::CGraphicsComponent>() : nullptr;
    if (!graphics)
    {
        return false;
    }
    graphics->SetVisible(visible);
    return true;
}
