// bench_network: the game's datagram path against plain baselines doing the same work.
//
// - reliable_10000: 10,000 reliable messages of 16 to 88 bytes through a connection: queued,
//   packed into datagrams, sent over the in-process wire, received, checked, unpacked,
//   delivered in order and acknowledged; against the same bytes framed with a size word and
//   memcpy into one vector and read back out into records.
// - udp_loopback: 32 full datagrams (14 messages of 36 bytes each) a round over a real
//   loopback socket pair, packed and sent by a connection and received, checked and
//   delivered by another; against a raw sendto/recvfrom loop of the same 588-byte datagram.
// Before timing, each side's result is checked (every message arrives, in order, unchanged);
// a failed check ends the program with a non-zero status.

#include "network/Connection.h"
#include "network/DatagramReader.h"
#include "network/WireBytes.h"
#include "platform/testing/InProcessWire.h"
#include "platform/testing/RawUdpLoop.h"
#include "platform/net/UdpSocket.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace NNetwork;

namespace
{
constexpr std::size_t kReliableMessages = 10000;
constexpr int kDatagramsPerRound = 32;
// With kDatagramsPerRound this sets a loopback round at 32 * 14 = 448 records. The packets must
// fill at exactly this count, because the checks expect 32 datagrams from those records.
constexpr std::size_t kMessagesPerDatagram = 14;
constexpr std::size_t kLoopbackRecordSize = 36;
// Addresses of the two endpoints on the in-process wire; the real sockets further down use
// kLoopback instead.
constexpr std::uint32_t kA = NPlatform::MakeIpv4Address(10, 77, 0, 1);
constexpr std::uint32_t kB = NPlatform::MakeIpv4Address(10, 77, 0, 2);
constexpr std::uint32_t kLoopback = NPlatform::MakeIpv4Address(127, 0, 0, 1);

// Does not return, so code after a failed check can rely on what was checked, such as indexing
// Delivered by the record count.
void Fail(const char* what)
{
    std::fprintf(stderr, "bench_network: check failed: %s\n", what);
    std::exit(1);
}

// Builds a record from its index alone, so both sides of a comparison can make the same bytes. The
// size must be at least 12, since the word at byte 8 is written whatever the size.
RecordBytes MakeRecord(std::size_t index, std::size_t size)
{
    RecordBytes record(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        // The cast keeps the low 8 bits. Byte 12 of record 1 is 31 + 84 = 115; neighbouring
        // records differ, so a swapped pair shows up in the checks.
        record[i] = std::uint8_t(index * 31 + i * 7);
    }
    // The first word cycles through 15 to 22: index 9 gives 15 + 1 = 16.
    WriteU32(record.data(), 15 + std::uint32_t(index % 8));
    // A reliable message arrives with its sequence number in this word, and CheckReliable expects
    // that. An unreliable one must arrive with it still zero, as the loopback check compares whole
    // records.
    WriteU32(record.data() + 8, 0);
    return record;
}

// Built on the first call and shared from then on. The benchmarks call it before their timed
// loops, so making the records is not measured.
const std::vector<RecordBytes>& ReliableRecords()
{
    static const std::vector<RecordBytes> records = []
    {
        std::vector<RecordBytes> made;
        for (std::size_t i = 0; i < kReliableMessages; ++i)
        {
            // 7 and 73 have no common factor, so each run of 73 messages has every size from 16 to
            // 88 once: 16, 23, 30 and so on, with message 11 wrapping to 16 + 77 % 73 = 20.
            made.push_back(MakeRecord(i, 16 + (i * 7) % 73));
        }
        return made;
    }();
    return records;
}

// Takes every datagram waiting at the endpoint into the connection.
void TakeIn(NPlatform::IDatagramTransport& endpoint, CConnection& connection,
            std::size_t* datagrams = nullptr)
{
    // One buffer serves every datagram, so each is processed before the next Receive writes over
    // it.
    std::uint8_t buffer[kPacketBufferSize];
    NPlatform::SReceivedDatagram from;
    int error = 0;
    while (endpoint.Receive(buffer, sizeof buffer, from, error) ==
           NPlatform::EReceiveResult::Datagram)
    {
        SDatagramView view;
        // A datagram that fails to parse is dropped and not counted, so it shows up as a shortfall
        // in the caller's count.
        if (ReadDatagram(buffer, from.Length, view) == EDatagramFault::None)
        {
            connection.ProcessPacket(view, from.Source);
            if (datagrams)
            {
                // Adds to the caller's count without resetting it, which lets Round sum over many
                // calls.
                ++*datagrams;
            }
        }
    }
}

// ---- reliable_10000 ------------------------------------------------------------------------

struct SReliableResult
{
    std::vector<SDeliveredMessage> Delivered;
    std::size_t Unacknowledged = 0;
};

// Makes a new wire and new connections on every call, so sequence numbers start again at 1 and
// set-up is part of the measured time. Each connection is constructed with the other end's
// address, while Flush is passed its own endpoint's.
SReliableResult OursReliable(const std::vector<RecordBytes>& records)
{
    NPlatform::CInProcessWire wire;
    auto a = wire.MakeEndpoint(kA);
    auto b = wire.MakeEndpoint(kB);
    int error = 0;
    a->Open(kNetworkPort, error);
    b->Open(kNetworkPort, error);
    CConnection sender(kB, "b"), receiver(kA, "a");
    for (const RecordBytes& record : records)
    {
        sender.QueueMessage(record.data(), record.size(), true);
    }
    // Two frames: the full packets leave in the first, the last partial one in the next.
    sender.Flush(*a, kA, 1.0f);
    sender.Flush(*a, kA, 1.0f);
    TakeIn(*b, receiver);
    receiver.Flush(*b, kB, 1.0f); // the acknowledgement
    // Has to follow the receiver's Flush: until the sender takes in that datagram, its messages
    // still count as unacknowledged and the check would fail.
    TakeIn(*a, sender);
    return {receiver.TakeDelivered(), sender.GetUnacknowledgedCount()};
}

// Frames all records first, then reads them back in a second pass. The size word has 16 bits, so a
// record may hold at most 65535 bytes.
std::vector<RecordBytes> MemcpyFraming(const std::vector<RecordBytes>& records)
{
    std::vector<std::uint8_t> stream;
    for (const RecordBytes& record : records)
    {
        const std::size_t at = stream.size();
        stream.resize(at + 2 + record.size());
        WriteU16(&stream[at], std::uint16_t(record.size()));
        std::memcpy(&stream[at + 2], record.data(), record.size());
    }
    std::vector<RecordBytes> out;
    for (std::size_t at = 0; at < stream.size();)
    {
        const std::size_t size = ReadU16(&stream[at]);
        out.emplace_back(stream.begin() + std::ptrdiff_t(at + 2),
                         stream.begin() + std::ptrdiff_t(at + 2 + size));
        // Steps over the size word and the payload. Records of 16 and 23 bytes start at 0 and 18,
        // and the next one at 18 + 2 + 23 = 43.
        at += 2 + size;
    }
    return out;
}

void CheckReliable()
{
    const std::vector<RecordBytes>& records = ReliableRecords();
    const SReliableResult ours = OursReliable(records);
    if (ours.Delivered.size() != records.size() || ours.Unacknowledged != 0)
    {
        Fail("reliable_10000: ours did not deliver and acknowledge every message");
    }
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        // A copy, because the shared records are sent again by every timed run and must keep their
        // zero word.
        RecordBytes expected = records[i];
        WriteU32(expected.data() + 8, std::uint32_t(i + 1)); // the sequence it travelled with
        if (ours.Delivered[i].Record != expected)
        {
            Fail("reliable_10000: ours delivered a message changed or out of order");
        }
    }
    if (MemcpyFraming(records) != records)
    {
        Fail("reliable_10000: the baseline did not read back what it framed");
    }
}

