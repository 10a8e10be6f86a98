// The checks on a received datagram: every field that decides what is read is checked before
// it is used, against a table of bad datagrams; good ones are described exactly.

#include "network/DatagramReader.h"
#include "network/Packet.h"
#include "network/WireBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using namespace NNetwork;

// A good datagram with records of the given sizes, as it arrives (84 + L bytes).
std::vector<std::uint8_t> Datagram(const std::vector<std::size_t>& sizes)
{
    // The records carry id 15 and a filler body, and AddMessage stores each size beside the
    // payload. Sizes {20, 36} give L = 56 and a vector of 84 + 56 = 140 bytes. A size below 4
    // would make WriteU32 write past the record.
    CPacket packet;
    for (std::size_t size : sizes)
    {
        std::vector<std::uint8_t> record(size, 0x5A);
        WriteU32(record.data(), 15);
        EXPECT_TRUE(packet.AddMessage(record.data(), record.size()));
    }
    // Values other than zero, so a reader that left these fields unread would show up in the
    // description test.
    packet.SetAcknowledgement(9);
    packet.SetDestination(0xFFFFFFFFu);
    return std::vector<std::uint8_t>(packet.Data(), packet.Data() + packet.WireSize());
}

// One row of the table: how to damage a good datagram in place, and the single fault that must be
// reported for it.
struct SBadDatagram
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    EDatagramFault fault;
};

class DatagramFaultTest : public testing::TestWithParam<SBadDatagram>
{
};

TEST_P(DatagramFaultTest, IsRefusedWithItsFault)
{
    // The rows rely on these two sizes: their sum of 56 is what the length field holds, so
    // changing them means recomputing the table.
    std::vector<std::uint8_t> bytes = Datagram({20, 36});
    GetParam().spoil(bytes);
    // Read from a buffer of exactly the bytes that arrived, so that any read past them is
    // caught by the address sanitizer.
    SDatagramView view;
    // 99 is above the limit of 15 messages, so no successful read could leave it there by chance.
    view.Count = 99;
    EXPECT_EQ(ReadDatagram(bytes.data(), bytes.size(), view), GetParam().fault);
    EXPECT_EQ(view.Count, 99u) << "the view is left alone";
    EXPECT_STRNE(DescribeDatagramFault(GetParam().fault), "unknown fault");
}

void SetLength(std::vector<std::uint8_t>& b, std::uint16_t length)
{
    // Changes only the field; the number of bytes stays at 140, so the length and the datagram
    // disagree.
    WriteU16(b.data() + kPayloadLengthOffset, length);
}

