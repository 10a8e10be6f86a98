#pragma once
// Placeholder for the physics engine (physics subsystem): start-up and the physics stage
// call these; nothing moves yet.

class CPhysicsEngine
{
public:
    // Placeholder: no collision world yet; always succeeds.
    bool Init() { return true; }
    // Placeholder: the physics stage does nothing.
    void Update() {}
};