void BM_Reliable10000(benchmark::State& state)
{
    // Google Benchmark may call this function several times while it settles the iteration count;
    // the static makes the check run only on the first call. The comma expression turns the void
    // call into a value to store.
    static const bool checked = (CheckReliable(), true);
    benchmark::DoNotOptimize(checked);
    const std::vector<RecordBytes>& records = ReliableRecords();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(OursReliable(records));
    }
    // Items here are messages; in the loopback benchmarks they are datagrams, so the two rates are
    // not comparable.
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}

void BM_MemcpyFraming10000(benchmark::State& state)
{
    const std::vector<RecordBytes>& records = ReliableRecords();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(MemcpyFraming(records));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}

BENCHMARK(BM_Reliable10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFraming10000)->Unit(benchmark::kMicrosecond);
// The strings are the names the registrations above give the benchmarks, so renaming a function
// means changing them here too.
KOV_BENCH_RATIO("reliable_10000", "BM_Reliable10000", "BM_MemcpyFraming10000");

// ---- udp_loopback --------------------------------------------------------------------------

struct SLoopbackOurs
{
    // Open must succeed once before Round is called: it connects the two ends and fills Records.
    NPlatform::CUdpSocket A, B;
    CConnection Sender, Receiver;
    std::vector<RecordBytes> Records;

