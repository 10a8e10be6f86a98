// Every place where a received datagram's content could be trusted, each with a crafted
// datagram from another machine: it is dropped, the drop is logged once however often it
// comes, nothing reaches the game and nothing breaks.

#include "NetworkRig.h"
#include "network/HandshakeMessages.h"
#include "network/Packet.h"
#include "network/WireBytes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace NNetwork;
using namespace NetworkTest;

RecordBytes Record(std::uint32_t id, std::size_t size, std::uint32_t sequence = 0)
{
    RecordBytes record(size, 0);
    WriteU32(record.data(), id);
    WriteU32(record.data() + 8, sequence);
    return record;
}

RecordBytes Chat(const std::string& text, std::uint32_t sequence = 0)
{
    RecordBytes record = Record(15, 12 + text.size() + 1, sequence);
    std::memcpy(record.data() + 12, text.data(), text.size());
    return record;
}

std::vector<std::uint8_t> Datagram(const std::vector<RecordBytes>& records,
                                   std::uint32_t destination, std::uint32_t acknowledgement = 0)
{
    CPacket packet;
    for (const RecordBytes& record : records)
    {
        EXPECT_TRUE(packet.AddMessage(record.data(), record.size()));
    }
    packet.SetDestination(destination);
    packet.SetAcknowledgement(acknowledgement);
    return std::vector<std::uint8_t>(packet.Data(), packet.Data() + packet.WireSize());
}

class TrustTableTest : public testing::Test
{
protected:
    // A host with one connected client; the log starts empty.
    void Connect()
    {
        ASSERT_TRUE(rig.RunUntil([&] { return client.Network->GetPeers().size() == 1; }, 60));
        rig.Run(30);
        log.Clear();
    }

    void Send(std::uint32_t from, std::uint32_t to, const std::vector<std::uint8_t>& bytes,
              int times = 3)
    {
        for (int i = 0; i < times; ++i)
        {
            rig.Wire.Inject({from, kNetworkPort, to, kNetworkPort, bytes});
            rig.Run(1);
        }
    }

    int Drops() const { return log.ErrorCount("Network: dropped"); }

    LogCapture log;
    CNetworkRig rig;
    SMachine& host = rig.Add("kovhost", kHostAddress, true);
    SMachine& client = rig.Add("kovclient", kClientAddress, false);
};

struct SSpoiled
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* why;
};

class MalformedDatagramTest : public TrustTableTest, public testing::WithParamInterface<SSpoiled>
{
};

