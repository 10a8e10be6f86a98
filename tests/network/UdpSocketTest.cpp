// The real UDP endpoint on the loopback interface: sending and receiving, the true length of
// an oversized datagram, never blocking, and a port that another endpoint holds.

#include "platform/net/UdpSocket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace
{
using namespace NPlatform;

// Both endpoints live on this machine and talk over the loopback address, so the tests need no
// network.
constexpr Ipv4Address kLoopback = MakeIpv4Address(127, 0, 0, 1);

TEST(UdpSocketTest, SendsAndReceivesOnLoopbackWithoutBlocking)
{
    CUdpSocket a, b;
    int error = 0;
    // Port 0 lets the system choose a free port, so two endpoints never compete for one; LocalPort
    // then reports the port that was chosen.
    ASSERT_EQ(a.Open(0, error), EOpenResult::Opened) << error;
    ASSERT_EQ(b.Open(0, error), EOpenResult::Opened) << error;
    ASSERT_NE(b.LocalPort(), 0);

    std::uint8_t buffer[64];
    SReceivedDatagram from;
    // Nothing has been sent to b yet, so this call has to come back at once. A blocking receive
    // would hang the test here.
    EXPECT_EQ(b.Receive(buffer, sizeof buffer, from, error), EReceiveResult::Nothing);

    const std::uint8_t message[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(a.SendTo(kLoopback, b.LocalPort(), message, sizeof message, error)) << error;
    EReceiveResult result = EReceiveResult::Nothing;
    // Receive does not wait, so the test polls, up to 1000 times. A failure also ends the loop,
    // and the assertion after it then reports it.
    for (int i = 0; i < 1000 && result == EReceiveResult::Nothing; ++i)
    {
        result = b.Receive(buffer, sizeof buffer, from, error);
    }
    ASSERT_EQ(result, EReceiveResult::Datagram);
    EXPECT_EQ(from.Length, sizeof message);
    EXPECT_EQ(from.Source, kLoopback);
    EXPECT_EQ(from.SourcePort, a.LocalPort());
    EXPECT_EQ(buffer[4], 5);
}

TEST(UdpSocketTest, AnOversizedDatagramReportsItsTrueLength)
{
    CUdpSocket a, b;
    int error = 0;
    ASSERT_EQ(a.Open(0, error), EOpenResult::Opened);
    ASSERT_EQ(b.Open(0, error), EOpenResult::Opened);
    const std::vector<std::uint8_t> big(1400, 0x41);
    ASSERT_TRUE(a.SendTo(kLoopback, b.LocalPort(), big.data(), big.size(), error));
    std::uint8_t buffer[596] = {};
    SReceivedDatagram from;
    EReceiveResult result = EReceiveResult::Nothing;
    for (int i = 0; i < 1000 && result == EReceiveResult::Nothing; ++i)
    {
        result = b.Receive(buffer, sizeof buffer, from, error);
    }
    ASSERT_EQ(result, EReceiveResult::Datagram);
    // The buffer holds 596 bytes but the length is the full 1400, which is how a caller can tell
    // that the datagram was cut.
    EXPECT_EQ(from.Length, 1400u);
    // The buffer began as zeros, so 0x41 at the last index, 595, shows it was filled to its end.
    EXPECT_EQ(buffer[595], 0x41);
}

TEST(UdpSocketTest, ASecondEndpointOnATakenPortFailsToBindAndStaysClosed)
{
    CUdpSocket a, b;
    int error = 0;
    ASSERT_EQ(a.Open(0, error), EOpenResult::Opened);
    EXPECT_EQ(b.Open(a.LocalPort(), error), EOpenResult::BindFailed);
    EXPECT_EQ(error, EADDRINUSE);
    EXPECT_FALSE(b.IsOpen());
    std::uint8_t buffer[8];
    SReceivedDatagram from;
    // An endpoint that failed to open reports Failed, not Nothing, so a caller can tell it from a
    // quiet one.
    EXPECT_EQ(b.Receive(buffer, sizeof buffer, from, error), EReceiveResult::Failed);
    EXPECT_FALSE(b.SendTo(kLoopback, a.LocalPort(), buffer, 1, error));
}
} // namespace
