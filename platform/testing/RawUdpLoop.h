#pragma once
// The network benchmark's baseline: two plain UDP sockets on the loopback interface and the
// plainest sendto/recvfrom loop between them, to compare the game's datagram path with.

#include <cstddef>
#include <cstdint>

namespace NPlatform
{
class CRawUdpLoop
{
public:
    CRawUdpLoop() = default;
    ~CRawUdpLoop();
    CRawUdpLoop(const CRawUdpLoop&) = delete;
    CRawUdpLoop& operator=(const CRawUdpLoop&) = delete;

    // Two non-blocking sockets bound to 127.0.0.1 on free ports.
    bool Open();
    // Sends the same datagram count times from the first socket to the second.
    int Send(const std::uint8_t* data, std::size_t size, int count);
    // Takes up to count datagrams waiting at the second socket; each lands in the buffer.
    int Receive(std::uint8_t* buffer, std::size_t capacity, int count);

private:
    int Sender_ = -1;
    int Receiver_ = -1;
    std::uint16_t ReceiverPort_ = 0;
};
} // namespace NPlatform
