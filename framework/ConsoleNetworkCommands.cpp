// The console's network commands: the role, the hosts the client found, connecting, chat.
// The network object exists only once setnetmode has chosen a role.

#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "framework/ConsoleCommands.h"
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
    NNetwork::SendChat(JoinArgs());
}

void CConsoleCommands::CmdSetNetMode()
{
    const std::string& mode = FirstArg();
    if (mode == "host" || mode == "client")
    {
        NNetwork::CreateNetwork(mode == "host");
        return;
    }
    ConsolePrint("Aw, you fail.  Try \"setnetmode host\" or \"setnetmode client\"");
}

void CConsoleCommands::CmdListNetHosts()
{
    if (HasNetwork())
    {
        NNetwork::ListFoundHosts();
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