    bool Open()
    {
        int error = 0;
        // Port 0 lets the system pick a free port. Both sockets are opened before the connections
        // are built, because each connection needs the other socket's port.
        if (A.Open(0, error) != NPlatform::EOpenResult::Opened ||
            B.Open(0, error) != NPlatform::EOpenResult::Opened)
        {
            return false;
        }
        Sender = CConnection(kLoopback, "b", B.LocalPort());
        Receiver = CConnection(kLoopback, "a", A.LocalPort());
        for (std::size_t i = 0; i < kDatagramsPerRound * kMessagesPerDatagram; ++i)
        {
            Records.push_back(MakeRecord(i, kLoopbackRecordSize));
        }
        return true;
    }

    // One round: every record queued and sent, then received; the datagrams that arrived.
    std::size_t Round(std::vector<SDeliveredMessage>& delivered)
    {
        for (const RecordBytes& record : Records)
        {
            // Sent as unreliable, so a round needs no acknowledgement and nothing travels from B
            // back to A.
            Sender.QueueMessage(record.data(), record.size(), false);
        }
        // Two frames: 31 full packets leave in the first, the last one in the next.
        Sender.Flush(A, kLoopback, 1.0f);
        Sender.Flush(A, kLoopback, 1.0f);
        std::size_t datagrams = 0;
        // Datagrams may not be readable at once, so this polls until all 32 are in. The limit on
        // spins ends the round with a lower count if one is lost.
        for (int spin = 0; spin < 100000 && datagrams < kDatagramsPerRound; ++spin)
        {
            TakeIn(B, Receiver, &datagrams);
        }
        delivered = Receiver.TakeDelivered();
        return datagrams;
    }
};

// Packs the same first 14 records as a round of ours, so the baseline sends a datagram of the same
// size. The bytes are copied out because the packet is local.
std::vector<std::uint8_t> FullDatagram()
{
    CPacket packet;
    for (std::size_t i = 0; i < kMessagesPerDatagram; ++i)
    {
        const RecordBytes record = MakeRecord(i, kLoopbackRecordSize);
        packet.AddMessage(record.data(), record.size());
    }
    return std::vector<std::uint8_t>(packet.Data(), packet.Data() + packet.WireSize());
}

int RawRound(NPlatform::CRawUdpLoop& raw, const std::vector<std::uint8_t>& datagram)
{
    std::uint8_t buffer[kPacketBufferSize];
    raw.Send(datagram.data(), datagram.size(), kDatagramsPerRound);
    int received = 0;
    for (int spin = 0; spin < 100000 && received < kDatagramsPerRound; ++spin)
    {
        // Asks only for what is still due, so the count cannot be carried past 32 by datagrams
        // beyond this round's.
        received += raw.Receive(buffer, sizeof buffer, kDatagramsPerRound - received);
    }
    return received;
}

void BM_UdpLoopbackOurs(benchmark::State& state)
{
    SLoopbackOurs ours;
    if (!ours.Open())
    {
        Fail("udp_loopback: no loopback sockets");
    }
    std::vector<SDeliveredMessage> delivered;
    // This untimed first round is checked on every call of the function, since each call opens new
    // sockets. The size test also makes the indexing below valid.
    if (ours.Round(delivered) != kDatagramsPerRound || delivered.size() != ours.Records.size())
    {
        Fail("udp_loopback: ours lost datagrams on loopback");
    }
    for (std::size_t i = 0; i < delivered.size(); ++i)
    {
        if (delivered[i].Record != ours.Records[i])
        {
            Fail("udp_loopback: ours delivered a message changed or out of order");
        }
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ours.Round(delivered));
    }
    state.SetItemsProcessed(state.iterations() * kDatagramsPerRound);
}

void BM_UdpLoopbackRaw(benchmark::State& state)
{
    NPlatform::CRawUdpLoop raw;
    if (!raw.Open())
    {
        Fail("udp_loopback: no loopback sockets for the baseline");
    }
    const std::vector<std::uint8_t> datagram = FullDatagram();
    // 84 + 14 * 36 = 588 bytes, 84 being all that the packet adds to its messages. The size is
    // tested first, so a datagram of another size is not sent.
    if (datagram.size() != 84 + kMessagesPerDatagram * kLoopbackRecordSize ||
        RawRound(raw, datagram) != kDatagramsPerRound)
    {
        Fail("udp_loopback: the baseline lost datagrams on loopback");
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(RawRound(raw, datagram));
    }
    state.SetItemsProcessed(state.iterations() * kDatagramsPerRound);
}

BENCHMARK(BM_UdpLoopbackOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UdpLoopbackRaw)->Unit(benchmark::kMicrosecond);
KOV_BENCH_RATIO("udp_loopback", "BM_UdpLoopbackOurs", "BM_UdpLoopbackRaw");
} // namespace
