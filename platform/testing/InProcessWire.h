#pragma once
// A local network inside one process, for tests and benchmarks: endpoints made from the wire
// each stand for one machine at an IPv4 address. A datagram sent to an address and port
// reaches the open endpoint there; one sent to the broadcast address reaches every open
// endpoint on that port, the sender's own included, as on a real network. The wire can lose,
// duplicate and reorder datagrams, from a seeded generator so that every run is the same.

#include "platform/net/DatagramTransport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace NPlatform
{
struct SWireDatagram
{
    Ipv4Address Source = 0;
    std::uint16_t SourcePort = 0;
    Ipv4Address Destination = 0;
    std::uint16_t DestinationPort = 0;
    std::vector<std::uint8_t> Bytes;
};

// Chances per delivered datagram, 0..1.
struct SWireFaults
{
    double Drop = 0.0;
    double Duplicate = 0.0;
    // The datagram overtakes the one queued before it.
    double Reorder = 0.0;
};

class CWireEndpoint;

class CInProcessWire
{
public:
    explicit CInProcessWire(std::uint32_t seed = 1);
    ~CInProcessWire();
    CInProcessWire(const CInProcessWire&) = delete;
    CInProcessWire& operator=(const CInProcessWire&) = delete;

    // A machine at the address; it must be opened before it sends or receives.
    std::unique_ptr<CWireEndpoint> MakeEndpoint(Ipv4Address address);

    void SetFaults(const SWireFaults& faults) { Faults_ = faults; }
    // Sees every datagram sent through an endpoint, before any fault.
    std::function<void(const SWireDatagram&)> OnSend;
    // When set and true for a datagram, the datagram is lost (a chosen loss, not a chance).
    std::function<bool(const SWireDatagram&)> DropIf;

    // Delivers a made-up datagram as if it came from the source, without faults.
    void Inject(const SWireDatagram& datagram);

    std::size_t SentCount() const { return SentCount_; }

private:
    friend class CWireEndpoint;

    void Send(const SWireDatagram& datagram);
    void Deliver(const SWireDatagram& datagram, bool withFaults);
    void DeliverTo(CWireEndpoint& endpoint, const SWireDatagram& datagram, bool withFaults);
    bool PortTaken(Ipv4Address address, std::uint16_t port) const;
    double NextChance();

    std::vector<CWireEndpoint*> Endpoints_;
    SWireFaults Faults_;
    std::uint32_t State_;
    std::uint16_t NextFreePort_ = 49152;
    std::size_t SentCount_ = 0;
};

class CWireEndpoint final : public IDatagramTransport
{
public:
    ~CWireEndpoint() override;
    CWireEndpoint(const CWireEndpoint&) = delete;
    CWireEndpoint& operator=(const CWireEndpoint&) = delete;

    EOpenResult Open(std::uint16_t port, int& errorNumber) override;
    bool IsOpen() const override { return Open_; }
    std::uint16_t LocalPort() const override { return Open_ ? Port_ : 0; }
    bool SendTo(Ipv4Address address, std::uint16_t port, const std::uint8_t* data, std::size_t size,
                int& errorNumber) override;
    EReceiveResult Receive(std::uint8_t* buffer, std::size_t capacity, SReceivedDatagram& from,
                           int& errorNumber) override;
    void Close() override;

    Ipv4Address Address() const { return Address_; }
    std::size_t WaitingCount() const { return Waiting_.size(); }

private:
    friend class CInProcessWire;
    CWireEndpoint(CInProcessWire& wire, Ipv4Address address);

    CInProcessWire* Wire_;
    Ipv4Address Address_;
    std::uint16_t Port_ = 0;
    bool Open_ = false;
    std::deque<SWireDatagram> Waiting_;
};
} // namespace NPlatform
