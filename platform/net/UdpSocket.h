#pragma once
// The game's datagram endpoint: one IPv4 UDP socket, non-blocking from its creation, bound to
// every local address, with broadcasts allowed. It is closed when the object goes.

#include "platform/net/DatagramTransport.h"

namespace NPlatform
{
class CUdpSocket final : public IDatagramTransport
{
public:
    CUdpSocket() = default;
    ~CUdpSocket() override;
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    EOpenResult Open(std::uint16_t port, int& errorNumber) override;
    bool IsOpen() const override { return Socket_ >= 0; }
    std::uint16_t LocalPort() const override { return Port_; }
    bool SendTo(Ipv4Address address, std::uint16_t port, const std::uint8_t* data, std::size_t size,
                int& errorNumber) override;
    EReceiveResult Receive(std::uint8_t* buffer, std::size_t capacity, SReceivedDatagram& from,
                           int& errorNumber) override;
    void Close() override;

private:
    int Socket_ = -1;
    std::uint16_t Port_ = 0;
};
} // namespace NPlatform
