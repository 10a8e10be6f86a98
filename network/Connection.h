#pragma once
// Everything kept about one remote machine (or about the broadcast address): the messages
// waiting to be packed, the packet being filled, the packets ready to go, the reliable
// messages sent and not yet acknowledged, and on the receiving side the reliable messages
// that arrived ahead of their turn and the messages ready for the game.
//
// Reliable messages carry this connection's sequence numbers (from 1), are acknowledged
// cumulatively by every datagram coming back, and are offered again every 0.2 seconds (at most
// ten at a time) until acknowledged. Unreliable messages carry sequence 0 and are delivered at
// once. A connection owns its messages: it can be moved into a list, never copied.

#include "network/DatagramReader.h"
#include "network/NetMessage.h"
#include "network/NetworkConstants.h"
#include "network/Packet.h"
#include "platform/net/DatagramTransport.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace NNetwork
{
// What ProcessPacket refused, for the caller's log.
struct SProcessResult
{
    std::size_t OutsideWindow = 0; // reliable messages too far ahead of the last delivered one
    std::size_t Sequenced = 0;     // reliable messages where only unreliable ones may arrive
};

class CConnection
{
public:
    // A connection without a peer yet (the broadcast connection before the network starts).
    CConnection();
    CConnection(std::uint32_t address, std::string name, std::uint16_t port = kNetworkPort);
    CConnection(CConnection&&) noexcept = default;
    CConnection& operator=(CConnection&&) noexcept = default;
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    void SetPeer(std::uint32_t address, std::uint16_t port = kNetworkPort);
    std::uint32_t GetAddress() const { return Address_; }
    std::uint16_t GetPort() const { return Port_; }
    const std::string& GetName() const { return Name_; }

    // Copies the record to be sent; a reliable copy takes the next sequence number, an
    // unreliable one sequence 0. Records shorter than their 12-byte header, or too long for
    // an empty packet (512 bytes or more), are refused with a logged error.
    bool QueueMessage(const std::uint8_t* record, std::size_t size, bool reliable);
    // A finished packet that leaves as it is on the next flush (the host's announcement).
    void QueuePacket(const CPacket& packet);

    // Packs what is queued and sends what is ready; returns the bytes sent. frameDelta
    // advances the resend timer. A partly filled packet leaves at once when the timer has run
    // out, else within 0.2 s; a packet with no messages leaves only to acknowledge a reliable
    // message that arrived.
    int Flush(NPlatform::IDatagramTransport& transport, std::uint32_t ownAddress, float frameDelta);

    // Takes in a checked datagram that came from source. Acknowledged messages are freed;
    // unreliable messages are delivered at once, reliable ones in sequence order, each once.
    // With sequencedAllowed false (the broadcast connection) reliable messages are refused.
    SProcessResult ProcessPacket(const SDatagramView& datagram, std::uint32_t source,
                                 bool sequencedAllowed = true);

    // The messages delivered since the last take, in delivery order.
    const std::vector<SDeliveredMessage>& GetDelivered() const { return Delivered_; }
    std::vector<SDeliveredMessage> TakeDelivered();
    // Takes the delivered messages for which take(message) holds; the others stay, in order.
    template <typename Predicate>
    std::vector<SDeliveredMessage> TakeDeliveredWhere(Predicate take);
    // Drops the delivered messages after the first count; returns how many went.
    std::size_t TrimDelivered(std::size_t count);

    std::uint32_t GetNextSequence() const { return NextSequence_; }
    std::uint32_t GetLastDelivered() const { return LastDelivered_; }
    std::uint32_t GetHighestAcknowledgement() const { return HighestAcknowledgement_; }
    std::size_t GetUnacknowledgedCount() const { return Unacknowledged_.size(); }
    std::size_t GetWaitingCount() const { return Waiting_.size(); }
    std::size_t GetOutgoingCount() const { return Outgoing_.size(); }
    const CPacket& GetCurrentPacket() const { return Current_; }

private:
    // Adds the record to the current packet; when it does not fit, the current packet is set
    // aside to be sent and a fresh one takes the record.
    void AppendToPacket(const RecordBytes& record);
    void SendPackets(NPlatform::IDatagramTransport& transport, std::uint32_t ownAddress,
                     int& bytesSent);

    // Received ahead of their turn, by sequence number (a second copy is not kept).
    std::map<std::uint32_t, RecordBytes> Waiting_;
    std::deque<SOutgoingMessage> Outgoing_;
    // Sent and not yet acknowledged, oldest (lowest sequence) first: sequences are given in
    // packing order, so appending keeps the order.
    std::deque<std::pair<std::uint32_t, RecordBytes>> Unacknowledged_;
    std::vector<SDeliveredMessage> Delivered_;
    std::vector<CPacket> PacketsToSend_;
    std::uint32_t Address_ = 0;
    std::uint16_t Port_ = kNetworkPort;
    std::string Name_;
    CPacket Current_;
    std::uint32_t NextSequence_ = 1;
    std::uint32_t LastDelivered_ = 0;
    std::uint32_t HighestAcknowledgement_ = 0;
    float ResendTimer_ = kResendInterval;
    // A reliable message arrived since the last datagram went back: the peer waits for an
    // acknowledgement, even of a copy it resent because the first acknowledgement was lost.
    bool AcknowledgementDue_ = false;
    // The error number of the last failed send, so that a lasting failure is logged once.
    int LastSendError_ = 0;
};
template <typename Predicate>
std::vector<SDeliveredMessage> CConnection::TakeDeliveredWhere(Predicate take)
{
    std::vector<SDeliveredMessage> taken, kept;
    for (SDeliveredMessage& message : Delivered_)
    {
        (take(message) ? taken : kept).push_back(std::move(message));
    }
    Delivered_.swap(kept);
    return taken;
}
} // namespace NNetwork
