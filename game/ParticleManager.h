#pragma once
// Placeholder for the particle system (gameplay subsystem): start-up gives it its particle
// limit and the frame updates it; it holds no particles yet.

class CParticleManager
{
public:
    // Placeholder: the pool of `count` particles is not built yet.
    bool Init(int /*count*/) { return true; }
    // Placeholder: the particle stage does nothing.
    void Update() {}
};
