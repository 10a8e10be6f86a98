// Host and client roles on the in-process wire: announcements, the list of found hosts, the
// handshake, chat through the host's relay, retries, the caps on peers and found hosts and a
// network object that could not start.

#include "NetworkRig.h"
#include "network/HandshakeMessages.h"
#include "network/Packet.h"
#include "network/WireBytes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace NNetwork;
using namespace NetworkTest;

// Meant for a client, whose only peer is its host. A host with two clients would give false here.
bool Connected(SMachine& client)
{
    return client.Network->GetPeers().size() == 1;
}

// The text begins after the 12-byte record header and is read up to its first zero byte, so the
// record must hold a terminated string.
std::string ChatText(const RecordBytes& record)
{
    return reinterpret_cast<const char*>(record.data() + 12);
}

class RolesTest : public testing::Test
{
protected:
    // Declared before the rig so that it captures from before the first machine exists until after
    // the last is destroyed. All machines share it, so a count covers the whole rig and not one
    // machine.
    LogCapture log;
    CNetworkRig rig;
};

TEST_F(RolesTest, AClientFindsTheHostConnectsAndBothSayIt)
{
    // Machines run in the order they are added, so here the host's frame comes before the
    // client's.
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    ASSERT_TRUE(rig.RunUntil([&] { return Connected(client); }, 60));
    EXPECT_EQ(log.Count("Recieved game broadcast from kovhost"), 1);
    EXPECT_EQ(log.Count("Accepted incoming connection from kovclient"), 1);
    EXPECT_EQ(log.Count("Connection established with kovhost"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_EQ(host.Network->GetPeers().size(), 1u);
    EXPECT_EQ(host.Network->GetPeers()[0].GetAddress(), kClientAddress);
    EXPECT_EQ(host.Network->GetPeers()[0].GetName(), "kovclient");
    EXPECT_EQ(client.Network->GetPeers()[0].GetAddress(), kHostAddress);
    // Connecting empties the client's list of found hosts and ends the pending request.
    EXPECT_TRUE(client.Network->GetFoundHosts().empty());
    EXPECT_EQ(client.Client().GetPendingHost(), nullptr);

    // The acceptance is acknowledged: the host stops offering it, and the link goes quiet
    // but for the announcements.
    rig.Run(60);
    EXPECT_EQ(host.Network->GetPeers()[0].GetUnacknowledgedCount(), 0u);
    // Announcements go to the broadcast address and are left out, so anything counted here would
    // be a resend or a late request between the two machines.
    std::size_t unicast = 0;
    rig.Wire.OnSend = [&](const NPlatform::SWireDatagram& d)
    { unicast += d.Destination != NPlatform::kBroadcastAddress; };
    rig.Run(60 * 10);
    EXPECT_EQ(unicast, 0u);
    EXPECT_EQ(log.Count("Accepted incoming connection"), 1) << "later requests are ignored";
}

TEST_F(RolesTest, AMessageThatTravelsWithTheAcceptanceIsNotLost)
{
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    // The wait is on the host's side: it has taken the client as a peer, but the client has not
    // yet learned of it. RunUntil checks between frames, so the chat is queued before the host's
    // next update.
    ASSERT_TRUE(rig.RunUntil([&] { return host.Network->GetPeers().size() == 1; }, 60));
    // Queued behind the acceptance, it shares its datagram and reaches the client while the
    // host is still only a found host there.
    host.Network->SendChat("welcome");
    std::size_t records = 0;
    rig.Wire.OnSend = [&](const NPlatform::SWireDatagram& d)
    {
        if (d.Source == kHostAddress && d.Destination == kClientAddress && records == 0)
        {
            // Byte 50 of a datagram is its message count. Only the first datagram from host to
            // client is looked at, since records stays at that count afterwards.
            records = d.Bytes[50];
        }
    };
    // The queue keeps handshake records out of Received, so the one record counted here is the
    // chat.
    ASSERT_TRUE(rig.RunUntil([&] { return client.Game.Received.size() == 1; }, 60));
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(ChatText(client.Game.Received[0]), "kovhost: welcome");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RolesTest, TheHostAnnouncesAtOnceAndThenEveryThreeSeconds)
{
    rig.Add("kovhost", kHostAddress, true);
    std::vector<int> frames;
    // Declared outside the loop because the hook reads it to note the frame in which each datagram
    // was sent.
    int frame = 0;
    rig.Wire.OnSend = [&](const NPlatform::SWireDatagram& d)
    {
        EXPECT_EQ(d.Destination, NPlatform::kBroadcastAddress);
        EXPECT_EQ(d.Bytes.size(), 84u + 36u);
        frames.push_back(frame);
    };
    for (frame = 0; frame < 60 * 10; ++frame)
    {
        rig.Run(1);
    }
    // Three seconds at 60 frames a second are 180 frames; the next announcement would fall on
    // frame 720, beyond the 600 run here.
    EXPECT_EQ(frames, (std::vector<int>{0, 180, 360, 540}));
}

TEST_F(RolesTest, TheHostRelaysChatBetweenTwoClients)
{
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    SMachine& first = rig.Add("alpha", kClientAddress, false);
    SMachine& second = rig.Add("beta", kSecondClientAddress, false);
    ASSERT_TRUE(rig.RunUntil([&] { return Connected(first) && Connected(second); }, 120));
    EXPECT_EQ(host.Network->GetPeers().size(), 2u);

    first.Network->SendChat("hello there");
    ASSERT_TRUE(rig.RunUntil([&] { return !second.Game.Received.empty(); }, 60));
    // The clients are not peers of each other, so the host receives the line for itself and also
    // passes it on to the second client.
    ASSERT_EQ(host.Game.Received.size(), 1u);
    EXPECT_EQ(ChatText(host.Game.Received[0]), "alpha: hello there");
    EXPECT_EQ(ChatText(second.Game.Received[0]), "alpha: hello there");
    EXPECT_TRUE(first.Game.Received.empty()) << "nobody sends it back to its author";
    // The rig's queue stores chat without printing it, so the only line in the shared log comes
    // from the sender.
    EXPECT_EQ(log.Count("alpha: hello there"), 1) << "shown once, by its author";

    host.Network->SendChat("welcome");
    ASSERT_TRUE(rig.RunUntil([&] { return first.Game.Received.size() == 1; }, 60));
    // The wait above ends when the first client has its copy. These frames let the second client's
    // copy arrive, and would also bring in a duplicate that the exact counts below reject.
    rig.Run(30);
    EXPECT_EQ(ChatText(first.Game.Received[0]), "kovhost: welcome");
    ASSERT_EQ(second.Game.Received.size(), 2u);
    EXPECT_EQ(ChatText(second.Game.Received[1]), "kovhost: welcome");
}

TEST_F(RolesTest, ChatArrivesInOrderOverABadWireAndThroughTheRelay)
{
    // Set before any machine is added, so the handshake has to get through the faults as well. The
    // wire's fixed seed makes each run meet the same ones.
    rig.Wire.SetFaults({0.25, 0.1, 0.2});
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    SMachine& other = rig.Add("other", kSecondClientAddress, false);
    ASSERT_TRUE(rig.RunUntil([&] { return Connected(client) && Connected(other); }, 60 * 30));
    // Forty lines are sent over 80 frames, without waiting for one to arrive before the next is
    // sent.
    for (int i = 0; i < 40; ++i)
    {
        client.Network->SendChat("line " + std::to_string(i));
        rig.Run(2);
    }
    // The relay keeps them reliable (a sequence number on the wire means reliable), so the
    // other client gets every one, in order, too.
    ASSERT_TRUE(rig.RunUntil(
        [&] { return host.Game.Received.size() == 40 && other.Game.Received.size() == 40; },
        60 * 30));
    // The wait demanded exactly 40 records on both sides, so a lost or repeated line would already
    // have failed it; this loop checks the order.
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(ChatText(host.Game.Received[i]), "kovclient: line " + std::to_string(i));
        EXPECT_EQ(ChatText(other.Game.Received[i]), "kovclient: line " + std::to_string(i));
    }
}

TEST_F(RolesTest, AnUpdateTakesAtMost64Datagrams)
{
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    rig.Run(2); // the first announcement and its own copy coming back are past
    // The request names the stranger itself as the machine being asked, so the host reads it but
    // takes no peer from it.
    const RecordBytes request = BuildConnectMessage("someone", kStrangerAddress, kStrangerAddress);
    CPacket packet;
    packet.AddMessage(request.data(), request.size());
    packet.SetDestination(NPlatform::kBroadcastAddress);
    const std::vector<std::uint8_t> bytes(packet.Data(), packet.Data() + packet.WireSize());
    for (int i = 0; i < 100; ++i)
    {
        rig.Wire.Inject({kStrangerAddress, kNetworkPort, kHostAddress, kNetworkPort, bytes});
    }
    host.Frame();
    // 100 waiting less the 64 taken in one update leaves 36, which the next update clears.
    EXPECT_EQ(host.Endpoint->WaitingCount(), 36u);
    host.Frame();
    EXPECT_EQ(host.Endpoint->WaitingCount(), 0u);
}

// Hands the record straight to the network object through the decoder, without the wire, so a host
// can be announced that has no machine in the rig.
void Announce(SMachine& client, std::uint32_t address, const std::string& name,
              std::uint32_t version = 1)
{
    HandBack(*client.Network, BuildGameBroadcast(version, address, name));
}

TEST_F(RolesTest, ListFoundHostsPrintsIndexNameAndAddress)
{
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    // The index is the order in which hosts were first heard. A repeated address keeps its place,
    // and a host with a different version gets none.
    Announce(client, MakeIpv4Address(10, 77, 0, 1), "kovhost");
    Announce(client, MakeIpv4Address(192, 0, 2, 7), "other");
    Announce(client, MakeIpv4Address(10, 77, 0, 1), "kovhost");  // heard again: nothing new
    Announce(client, MakeIpv4Address(10, 77, 0, 8), "newer", 2); // another version
    EXPECT_EQ(log.Count("Recieved game broadcast from kovhost"), 1);
    EXPECT_EQ(log.Count("Recieved game broadcast from newer"), 0);
    // Cleared so that the counts below see only what the listing prints.
    log.Clear();
    client.Network->ListFoundHosts();
    EXPECT_EQ(log.Count("0 kovhost: 10.77.0.1"), 1);
    EXPECT_EQ(log.Count("1 other: 192.0.2.7"), 1);
    EXPECT_EQ(client.Network->GetFoundHosts().size(), 2u);
}

TEST_F(RolesTest, ConnectHostIndexAsksTheChosenHost)
{
    // Both hosts are added ahead of the client, so their first announcements are already waiting
    // when the client has its first frame.
    SMachine& first = rig.Add("first", kHostAddress, true);
    SMachine& second = rig.Add("second", kSecondClientAddress, true);
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    rig.Run(1); // both announcements are heard; no host is asked yet
    ASSERT_EQ(client.Network->GetFoundHosts().size(), 2u);
    // With two hosts found, the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_FALSE(client.Network->ConnectToHostIndex(2));
    EXPECT_EQ(log.Count("No host with index 2"), 1);
    // True means only that the request was started; the connection is made in the frames that
    // follow.
    EXPECT_TRUE(client.Network->ConnectToHostIndex(1));
    ASSERT_TRUE(rig.RunUntil([&] { return Connected(client); }, 60));
    EXPECT_EQ(client.Network->GetPeers()[0].GetName(), "second");
    EXPECT_EQ(second.Network->GetPeers().size(), 1u);
    // Requests are broadcast, so this host hears them too, but they name the other host's address
    // and it must not answer.
    EXPECT_TRUE(first.Network->GetPeers().empty());
    EXPECT_FALSE(client.Network->ConnectToHostIndex(0));
    EXPECT_EQ(log.Count("Already connected to second"), 1);
    EXPECT_FALSE(first.Network->ConnectToHostIndex(0));
}

TEST_F(RolesTest, AConnectedClientIgnoresAnnouncements)
{
    rig.Add("kovhost", kHostAddress, true);
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    ASSERT_TRUE(rig.RunUntil([&] { return Connected(client); }, 60));
    rig.Add("late", kSecondClientAddress, true);
    // Four seconds cover the late host's first announcement and the one three seconds after it.
    rig.Run(60 * 4);
    EXPECT_TRUE(client.Network->GetFoundHosts().empty());
    EXPECT_EQ(log.Count("Recieved game broadcast from late"), 0);
}

TEST_F(RolesTest, AHostThatNeverAnswersIsAskedAgainEveryFiveSeconds)
{
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    Announce(client, kStrangerAddress, "silent");
    // The client drops a silent host after five seconds, about 300 frames, and picks it again from
    // its list in the next frame without a new announcement. In 660 frames that happens twice. The
    // tolerance of one frame allows for rounding as float frame times are summed.
    std::vector<int> dropped; // frames after which no host was being asked
    for (int frame = 0; frame < 60 * 11; ++frame)
    {
        client.Frame();
        if (!client.Client().GetPendingHost())
        {
            dropped.push_back(frame);
        }
    }
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_NEAR(dropped[0], 299, 1);
    EXPECT_NEAR(dropped[1], 599, 1);
    // The requests name the silent host and go to everyone.
    std::size_t datagrams = 0;
    // Installed only now, so it counts just the 60 frames run below.
    rig.Wire.OnSend = [&](const NPlatform::SWireDatagram& d)
    {
        EXPECT_EQ(d.Destination, NPlatform::kBroadcastAddress);
        EXPECT_EQ(ReadU32(d.Bytes.data() + 82), 17u);
        // Records start at byte 82, and a connect record holds the address of the host being asked
        // 32 bytes in.
        EXPECT_EQ(ReadU32(d.Bytes.data() + 82 + 32), kStrangerAddress);
        ++datagrams;
    };
    rig.Run(60);
    // One second at five datagrams a second gives 5, or one more or less depending on where in the
    // interval the count begins.
    EXPECT_GE(datagrams, 4u);
    EXPECT_LE(datagrams, 6u) << "one datagram of requests per fifth of a second";
}

TEST_F(RolesTest, AHostIgnoresRequestsForAnotherMachine)
{
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    HandBack(*host.Network, BuildConnectMessage("sneaky", kClientAddress, kStrangerAddress));
    EXPECT_TRUE(host.Network->GetPeers().empty());
    const RecordBytes addressed = BuildConnectMessage("sneaky", kClientAddress, kHostAddress);
    HandBack(*host.Network, addressed);
    // The same request again, as a client repeats it until it is answered, must add no second peer
    // and no second log line.
    HandBack(*host.Network, addressed);
    EXPECT_EQ(host.Network->GetPeers().size(), 1u);
    EXPECT_EQ(log.Count("Accepted incoming connection from sneaky"), 1);
}

TEST_F(RolesTest, TheHostTakesAtMostEightPeers)
{
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    for (std::uint8_t i = 0; i < 9; ++i)
    {
        rig.Add("client" + std::to_string(i), MakeIpv4Address(10, 77, 0, 10 + i), false);
    }
    rig.Run(60 * 2);
    EXPECT_EQ(host.Network->GetPeers().size(), 8u);
    // The ninth client keeps asking during these two seconds, yet the refusal is logged once and
    // not for each request.
    EXPECT_EQ(log.ErrorCount("the host is full"), 1);
    EXPECT_EQ(log.Count("Connection established with kovhost"), 8);
}

TEST_F(RolesTest, AClientListsAtMostSixteenHosts)
{
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
    for (std::uint8_t i = 0; i < 20; ++i)
    {
        // Each address is different, since a repeated one would not count as a new host. The last
        // four of the twenty are left out of the list and of the log.
        Announce(client, MakeIpv4Address(10, 77, 1, i), "host" + std::to_string(i));
    }
    EXPECT_EQ(client.Network->GetFoundHosts().size(), 16u);
    EXPECT_EQ(log.Count("Recieved game broadcast from"), 16);
}

TEST_F(RolesTest, ATakenPortLeavesTheNewObjectInertAndSaysSo)
{
    SMachine& first = rig.Add("kovhost", kHostAddress, true);
    EXPECT_TRUE(first.Network->IsRunning());
    // Drops what the first host logged, so the counts below belong to the second object alone.
    log.Clear();
    SMachine& second = rig.Add("kovhost", kHostAddress, true); // the same machine, port taken
    EXPECT_FALSE(second.Network->IsRunning());
    EXPECT_EQ(log.ErrorCount("Failed binding socket in network initialization"), 1);
    // 98 is the Linux error number for an address already in use.
    EXPECT_EQ(log.Count("The network is off (socket error 98)"), 1);
    EXPECT_FALSE(second.Endpoint->IsOpen());
    std::size_t fromSecond = 0;
    rig.Wire.OnSend = [&](const NPlatform::SWireDatagram&) { ++fromSecond; };
    for (int i = 0; i < 60; ++i)
    {
        // Only the second machine runs, so any datagram counted would be its own. Update must stay
        // callable on an object that failed to start, and send nothing.
        second.Frame();
    }
    EXPECT_EQ(fromSecond, 0u);
    EXPECT_EQ(log.ErrorCount(), 1) << "an inert object logs nothing more";
}
} // namespace
