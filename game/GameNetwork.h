#pragma once
// What gameplay asks of the network object (which sits above it): the handlers of messages
// 16 and 17 hand the records back to it, and the session checks addresses against it. The
// network object implements this; the application hands it down (game/GameHost.h).

#include "game/GameMessages.h"

#include <cstdint>

class IGameNetwork
{
public:
    virtual ~IGameNetwork() = default;

    // The records of the network's own handshake; the receiver copies what it keeps.
    virtual void OnGameBroadcast(const SGameBroadcastMessage& message) = 0;
    virtual void OnConnectMessage(const SConnectMessage& message) = 0;
    // This machine's IPv4 address in network byte order; 0 while unknown.
    virtual std::uint32_t GetOwnAddress() const = 0;
    // The address of the host this machine is connected to as a client; 0 when it is not.
    virtual std::uint32_t GetConnectedHostAddress() const = 0;
};
