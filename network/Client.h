#pragma once
// The client role: lists the hosts whose announcements it hears (up to 16), asks the first
// one (or the one picked by index) until it answers or 5 seconds pass, then talks to it as its
// one peer. Requests go to the broadcast address, naming the host they are for.

#include "network/NetPImple.h"

#include <optional>

namespace NNetwork
{
class CClient final : public CNetPImple
{
public:
    using CNetPImple::CNetPImple;

    bool IsHost() const override { return false; }
    void Update(float frameDelta) override;
    void OnGameBroadcast(const SGameBroadcastMessage& broadcast) override;
    void OnConnectMessage(const SConnectMessage& acceptance) override;
    std::uint32_t GetConnectedHostAddress() const override;
    bool ConnectToHostIndex(std::size_t index) override;
    void SendToAllPeers(const std::uint8_t* record, std::size_t size, bool reliable) override;

    // The found host being asked, if any.
    const CConnection* GetPendingHost() const;

private:
    std::optional<std::size_t> PendingHost_;
    float PendingTimeout_ = kPendingHostTimeout;
    // Sent to every peer in the next update.
    std::vector<SOutgoingMessage> ToAllPeers_;
};
} // namespace NNetwork
