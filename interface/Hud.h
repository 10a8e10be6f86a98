#pragma once
// Placeholder for the head-up display (user interface subsystem): no crosshair, icons or
// splats yet.

namespace NObject
{
class CGameObject;
}

class CHud
{
public:
    // Placeholder: creates no icons or crosshair.
    bool Init() { return true; }
    // Placeholder: the HUD stage does nothing.
    void Update() {}
    // Placeholder: there is no crosshair to show or hide.
    void ShowCrosshair(bool /*show*/) {}
    // Placeholder: the level transition (a screen fade between levels) is not built yet,
    // so it never runs.
    bool IsTransitionRunning() const { return false; }
    // Placeholder: would start the level-change transition (splats of the colour fill the
    // screen and it fades to the background, with the loading picture when asked; physics
    // time stops). The level manager and the level call it; until the transition is built
    // it does nothing, so a level change loads at once.
    void SetHidden(unsigned int /*color*/, bool /*showLoading*/) {}
    // Placeholder: would let the transition's splats fall away once the new level stands.
    void DropAllSplats() {}
    // Placeholder: there are no screen splats to add paint splats to.
    void AddSplats(int /*count*/, unsigned /*colour*/, float /*factor*/) {}

    // The "Crosshair" object; none yet.
    NObject::CGameObject* Crosshair = nullptr;
};
