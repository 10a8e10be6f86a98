// netprobe: the game's network object without the game, for tests between machines (or
// network namespaces). It takes a role, runs frames of 1/60 s in real time, calls the network
// operations the console's commands call, and prints every console line on stdout.
//
//   netprobe host|client [--frames N] [--connect ADDRESS] [--chat TEXT] [--until TEXT]
//                        [--spray]
//
// --connect  lists ADDRESS as a found host at the start, as "connecthostip" does
// --chat     sends TEXT as chat once connected
// --until    ends the run (after one more second for the last acknowledgements) once a
//            console line holds TEXT; exits 0 then, 1 when the frames run out first
// --spray    before starting, broadcasts a handful of malformed datagrams to port 8008
//
// Only for machines on a test network: the host broadcasts to every machine it can reach.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "game/GameMessageWire.h"
#include "network/AddressText.h"
#include "network/Client.h"
#include "network/Network.h"
#include "network/NetworkIdentity.h"
#include "network/Packet.h"
#include "network/Server.h"
#include "network/WireBytes.h"
#include "platform/Timer.h"
#include "platform/net/UdpSocket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

struct SOptions
{
    bool Host = false;
    int Frames = 600;
    std::string Connect;
    std::string Chat;
    std::string Until;
    bool Spray = false;
};

bool ReadOptions(int argc, char** argv, SOptions& options)
{
    if (argc < 2 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "client") != 0))
    {
        return false;
    }
    options.Host = std::strcmp(argv[1], "host") == 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--spray")
        {
            options.Spray = true;
        }
        else if (option == "--frames" && hasValue)
        {
            options.Frames = std::atoi(argv[++i]);
        }
        else if (option == "--connect" && hasValue)
        {
            options.Connect = argv[++i];
        }
        else if (option == "--chat" && hasValue)
        {
            options.Chat = argv[++i];
        }
        else if (option == "--until" && hasValue)
        {
            options.Until = argv[++i];
        }
        else
        {
            return false;
        }
    }
    return true;
}

// The console: every line goes straight to stdout; it notes when the awaited text appears.
class CProbeConsole final : public IReportSink
{
public:
    explicit CProbeConsole(std::string until) : Until_(std::move(until)) {}

    void ReportError(const std::string& text) override { Print("ERROR: " + text); }
    void Print(const std::string& text) override
    {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        Matched |= !Until_.empty() && text.find(Until_) != std::string::npos;
    }
    void ShowFatalError(const std::string& text) override { Print("FATAL: " + text); }

    bool Matched = false;

private:
    std::string Until_;
};

// The game logic's part: the handshake goes back to the network object, chat is printed.
class CProbeGame : public NNetwork::IReceivedMessageSink
{
public:
    void PostReceivedMessage(NNetwork::SDeliveredMessage message) override
    {
        Queue.push_back(NGameWire::DecodeReceived(message.Record.data(), message.Record.size(),
                                                  message.Source));
    }

    void Drain(NNetwork::CNetPImple& network)
    {
        std::vector<GameMessagePtr> records;
        records.swap(Queue);
        for (const GameMessagePtr& record : records)
        {
            if (!record)
            {
                continue;
            }
            switch (record->Id)
            {
            case MSG_CHAT:
                ConsolePrint(static_cast<const SChatMessage&>(*record).Text);
                break;
            case MSG_GAME_BROADCAST:
                network.OnGameBroadcast(static_cast<const SGameBroadcastMessage&>(*record));
                break;
            case MSG_CONNECT:
                network.OnConnectMessage(static_cast<const SConnectMessage&>(*record));
                break;
            default:
                ConsolePrint("Received message " + std::to_string(record->Id));
                break;
            }
        }
    }

    std::vector<GameMessagePtr> Queue;
};

// Malformed datagrams of the kinds a careless or hostile machine could send.
void Spray()
{
    NPlatform::CUdpSocket socket;
    int error = 0;
    if (socket.Open(0, error) != NPlatform::EOpenResult::Opened)
    {
        std::printf("spray: no socket (error %d)\n", error);
        return;
    }
    NNetwork::CPacket good;
    std::vector<std::uint8_t> chat(20, 0);
    NNetwork::WriteU32(chat.data(), 15);
    good.AddMessage(chat.data(), chat.size());
    good.SetDestination(NPlatform::kBroadcastAddress);
    const std::vector<std::uint8_t> base(good.Data(), good.Data() + good.WireSize());

    std::vector<std::vector<std::uint8_t>> datagrams;
    datagrams.emplace_back(base.begin(), base.begin() + 40); // too short
    datagrams.push_back(base);
    datagrams.back().resize(1200, 0x41); // too long: cut by the receiver's buffer
    datagrams.push_back(base);
    datagrams.back()[33] = 'X'; // marker
    datagrams.push_back(base);
    NNetwork::WriteU16(datagrams.back().data() + 48, 65535); // payload length
    datagrams.push_back(base);
    datagrams.back()[50] = 200; // count
    datagrams.push_back(base);
    NNetwork::WriteU16(datagrams.back().data() + 52, 3); // a message shorter than its header
    for (const auto& datagram : datagrams)
    {
        socket.SendTo(NPlatform::kBroadcastAddress, NNetwork::kNetworkPort, datagram.data(),
                      datagram.size(), error);
    }
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ReadOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: netprobe host|client [--frames N] [--connect ADDRESS] "
                             "[--chat TEXT] [--until TEXT] [--spray]\n");
        return 2;
    }
    CProbeConsole console(options.Until);
    InstallReportSink(&console);
    InitGlobalSettings();

    if (options.Spray)
    {
        Spray();
    }

    std::unique_ptr<NNetwork::CNetPImple> network;
    g_ppNetwork = &network;
    CProbeGame game;
    NNetwork::SNetworkIdentity identity =
        NNetwork::ReadNetworkIdentity(g_Settings.sNetworkAddress, g_Settings.uGameVersion);
    auto socket = std::make_unique<NPlatform::CUdpSocket>();
    if (options.Host)
    {
        network = std::make_unique<NNetwork::CServer>(std::move(socket), identity, game);
    }
    else
    {
        network = std::make_unique<NNetwork::CClient>(std::move(socket), identity, game);
    }
    if (!network->Init())
    {
        return 1;
    }
    ConsolePrint("netprobe: " + std::string(options.Host ? "host" : "client") + " " +
                 NNetwork::GetHostName() + " at " + NNetwork::FormatAddress(identity.OwnAddress));
    if (!options.Connect.empty())
    {
        NNetwork::ConnectToAddress(options.Connect);
    }

    bool listed = false;
    bool chatted = false;
    int linger = -1;
    const std::int64_t frequency = NPlatform::PerformanceFrequency();
    std::int64_t next = NPlatform::PerformanceCounter();
    for (int frame = 0; frame < options.Frames; ++frame)
    {
        NNetwork::UpdateNetwork(kFrame);
        game.Drain(*network);
        if (!listed && !network->GetFoundHosts().empty())
        {
            NNetwork::ListFoundHosts();
            listed = true;
        }
        if (!chatted && !options.Chat.empty() && !network->GetPeers().empty())
        {
            NNetwork::SendChat(options.Chat);
            chatted = true;
        }
        if (console.Matched && linger < 0)
        {
            linger = 60;
        }
        if (linger >= 0 && linger-- == 0)
        {
            return 0;
        }
        next += frequency / 60;
        const std::int64_t wait = (next - NPlatform::PerformanceCounter()) * 1000 / frequency;
        NPlatform::SleepMilliseconds(int(wait));
    }
    return options.Until.empty() ? 0 : 1;
}
