#pragma once
// Who this machine is on the network: its host name, the address it gives in its messages and
// every address its own datagrams can come back from.

#include "platform/net/LocalMachine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NNetwork
{
struct SNetworkIdentity
{
    // At most 14 characters; a longer host name is not sent at all (empty).
    std::string HostName;
    // 0 when no address could be found.
    std::uint32_t OwnAddress = 0;
    // Every address of this machine: a datagram from one of these is our own broadcast
    // coming back.
    std::vector<std::uint32_t> LocalAddresses;
    // Hosts of another version are not listed.
    std::uint32_t GameVersion = 1;
};

// The address of the first interface that is up, not loopback and can broadcast (the one a
// local network reaches this machine at); 0 when there is none.
std::uint32_t ChooseOwnAddress(const std::vector<NPlatform::SInterfaceAddress>& interfaces);

// The host name as it travels: empty when longer than 14 characters.
std::string NetworkHostName(const std::string& fullName);

// This machine's identity. addressOverride, when not empty, is a dotted address that replaces
// the chosen own address (for machines whose first interface is not the game's network); an
// override that is not an address is logged and ignored.
SNetworkIdentity ReadNetworkIdentity(const std::string& addressOverride, std::uint32_t version);
} // namespace NNetwork
