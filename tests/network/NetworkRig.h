#pragma once
// Machines on an in-process wire for the network tests: each has an endpoint at its own
// address, a network object in a role and a stand-in for the game logic's queue that hands
// records 16 and 17 back to the network object (as the game's handlers do) and keeps the
// rest. Frames run at 1/60 s, every machine in turn, so every run is the same.

#include "game/GameMessageWire.h"
#include "network/Client.h"
#include "network/Server.h"
#include "platform/testing/InProcessWire.h"

#include <memory>
#include <string>
#include <vector>

namespace NetworkTest
{
using NPlatform::MakeIpv4Address;

inline constexpr float kFrame = 1.0f / 60.0f;

// What the game logic's handlers of 16 and 17 do: decode the record and hand it back.
inline void HandBack(NNetwork::CNetPImple& network, const NNetwork::RecordBytes& record,
                     std::uint32_t source = 0)
{
    const GameMessagePtr message = NGameWire::DecodeReceived(record.data(), record.size(), source);
    if (message && message->Id == MSG_GAME_BROADCAST)
    {
        network.OnGameBroadcast(static_cast<const SGameBroadcastMessage&>(*message));
    }
    else if (message && message->Id == MSG_CONNECT)
    {
        network.OnConnectMessage(static_cast<const SConnectMessage&>(*message));
    }
}

// The game logic's queue, drained once a frame after the network's update.
class CGameQueue : public NNetwork::IReceivedMessageSink
{
public:
    void PostReceivedMessage(NNetwork::SDeliveredMessage message) override
    {
        Queue.push_back(std::move(message.Record));
    }

    void Drain(NNetwork::CNetPImple& network)
    {
        std::vector<NNetwork::RecordBytes> records;
        records.swap(Queue);
        for (NNetwork::RecordBytes& record : records)
        {
            const std::uint32_t id = NNetwork::RecordId(record.data());
            if (id == 16 || id == 17)
            {
                HandBack(network, record);
            }
            else
            {
                Received.push_back(std::move(record));
            }
        }
    }

    std::vector<NNetwork::RecordBytes> Queue;
    // Every record other than 16 and 17 that reached the game, in order.
    std::vector<NNetwork::RecordBytes> Received;
};

struct SMachine
{
    std::string Name;
    std::uint32_t Address = 0;
    NPlatform::CWireEndpoint* Endpoint = nullptr; // owned by the network object
    CGameQueue Game;
    std::unique_ptr<NNetwork::CNetPImple> Network;

    NNetwork::CClient& Client() { return static_cast<NNetwork::CClient&>(*Network); }
    NNetwork::CServer& Server() { return static_cast<NNetwork::CServer&>(*Network); }

    void Frame()
    {
        Network->Update(kFrame);
        Game.Drain(*Network);
    }
};

class CNetworkRig
{
public:
    explicit CNetworkRig(std::uint32_t seed = 1) : Wire(seed) {}

    SMachine& Add(const std::string& name, std::uint32_t address, bool host)
    {
        auto machine = std::make_unique<SMachine>();
        machine->Name = name;
        machine->Address = address;
        auto endpoint = Wire.MakeEndpoint(address);
        machine->Endpoint = endpoint.get();
        NNetwork::SNetworkIdentity identity;
        identity.HostName = name;
        identity.OwnAddress = address;
        identity.LocalAddresses = {address};
        if (host)
        {
            machine->Network =
                std::make_unique<NNetwork::CServer>(std::move(endpoint), identity, machine->Game);
        }
        else
        {
            machine->Network =
                std::make_unique<NNetwork::CClient>(std::move(endpoint), identity, machine->Game);
        }
        machine->Network->Init();
        Machines.push_back(std::move(machine));
        return *Machines.back();
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            for (auto& machine : Machines)
            {
                machine->Frame();
            }
        }
    }

    // Runs frames until the condition holds or the limit passes; true when it held.
    template <typename Condition>
    bool RunUntil(Condition condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
            {
                return true;
            }
            Run(1);
        }
        return condition();
    }

    NPlatform::CInProcessWire Wire;
    std::vector<std::unique_ptr<SMachine>> Machines;
};

inline constexpr std::uint32_t kHostAddress = MakeIpv4Address(10, 77, 0, 1);
inline constexpr std::uint32_t kClientAddress = MakeIpv4Address(10, 77, 0, 2);
inline constexpr std::uint32_t kSecondClientAddress = MakeIpv4Address(10, 77, 0, 3);
inline constexpr std::uint32_t kStrangerAddress = MakeIpv4Address(10, 77, 0, 99);
} // namespace NetworkTest
