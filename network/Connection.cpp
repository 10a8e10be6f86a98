#include "network/Connection.h"

#include "core/ReportHelpers.h"

#include <algorithm>
#include <utility>

namespace NNetwork
{
CConnection::CConnection() = default;

CConnection::CConnection(std::uint32_t address, std::string name, std::uint16_t port)
    : Address_(address), Port_(port), Name_(std::move(name))
{
}

void CConnection::SetPeer(std::uint32_t address, std::uint16_t port)
{
    Address_ = address;
    Port_ = port;
}

bool CConnection::QueueMessage(const std::uint8_t* record, std::size_t size, bool reliable)
{
    if (size < kRecordHeaderSize || size > kMaxPayloadLength)
    {
        LogError("A network message of " + std::to_string(size) +
                 " bytes cannot be sent: messages hold 12 to 511 bytes");
        return false;
    }
    SOutgoingMessage message{RecordBytes(record, record + size), reliable};
    WriteU32(message.Record.data() + kRecordSequenceOffset, reliable ? NextSequence_++ : 0);
    Outgoing_.push_back(std::move(message));
    return true;
}

void CConnection::QueuePacket(const CPacket& packet)
{
    PacketsToSend_.push_back(packet);
}

void CConnection::AppendToPacket(const RecordBytes& record)
{
    if (Current_.AddMessage(record.data(), record.size()))
    {
        return;
    }
    // Only a packet that holds something is set aside: every record fits an empty packet
    // (QueueMessage refuses the ones that do not), so no empty packet is ever queued.
    if (!Current_.IsEmpty())
    {
        PacketsToSend_.push_back(Current_);
        Current_.Init(0);
    }
    Current_.AddMessage(record.data(), record.size());
}

int CConnection::Flush(NPlatform::IDatagramTransport& transport, std::uint32_t ownAddress,
                       float frameDelta)
{
    ResendTimer_ -= frameDelta;
    const bool due = ResendTimer_ <= kTimerTolerance;

    // Resends are chosen before the new messages are packed, so that these (which join the
    // unacknowledged list as they are packed) are not offered twice. A message still in the
    // current packet has not left yet and is not offered again.
    std::vector<const RecordBytes*> resends;
    if (due)
    {
        for (const auto& [sequence, record] : Unacknowledged_)
        {
            if (resends.size() == kMaxResendsPerInterval)
            {
                break;
            }
            if (!Current_.ContainsSequence(sequence))
            {
                resends.push_back(&record);
            }
        }
    }

    while (!Outgoing_.empty())
    {
        SOutgoingMessage message = std::move(Outgoing_.front());
        Outgoing_.pop_front();
        AppendToPacket(message.Record);
        if (message.Reliable)
        {
            const std::uint32_t sequence = RecordSequence(message.Record.data());
            Unacknowledged_.emplace_back(sequence, std::move(message.Record));
        }
    }
    // Appending to the deque leaves its elements where they are.
    for (const RecordBytes* record : resends)
    {
        AppendToPacket(*record);
    }

    // A partly filled packet (or, to acknowledge, an empty one) leaves when nothing else
    // does and the timer has run out; the timer then holds the next one back for 0.2 s, so
    // messages queued meanwhile travel together.
    if (PacketsToSend_.empty() && due && (!Current_.IsEmpty() || AcknowledgementDue_))
    {
        ResendTimer_ = kResendInterval;
        PacketsToSend_.push_back(Current_);
        Current_.Init(0);
    }
    else if (!resends.empty())
    {
        ResendTimer_ = kResendInterval;
    }

    int bytesSent = 0;
    SendPackets(transport, ownAddress, bytesSent);
    return bytesSent;
}

void CConnection::SendPackets(NPlatform::IDatagramTransport& transport, std::uint32_t ownAddress,
                              int& bytesSent)
{
    const std::uint32_t firstWaiting = Waiting_.empty() ? 0 : Waiting_.begin()->first;
    for (CPacket& packet : PacketsToSend_)
    {
        packet.SetSender(ownAddress);
        packet.SetDestination(Address_);
        packet.SetFirstWaiting(firstWaiting);
        packet.SetAcknowledgement(LastDelivered_);
        int error = 0;
        if (transport.SendTo(Address_, Port_, packet.Data(), packet.WireSize(), error))
        {
            bytesSent += int(packet.WireSize());
            LastSendError_ = 0;
        }
        else if (error != LastSendError_)
        {
            // A lasting failure (no route, no network) is reported once, not every 0.2 s.
            LogError("Failed to send packet. " + std::to_string(error));
            LastSendError_ = error;
        }
        AcknowledgementDue_ = false;
    }
    PacketsToSend_.clear();
}

SProcessResult CConnection::ProcessPacket(const SDatagramView& datagram, std::uint32_t source,
                                          bool sequencedAllowed)
{
    SProcessResult result;
    // Nothing beyond what was sent can be acknowledged: a larger number would free reliable
    // messages that never arrived.
    const std::uint32_t acknowledgement = std::min(datagram.Acknowledgement, NextSequence_ - 1);
    HighestAcknowledgement_ = std::max(HighestAcknowledgement_, acknowledgement);
    while (!Unacknowledged_.empty() && Unacknowledged_.front().first <= HighestAcknowledgement_)
    {
        Unacknowledged_.pop_front();
    }

    // Payload order is the order the sender packed them in.
    for (std::size_t i = 0; i < datagram.Count; ++i)
    {
        const SDatagramMessage& message = datagram.Messages[i];
        const std::uint32_t sequence = RecordSequence(message.Record);
        if (sequence == 0)
        {
            Delivered_.push_back(
                {RecordBytes(message.Record, message.Record + message.Size), source});
            continue;
        }
        if (!sequencedAllowed)
        {
            ++result.Sequenced;
            continue;
        }
        AcknowledgementDue_ = true;
        if (sequence <= LastDelivered_)
        {
            continue; // a resent copy of one already delivered
        }
        if (std::uint64_t(sequence) > std::uint64_t(LastDelivered_) + kReceiveWindow)
        {
            ++result.OutsideWindow;
            continue;
        }
        if (sequence == LastDelivered_ + 1 && Waiting_.empty())
        {
            // The usual case, in order: straight through.
            ++LastDelivered_;
            Delivered_.push_back(
                {RecordBytes(message.Record, message.Record + message.Size), source});
            continue;
        }
        Waiting_.try_emplace(sequence, message.Record, message.Record + message.Size);
    }

    while (!Waiting_.empty() && Waiting_.begin()->first == LastDelivered_ + 1)
    {
        ++LastDelivered_;
        Delivered_.push_back({std::move(Waiting_.begin()->second), source});
        Waiting_.erase(Waiting_.begin());
    }
    return result;
}

std::size_t CConnection::TrimDelivered(std::size_t count)
{
    if (Delivered_.size() <= count)
    {
        return 0;
    }
    const std::size_t dropped = Delivered_.size() - count;
    Delivered_.resize(count);
    return dropped;
}

std::vector<SDeliveredMessage> CConnection::TakeDelivered()
{
    std::vector<SDeliveredMessage> taken;
    taken.swap(Delivered_);
    return taken;
}
} // namespace NNetwork