// T1, T2, T6, T7, T8: the reader's checks, from a connected peer.
TEST_P(MalformedDatagramTest, IsDroppedAndLoggedOnce)
{
    Connect();
    std::vector<std::uint8_t> bytes = Datagram({Chat("hi", 2), Chat("ho", 3)}, kHostAddress);
    GetParam().spoil(bytes);
    Send(kClientAddress, kHostAddress, bytes);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(log.ErrorCount(GetParam().why), 1);
    EXPECT_TRUE(host.Game.Received.empty());
    EXPECT_EQ(host.Network->GetPeers()[0].GetLastDelivered(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedDatagramTest,
    testing::Values(SSpoiled{"T1Short", [](auto& b) { b.resize(83); }, "shorter than 84 bytes"},
                    SSpoiled{"T1Oversized", [](auto& b) { b.resize(1400, 0x41); },
                             "longer than 595 bytes"},
                    SSpoiled{"T1LengthBeyondBytes", [](auto& b) { b.resize(90); },
                             "payload length beyond the datagram's end"},
                    SSpoiled{"T2Marker", [](auto& b) { std::memcpy(b.data() + 32, "!KOW!", 5); },
                             "no \"!KOV!\" marker"},
                    SSpoiled{"T6Length", [](auto& b) { WriteU16(b.data() + 48, 65535); },
                             "payload length above 511"},
                    SSpoiled{"T7Count", [](auto& b) { b[50] = 254; }, "message count above 15"},
                    SSpoiled{"T8ShortRecord",
                             [](auto& b)
                             {
                                 WriteU16(b.data() + 52, 4);
                                 WriteU16(b.data() + 54, 26);
                             },
                             "shorter than its 12-byte header"},
                    SSpoiled{"T8SizesTooLarge", [](auto& b) { WriteU16(b.data() + 54, 40000); },
                             "do not add up"}),
    [](const testing::TestParamInfo<SSpoiled>& info) { return std::string(info.param.name); });

// T3: our own broadcast comes back from our own address, whatever its sender field says; a
// stranger's announcement that claims our address in that field is still judged by its source.
TEST_F(TrustTableTest, T3TheRealSourceDecidesWhatIsOurOwn)
{
    // The client must not hear the host and connect, or it would ignore announcements.
    rig.Wire.DropIf = [](const NPlatform::SWireDatagram& d) { return d.Source == kHostAddress; };
    std::vector<std::uint8_t> own =
        Datagram({BuildGameBroadcast(1, kStrangerAddress, "mirror")}, 0xFFFFFFFFu);
    WriteU32(own.data() + 4, kStrangerAddress);
    Send(kClientAddress, kClientAddress, own);
    EXPECT_TRUE(client.Network->GetFoundHosts().empty());
    EXPECT_EQ(log.ErrorCount(), 0) << "our own datagrams are not even refused";

    std::vector<std::uint8_t> stranger =
        Datagram({BuildGameBroadcast(1, kStrangerAddress, "stranger")}, 0xFFFFFFFFu);
    WriteU32(stranger.data() + 4, kClientAddress); // claims to be the client itself
    Send(kStrangerAddress, kClientAddress, stranger, 1);
    EXPECT_EQ(log.Count("Recieved game broadcast from stranger"), 1);
}

// T4: a datagram marked for the broadcast connection may carry only unreliable handshakes.
TEST_F(TrustTableTest, T4TheBroadcastConnectionTakesOnlyUnreliableHandshakes)
{
    Connect();
    Send(kStrangerAddress, kHostAddress, Datagram({Record(20, 44)}, 0xFFFFFFFFu));
    EXPECT_EQ(log.ErrorCount("a record other than a handshake from a machine not connected"), 1);
    const RecordBytes reliableRequest = []
    {
        RecordBytes r = BuildConnectMessage("sneaky", kStrangerAddress, kHostAddress);
        WriteU32(r.data() + 8, 5);
        return r;
    }();
    Send(kStrangerAddress, kHostAddress, Datagram({reliableRequest}, 0xFFFFFFFFu));
    EXPECT_EQ(log.ErrorCount("sent to the broadcast connection"), 1);
    EXPECT_EQ(Drops(), 2);
    EXPECT_EQ(host.Network->GetPeers().size(), 1u);
    EXPECT_EQ(host.Network->GetBroadcastConnection().GetWaitingCount(), 0u);
    // And a unicast from a machine that is neither peer nor found host goes nowhere.
    Send(kStrangerAddress, kHostAddress, Datagram({Chat("hi")}, kHostAddress));
    EXPECT_EQ(log.ErrorCount("not connected and not a broadcast"), 1);
    EXPECT_TRUE(host.Game.Received.empty());
}

// T5: an acknowledgement beyond what was sent must not free messages queued later.
TEST_F(TrustTableTest, T5AnAcknowledgementFromTheFutureFreesNothingLater)
{
    Connect();
    // The host has sent one reliable message (the acceptance); the peer claims 1000.
    Send(kClientAddress, kHostAddress, Datagram({}, kHostAddress, 1000), 1);
    EXPECT_EQ(host.Network->GetPeers()[0].GetHighestAcknowledgement(), 1u);
    // The first copy of the next message is lost, and a datagram from the peer follows: had
    // the 1000 been kept, that datagram would free the message and it would never arrive.
    int lost = 0;
    rig.Wire.DropIf = [&](const NPlatform::SWireDatagram& d)
    { return d.Source == kHostAddress && d.Destination == kClientAddress && lost++ == 0; };
    host.Network->SendChat("still here");
    ASSERT_TRUE(rig.RunUntil([&] { return lost == 1; }, 30));
    Send(kClientAddress, kHostAddress, Datagram({}, kHostAddress, 0), 1);
    EXPECT_EQ(host.Network->GetPeers()[0].GetUnacknowledgedCount(), 1u);
    ASSERT_TRUE(rig.RunUntil([&] { return !client.Game.Received.empty(); }, 120));
    EXPECT_EQ(lost, 2) << "the first copy was lost and a resent one arrived";
}

// T9: a reliable message far ahead is not kept, and does not make the host send for ever.
TEST_F(TrustTableTest, T9AFarAheadSequenceIsRefused)
{
    Connect();
    std::size_t replies = 0;
    rig.Wire.OnSend = [&](const NPlatform::SWireDatagram& d)
    { replies += d.Source == kHostAddress && d.Destination == kClientAddress; };
    Send(kClientAddress, kHostAddress, Datagram({Chat("later", 5000)}, kHostAddress));
    EXPECT_EQ(log.ErrorCount("more than 1024 ahead of the last one delivered"), 1);
    EXPECT_EQ(host.Network->GetPeers()[0].GetWaitingCount(), 0u);
    rig.Run(60 * 3);
    EXPECT_LE(replies, 3u) << "at most an acknowledgement per copy, then quiet";
    EXPECT_TRUE(host.Game.Received.empty());
}

// T10: peers may send only the game's network records, whole and terminated; the host relays
// only what it admits.
TEST_F(TrustTableTest, T10OnlyWholeNetworkRecordsFromPeersReachTheGame)
{
    SMachine& other = rig.Add("other", kSecondClientAddress, false);
    ASSERT_TRUE(rig.RunUntil([&] { return other.Network->GetPeers().size() == 1; }, 60));
    Connect();
    RecordBytes unterminated = Record(15, 20);
    std::memset(unterminated.data() + 12, 'x', 8);
    RecordBytes badName = Record(20, 44);
    std::memset(badName.data() + 20, 'n', 16);
    const std::vector<RecordBytes> bad = {
        Record(9, 100), Record(1, 28),  Record(3, 16),  Record(6, 16),  Record(7, 16),
        Record(23, 16), Record(10, 12), Record(24, 12), Record(19, 87), Record(20, 43),
        Record(0, 12),  unterminated,   badName,        Record(21, 16)};
    std::uint32_t sequence = 1;
    for (const RecordBytes& record : bad)
    {
        RecordBytes copy = record;
        WriteU32(copy.data() + 8, sequence++);
        Send(kClientAddress, kHostAddress, Datagram({copy, Chat("fine", sequence++)}, kHostAddress),
             1);
    }
    rig.Run(60);
    ASSERT_EQ(host.Game.Received.size(), bad.size()) << "only the good chat of each datagram";
    for (const RecordBytes& record : host.Game.Received)
    {
        EXPECT_EQ(RecordId(record.data()), 15u);
    }
    ASSERT_EQ(other.Game.Received.size(), bad.size()) << "the relay passes on the same";
    EXPECT_EQ(log.ErrorCount("not a message that travels between machines"), 1);
    EXPECT_EQ(log.ErrorCount("shorter than its layout"), 1);
    EXPECT_EQ(log.ErrorCount("a text without its terminator"), 1);
    EXPECT_EQ(host.Network->GetPeers()[0].GetLastDelivered(), sequence - 1)
        << "refused reliable records still count as delivered, so the stream goes on";
}

// A found host (heard, not connected) cannot pile up messages in the client: they wait for the
// connection up to a limit.
TEST_F(TrustTableTest, AFoundHostsWaitingMessagesAreCapped)
{
    rig.Wire.DropIf = [](const NPlatform::SWireDatagram& d) { return d.Source == kHostAddress; };
    Send(kSecondClientAddress, kClientAddress,
         Datagram({BuildGameBroadcast(1, kSecondClientAddress, "flooder")}, 0xFFFFFFFFu), 1);
    ASSERT_EQ(client.Network->GetFoundHosts().size(), 1u);
    std::uint32_t sequence = 1;
    for (int i = 0; i < 10; ++i)
    {
        std::vector<RecordBytes> chats;
        for (int j = 0; j < 10; ++j)
        {
            chats.push_back(Chat("x", sequence++));
        }
        Send(kSecondClientAddress, kClientAddress, Datagram(chats, kClientAddress), 1);
    }
    EXPECT_EQ(client.Network->GetFoundHosts()[0].GetDelivered().size(), 64u);
    EXPECT_EQ(log.ErrorCount("more than 64 waiting for a host not connected"), 1);
    EXPECT_TRUE(client.Game.Received.empty());
}

// T11: an announcement that names another machine as the host, and one with an unterminated
// name.
TEST_F(TrustTableTest, T11AnnouncementsNameTheirRealSource)
{
    rig.Wire.DropIf = [](const NPlatform::SWireDatagram& d) { return d.Source == kHostAddress; };
    Send(kSecondClientAddress, kClientAddress,
         Datagram({BuildGameBroadcast(1, kStrangerAddress, "thirdparty")}, 0xFFFFFFFFu));
    EXPECT_EQ(log.ErrorCount("a handshake naming a sender other than its source"), 1);
    EXPECT_EQ(log.Count("Recieved game broadcast from thirdparty"), 0);
    EXPECT_TRUE(client.Network->GetFoundHosts().empty());

    RecordBytes longName = BuildGameBroadcast(1, kSecondClientAddress, "");
    std::memset(longName.data() + 20, 'L', 16);
    Send(kSecondClientAddress, kClientAddress, Datagram({longName}, 0xFFFFFFFFu), 1);
    const std::string sixteen(16, 'L');
    EXPECT_EQ(log.Count("Recieved game broadcast from " + sixteen), 1);
    bool listed = false;
    for (const CConnection& found : client.Network->GetFoundHosts())
    {
        listed |= found.GetName() == sixteen;
    }
    EXPECT_TRUE(listed);
}

// T12: a request that names another machine as its sender.
TEST_F(TrustTableTest, T12RequestsNameTheirRealSource)
{
    Send(kSecondClientAddress, kHostAddress,
         Datagram({BuildConnectMessage("victim", kStrangerAddress, kHostAddress)}, 0xFFFFFFFFu));
    EXPECT_EQ(log.ErrorCount("a handshake naming a sender other than its source"), 1);
    for (const CConnection& peer : host.Network->GetPeers())
    {
        EXPECT_NE(peer.GetAddress(), kStrangerAddress);
    }
    RecordBytes longName = BuildConnectMessage("", kSecondClientAddress, kHostAddress);
    std::memset(longName.data() + 12, 'N', 16);
    Send(kSecondClientAddress, kHostAddress, Datagram({longName}, 0xFFFFFFFFu), 1);
    EXPECT_EQ(log.Count("Accepted incoming connection from " + std::string(16, 'N')), 1);
}

// T13: an acceptance from a machine other than the host being asked.
TEST_F(TrustTableTest, T13AForgedAcceptanceConnectsNothing)
{
    // The client hears the host but the host's answers never arrive.
    rig.Wire.DropIf = [](const NPlatform::SWireDatagram& d)
    { return d.Source == kHostAddress && d.Destination == kClientAddress; };
    ASSERT_TRUE(rig.RunUntil([&] { return client.Client().GetPendingHost() != nullptr; }, 30));
    RecordBytes acceptance = BuildConnectMessage("kovhost", kHostAddress, kClientAddress);
    WriteU32(acceptance.data() + 8, 1);
    Send(kStrangerAddress, kClientAddress, Datagram({acceptance}, kClientAddress));
    Send(kStrangerAddress, kClientAddress,
         Datagram({BuildConnectMessage("kovhost", kHostAddress, kClientAddress)}, 0xFFFFFFFFu));
    EXPECT_TRUE(client.Network->GetPeers().empty());
    EXPECT_EQ(log.Count("Connection established"), 0);
    EXPECT_EQ(log.ErrorCount("not connected and not a broadcast"), 1);
    EXPECT_EQ(log.ErrorCount("a handshake naming a sender other than its source"), 1);
}
} // namespace
