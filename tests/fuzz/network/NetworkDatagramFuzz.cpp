// Fuzzes everything that reads a received datagram: the datagram reader, then the same bytes
// delivered to a host (from its connected peer and from a stranger) and to a client (from the
// host it is asking and from a stranger), each of which takes them in, delivers, filters,
// answers and posts what it admits. The first input byte picks the route.

#include "game/GameMessageWire.h"
#include "network/Client.h"
#include "network/DatagramReader.h"
#include "network/HandshakeMessages.h"
#include "network/Server.h"
#include "platform/testing/InProcessWire.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
using NPlatform::MakeIpv4Address;

constexpr std::uint32_t kHost = MakeIpv4Address(10, 77, 0, 1);
constexpr std::uint32_t kClient = MakeIpv4Address(10, 77, 0, 2);
constexpr std::uint32_t kStranger = MakeIpv4Address(10, 77, 0, 9);
constexpr float kFrame = 1.0f / 60.0f;

// Hands the handshake back as the game logic does and checks what else arrives.
class CGameStandIn : public NNetwork::IReceivedMessageSink
{
public:
    void PostReceivedMessage(NNetwork::SDeliveredMessage message) override
    {
        // As the game does: the game's decoder, which the filter has already passed it.
        GameMessagePtr record =
            NGameWire::DecodeReceived(message.Record.data(), message.Record.size(), message.Source);
        if (!record || record->Id < MSG_CHAT || record->Id > MSG_PLAYER_EVENT)
        {
            __builtin_trap(); // only whole network records may reach the game
        }
        Queue.push_back(std::move(record));
    }

    void Drain(NNetwork::CNetPImple& network)
    {
        std::vector<GameMessagePtr> records;
        records.swap(Queue);
        for (const GameMessagePtr& record : records)
        {
            if (record->Id == MSG_GAME_BROADCAST)
            {
                network.OnGameBroadcast(static_cast<const SGameBroadcastMessage&>(*record));
            }
            else if (record->Id == MSG_CONNECT)
            {
                network.OnConnectMessage(static_cast<const SConnectMessage&>(*record));
            }
        }
    }

    std::vector<GameMessagePtr> Queue;
};

struct SWorld
{
    NPlatform::CInProcessWire Wire{1};
    CGameStandIn HostGame, ClientGame;
    std::unique_ptr<NNetwork::CNetPImple> Host, Client;

    SWorld()
    {
        NNetwork::SNetworkIdentity hostIdentity{"fuzzhost", kHost, {kHost}, 1};
        NNetwork::SNetworkIdentity clientIdentity{"fuzzclient", kClient, {kClient}, 1};
        Host =
            std::make_unique<NNetwork::CServer>(Wire.MakeEndpoint(kHost), hostIdentity, HostGame);
        Client = std::make_unique<NNetwork::CClient>(Wire.MakeEndpoint(kClient), clientIdentity,
                                                     ClientGame);
        Host->Init();
        Client->Init();
        for (int i = 0; i < 30; ++i)
        {
            Frame();
        }
    }

    void Frame()
    {
        Host->Update(kFrame);
        HostGame.Drain(*Host);
        Client->Update(kFrame);
        ClientGame.Drain(*Client);
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The network's reports, silenced: every datagram would log its flaws.
    KovFuzz::QuietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    // The reader alone, on exactly the bytes that arrived.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    NNetwork::SDatagramView view;
    NNetwork::ReadDatagram(bytes.data(), bytes.size(), view);

    // A fresh host and client now and then, so that both connected and searching states are
    // fuzzed and nothing grows without end.
    static std::unique_ptr<SWorld> world;
    static unsigned inputs = 0;
    if (!world || ++inputs % 2000 == 0)
    {
        world = std::make_unique<SWorld>();
    }
    static constexpr std::uint32_t kSources[] = {kClient, kStranger, kHost, kStranger};
    static constexpr std::uint32_t kTargets[] = {kHost, kHost, kClient, kClient};
    const unsigned route = data[0] % 4;
    world->Wire.Inject(
        {kSources[route], NNetwork::kNetworkPort, kTargets[route], NNetwork::kNetworkPort, bytes});
    world->Frame();
    return 0;
}
