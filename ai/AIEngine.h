#pragma once
// Placeholder for the AI engine (state machines subsystem): no behaviour kinds are
// registered yet and the AI stage does nothing.

#include "ai/BehaviorReaders.h"
#include "core/Globals.h"

class CAIEngine
{
public:
    // Placeholder: always succeeds.
    bool Init() { return true; }
    // Placeholder: the AI stage does nothing.
    void Update() {}
    // Placeholder: would detach the behaviours of dead objects and drop them.
    void RemoveFlaggedObjects() {}
    // Placeholder: would initialise the AI of the objects registered since the last purge
    // and keep them.
    void RebuildObjectList(const GameObjectList& /*objects*/) {}

    // The readers of the AI component's "Behavior" element; the behaviour kinds are
    // registered here.
    NAI::CBehaviorReaders& GetBehaviorReaders() { return BehaviorReaders_; }

private:
    NAI::CBehaviorReaders BehaviorReaders_;
};
