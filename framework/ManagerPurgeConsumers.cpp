// What the purge hands to the game's managers. Each manager keeps its own list; the ones
// that are not built yet accept the calls and keep nothing.

#include "framework/ManagerPurgeConsumers.h"

#include "ai/AIEngine.h"
#include "game/GameLogic.h"
#include "game/ParticleManager.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"
#include "sound/SoundEngine.h"

void CManagerPurgeConsumers::RemoveDeadSoundObjects()
{
    if (g_pSound)
    {
        // The test reads through every stored pointer, so this has to run before the dead objects
        // are freed.
        g_pSound->RegisteredObjects.remove_if([](const NObject::CGameObject* o)
                                              { return o->IsDead(); });
    }
}

void CManagerPurgeConsumers::RegisterSoundObjects(const GameObjectList& objects)
{
    // Without a sound engine the objects are not remembered here for one created later.
    if (g_pSound)
    {
        g_pSound->RegisterComponents(objects);
    }
}

void CManagerPurgeConsumers::RemoveDeadAIObjects()
{
    if (g_pAIEngine)
    {
        g_pAIEngine->RemoveFlaggedObjects();
    }
}

void CManagerPurgeConsumers::AddAIObjects(const GameObjectList& objects)
{
    if (g_pAIEngine)
    {
        g_pAIEngine->RebuildObjectList(objects);
    }
}

void CManagerPurgeConsumers::UpdateGameLogicLists(const GameObjectList& paintDetection,
                                                  const GameObjectList& buff)
{
    if (g_pGameLogic)
    {
        // Unlike sound and AI, the game logic gets no separate removal call from this class; both
        // lists arrive together.
        g_pGameLogic->UpdateComponentLists(paintDetection, buff);
    }
}

void CManagerPurgeConsumers::UpdateParticles()
{
    if (g_pParticles)
    {
        g_pParticles->Update();
    }
}

void CManagerPurgeConsumers::UpdateWeaponObjects(const GameObjectList& weapons)
{
    if (g_pObjectList)
    {
        // The dead go first, then the given weapons are appended: A, B (dead), C with D arriving
        // becomes A, C, D. Nothing looks for duplicates, so a weapon already in the list would be
        // held twice.
        g_pObjectList->remove_if([](const NObject::CGameObject* o) { return o->IsDead(); });
        g_pObjectList->insert(g_pObjectList->end(), weapons.begin(), weapons.end());
    }
}

void CManagerPurgeConsumers::UpdateRenderLists(const GameObjectList& graphics)
{
    if (g_pGraphics)
    {
        // Dead objects leave the render lists before the given ones are sorted in.
        g_pGraphics->RemoveDeadFromRenderLists();
        g_pGraphics->SortObjectsIntoRenderLists(graphics);
    }
}
