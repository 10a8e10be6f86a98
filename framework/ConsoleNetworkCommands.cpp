// The console's network commands: the role, the hosts the client found, connecting, chat.
// The network object exists only once setnetmode has chosen a role.

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "framework/ConsoleCommands.h"
#include "network/AddressText.h"
#include "network/NetPImple.h"
#include "network/Network.h"

#include <cstdlib>

namespace
{
bool HasNetwork()
{
    if (g_ppNetwork && *g_ppNetwork)
    {
        return true;
    }
    ConsolePrint("The network is off: choose a role with \"setnetmode host\" or \"setnetmode "
                 "client\"");
    return false;
}
} // namespace

void CConsoleCommands::CmdChat()
{
    // The text as typed after the command word: joined without separators, "chat hi there"
    // would arrive as "hithere".
    std::string text;
    for (std::size_t i = 0; i < Args_.size(); ++i)
    {
        text += (i ? " " : "") + Args_[i];
    }
    NNetwork::SendChat(text);
}

void CConsoleCommands::CmdSetNetMode()
{
    const std::string& mode = FirstArg();
    if (mode == "host" || mode == "client")
    {
        // A failure to start has been logged (the port taken, no socket).
        if (NNetwork::CreateNetwork(mode == "host"))
        {
            const NNetwork::CNetPImple& network = **g_ppNetwork;
            ConsolePrint(std::string(network.IsHost() ? "Hosting" : "Looking for hosts") + " as " +
                         network.GetHostName() + " (" +
                         NNetwork::FormatAddress(network.GetOwnAddress()) + ")");
        }
        return;
    }
    ConsolePrint("Aw, you fail.  Try \"setnetmode host\" or \"setnetmode client\"");
}

void CConsoleCommands::CmdListNetHosts()
{
    if (!HasNetwork())
    {
        return;
    }
    NNetwork::ListFoundHosts();
    // Once connected the client has no found hosts left; the machines it talks to are
    // listed instead.
    const NNetwork::CNetPImple& network = **g_ppNetwork;
    for (const NNetwork::CConnection& peer : network.GetPeers())
    {
        ConsolePrint(std::string(network.IsHost() ? "Peer " : "Connected to ") + peer.GetName() +
                     ": " + NNetwork::FormatAddress(peer.GetAddress()));
    }
}

void CConsoleCommands::CmdConnectHostIndex()
{
    if (HasNetwork())
    {
        NNetwork::ConnectToHostIndex(std::atoi(FirstArg().c_str()));
    }
}

void CConsoleCommands::CmdConnectHostIp()
{
    if (HasNetwork())
    {
        NNetwork::ConnectToAddress(FirstArg());
    }
}
