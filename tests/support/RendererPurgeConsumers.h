#pragma once
// The renderer's part of the end-of-frame purge, for tests and benchmarks that run the
// renderer without the application: the dead leave the render lists and the new graphics
// objects are sorted in, as the game's consumers do; the other managers' hand-overs are
// dropped.

#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "object/PurgeConsumers.h"

namespace KovTest
{
class CRendererPurgeConsumers : public IPurgeConsumers
{
public:
    void RemoveDeadSoundObjects() override {}
    void RegisterSoundObjects(const GameObjectList&) override {}
    void RemoveDeadAIObjects() override {}
    void AddAIObjects(const GameObjectList&) override {}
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
} // namespace KovTest
