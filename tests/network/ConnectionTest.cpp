// Reliable delivery between two connections on the in-process wire: sequence numbers,
// acknowledgements, resends every 0.2 s, the receive window, delivery in order and once under
// loss, duplication and reordering, and what leaves an idle connection.

#include "network/Connection.h"
#include "NetworkRig.h"
#include "network/WireBytes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace NNetwork;
using namespace NetworkTest;

// The layout used here is the id at byte 0, the tag at 4 and the sequence number at 8, which makes
// twelve bytes the smallest record. Everything but id and tag starts as zero.
RecordBytes Record(std::uint32_t id, std::uint32_t tag, std::size_t size = 16)
{
    RecordBytes record(size, 0);
    WriteU32(record.data(), id);
    WriteU32(record.data() + 4, tag); // the player-id field carries a tag to follow it
    return record;
}

std::uint32_t Tag(const RecordBytes& record)
{
    return ReadU32(record.data() + 4);
}

// One side of a link: an endpoint and the connection to the other side.
struct SSide
{
    std::unique_ptr<NPlatform::CWireEndpoint> Endpoint;
    CConnection Link;
    std::vector<SDeliveredMessage> Delivered;

    // Takes in everything waiting, as the network object does.
    void Receive()
    {
        std::uint8_t buffer[kPacketBufferSize];
        NPlatform::SReceivedDatagram from;
        int error = 0;
        while (Endpoint->Receive(buffer, sizeof buffer, from, error) ==
               NPlatform::EReceiveResult::Datagram)
        {
            SDatagramView view;
            // An ASSERT leaves just this function, which must return void for it. The test goes
            // on, with the failure recorded.
            ASSERT_EQ(ReadDatagram(buffer, from.Length, view), EDatagramFault::None);
            Link.ProcessPacket(view, from.Source);
        }
        // Delivered messages are collected once the endpoint is empty, and moved into a list that
        // grows over the whole test, so checks can look at everything received so far.
        for (SDeliveredMessage& message : Link.TakeDelivered())
        {
            Delivered.push_back(std::move(message));
        }
    }

    // kFrame is the time that passes per flush. Twelve of them make 0.2 s, so one is a sixtieth of
    // a second, and the frame counts in these tests rest on that.
    void Flush() { Link.Flush(*Endpoint, Endpoint->Address(), kFrame); }
};

class ConnectionTest : public testing::Test
{
protected:
    ConnectionTest()
    {
        a.Endpoint = wire.MakeEndpoint(kHostAddress);
        b.Endpoint = wire.MakeEndpoint(kClientAddress);
        int error = 0;
        a.Endpoint->Open(kNetworkPort, error);
        b.Endpoint->Open(kNetworkPort, error);
        // Each link is built with the address of the other side, not its own.
        a.Link = CConnection(kClientAddress, "b");
        b.Link = CConnection(kHostAddress, "a");
        // Datagrams are recorded even when DropIf then loses them, so the tests can count sends on
        // a wire where nothing arrives.
        wire.OnSend = [this](const NPlatform::SWireDatagram& d) { sent.push_back(d); };
    }

    // One frame on both sides.
    void Frame()
    {
        // Both sides send before either receives. An answer to something received in this frame
        // can therefore leave in the next one at the earliest.
        a.Flush();
        b.Flush();
        a.Receive();
        b.Receive();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Frame();
        }
    }

    std::size_t SentBy(std::uint32_t address) const
    {
        std::size_t n = 0;
        for (const auto& d : sent)
        {
            n += d.Source == address;
        }
        return n;
    }

    // Declared before the two sides, so that the endpoints it made are destroyed before it.
    NPlatform::CInProcessWire wire{7};
    SSide a, b;
    std::vector<NPlatform::SWireDatagram> sent;
};

TEST_F(ConnectionTest, ReliableMessagesTakeSequenceNumbersFromOne)
{
    const RecordBytes r = Record(15, 1);
    a.Link.QueueMessage(r.data(), r.size(), true);
    a.Link.QueueMessage(r.data(), r.size(), false);
    a.Link.QueueMessage(r.data(), r.size(), true);
    // The unreliable message in the middle takes no number: the reliable ones got 1 and 2, and 3
    // is next.
    EXPECT_EQ(a.Link.GetNextSequence(), 3u);
    Frames(20);
    ASSERT_EQ(b.Delivered.size(), 3u);
    std::vector<std::uint32_t> sequences;
    for (const auto& m : b.Delivered)
    {
        sequences.push_back(RecordSequence(m.Record.data()));
        EXPECT_EQ(m.Source, kHostAddress);
    }
    // Arriving in order, they keep the order they were queued in.
    EXPECT_EQ(sequences, (std::vector<std::uint32_t>{1, 0, 2}));
    EXPECT_TRUE(b.Delivered[0].Reliable());
    EXPECT_FALSE(b.Delivered[1].Reliable());
}

