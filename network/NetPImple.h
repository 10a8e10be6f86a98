#pragma once
// The network object: one UDP endpoint on port 8008 and the connections it keeps, in one of
// two roles (Server.h: the host, Client.h: the client). The host announces itself by
// broadcast every 3 seconds, accepts the connection requests addressed to it and relays to
// every peer what the other peers sent; the client lists the hosts it hears, asks the first
// one until it answers, and then talks to it as its peer.
//
// Everything a datagram says is checked before it is used (DatagramReader.h), each datagram is
// taken in by exactly one connection (the peer or found host it came from, otherwise the
// broadcast connection), and only the records ReceivedRecordFilter.h admits reach the game.
// The object never blocks; when its endpoint cannot be opened it stays inert.

#include "game/GameNetwork.h"
#include "network/Connection.h"
#include "network/DropLog.h"
#include "network/NetMessage.h"
#include "network/NetworkIdentity.h"
#include "network/ReceivedRecordFilter.h"
#include "platform/net/DatagramTransport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NNetwork
{
// Where the network object posts the records it received: the game logic's queue in the
// game, a stub in tests and tools. The game hands records 16 and 17 back to the network
// object's OnGameBroadcast and OnConnectMessage (IGameNetwork).
class IReceivedMessageSink
{
public:
    virtual ~IReceivedMessageSink() = default;
    // The record and the address of the machine whose datagram carried it.
    virtual void PostReceivedMessage(SDeliveredMessage message) = 0;
};

class CNetPImple : public IGameNetwork
{
public:
    CNetPImple(std::unique_ptr<NPlatform::IDatagramTransport> transport, SNetworkIdentity identity,
               IReceivedMessageSink& sink);
    ~CNetPImple() override;
    CNetPImple(const CNetPImple&) = delete;
    CNetPImple& operator=(const CNetPImple&) = delete;

    // Opens the endpoint on port 8008 (any local address, broadcasts allowed). On failure the
    // endpoint is closed, the failure is logged and the object stays inert: Update does
    // nothing.
    bool Init();
    bool IsRunning() const { return Running_; }
    virtual bool IsHost() const = 0;

    // Once per frame: receive, announce or ask, send, and post what arrived.
    virtual void Update(float frameDelta) = 0;
    // A game broadcast (16) or connection message (17) that the game handed back. Whatever
    // came from another machine names its real source (CollectMessages checked it).
    void OnGameBroadcast(const SGameBroadcastMessage& message) override = 0;
    void OnConnectMessage(const SConnectMessage& message) override = 0;

    // The console's operations.
    // One line per found host: index, name and address.
    void ListFoundHosts() const;
    // Client: ask the found host of that index (false, with a console line, when there is
    // none). The host role has nothing to connect to.
    virtual bool ConnectToHostIndex(std::size_t index);
    // Sends a record to every peer (the client in its next update, the host at once).
    virtual void SendToAllPeers(const std::uint8_t* record, std::size_t size, bool reliable) = 0;
    // Shows "<host name>: <text>" here and sends it to every peer as a chat message.
    void SendChat(const std::string& text);

    const std::string& GetHostName() const { return Identity_.HostName; }
    std::uint32_t GetOwnAddress() const override { return Identity_.OwnAddress; }
    // The client's host once connected; 0 otherwise (and always for the host role).
    std::uint32_t GetConnectedHostAddress() const override { return 0; }
    const std::vector<CConnection>& GetPeers() const { return Peers_; }
    const std::vector<CConnection>& GetFoundHosts() const { return FoundHosts_; }
    const CConnection& GetBroadcastConnection() const { return Broadcast_; }
    const CDropLog& GetDropLog() const { return DropLog_; }

protected:
    // Reads up to 64 waiting datagrams and hands each to its one connection.
    void Receive();
    // Posts every admitted record delivered since the last update: peers', found hosts',
    // then the broadcast connection's.
    void CollectMessages();
    // The admitted records a peer delivered, without handshakes: what the host relays.
    std::vector<const SDeliveredMessage*> RelayableMessages(const CConnection& peer);

    CConnection* FindConnection(std::vector<CConnection>& list, std::uint32_t address);
    bool IsLocalAddress(std::uint32_t address) const;
    void Flush(CConnection& connection, float frameDelta);

    std::unique_ptr<NPlatform::IDatagramTransport> Transport_;
    SNetworkIdentity Identity_;
    IReceivedMessageSink& Sink_;
    CConnection Broadcast_;
    std::vector<CConnection> Peers_;
    std::vector<CConnection> FoundHosts_;
    CDropLog DropLog_;
    bool Running_ = false;

private:
    void TakeIn(const std::uint8_t* bytes, const NPlatform::SReceivedDatagram& from);
    void Admit(std::vector<SDeliveredMessage> from, ERecordOrigin origin,
               std::vector<SDeliveredMessage>& collected);

    std::array<std::uint8_t, kPacketBufferSize> ReceiveBuffer_{};
    int LastReceiveError_ = 0;
};
} // namespace NNetwork
