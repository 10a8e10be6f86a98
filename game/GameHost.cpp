/*
 * Supplies a host whose answers are fixed and whose commands do nothing, so that callers can work
 * through a reference without a null test.
 */
#include "game/GameHost.h"

namespace
{
class CNullGameHost final : public IGameHost
{
public:
    int GetGameState() const override { return 0; }
    void TogglePause() override {}
    void EndProgram() override {}
    void EnterPlayingState() override {}
    bool IsConsoleOpen() const override { return false; }
    bool IsModalWindowShown() const override { return false; }
    bool IsLevelTransitionRunning() const override { return false; }
    // Returned by reference, so the snapshot has to be a member that lives as long as the host.
    const NPlatform::CInputState& GetInputState() const override { return Input_; }
    NMath::Vector2 GetMouseLookDelta() const override { return {}; }
    void SetControlledObject(NObject::CGameObject* /*object*/) override {}
    IGameNetwork* GetGameNetwork() override { return nullptr; }

private:
    NPlatform::CInputState Input_;
};
} // namespace

IGameHost& NullGameHost()
{
    // Made on the first call and shared by all callers; the reference stays valid until the
    // program's static objects are destroyed.
    static CNullGameHost host;
    return host;
}
