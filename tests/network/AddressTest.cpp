// Addresses as text, the own address and host name a machine gives the network, and the
// console's network operations without and with a network object.

#include "NetworkRig.h"
#include "core/Globals.h"
#include "network/AddressText.h"
#include "network/Network.h"
#include "network/NetworkIdentity.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace NNetwork;
using NPlatform::MakeIpv4Address;
using NPlatform::SInterfaceAddress;

// The first address is the one that pins the byte order. The other two have four equal bytes and
// would read the same in either direction.
TEST(AddressTextTest, FormatsLowestByteFirst)
{
    EXPECT_EQ(FormatAddress(MakeIpv4Address(10, 77, 0, 1)), "10.77.0.1");
    EXPECT_EQ(FormatAddress(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(FormatAddress(0), "0.0.0.0");
}

TEST(AddressTextTest, ReadsTypedAddressesLikeTheConsole)
{
    struct SCase
    {
        const char* text;
        std::uint32_t address;
    };
    // The parser never rejects. 300 keeps its low byte, 300 - 256 = 44; absent parts and letters
    // count as 0; a fifth part is ignored. A number too large for 64 bits ends as 255, and so does
    // -1, whose low byte is all ones.
    const SCase cases[] = {
        {"10.77.0.1", MakeIpv4Address(10, 77, 0, 1)},
        {"10.77.0.300", MakeIpv4Address(10, 77, 0, 44)}, // each part kept to a byte
        {"10.77", MakeIpv4Address(10, 77, 0, 0)},
        {"", 0},
        {"a.b.c.d", 0},
        {"1.2.3.4.5", MakeIpv4Address(1, 2, 3, 4)},
        {"99999999999999999999.1.1.1", MakeIpv4Address(255, 1, 1, 1)},
        {"-1.0.0.0", MakeIpv4Address(255, 0, 0, 0)},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(ParseTypedAddress(c.text), c.address) << c.text;
    }
}

TEST(AddressTextTest, ReadsSettingsAddressesStrictly)
{
    // 7 is a marker value, so the checks can tell an output that was left alone from one that was
    // written.
    std::uint32_t address = 7;
    EXPECT_TRUE(ParseDottedAddress("192.0.2.9", address));
    EXPECT_EQ(address, MakeIpv4Address(192, 0, 2, 9));
    // Each text breaks one form rule: empty, too few parts, a trailing dot, 256 in a part, an
    // empty part, a leading space, a trailing letter, a part of four digits. The console's parser
    // would take a short address and fill it with zeros.
    for (const char* bad :
         {"", "1.2.3", "1.2.3.4.", "1.2.3.256", "1..3.4", " 1.2.3.4", "1.2.3.4x", "1234.1.1.1"})
    {
        // Set again for each text, so that a write made for one cannot carry over into the check
        // of the next.
        address = 7;
        EXPECT_FALSE(ParseDottedAddress(bad, address)) << bad;
        EXPECT_EQ(address, 7u);
    }
}

TEST(NetworkIdentityTest, TheOwnAddressIsTheFirstUpBroadcastInterfaceThatIsNotLoopback)
{
    const std::uint32_t lo = MakeIpv4Address(127, 0, 0, 1);
    const std::uint32_t lan = MakeIpv4Address(10, 77, 0, 1);
    const std::uint32_t other = MakeIpv4Address(192, 0, 2, 1);
    // As these rows use them, the flags after the address are up, loopback and broadcast. The next
    // two rows put an interface first that is down, then one without broadcast, and both are
    // passed over.
    EXPECT_EQ(ChooseOwnAddress({{lo, true, true, false}, {lan, true, false, true}}), lan);
    EXPECT_EQ(ChooseOwnAddress({{other, false, false, true}, {lan, true, false, true}}), lan);
    EXPECT_EQ(ChooseOwnAddress({{other, true, false, false}, {lan, true, false, true}}), lan);
    // Both interfaces qualify here, so the order of the list decides. When none qualifies the
    // result is 0.
    EXPECT_EQ(ChooseOwnAddress({{lan, true, false, true}, {other, true, false, true}}), lan);
    EXPECT_EQ(ChooseOwnAddress({{lo, true, true, false}}), 0u);
    EXPECT_EQ(ChooseOwnAddress({}), 0u);
}

TEST(NetworkIdentityTest, HostNamesLongerThanFourteenAreNotSent)
{
    EXPECT_EQ(NetworkHostName("kovhost"), "kovhost");
    // Exactly fourteen characters still pass. One more gives an empty name, not a shortened one.
    EXPECT_EQ(NetworkHostName("fourteen-chars"), "fourteen-chars");
    EXPECT_EQ(NetworkHostName("fifteen-letters"), "");
}

TEST(NetworkIdentityTest, ASettingOverridesTheOwnAddressAndABadOneIsLogged)
{
    const LogCapture log;
    const SNetworkIdentity chosen = ReadNetworkIdentity("192.0.2.44", 3);
    EXPECT_EQ(chosen.OwnAddress, MakeIpv4Address(192, 0, 2, 44));
    EXPECT_EQ(chosen.GameVersion, 3u);
    // The host name depends on the machine running the test, so only its length limit can be
    // checked.
    EXPECT_LE(chosen.HostName.size(), 14u);
    // Every interface's address counts as our own, loopback included.
    bool loopback = false;
    for (std::uint32_t address : chosen.LocalAddresses)
    {
        loopback |= address == MakeIpv4Address(127, 0, 0, 1);
    }
    EXPECT_TRUE(loopback);
    const SNetworkIdentity fallback = ReadNetworkIdentity("not an address", 1);
    // The fallback address differs between machines as well, so it is compared with the choice
    // made from this machine's own interface list.
    EXPECT_EQ(fallback.OwnAddress, ChooseOwnAddress(NPlatform::ListInterfaceAddresses()));
    EXPECT_EQ(log.ErrorCount("is not an IPv4 address"), 1);
}

// The operations the console's commands call, on the application's network member.
class NetworkOperationsTest : public testing::Test
{
protected:
    // The global points at a unique_ptr, not at the network object. Aiming it at the fixture's
    // member lets a test give the operations a network just by moving one in.
    NetworkOperationsTest() : saved(g_ppNetwork) { g_ppNetwork = &network; }
    // The body runs before the members are destroyed, so the global never points at a dead
    // unique_ptr.
    ~NetworkOperationsTest() override { g_ppNetwork = saved; }

    LogCapture log;
    std::unique_ptr<CNetPImple> network;
    std::unique_ptr<CNetPImple>* saved;
};

TEST_F(NetworkOperationsTest, WithoutANetworkObjectNothingHappens)
{
    log.Clear();
    ConnectToAddress("10.77.0.1");
    ListFoundHosts();
    UpdateNetwork(1.0f);
    EXPECT_FALSE(ConnectToHostIndex(0));
    EXPECT_EQ(GetHostName(), "unknown");
    EXPECT_EQ(GetLocalAddress(), 0u);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(log.Count("Remote host"), 0);
    // Without a network the chat line still reaches the local log, under the stand-by name
    // "unknown".
    SendChat("anyone?");
    EXPECT_EQ(log.Count("unknown: anyone?"), 1);
}

TEST_F(NetworkOperationsTest, ConnectHostIpListsARemoteHostAndAsksIt)
{
    NetworkTest::CNetworkRig rig;
    NetworkTest::SMachine& host = rig.Add("kovhost", NetworkTest::kHostAddress, true);
    NetworkTest::SMachine& client = rig.Add("kovclient", NetworkTest::kClientAddress, false);
    // The announcements never reach the client: it finds the host only by its typed address.
    rig.Wire.DropIf = [](const NPlatform::SWireDatagram& d) {
        return d.Destination == NPlatform::kBroadcastAddress &&
               d.Source == NetworkTest::kHostAddress;
    };
    // The operations work through the global, so the client's network is lent to the fixture.
    // Until it is moved back the client's own pointer is null, and the rig is not run in between.
    network = std::move(client.Network);
    // 300 is kept to a byte as 44, so this lists a machine that is not there at index 0. The real
    // host, typed next, gets index 1, the one the connection below uses.
    ConnectToAddress("10.77.0.300");
    log.Clear();
    ListFoundHosts();
    EXPECT_EQ(log.Count("0 Remote host: 10.77.0.44"), 1);
    ConnectToAddress("10.77.0.1");
    EXPECT_EQ(GetHostName(), "kovclient");
    EXPECT_EQ(GetLocalAddress(), NetworkTest::kClientAddress);
    EXPECT_TRUE(ConnectToHostIndex(1));
    EXPECT_FALSE(ConnectToHostIndex(-1));
    // The network has to be back in its machine before the rig runs, as the condition reads it
    // from there.
    client.Network = std::move(network);
    ASSERT_TRUE(rig.RunUntil([&] { return client.Network->GetPeers().size() == 1; }, 60));
    // The peer keeps the name it was listed under; the console names the host.
    EXPECT_EQ(client.Network->GetPeers()[0].GetName(), "Remote host");
    EXPECT_EQ(client.Network->GetPeers()[0].GetAddress(), NetworkTest::kHostAddress);
    EXPECT_EQ(log.Count("Connection established with kovhost"), 1);
    EXPECT_EQ(host.Network->GetPeers().size(), 1u);
}
} // namespace
