#pragma once
// The host role: announces itself every 3 seconds (the first time in its first update),
// accepts the connection requests addressed to it (up to 8 peers) and relays to each peer
// what the other peers sent.

#include "network/NetPImple.h"

namespace NNetwork
{
class CServer final : public CNetPImple
{
public:
    using CNetPImple::CNetPImple;

    bool IsHost() const override { return true; }
    void Update(float frameDelta) override;
    // A host does not look for hosts.
    void OnGameBroadcast(const SGameBroadcastMessage& /*message*/) override {}
    void OnConnectMessage(const SConnectMessage& message) override;
    void SendToAllPeers(const std::uint8_t* record, std::size_t size, bool reliable) override;

private:
    void Announce();

    float AnnounceTimer_ = 0.0f;
};
} // namespace NNetwork
