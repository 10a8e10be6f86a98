#pragma once
// Placeholder for the network object (network subsystem). The application holds it through
// a pointer that stays null until a console command picks a role; the host and client
// roles derive from it, so it is deleted through this base: the destructor is virtual.
// Gameplay reaches it through IGameNetwork (the handshake records it hands back, the
// addresses the session checks).

#include "game/GameNetwork.h"

#include <cstdint>

namespace NNetwork
{
class CNetPImple : public IGameNetwork
{
public:
    ~CNetPImple() override = default;
    // Placeholder: no socket yet; always succeeds.
    virtual bool Init() { return true; }
    // Placeholder: the per-frame update of the role does nothing.
    virtual void Update() {}
    // Placeholder: no host is heard or asked yet, so the handshake records change nothing.
    void OnGameBroadcast(const SGameBroadcastMessage& /*message*/) override {}
    void OnConnectMessage(const SConnectMessage& /*message*/) override {}
    // This machine's IPv4 address in network byte order; 0 while unknown.
    std::uint32_t GetOwnAddress() const override { return 0; }
    // Placeholder: no connection is made yet.
    std::uint32_t GetConnectedHostAddress() const override { return 0; }
};
} // namespace NNetwork
