/*
 * Gives the rest of the game free functions that act on the one network object held through
 * g_ppNetwork. CreateNetwork builds that object as host or client and starts it, and UpdateNetwork
 * must then run once per frame to drive it. The other calls fetch it through Current and forward
 * to it, or fall back to a plain answer when there is none.
 */
#include "network/Network.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "network/AddressText.h"
#include "network/Client.h"
#include "network/GameMessageRoute.h"
#include "network/HandshakeMessages.h"
#include "network/Server.h"
#include "platform/net/UdpSocket.h"

namespace NNetwork
{
namespace
{
CNetPImple* Current()
{
    // Two levels can be empty: the holder itself, and the role object inside it before
    // CreateNetwork or after DestroyNetwork.
    return g_ppNetwork ? g_ppNetwork->get() : nullptr;
}
} // namespace

bool CreateNetwork(bool host)
{
    if (!g_ppNetwork)
    {
        return false;
    }
    // The old object closes its socket before the new one binds the same port.
    g_ppNetwork->reset();
    SNetworkIdentity identity =
        ReadNetworkIdentity(g_Settings.sNetworkAddress, g_Settings.uGameVersion);
    auto socket = std::make_unique<NPlatform::CUdpSocket>();
    if (host)
    {
        *g_ppNetwork =
            std::make_unique<CServer>(std::move(socket), std::move(identity), GameMessageRoute());
    }
    else
    {
        *g_ppNetwork =
            std::make_unique<CClient>(std::move(socket), std::move(identity), GameMessageRoute());
    }
    // On failure the inert object stays in place, so Current still finds it and its name and
    // address stay readable.
    return (*g_ppNetwork)->Init();
}

void DestroyNetwork()
{
    if (g_ppNetwork)
    {
        g_ppNetwork->reset();
    }
}

void UpdateNetwork(float frameDelta)
{
    if (CNetPImple* network = Current())
    {
        network->Update(frameDelta);
    }
}

void ConnectToAddress(const std::string& text)
{
    CNetPImple* network = Current();
    if (!network)
    {
        return;
    }
    // The record an announcement would bring, made here.
    SGameBroadcastMessage broadcast;
    broadcast.GameVersion = g_Settings.uGameVersion;
    broadcast.HostAddress = ParseTypedAddress(text);
    broadcast.HostName = "Remote host";
    // Handed straight to the role object, so CheckReceivedRecord never sees it. In the host role
    // the handler is empty and nothing happens.
    network->OnGameBroadcast(broadcast);
}

bool ConnectToHostIndex(int index)
{
    CNetPImple* network = Current();
    if (!network)
    {
        return false;
    }
    // Tested before the cast, since -1 as a size_t would become the largest index.
    if (index < 0)
    {
        ConsolePrint("No host with index " + std::to_string(index));
        return false;
    }
    return network->ConnectToHostIndex(std::size_t(index));
}

void ListFoundHosts()
{
    if (CNetPImple* network = Current())
    {
        network->ListFoundHosts();
    }
}

void SendChat(const std::string& text)
{
    if (CNetPImple* network = Current())
    {
        network->SendChat(text);
        // The object's SendChat already shows the line, so falling through would print it twice.
        // Without an object, "hi" appears as "unknown: hi".
        return;
    }
    ConsolePrint(GetHostName() + ": " + text);
}

std::string GetHostName()
{
    CNetPImple* network = Current();
    return network ? network->GetHostName() : "unknown";
}

std::uint32_t GetLocalAddress()
{
    CNetPImple* network = Current();
    return network ? network->GetOwnAddress() : 0;
}
} // namespace NNetwork
