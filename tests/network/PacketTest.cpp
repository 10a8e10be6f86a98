// Packing records into datagrams: the size and count limits, the field layout on the wire and
// that nothing but what the sender sets leaves the machine.

#include "network/Packet.h"
#include "network/WireBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace NNetwork;

std::vector<std::uint8_t> Record(std::size_t size, std::uint8_t fill = 0xAB)
{
    std::vector<std::uint8_t> record(size, fill);
    WriteU32(record.data(), 15);
    WriteU32(record.data() + 8, 0);
    return record;
}

struct SPackCase
{
    const char* name;
    std::size_t size;
    std::size_t fitting; // how many of them one packet takes
};

class PacketLimitsTest : public testing::TestWithParam<SPackCase>
{
};

TEST_P(PacketLimitsTest, APacketTakesRecordsUntilTheSizeOrCountLimit)
{
    const SPackCase& c = GetParam();
    CPacket packet;
    const std::vector<std::uint8_t> record = Record(c.size);
    std::size_t added = 0;
    while (packet.AddMessage(record.data(), record.size()))
    {
        ++added;
        ASSERT_LE(added, 16u);
    }
    EXPECT_EQ(added, c.fitting);
    EXPECT_EQ(packet.Count(), c.fitting);
    EXPECT_EQ(packet.PayloadLength(), c.fitting * c.size);
    EXPECT_EQ(packet.WireSize(), 84 + c.fitting * c.size);
    for (std::size_t i = 0; i < added; ++i)
    {
        EXPECT_EQ(packet.MessageSize(i), c.size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PacketLimitsTest,
    testing::Values(SPackCase{"FourteenOf36", 36, 14}, // 504; the 15th would make 540
                    SPackCase{"FifteenOf20", 20, 15},  // 300 bytes, but 15 is the count limit
                    SPackCase{"HeaderOnly", 12, 15},   // the smallest record
                    SPackCase{"TwoOf255", 255, 2},     // 510 < 512
                    SPackCase{"OneOf256", 256, 1},     // 512 would reach the limit
                    SPackCase{"OneOf511", 511, 1},     // the largest that fits an empty packet
                    SPackCase{"NoneOf512", 512, 0}),   // never fits
    [](const testing::TestParamInfo<SPackCase>& info) { return std::string(info.param.name); });

TEST(PacketTest, AFreshPacketIsZeroButForItsSenderAndMarker)
{
    CPacket packet;
    packet.Init(0x0200000Au);
    const std::uint8_t* bytes = packet.Data();
    for (std::size_t i = 0; i < kPacketBufferSize; ++i)
    {
        if (i >= 4 && i < 8)
        {
            continue;
        }
        if (i >= kMarkerOffset && i < kMarkerOffset + 5)
        {
            EXPECT_EQ(bytes[i], "!KOV!"[i - kMarkerOffset]) << i;
            continue;
        }
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    EXPECT_EQ(ReadU32(bytes + 4), 0x0200000Au);
}

TEST(PacketTest, FieldsAreLittleEndianAtTheirOffsets)
{
    CPacket packet;
    const std::vector<std::uint8_t> first = Record(20, 1);
    const std::vector<std::uint8_t> second = Record(300, 2);
    ASSERT_TRUE(packet.AddMessage(first.data(), first.size()));
    ASSERT_TRUE(packet.AddMessage(second.data(), second.size()));
    packet.SetSender(0x04030201u);
    packet.SetDestination(0xFFFFFFFFu);
    packet.SetFirstWaiting(0x11223344u);
    packet.SetAcknowledgement(0x55667788u);
    const std::uint8_t* b = packet.Data();
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[7], 4);
    EXPECT_EQ(ReadU32(b + 20), 0xFFFFFFFFu);
    EXPECT_EQ(b[40], 0x44);
    EXPECT_EQ(b[43], 0x11);
    EXPECT_EQ(b[44], 0x88);
    EXPECT_EQ(b[47], 0x55);
    EXPECT_EQ(b[48], 320 & 0xFF); // payload length 320 = 0x0140
    EXPECT_EQ(b[49], 0x01);
    EXPECT_EQ(b[50], 2);
    EXPECT_EQ(b[51], 0);
    EXPECT_EQ(ReadU16(b + 52), 20);
    EXPECT_EQ(ReadU16(b + 54), 300);
    EXPECT_EQ(b[82], 15);          // first record's id, lowest byte first
    EXPECT_EQ(b[82 + 20 + 12], 2); // second record's data
    EXPECT_EQ(b[82 + 320], 0);     // the two bytes after the payload are sent as zero
    EXPECT_EQ(b[82 + 321], 0);
    EXPECT_EQ(packet.WireSize(), 84u + 320u);
}

TEST(PacketTest, ARefusedRecordChangesNothing)
{
    CPacket packet;
    const std::vector<std::uint8_t> big = Record(500);
    const std::vector<std::uint8_t> more = Record(12);
    ASSERT_TRUE(packet.AddMessage(big.data(), big.size()));
    EXPECT_FALSE(packet.AddMessage(more.data(), more.size())); // 512 is not below 512
    EXPECT_EQ(packet.Count(), 1u);
    EXPECT_EQ(packet.PayloadLength(), 500);
    EXPECT_EQ(ReadU16(packet.Data() + 54), 0);
}

TEST(PacketTest, FindsTheSequencesItHolds)
{
    CPacket packet;
    std::vector<std::uint8_t> record = Record(16);
    WriteU32(record.data() + 8, 7);
    packet.AddMessage(record.data(), record.size());
    WriteU32(record.data() + 8, 0);
    packet.AddMessage(record.data(), record.size());
    EXPECT_TRUE(packet.ContainsSequence(7));
    EXPECT_FALSE(packet.ContainsSequence(8));
}
} // namespace
