#include "network/Server.h"

#include "core/ReportHelpers.h"
#include "network/AddressText.h"
#include "network/HandshakeMessages.h"

namespace NNetwork
{
void CServer::Update(float frameDelta)
{
    if (!Running_)
    {
        return;
    }
    Receive();

    AnnounceTimer_ -= frameDelta;
    if (AnnounceTimer_ <= kTimerTolerance)
    {
        AnnounceTimer_ = kAnnounceInterval;
        Announce();
    }

    // Each peer gets what every other peer delivered in this update, before the delivered
    // lists go to the game. Reliable ones take this connection's own sequence numbers.
    std::vector<std::vector<const SDeliveredMessage*>> relayable;
    relayable.reserve(Peers_.size());
    for (const CConnection& peer : Peers_)
    {
        relayable.push_back(RelayableMessages(peer));
    }
    for (std::size_t to = 0; to < Peers_.size(); ++to)
    {
        for (std::size_t from = 0; from < Peers_.size(); ++from)
        {
            if (from == to)
            {
                continue;
            }
            for (const SDeliveredMessage* message : relayable[from])
            {
                Peers_[to].QueueMessage(message->Record.data(), message->Record.size(),
                                        message->Reliable());
            }
        }
        Flush(Peers_[to], frameDelta);
    }

    CollectMessages();
}

void CServer::Announce()
{
    SGameBroadcast broadcast;
    broadcast.Version = Identity_.GameVersion;
    broadcast.HostAddress = Identity_.OwnAddress;
    broadcast.HostName = Identity_.HostName;
    const RecordBytes record = BuildGameBroadcast(broadcast);
    // Alone in a packet of its own, sent at once rather than waiting for the current packet.
    CPacket packet;
    packet.AddMessage(record.data(), record.size());
    Broadcast_.QueuePacket(packet);
    Flush(Broadcast_, 0.0f);
}

void CServer::OnConnectMessage(const std::uint8_t* record, std::size_t size)
{
    SConnectMessage request;
    if (!ReadConnectMessage(record, size, request) ||
        request.AddresseeAddress != Identity_.OwnAddress ||
        FindConnection(Peers_, request.SenderAddress))
    {
        return;
    }
    if (Peers_.size() >= kMaxPeers)
    {
        DropLog_.Report(request.SenderAddress, "a connection request", "the host is full");
        return;
    }
    ConsolePrint("Accepted incoming connection from " + request.SenderName);
    CConnection peer(request.SenderAddress, request.SenderName);
    SConnectMessage acceptance;
    acceptance.SenderName = Identity_.HostName;
    acceptance.SenderAddress = Identity_.OwnAddress;
    acceptance.AddresseeAddress = request.SenderAddress;
    const RecordBytes answer = BuildConnectMessage(acceptance);
    peer.QueueMessage(answer.data(), answer.size(), true);
    Peers_.push_back(std::move(peer));
}

void CServer::SendToAllPeers(const std::uint8_t* record, std::size_t size, bool reliable)
{
    for (CConnection& peer : Peers_)
    {
        peer.QueueMessage(record, size, reliable);
    }
}
} // namespace NNetwork