TEST_F(ConnectionTest, DeliversInOrderAndOnceUnderLossDuplicationAndReordering)
{
    wire.SetFaults({0.3, 0.2, 0.3});
    constexpr std::uint32_t kCount = 300;
    for (std::uint32_t i = 0; i < kCount; ++i)
    {
        // Sizes run from 12 to 51 bytes, so packets fill up at varying counts.
        const RecordBytes r = Record(15, i + 1, 12 + i % 40);
        a.Link.QueueMessage(r.data(), r.size(), true);
        // True for 100 of the 300 values of i, which gives the other direction the tags 1000, 1003
        // and so on up to 1297.
        if (i % 3 == 0)
        {
            const RecordBytes back = Record(18, 1000 + i);
            b.Link.QueueMessage(back.data(), back.size(), true);
        }
        Frame();
    }
    // Twenty seconds without new messages, for the resends to fill every gap the faults left.
    Frames(60 * 20);
    ASSERT_EQ(b.Delivered.size(), kCount);
    for (std::uint32_t i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(Tag(b.Delivered[i].Record), i + 1) << i;
        EXPECT_EQ(b.Delivered[i].Record.size(), 12 + i % 40);
    }
    ASSERT_EQ(a.Delivered.size(), 100u);
    for (std::uint32_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(Tag(a.Delivered[i].Record), 1000 + 3 * i);
    }
    // Everything was acknowledged in the end and nothing is offered again.
    EXPECT_EQ(a.Link.GetUnacknowledgedCount(), 0u);
    EXPECT_EQ(b.Link.GetUnacknowledgedCount(), 0u);
    EXPECT_EQ(b.Link.GetWaitingCount(), 0u);
    const std::size_t before = sent.size();
    Frames(60);
    EXPECT_EQ(sent.size(), before) << "an idle, acknowledged link sends nothing";
}

TEST_F(ConnectionTest, AnUnacknowledgedMessageIsOfferedAgainEveryFifthOfASecond)
{
    wire.DropIf = [](const NPlatform::SWireDatagram&) { return true; }; // nothing arrives
    const RecordBytes r = Record(17, 1, 36);
    a.Link.QueueMessage(r.data(), r.size(), true);
    // Fresh timers start at 0.2 s: the first send is 12 frames in, then one every 12 frames.
    Frames(11);
    EXPECT_EQ(SentBy(kHostAddress), 0u);
    Frames(1);
    EXPECT_EQ(SentBy(kHostAddress), 1u);
    // Sixty more frames are five intervals of twelve, so one first send and five resends make six.
    Frames(12 * 5);
    EXPECT_EQ(SentBy(kHostAddress), 6u);
    for (const auto& d : sent)
    {
        // 84 bytes is the size of a datagram without records. Six sends of one 36-byte record must
        // each stay at 120.
        EXPECT_EQ(d.Bytes.size(), 84u + 36u) << "one copy per datagram, never a pile of them";
    }
}

TEST_F(ConnectionTest, AtMostTenMessagesAreOfferedAgainPerInterval)
{
    bool drop = true;
    // The flag is captured by reference, so changing it later opens the wire in the middle of the
    // test.
    wire.DropIf = [&](const NPlatform::SWireDatagram&) { return drop; };
    for (std::uint32_t i = 0; i < 12; ++i)
    {
        const RecordBytes r = Record(15, i, 12);
        a.Link.QueueMessage(r.data(), r.size(), true);
    }
    Frames(12); // the first send: all twelve in one partial packet
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Bytes[kCountOffset], 12);
    sent.clear();
    Frames(12); // one resend interval
    std::size_t records = 0;
    for (const auto& d : sent)
    {
        records += d.Bytes[kCountOffset];
    }
    // Twelve messages are unacknowledged, but ten is the limit for one interval. The last check
    // shows that the two left over are not forgotten once the wire works.
    EXPECT_EQ(records, 10u);
    drop = false;
    Frames(60 * 3);
    EXPECT_EQ(b.Delivered.size(), 12u);
}

