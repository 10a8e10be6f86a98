/*
 * Runs the client's way from hearing hosts to talking to one. Broadcasts fill the found list,
 * Update picks an entry and keeps asking it, and a matching acceptance moves that entry to the
 * peer list and empties the found list. The pending host is an index into the found list, so the
 * two must change together.
 */
#include "network/Client.h"

#include "core/ReportHelpers.h"
#include "network/HandshakeMessages.h"

namespace NNetwork
{
void CClient::Update(float frameDelta)
{
    if (!Running_)
    {
        return;
    }
    Receive();

    // Picks a host only when none is being asked, so a choice made through ConnectToHostIndex is
    // not overridden while it is pending.
    if (Peers_.empty() && !PendingHost_ && !FoundHosts_.empty())
    {
        PendingHost_ = 0;
        PendingTimeout_ = kPendingHostTimeout;
    }
    PendingTimeout_ -= frameDelta;
    if (PendingHost_)
    {
        if (PendingTimeout_ <= kTimerTolerance)
        {
            // No answer: the next update asks the first found host again.
            PendingHost_.reset();
            PendingTimeout_ = kPendingHostTimeout;
        }
        else
        {
            const RecordBytes record = BuildConnectMessage(Identity_.HostName, Identity_.OwnAddress,
                                                           FoundHosts_[*PendingHost_].GetAddress());
            // Sent unreliably, as the request is queued again in every update until an answer or
            // the timeout.
            Broadcast_.QueueMessage(record.data(), record.size(), false);
            Flush(Broadcast_, frameDelta);
        }
    }

    for (CConnection& peer : Peers_)
    {
        for (const SOutgoingMessage& message : ToAllPeers_)
        {
            // QueueMessage copies the record and gives each reliable copy the peer's own sequence
            // number.
            peer.QueueMessage(message.Record.data(), message.Record.size(), message.Reliable);
        }
        Flush(peer, frameDelta);
    }
    // Cleared even without a peer, so messages sent before a connection exists are dropped, not
    // saved for later.
    ToAllPeers_.clear();

    CollectMessages();
}

void CClient::OnGameBroadcast(const SGameBroadcastMessage& broadcast)
{
    if (!Peers_.empty() || broadcast.GameVersion != Identity_.GameVersion ||
        FindConnection(FoundHosts_, broadcast.HostAddress))
    {
        return;
    }
    if (FoundHosts_.size() >= kMaxFoundHosts)
    {
        DropLog_.Report(broadcast.HostAddress, "a game broadcast", "16 hosts are listed already");
        return;
    }
    ConsolePrint("Recieved game broadcast from " + broadcast.HostName);
    FoundHosts_.emplace_back(broadcast.HostAddress, broadcast.HostName);
}

void CClient::OnConnectMessage(const SConnectMessage& acceptance)
{
    // The pending test must come first, since the last condition uses the index. The acceptance
    // must name this client and come from the host being asked.
    if (!PendingHost_ || !Peers_.empty() || acceptance.AddresseeAddress != Identity_.OwnAddress ||
        acceptance.SenderAddress != FoundHosts_[*PendingHost_].GetAddress())
    {
        return;
    }
    ConsolePrint("Connection established with " + acceptance.SenderName);
    // The found host's connection goes on as the peer: it has already delivered the
    // acceptance and must acknowledge it.
    Peers_.push_back(std::move(FoundHosts_[*PendingHost_]));
    // Reset along with the list, or the index would point into an empty one.
    PendingHost_.reset();
    FoundHosts_.clear();
}

bool CClient::ConnectToHostIndex(std::size_t index)
{
    if (!Peers_.empty())
    {
        ConsolePrint("Already connected to " + Peers_.front().GetName());
        return false;
    }
    if (index >= FoundHosts_.size())
    {
        ConsolePrint("No host with index " + std::to_string(index) +
                     ": \"listnethosts\" lists the hosts found");
        return false;
    }
    // Nothing is sent here; the next Update starts asking. A host already being asked is replaced,
    // and the new one gets the full timeout.
    PendingHost_ = index;
    PendingTimeout_ = kPendingHostTimeout;
    return true;
}

void CClient::SendToAllPeers(const std::uint8_t* record, std::size_t size, bool reliable)
{
    // The bytes are copied, so the caller may reuse its buffer at once.
    ToAllPeers_.push_back({RecordBytes(record, record + size), reliable});
}

std::uint32_t CClient::GetConnectedHostAddress() const
{
    return Peers_.empty() ? 0 : Peers_.front().GetAddress();
}

const CConnection* CClient::GetPendingHost() const
{
    // Points into the found list, so it must not be kept across an update or an acceptance, which
    // can change that list.
    return PendingHost_ ? &FoundHosts_[*PendingHost_] : nullptr;
}
} // namespace NNetwork
