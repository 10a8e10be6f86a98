/*
 * Runs the host's frame: receive, announce when due, relay between peers, send, and only then post
 * the records to the game. Connection requests come back later through OnConnectMessage, which
 * adds the peer that the following updates serve.
 */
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
        // Set afresh, not added to, so a frame of 7 seconds brings one announcement, not two.
        AnnounceTimer_ = kAnnounceInterval;
        Announce();
    }

    // Each peer gets what every other peer delivered in this update, before the delivered
    // lists go to the game. Reliable ones take this connection's own sequence numbers.
    std::vector<std::vector<const SDeliveredMessage*>> relayable;
    relayable.reserve(Peers_.size());
    for (const CConnection& peer : Peers_)
    {
        // These are pointers to the delivered records, so those lists must stay unchanged until
        // the relay loops end; that is why CollectMessages comes last.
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
    const RecordBytes record =
        BuildGameBroadcast(Identity_.GameVersion, Identity_.OwnAddress, Identity_.HostName);
    // Alone in a packet of its own, sent at once rather than waiting for the current packet.
    CPacket packet;
    packet.AddMessage(record.data(), record.size());
    Broadcast_.QueuePacket(packet);
    Flush(Broadcast_, 0.0f);
}

void CServer::OnConnectMessage(const SConnectMessage& request)
{
    // A client repeats its request until it is answered, so one from an existing peer is ignored.
    // This precedes the limit check, which keeps such repeats from being logged as refusals on a
    // full host.
    if (request.AddresseeAddress != Identity_.OwnAddress ||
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
    const RecordBytes answer =
        BuildConnectMessage(Identity_.HostName, Identity_.OwnAddress, request.SenderAddress);
    // Queued before the peer joins the list, so the acceptance precedes anything relayed to it.
    peer.QueueMessage(answer.data(), answer.size(), true);
    // May move the stored connections: hold no pointer or reference into Peers_ across this call.
    Peers_.push_back(std::move(peer));
}

void CServer::SendToAllPeers(const std::uint8_t* record, std::size_t size, bool reliable)
{
    // Only queues; the Flush in Update does the sending.
    for (CConnection& peer : Peers_)
    {
        peer.QueueMessage(record, size, reliable);
    }
}
} // namespace NNetwork