TEST_F(ConnectionTest, AnAcknowledgementFreesEveryMessageUpToIt)
{
    for (std::uint32_t i = 0; i < 8; ++i)
    {
        const RecordBytes r = Record(15, i);
        a.Link.QueueMessage(r.data(), r.size(), true);
    }
    // A whole second is more than the 0.2 s timer, so a single call sends even a partly filled
    // packet.
    a.Link.Flush(*a.Endpoint, kHostAddress, 1.0f); // packs everything, sends the partial packet
    ASSERT_EQ(a.Link.GetUnacknowledgedCount(), 8u);
    CPacket packet;
    // Acknowledgements are cumulative: 5 confirms 1 to 5 at once and leaves 6, 7 and 8. The packet
    // is built by hand and given straight to the link, so the wire and the other side play no
    // part.
    packet.SetAcknowledgement(5);
    SDatagramView view;
    ASSERT_EQ(ReadDatagram(packet.Data(), packet.WireSize(), view), EDatagramFault::None);
    a.Link.ProcessPacket(view, kClientAddress);
    EXPECT_EQ(a.Link.GetHighestAcknowledgement(), 5u);
    EXPECT_EQ(a.Link.GetUnacknowledgedCount(), 3u);
}

TEST_F(ConnectionTest, AnAcknowledgementBeyondWhatWasSentIsClamped)
{
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const RecordBytes r = Record(15, i);
        a.Link.QueueMessage(r.data(), r.size(), true);
    }
    a.Link.Flush(*a.Endpoint, kHostAddress, 1.0f);
    CPacket packet;
    packet.SetAcknowledgement(0xFFFFFFFFu);
    SDatagramView view;
    ASSERT_EQ(ReadDatagram(packet.Data(), packet.WireSize(), view), EDatagramFault::None);
    a.Link.ProcessPacket(view, kClientAddress);
    // Three messages were sent, so the highest number that can be confirmed is 3.
    EXPECT_EQ(a.Link.GetHighestAcknowledgement(), 3u);
    // A message queued later is still sent and kept until acknowledged itself.
    const RecordBytes r = Record(15, 9);
    // This message gets sequence 4. Had the huge acknowledgement been stored as it came, 4 would
    // already count as confirmed and a loss would never be repaired.
    a.Link.QueueMessage(r.data(), r.size(), true);
    a.Link.Flush(*a.Endpoint, kHostAddress, 1.0f);
    EXPECT_EQ(a.Link.GetUnacknowledgedCount(), 1u);
}

// A datagram of reliable records with the given sequences, in that payload order.
std::vector<std::uint8_t> Sequenced(const std::vector<std::uint32_t>& sequences)
{
    // The sequence also serves as the tag, so the tags that Take returns can be read as sequences.
    // A 0 in the list makes an unreliable record.
    CPacket packet;
    for (std::uint32_t sequence : sequences)
    {
        RecordBytes r = Record(15, sequence);
        WriteU32(r.data() + 8, sequence);
        packet.AddMessage(r.data(), r.size());
    }
    return std::vector<std::uint8_t>(packet.Data(), packet.Data() + packet.WireSize());
}

// Feeds one datagram to the link and returns the tags of what it delivered because of it, leaving
// the link's delivered list empty for the next call. The result is overwritten on each call, so
// its counts are per datagram.
std::vector<std::uint32_t> Take(CConnection& link, const std::vector<std::uint8_t>& bytes,
                                SProcessResult* result = nullptr)
{
    SDatagramView view;
    // This has to be an EXPECT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ReadDatagram(bytes.data(), bytes.size(), view), EDatagramFault::None);
    const SProcessResult r = link.ProcessPacket(view, kHostAddress);
    if (result)
    {
        *result = r;
    }
    std::vector<std::uint32_t> tags;
    for (const auto& m : link.TakeDelivered())
    {
        tags.push_back(Tag(m.Record));
    }
    return tags;
}

