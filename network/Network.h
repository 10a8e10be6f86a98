#pragma once
// The network operations the rest of the game calls (the console's commands, the main menu,
// the frame). They act on the application's network object, which exists only once a role
// has been chosen; without it each does nothing (or gives its "none" answer).

#include <cstdint>
#include <string>

namespace NNetwork
{
// Replaces the network object by a new one in the host or the client role (the old one's
// socket is closed first) and starts it. False when it could not start: it then stays inert
// and the error log says why.
bool CreateNetwork(bool host);
void DestroyNetwork();

// Once per frame.
void UpdateNetwork(float frameDelta);

// Client: lists the typed address as a found host named "Remote host", so the client asks it.
void ConnectToAddress(const std::string& text);
// Client: asks the found host with that index.
bool ConnectToHostIndex(int index);
// One console line per found host.
void ListFoundHosts();
// Shows "<host name>: <text>" on the console and sends it to every peer.
void SendChat(const std::string& text);

// This machine's host name as the network gives it, or "unknown" without a network object.
std::string GetHostName();
// This machine's own address, or 0 without a network object.
std::uint32_t GetLocalAddress();
} // namespace NNetwork