// Some rows break more than one rule, so they also fix the order of the checks. Length512 exceeds
// both the 511 limit and the 140 bytes present, and the limit must win. SizeZero makes the sum 36
// instead of 56, yet the short message is reported first. The row's name becomes part of the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, DatagramFaultTest,
    testing::Values(
        SBadDatagram{"Empty",
                     [](auto& b)
                     {
                         // One byte is kept so that data() points at real storage.
                         b.clear();
                         b.push_back(0);
                     },
                     EDatagramFault::TooShort},
        SBadDatagram{"HeaderOnly", [](auto& b) { b.resize(82); }, EDatagramFault::TooShort},
        SBadDatagram{"OneByteShort", [](auto& b) { b.resize(83); }, EDatagramFault::TooShort},
        SBadDatagram{"Oversized", [](auto& b) { b.resize(596, 0); }, EDatagramFault::TooLong},
        SBadDatagram{"Huge", [](auto& b) { b.resize(65507, 0); }, EDatagramFault::TooLong},
        SBadDatagram{"Marker", [](auto& b) { b[kMarkerOffset + 1] = 'X'; },
                     EDatagramFault::WrongMarker},
        SBadDatagram{"MarkerWithoutZero", [](auto& b) { b[kMarkerOffset + 5] = '!'; },
                     EDatagramFault::WrongMarker},
        SBadDatagram{"Length65535", [](auto& b) { SetLength(b, 65535); },
                     EDatagramFault::PayloadTooLong},
        SBadDatagram{"Length512", [](auto& b) { SetLength(b, 512); },
                     EDatagramFault::PayloadTooLong},
        SBadDatagram{"LengthBeyondBytes", [](auto& b) { b.resize(84 + 40); },
                     EDatagramFault::PayloadBeyondDatagram},
        SBadDatagram{"Count16", [](auto& b) { b[kCountOffset] = 16; },
                     EDatagramFault::TooManyMessages},
        SBadDatagram{"Count255", [](auto& b) { b[kCountOffset] = 255; },
                     EDatagramFault::TooManyMessages},
        SBadDatagram{"SizeBelowHeader",
                     [](auto& b)
                     {
                         // 8 + 48 is still 56, so the sum agrees with the length and only the
                         // 12-byte minimum can refuse this datagram.
                         WriteU16(b.data() + kSizesOffset, 8);
                         WriteU16(b.data() + kSizesOffset + 2, 48);
                     },
                     EDatagramFault::MessageTooShort},
        SBadDatagram{"SizeZero", [](auto& b) { WriteU16(b.data() + kSizesOffset, 0); },
                     EDatagramFault::MessageTooShort},
        SBadDatagram{"SizesAboveLength",
                     [](auto& b) { WriteU16(b.data() + kSizesOffset + 2, 60000); },
                     EDatagramFault::SizesMismatch},
        SBadDatagram{"SizesBelowLength", [](auto& b) { WriteU16(b.data() + kSizesOffset, 16); },
                     EDatagramFault::SizesMismatch},
        SBadDatagram{"CountBelowSizes", [](auto& b) { b[kCountOffset] = 1; },
                     EDatagramFault::SizesMismatch},
        SBadDatagram{"NoMessagesButPayload", [](auto& b) { b[kCountOffset] = 0; },
                     EDatagramFault::SizesMismatch}),
    [](const testing::TestParamInfo<SBadDatagram>& info) { return std::string(info.param.name); });

TEST(DatagramReaderTest, DescribesAGoodDatagram)
{
    // The last record is 12 bytes, a bare header and the smallest size accepted.
    const std::vector<std::uint8_t> bytes = Datagram({20, 36, 12});
    SDatagramView view;
    ASSERT_EQ(ReadDatagram(bytes.data(), bytes.size(), view), EDatagramFault::None);
    EXPECT_EQ(view.Count, 3u);
    EXPECT_EQ(view.Acknowledgement, 9u);
    EXPECT_EQ(view.Destination, 0xFFFFFFFFu);
    // Records start at byte 82 and follow each other without gaps: 82, 82 + 20 = 102, 102 + 36 =
    // 138. The pointers lead into the caller's buffer, so the view is usable only while that
    // buffer lives and is not resized.
    EXPECT_EQ(view.Messages[0].Record, bytes.data() + 82);
    EXPECT_EQ(view.Messages[1].Record, bytes.data() + 102);
    EXPECT_EQ(view.Messages[2].Record, bytes.data() + 138);
    EXPECT_EQ(view.Messages[2].Size, 12u);
}

TEST(DatagramReaderTest, TakesTheEmptyAndTheFullestDatagram)
{
    SDatagramView view;
    const std::vector<std::uint8_t> empty = Datagram({});
    // No payload still leaves 84 bytes, the shortest length the reader takes.
    ASSERT_EQ(empty.size(), 84u);
    EXPECT_EQ(ReadDatagram(empty.data(), empty.size(), view), EDatagramFault::None);
    EXPECT_EQ(view.Count, 0u);

    const std::vector<std::uint8_t> full = Datagram({511});
    // 84 + 511 = 595 is the longest accepted length; the table's 596 is the first one refused.
    ASSERT_EQ(full.size(), 595u);
    EXPECT_EQ(ReadDatagram(full.data(), full.size(), view), EDatagramFault::None);
    EXPECT_EQ(view.Messages[0].Size, 511u);
}

TEST(DatagramReaderTest, IgnoresBytesAfterThePayload)
{
    std::vector<std::uint8_t> bytes = Datagram({20});
    // The datagram grows from 104 to 200 bytes while its length field still says 20, so the extra
    // bytes must count neither as payload nor as a fault.
    bytes.resize(200, 0xEE); // the sender's spare bytes and more
    SDatagramView view;
    EXPECT_EQ(ReadDatagram(bytes.data(), bytes.size(), view), EDatagramFault::None);
    EXPECT_EQ(view.Count, 1u);
}
} // namespace
