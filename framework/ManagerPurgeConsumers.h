#pragma once
// The purge's consumers of the game: the application owns every manager, so it is the one
// that hands them the factory's new objects (installed with SetPurgeConsumers).

#include "object/PurgeConsumers.h"

// The managers behind the global pointers; a manager that is not there is skipped.
class CManagerPurgeConsumers : public IPurgeConsumers
{
public:
    void RemoveDeadSoundObjects() override;
    void RegisterSoundObjects(const GameObjectList& objects) override;
    void RemoveDeadAIObjects() override;
    void AddAIObjects(const GameObjectList& objects) override;
    void UpdateGameLogicLists(const GameObjectList& paintDetection,
                              const GameObjectList& buff) override;
    void UpdateParticles() override;
    void UpdateWeaponObjects(const GameObjectList& weapons) override;
    void UpdateRenderLists(const GameObjectList& graphics) override;
};
