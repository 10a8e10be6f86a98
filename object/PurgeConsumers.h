#pragma once
// The subsystems that the end-of-frame purge hands new objects to, in the purge's order.
// Each keeps its own list across frames: it drops its dead objects when asked and appends
// the new ones it is handed (live objects registered since the previous purge).
// The application installs the one that forwards to the game's managers
// (framework/ManagerPurgeConsumers.h); tests install their own. With none installed the purge
// hands nothing over.

#include "core/Globals.h"

class IPurgeConsumers
{
public:
    virtual ~IPurgeConsumers() = default;

    // Sound system: drop the dead objects (only asked when an object with a sound component
    // died since the last purge), then take the new sound objects.
    virtual void RemoveDeadSoundObjects() = 0;
    virtual void RegisterSoundObjects(const GameObjectList& objects) = 0;
    // AI engine: detach and drop the dead, then initialise and append the new.
    virtual void RemoveDeadAIObjects() = 0;
    virtual void AddAIObjects(const GameObjectList& objects) = 0;
    // Game logic: its paint-detection and buff lists.
    virtual void UpdateGameLogicLists(const GameObjectList& paintDetection,
                                      const GameObjectList& buff) = 0;
    // Particle system's second update of the frame.
    virtual void UpdateParticles() = 0;
    // The application's weapon-object list.
    virtual void UpdateWeaponObjects(const GameObjectList& weapons) = 0;
    // Renderer: drop the dead from the render lists, sort the new graphics objects in.
    virtual void UpdateRenderLists(const GameObjectList& graphics) = 0;
};
