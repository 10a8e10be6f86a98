#pragma once
// What this machine is called and which IPv4 addresses its network interfaces carry.

#include "platform/net/DatagramTransport.h"

#include <string>
#include <vector>

namespace NPlatform
{
struct SInterfaceAddress
{
    Ipv4Address Address = 0;
    bool Up = false;
    bool Loopback = false;
    bool BroadcastCapable = false;
};

// Every IPv4 address of every interface, in the system's order; empty when the list cannot
// be read.
std::vector<SInterfaceAddress> ListInterfaceAddresses();

// The machine's host name in full; empty when it cannot be read.
std::string ReadHostName();
} // namespace NPlatform
