/*
 * Opens the socket, sends chat and carries received messages from the socket to the sink. Receive
 * drains the socket, and TakeIn hands each checked datagram to the connection matching its real
 * source, where the messages wait. CollectMessages then takes them out, checks each record and
 * posts the accepted ones. RelayableMessages only looks at a peer's waiting messages, so it has to
 * run after Receive and before CollectMessages empties them.
 */
#include "network/NetPImple.h"

#include "core/ReportHelpers.h"
#include "network/AddressText.h"
#include "network/HandshakeMessages.h"

#include <algorithm>
#include <cstring>

namespace NNetwork
{
namespace
{
const char* OpenFailureText(NPlatform::EOpenResult result)
{
    switch (result)
    {
    case NPlatform::EOpenResult::CreateFailed:
        return "Failed creating socket in network initialization";
    case NPlatform::EOpenResult::BindFailed:
        return "Failed binding socket in network initialization";
    case NPlatform::EOpenResult::BroadcastFailed:
        return "Failed to enable broadcasts in network initialization";
    // Init asks for a text only after a failure, so success has none.
    case NPlatform::EOpenResult::Opened:
        break;
    }
    return "";
}
} // namespace

CNetPImple::CNetPImple(std::unique_ptr<NPlatform::IDatagramTransport> transport,
                       SNetworkIdentity identity, IReceivedMessageSink& sink)
    : Transport_(std::move(transport)), Identity_(std::move(identity)), Sink_(sink)
{
    Broadcast_.SetPeer(NPlatform::kBroadcastAddress, kNetworkPort);
}

CNetPImple::~CNetPImple()
{
    if (Transport_)
    {
        Transport_->Close();
    }
}

bool CNetPImple::Init()
{
    // Cleared first, so that every failing path below leaves the network marked as off, even when
    // an earlier Init had succeeded.
    Running_ = false;
    if (!Transport_)
    {
        LogError("Failed creating socket in network initialization");
        return false;
    }
    int error = 0;
    const NPlatform::EOpenResult result = Transport_->Open(kNetworkPort, error);
    if (result != NPlatform::EOpenResult::Opened)
    {
        Transport_->Close();
        LogError(OpenFailureText(result));
        ConsolePrint("The network is off (socket error " + std::to_string(error) +
                     "). Is another copy of the game running here?");
        return false;
    }
    Running_ = true;
    return true;
}

bool CNetPImple::ConnectToHostIndex(std::size_t /*index*/)
{
    ConsolePrint("Only a client connects to a host: use \"setnetmode client\" first");
    return false;
}

void CNetPImple::ListFoundHosts() const
{
    for (std::size_t i = 0; i < FoundHosts_.size(); ++i)
    {
        const CConnection& host = FoundHosts_[i];
        ConsolePrint(std::to_string(i) + " " + host.GetName() + ": " +
                     FormatAddress(host.GetAddress()));
    }
}

// The name prefix counts towards the 498 bytes a chat record can hold. A longer line is shown
// whole on this console but reaches the peers cut.
void CNetPImple::SendChat(const std::string& text)
{
    const std::string line = Identity_.HostName + ": " + text;
    ConsolePrint(line);
    const RecordBytes record = BuildChatRecord(line);
    SendToAllPeers(record.data(), record.size(), true);
}

bool CNetPImple::IsLocalAddress(std::uint32_t address) const
{
    return std::find(Identity_.LocalAddresses.begin(), Identity_.LocalAddresses.end(), address) !=
           Identity_.LocalAddresses.end();
}

// Compares addresses only, not ports, and returns the first match or null. The pointer goes into
// the vector, so it must not be kept across a change to the list.
CConnection* CNetPImple::FindConnection(std::vector<CConnection>& list, std::uint32_t address)
{
    for (CConnection& connection : list)
    {
        if (connection.GetAddress() == address)
        {
            return &connection;
        }
    }
    return nullptr;
}

// Needs Transport_ to be set, which Init checks before it reports success.
void CNetPImple::Flush(CConnection& connection, float frameDelta)
{
    connection.Flush(*Transport_, Identity_.OwnAddress, frameDelta);
}

void CNetPImple::Receive()
{
    // A bounded drain: a burst cannot stall the frame, and steady traffic above one datagram
    // a frame does not pile up in the socket.
    for (std::size_t i = 0; i < kMaxDatagramsPerUpdate; ++i)
    {
        NPlatform::SReceivedDatagram from;
        int error = 0;
        const NPlatform::EReceiveResult result =
            Transport_->Receive(ReceiveBuffer_.data(), ReceiveBuffer_.size(), from, error);
        if (result == NPlatform::EReceiveResult::Nothing)
        {
            return;
        }
        if (result == NPlatform::EReceiveResult::Failed)
        {
            // A lasting failure is logged once, not every frame. A datagram that arrives resets
            // the memory: errors 5, 5, a datagram, then 5 again give two log lines.
            if (error != LastReceiveError_)
            {
                LogError("Failed on recvfrom call.");
                LastReceiveError_ = error;
            }
            return;
        }
        LastReceiveError_ = 0;
        // The next pass overwrites ReceiveBuffer_, so TakeIn must be done with the bytes when it
        // returns.
        TakeIn(ReceiveBuffer_.data(), from);
    }
}

void CNetPImple::TakeIn(const std::uint8_t* bytes, const NPlatform::SReceivedDatagram& from)
{
    // Our own broadcasts come back from one of our addresses: the real source decides, not
    // the sender field, which anyone can write.
    if (IsLocalAddress(from.Source))
    {
        return;
    }
    SDatagramView datagram;
    // from.Length is the true length and may exceed what the buffer holds; ReadDatagram refuses
    // anything above 595 before it reads a byte.
    const EDatagramFault fault = ReadDatagram(bytes, from.Length, datagram);
    if (fault != EDatagramFault::None)
    {
        DropLog_.Report(from.Source, "a datagram", DescribeDatagramFault(fault));
        return;
    }
    SProcessResult result;
    // The order matters: a known machine's datagram goes to its own connection even when it was
    // sent to the broadcast address, which keeps its sequence and acknowledgement state in one
    // place. An unknown machine gets in only by broadcast.
    if (CConnection* peer = FindConnection(Peers_, from.Source))
    {
        result = peer->ProcessPacket(datagram, from.Source);
    }
    else if (CConnection* host = FindConnection(FoundHosts_, from.Source))
    {
        result = host->ProcessPacket(datagram, from.Source);
    }
    else if (datagram.Destination == NPlatform::kBroadcastAddress)
    {
        // Many machines share this connection, so its single sequence count could not follow them
        // all; false makes it refuse reliable messages.
        result = Broadcast_.ProcessPacket(datagram, from.Source, false);
    }
    else
    {
        DropLog_.Report(from.Source, "a datagram", "not connected and not a broadcast");
        return;
    }
    if (result.OutsideWindow > 0)
    {
        DropLog_.Report(from.Source, "reliable messages",
                        "more than 1024 ahead of the last one delivered");
    }
    if (result.Sequenced > 0)
    {
        DropLog_.Report(from.Source, "reliable messages", "sent to the broadcast connection");
    }
}

void CNetPImple::Admit(std::vector<SDeliveredMessage> from, ERecordOrigin origin,
                       std::vector<SDeliveredMessage>& collected)
{
    for (SDeliveredMessage& message : from)
    {
        // A null result means the record is accepted; otherwise the text is the reason to log. A
        // refused record is dropped alone, and the others keep their order.
        if (const char* why = CheckReceivedRecord(message, origin))
        {
            DropLog_.Report(message.Source,
                            "a message " + std::to_string(RecordId(message.Record.data())), why);
            continue;
        }
        collected.push_back(std::move(message));
    }
}

// The pointers lead into the peer's delivered messages, so they hold only until those are taken or
// more are delivered.
std::vector<const SDeliveredMessage*> CNetPImple::RelayableMessages(const CConnection& peer)
{
    std::vector<const SDeliveredMessage*> relayable;
    for (const SDeliveredMessage& message : peer.GetDelivered())
    {
        const std::uint32_t id = RecordId(message.Record.data());
        // The handshake is between one client and the host; nobody else needs it.
        if (id == kGameBroadcastId || id == kConnectMessageId)
        {
            continue;
        }
        // Refused records are skipped without a report, because Admit checks them again in
        // CollectMessages and logs them there.
        if (!CheckReceivedRecord(message, ERecordOrigin::Peer))
        {
            relayable.push_back(&message);
        }
    }
    return relayable;
}

void CNetPImple::CollectMessages()
{
    // Everything is gathered before anything is posted: the game may hand a record straight
    // back (a handshake), and that changes the lists walked here.
    std::vector<SDeliveredMessage> collected;
    for (CConnection& peer : Peers_)
    {
        Admit(peer.TakeDelivered(), ERecordOrigin::Peer, collected);
    }
    for (CConnection& host : FoundHosts_)
    {
        // Only the handshake goes on now; game messages wait in the connection for the
        // acceptance to make it the peer (they are then taken as the peer's), and are dropped
        // with it when it never does.
        Admit(host.TakeDeliveredWhere(
                  [](const SDeliveredMessage& message)
                  {
                      const std::uint32_t id = RecordId(message.Record.data());
                      return id == kGameBroadcastId || id == kConnectMessageId;
                  }),
              ERecordOrigin::FoundHost, collected);
        // Runs after the handshake records are taken out, so they do not use up the limit. The
        // oldest stay: of 70 waiting messages the last 6 go.
        if (host.TrimDelivered(kMaxHeldMessages) > 0)
        {
            DropLog_.Report(host.GetAddress(), "messages",
                            "more than 64 waiting for a host not connected");
        }
    }
    Admit(Broadcast_.TakeDelivered(), ERecordOrigin::Broadcast, collected);
    // Only the local list is walked from here on, so the sink may lead to changes in Peers_ or
    // FoundHosts_.
    for (SDeliveredMessage& message : collected)
    {
        Sink_.PostReceivedMessage(std::move(message));
    }
}
} // namespace NNetwork
