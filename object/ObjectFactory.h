#pragma once
// Placeholder for the object factory (game objects subsystem): start-up and the end of each
// frame call these; no definitions are loaded and no objects exist yet.

class CObjectFactory
{
public:
    // Placeholder: loads no object definitions; always succeeds.
    bool Init() { return true; }
    // Placeholder: the end-of-frame purge has nothing to remove.
    void PurgeDeadObjects() {}
};
