#pragma once
// A datagram endpoint on the local network, in the game's terms: open it on a port, send a
// datagram to an address, take the next datagram that arrived. Two implementations: the UDP
// socket the game uses (platform/net/UdpSocket.h) and an in-process wire for tests
// (platform/testing/InProcessWire.h). Nothing here ever blocks: Receive answers at once when
// nothing has arrived.

#include <cstddef>
#include <cstdint>

namespace NPlatform
{
// An IPv4 address as the wire carries it: the four octets in dotted order in memory (the
// layout of a socket address's s_addr), so 10.77.0.1 is the bytes 10, 77, 0, 1.
using Ipv4Address = std::uint32_t;

// 255.255.255.255: every machine on the local network.
inline constexpr Ipv4Address kBroadcastAddress = 0xFFFFFFFFu;

// The address of the four octets a.b.c.d.
constexpr Ipv4Address MakeIpv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                      std::uint8_t d)
{
    // Octet a first in memory on a little-endian machine, which is what the game runs on.
    return std::uint32_t(a) | std::uint32_t(b) << 8 | std::uint32_t(c) << 16 |
           std::uint32_t(d) << 24;
}

// Which step of opening failed.
enum class EOpenResult
{
    Opened,
    CreateFailed,    // no endpoint could be made
    BindFailed,      // the port is taken (another instance) or not allowed
    BroadcastFailed, // broadcasts could not be allowed
};

enum class EReceiveResult
{
    Datagram, // one datagram was taken
    Nothing,  // nothing is waiting
    Failed,   // the endpoint reported an error (its number is given)
};

// Where a received datagram came from and how long it really was.
struct SReceivedDatagram
{
    // The datagram's true length; above the buffer's capacity when it was cut to fit.
    std::size_t Length = 0;
    Ipv4Address Source = 0;
    std::uint16_t SourcePort = 0;
};

class IDatagramTransport
{
public:
    virtual ~IDatagramTransport() = default;

    // Binds to every local address on the port (0: any free port), without blocking and with
    // broadcasts allowed. On failure the endpoint is left closed and errorNumber says why.
    virtual EOpenResult Open(std::uint16_t port, int& errorNumber) = 0;
    virtual bool IsOpen() const = 0;
    // The port the endpoint is bound to; 0 while closed.
    virtual std::uint16_t LocalPort() const = 0;
    // False with errorNumber set when the datagram could not be handed to the network.
    virtual bool SendTo(Ipv4Address address, std::uint16_t port, const std::uint8_t* data,
                        std::size_t size, int& errorNumber) = 0;
    // Takes the oldest waiting datagram into the buffer (at most capacity bytes of it).
    virtual EReceiveResult Receive(std::uint8_t* buffer, std::size_t capacity,
                                   SReceivedDatagram& from, int& errorNumber) = 0;
    virtual void Close() = 0;
};
} // namespace NPlatform
