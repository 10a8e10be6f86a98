#include "editor/Editor.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/Session.h"
#include "game/SpawnPoints.h"
#include "graphics/Graphics.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/GraphicsComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionWorld.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<const char*, 8> kHelperNames = {
    "deathplane8x8",     "deathplane16x16",     "deathplane32x32",     "tooltip",
    "collisionplane8x8", "collisionplane16x16", "collisionplane32x32", "dummyobject"};

bool SetGraphicsVisible(NObject::CGameObject* object, bool visible)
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
} // namespace

CEditor::CEditor() = default;
CEditor::~CEditor() = default;

void CEditor::ToggleCursorMode()
{
    g_Settings.bPlayCamera = !g_Settings.bPlayCamera;
    if (g_pGraphics)
    {
        g_pGraphics->GetCamera().SetFreeMode(g_Settings.bPlayCamera ? 0 : 1);
    }
    // At the main menu, or before the player's objects exist, there is no gun to show.
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    NObject::CGameObject* gun = player ? player->GunObject : nullptr;
    if (g_Settings.bPlayCamera)
    {
        if (g_pUIManager)
        {
            g_pUIManager->InputActive = false;
            if (!SetGraphicsVisible(g_pUIManager->MousePointer, false))
            {
                LogError("Unable to get the sprite of the mouse pointer");
            }
        }
        if (gun && player->UnlockedPaints != 0)
        {
            SetGraphicsVisible(gun, true);
        }
        return;
    }
    if (g_pUIManager)
    {
        g_pUIManager->ShowMousePointer(true);
        g_pUIManager->SetMousePointerAnimation("Idle");
    }
    if (gun)
    {
        SetGraphicsVisible(gun, false);
    }
}

NMath::Vector3 CEditor::GetSnappedCameraPosition() const
{
    if (!g_pGraphics)
    {
        return {};
    }
    const NMath::Vector3 p = g_pGraphics->GetCamera().GetPosition();
    return {std::trunc(p.x), std::trunc(p.y), std::trunc(p.z)};
}

bool CEditor::IsHelperObject(const NObject::CGameObject& object)
{
    const std::string base = NObject::CGameObject::GetBaseName(object);
    for (const char* name : kHelperNames)
    {
        if (base == name)
        {
            return true;
        }
    }
    return false;
}

NObject::CGameObject* CEditor::CreateObjectAtCamera(const std::string& name)
{
    NObject::CGameObject* object =
        g_pObjectFactory ? g_pObjectFactory->CreateObject(name) : nullptr;
    if (!object)
    {
        return nullptr;
    }
    if (NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>())
    {
        transform->SetPosition(GetSnappedCameraPosition());
    }
    if (NObject::CollisionComponent* collision = object->Get<NObject::CollisionComponent>())
    {
        // A static collider's box must follow it while it is moved about.
        if (!CCollisionWorld::IsMoving(*object))
        {
            collision->GetTransformProperties().RewrapAABB = true;
        }
        collision->GetTransformProperties().ForceUpdate = true;
    }
    if (IsHelperObject(*object))
    {
        SetGraphicsVisible(object, true);
    }
    if (CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr)
    {
        level->AddObject(object);
    }
    return object;
}
