#pragma once
// The object factory's purge handing its lists to the managers a bench starts (sound, AI, the
// renderer), as the application's consumers do; the game logic's lists and the particles are
// no bench's work.

#include "ai/AIEngine.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"
#include "object/PurgeConsumers.h"
#include "sound/SoundEngine.h"

namespace KovBench
{
class CBenchPurgeConsumers : public IPurgeConsumers
{
public:
    void RemoveDeadSoundObjects() override
    {
        if (g_pSound)
        {
            g_pSound->RegisteredObjects.remove_if([](const NObject::CGameObject* o)
                                                  { return o->IsDead(); });
        }
    }
    void RegisterSoundObjects(const GameObjectList& objects) override
    {
        if (g_pSound)
        {
            g_pSound->RegisterComponents(objects);
        }
    }
    void RemoveDeadAIObjects() override
    {
        if (g_pAIEngine)
        {
            g_pAIEngine->RemoveFlaggedObjects();
        }
    }
    void AddAIObjects(const GameObjectList& objects) override
    {
        if (g_pAIEngine)
        {
            g_pAIEngine->RebuildObjectList(objects);
        }
    }
    void UpdateGameLogicLists(const GameObjectList&, const GameObjectList&) override {}
    void UpdateParticles() override {}
    void UpdateWeaponObjects(const GameObjectList&) override {}
    void UpdateRenderLists(const GameObjectList& graphics) override
    {
        if (g_pGraphics)
        {
            g_pGraphics->RemoveDeadFromRenderLists();
            g_pGraphics->SortObjectsIntoRenderLists(graphics);
        }
    }
};

} // namespace KovBench
