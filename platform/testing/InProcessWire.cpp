/*
 * Passes datagrams between endpoints by copying them into the receivers' queues, with no sockets
 * involved. SendTo stamps the sender's address and port on the bytes and hands them to the wire,
 * which counts them, shows them to the hooks and queues a copy at each matching open endpoint;
 * Receive later takes them from the front. The wire and its endpoints point at each other without
 * owning each other, so each destructor unhooks itself from the other side. Everything happens
 * inside the caller's call and nothing here locks.
 */
#include "platform/testing/InProcessWire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace NPlatform
{
// The generator only shifts and xors its state, so a zero state would stay zero for good; seed 0
// therefore becomes 1.
CInProcessWire::CInProcessWire(std::uint32_t seed) : State_(seed ? seed : 1) {}

CInProcessWire::~CInProcessWire()
{
    // Endpoints that outlive the wire must not reach back into it.
    for (CWireEndpoint* endpoint : Endpoints_)
    {
        endpoint->Wire_ = nullptr;
        endpoint->Open_ = false;
    }
}

std::unique_ptr<CWireEndpoint> CInProcessWire::MakeEndpoint(Ipv4Address address)
{
    std::unique_ptr<CWireEndpoint> endpoint(new CWireEndpoint(*this, address));
    // The wire keeps a bare pointer while the caller owns the endpoint; the endpoint's destructor
    // takes it off this list.
    Endpoints_.push_back(endpoint.get());
    return endpoint;
}

void CInProcessWire::Inject(const SWireDatagram& datagram)
{
    Deliver(datagram, false);
}

void CInProcessWire::Send(const SWireDatagram& datagram)
{
    ++SentCount_;
    if (OnSend)
    {
        OnSend(datagram);
    }
    // Tested after the count and OnSend, so a datagram lost on purpose is still counted and seen.
    if (DropIf && DropIf(datagram))
    {
        return;
    }
    Deliver(datagram, true);
}

void CInProcessWire::Deliver(const SWireDatagram& datagram, bool withFaults)
{
    for (CWireEndpoint* endpoint : Endpoints_)
    {
        if (!endpoint->Open_ || endpoint->Port_ != datagram.DestinationPort)
        {
            continue;
        }
        if (datagram.Destination == kBroadcastAddress || datagram.Destination == endpoint->Address_)
        {
            DeliverTo(*endpoint, datagram, withFaults);
        }
    }
}

// Draws chances separately for each receiver, so one broadcast may reach some endpoints and miss
// others. The order and number of draws decide what a given seed produces; changing either changes
// every seeded run.
void CInProcessWire::DeliverTo(CWireEndpoint& endpoint, const SWireDatagram& datagram,
                               bool withFaults)
{
    int copies = 1;
    if (withFaults)
    {
        if (NextChance() < Faults_.Drop)
        {
            return;
        }
        if (NextChance() < Faults_.Duplicate)
        {
            copies = 2;
        }
    }
    for (int i = 0; i < copies; ++i)
    {
        if (withFaults && !endpoint.Waiting_.empty() && NextChance() < Faults_.Reorder)
        {
            // Goes in just before the last waiting datagram: with A, B waiting, C gives A, C, B.
            endpoint.Waiting_.insert(endpoint.Waiting_.end() - 1, datagram);
        }
        else
        {
            endpoint.Waiting_.push_back(datagram);
        }
    }
}

bool CInProcessWire::PortTaken(Ipv4Address address, std::uint16_t port) const
{
    return std::any_of(Endpoints_.begin(), Endpoints_.end(),
                       [&](const CWireEndpoint* e)
                       { return e->Open_ && e->Address_ == address && e->Port_ == port; });
}

double CInProcessWire::NextChance()
{
    // xorshift32: small, fast and the same on every machine.
    State_ ^= State_ << 13;
    State_ ^= State_ >> 17;
    State_ ^= State_ << 5;
    // The state is never zero, so the result lies strictly between 0 and 1: a chance of 0.0 never
    // hits and 1.0 always does. From state 1 the shifts give 8193, 8193, then 270369, which is
    // about 0.00006.
    return double(State_) / 4294967296.0;
}

CWireEndpoint::CWireEndpoint(CInProcessWire& wire, Ipv4Address address)
    : Wire_(&wire), Address_(address)
{
}

CWireEndpoint::~CWireEndpoint()
{
    if (Wire_)
    {
        auto& list = Wire_->Endpoints_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

EOpenResult CWireEndpoint::Open(std::uint16_t port, int& errorNumber)
{
    // Closing first frees the endpoint's own port, so reopening on the same port does not find
    // itself in PortTaken.
    Close();
    if (!Wire_)
    {
        errorNumber = ENETDOWN;
        return EOpenResult::CreateFailed;
    }
    if (port == 0)
    {
        do
        {
            port = Wire_->NextFreePort_++;
        } while (Wire_->PortTaken(Address_, port));
    }
    else if (Wire_->PortTaken(Address_, port))
    {
        errorNumber = EADDRINUSE;
        return EOpenResult::BindFailed;
    }
    Port_ = port;
    Open_ = true;
    errorNumber = 0;
    return EOpenResult::Opened;
}

bool CWireEndpoint::SendTo(Ipv4Address address, std::uint16_t port, const std::uint8_t* data,
                           std::size_t size, int& errorNumber)
{
    if (!Open_ || !Wire_)
    {
        errorNumber = EBADF;
        return false;
    }
    SWireDatagram datagram;
    datagram.Source = Address_;
    datagram.SourcePort = Port_;
    datagram.Destination = address;
    datagram.DestinationPort = port;
    datagram.Bytes.assign(data, data + size);
    Wire_->Send(datagram);
    // True means handed to the wire, not delivered: as with UDP, a loss or a missing receiver goes
    // unreported.
    return true;
}

EReceiveResult CWireEndpoint::Receive(std::uint8_t* buffer, std::size_t capacity,
                                      SReceivedDatagram& from, int& errorNumber)
{
    if (!Open_)
    {
        errorNumber = EBADF;
        return EReceiveResult::Failed;
    }
    if (Waiting_.empty())
    {
        return EReceiveResult::Nothing;
    }
    const SWireDatagram& datagram = Waiting_.front();
    // Like a socket asked for the true length: the copy is cut to the buffer, the length is
    // the datagram's own.
    const std::size_t copied = std::min(capacity, datagram.Bytes.size());
    if (copied > 0)
    {
        std::memcpy(buffer, datagram.Bytes.data(), copied);
    }
    from.Length = datagram.Bytes.size();
    from.Source = datagram.Source;
    from.SourcePort = datagram.SourcePort;
    // Last, because datagram refers to the queue's front element and dies with it.
    Waiting_.pop_front();
    return EReceiveResult::Datagram;
}

void CWireEndpoint::Close()
{
    Open_ = false;
    Port_ = 0;
    Waiting_.clear();
}
} // namespace NPlatform