TEST(ConnectionReceiveTest, ReliableMessagesArrivingBackwardsAreDeliveredInOrder)
{
    CConnection link(kHostAddress, "a");
    // 3 and 2 are held until 1 arrives later in the same datagram; then all three come out
    // together.
    EXPECT_EQ(Take(link, Sequenced({3, 2, 1})), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(link.GetLastDelivered(), 3u);
}

TEST(ConnectionReceiveTest, ACopyOfADeliveredMessageIsNotDeliveredAgain)
{
    CConnection link(kHostAddress, "a");
    EXPECT_EQ(Take(link, Sequenced({1, 1})), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(Take(link, Sequenced({1})).empty());
    // 3 cannot be delivered while 2 is missing, so it waits, and its second copy is dropped. When
    // 2 arrives it releases both, each once.
    EXPECT_EQ(Take(link, Sequenced({3, 3})), (std::vector<std::uint32_t>{}));
    EXPECT_EQ(link.GetWaitingCount(), 1u) << "one copy waits";
    EXPECT_EQ(Take(link, Sequenced({2})), (std::vector<std::uint32_t>{2, 3}));
}

TEST(ConnectionReceiveTest, MessagesFarAheadAreRefusedNotKept)
{
    CConnection link(kHostAddress, "a");
    SProcessResult result;
    EXPECT_TRUE(Take(link, Sequenced({1024, 1025, 0xFFFFFFFFu}), &result).empty());
    // With nothing delivered yet the window covers 1 to 1024, so 1025 and the largest number are
    // refused and counted.
    EXPECT_EQ(result.OutsideWindow, 2u);
    EXPECT_EQ(link.GetWaitingCount(), 1u) << "1024 is the last one inside the window";
    // Delivering 1 to 3 moves the window on by three, to 1027, so 2000 is still outside it. 1024
    // goes on waiting because 4 is missing.
    EXPECT_TRUE(Take(link, Sequenced({1, 2, 3, 2000}), &result).size() == 3);
    EXPECT_EQ(result.OutsideWindow, 1u);
}

TEST(ConnectionReceiveTest, UnreliableMessagesOfOnePacketArriveInPackingOrder)
{
    CConnection link(kHostAddress, "a");
    CPacket packet;
    for (std::uint32_t tag : {5u, 6u, 7u})
    {
        const RecordBytes r = Record(19, tag);
        packet.AddMessage(r.data(), r.size());
    }
    const std::vector<std::uint8_t> bytes(packet.Data(), packet.Data() + packet.WireSize());
    EXPECT_EQ(Take(link, bytes), (std::vector<std::uint32_t>{5, 6, 7}));
}

TEST(ConnectionReceiveTest, TheBroadcastConnectionRefusesReliableMessages)
{
    CConnection link(NPlatform::kBroadcastAddress, "");
    SDatagramView view;
    const std::vector<std::uint8_t> bytes = Sequenced({1, 0});
    ASSERT_EQ(ReadDatagram(bytes.data(), bytes.size(), view), EDatagramFault::None);
    // With the last argument false, the numbered record is counted in Sequenced but not delivered.
    // The unnumbered one in the same datagram gets through, and the delivery position stays at 0.
    const SProcessResult result = link.ProcessPacket(view, kHostAddress, false);
    EXPECT_EQ(result.Sequenced, 1u);
    EXPECT_EQ(link.GetDelivered().size(), 1u);
    EXPECT_EQ(link.GetLastDelivered(), 0u);
}

TEST_F(ConnectionTest, AQuietReceiverAcknowledgesWithAnEmptyDatagram)
{
    const RecordBytes r = Record(17, 1, 36);
    a.Link.QueueMessage(r.data(), r.size(), true);
    // Twelve frames pass before the message leaves, and the other twelve give the receiver's own
    // timer time to send the acknowledgement.
    Frames(12 + 12);
    ASSERT_EQ(b.Delivered.size(), 1u);
    ASSERT_GE(SentBy(kClientAddress), 1u);
    const auto& ack = sent.back();
    EXPECT_EQ(ack.Source, kClientAddress);
    EXPECT_EQ(ack.Bytes.size(), 84u);
    EXPECT_EQ(ReadU32(ack.Bytes.data() + kAcknowledgementOffset), 1u);
    EXPECT_EQ(a.Link.GetUnacknowledgedCount(), 0u);
    const std::size_t before = sent.size();
    // An empty datagram carries no numbered record, so it needs no acknowledgement itself;
    // otherwise the two sides would answer each other for ever.
    Frames(60 * 5);
    EXPECT_EQ(sent.size(), before) << "nothing is resent and no empty datagram follows";
}

TEST_F(ConnectionTest, ALostAcknowledgementIsSentAgainForTheResentCopy)
{
    bool dropAcks = true;
    wire.DropIf = [&](const NPlatform::SWireDatagram& d)
    { return dropAcks && d.Source == kClientAddress; };
    const RecordBytes r = Record(17, 1, 36);
    a.Link.QueueMessage(r.data(), r.size(), true);
    // One send and three resends arrive. The receiver delivers the first and drops the copies,
    // while the sender, hearing nothing, keeps the message.
    Frames(12 * 4);
    EXPECT_EQ(b.Delivered.size(), 1u);
    EXPECT_EQ(a.Link.GetUnacknowledgedCount(), 1u);
    dropAcks = false;
    // The next copy is a duplicate to the receiver but must still trigger an acknowledgement, or
    // the sender would resend without end.
    Frames(12 * 3);
    EXPECT_EQ(a.Link.GetUnacknowledgedCount(), 0u);
    EXPECT_EQ(b.Delivered.size(), 1u);
}

TEST_F(ConnectionTest, APartlyFilledPacketLeavesWithinAFifthOfASecond)
{
    Frames(12); // the timers run out
    const RecordBytes r = Record(19, 1, 88);
    a.Link.QueueMessage(r.data(), r.size(), false);
    a.Flush();
    EXPECT_EQ(SentBy(kHostAddress), 1u) << "an idle connection sends at once";
    a.Link.QueueMessage(r.data(), r.size(), false);
    a.Link.QueueMessage(r.data(), r.size(), false);
    // The send just before restarted the timer. Eleven flushes fall short of 0.2 s and the twelfth
    // reaches it, taking both messages in one datagram.
    for (int i = 0; i < 11; ++i)
    {
        a.Flush();
    }
    EXPECT_EQ(SentBy(kHostAddress), 1u) << "messages queued meanwhile wait together";
    a.Flush();
    ASSERT_EQ(SentBy(kHostAddress), 2u);
    EXPECT_EQ(sent.back().Bytes[kCountOffset], 2);
}

TEST_F(ConnectionTest, AFullPacketLeavesAtOnce)
{
    const RecordBytes r = Record(15, 1, 36);
    for (int i = 0; i < 15; ++i)
    {
        a.Link.QueueMessage(r.data(), r.size(), false);
    }
    // 14 records of 36 bytes make 504 bytes and fit; a fifteenth would make 540 and does not. It
    // stays in the current packet to wait for the timer.
    a.Flush(); // timer not run out: only the full packet of 14 leaves
    ASSERT_EQ(SentBy(kHostAddress), 1u);
    EXPECT_EQ(sent.back().Bytes[kCountOffset], 14);
    EXPECT_EQ(sent.back().Bytes.size(), 84u + 14u * 36u);
    EXPECT_EQ(a.Link.GetCurrentPacket().Count(), 1u);
}

TEST_F(ConnectionTest, RecordsOutsideTwelveTo511BytesAreRefusedWithALogLine)
{
    const LogCapture log;
    const RecordBytes big = Record(15, 1, 512);
    const RecordBytes fits = Record(15, 1, 511);
    const RecordBytes small = Record(15, 1, 12);
    EXPECT_FALSE(a.Link.QueueMessage(big.data(), big.size(), true));
    // The buffer holds twelve bytes but eleven are announced, so it is the given length that is
    // refused.
    EXPECT_FALSE(a.Link.QueueMessage(small.data(), 11, true));
    EXPECT_EQ(log.ErrorCount("cannot be sent"), 2);
    // A refused record must not use up a sequence number. The receiver would wait for the missing
    // number and hold back everything after it.
    EXPECT_EQ(a.Link.GetNextSequence(), 1u);
    EXPECT_TRUE(a.Link.QueueMessage(fits.data(), fits.size(), true));
    Frames(12);
    ASSERT_EQ(sent.size(), 1u);
    // The largest record fills a datagram alone: 84 + 511 = 595.
    EXPECT_EQ(sent[0].Bytes.size(), 595u);
    Frames(60 * 2);
    EXPECT_EQ(b.Delivered.size(), 1u);
    for (const auto& d : sent)
    {
        // Datagrams with a count of 0 are bare acknowledgements, and here just the receiving side
        // has any to send.
        EXPECT_TRUE(d.Bytes[kCountOffset] > 0 || d.Source == kClientAddress)
            << "the sender never sends an empty packet";
    }
}

TEST_F(ConnectionTest, ALastingSendFailureIsLoggedOnce)
{
    const LogCapture log;
    // With the endpoint closed, sending fails from here on. Ten messages, twelve frames apart,
    // each give the timer time to run out, yet one error line is all that may appear.
    a.Endpoint->Close();
    const RecordBytes r = Record(15, 1);
    for (int i = 0; i < 10; ++i)
    {
        a.Link.QueueMessage(r.data(), r.size(), false);
        Frames(12);
    }
    EXPECT_EQ(log.ErrorCount("Failed to send packet. "), 1);
}
} // namespace
