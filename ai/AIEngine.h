#pragma once
// Placeholder for the AI engine (state machines subsystem): no behaviour kinds are
// registered yet and the AI stage does nothing.

class CAIEngine
{
public:
    // Placeholder: always succeeds.
    bool Init() { return true; }
    // Placeholder: the AI stage does nothing.
    void Update() {}
};
