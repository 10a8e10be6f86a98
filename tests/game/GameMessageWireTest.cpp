// The game messages that travel between machines: their fixed sizes, their little-endian
// layouts byte by byte, the round trip of each record, and the receive filter over a table
// of records a peer could send.

#include "game/GameMessageWire.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

using namespace NGameWire;
using Bytes = std::vector<std::uint8_t>;

namespace
{
// A refused message is reported as a non-fatal failure and the buffer comes back as Encode left
// it, so callers that index into the result first assert its size.
Bytes Encoded(const SGameMessage& message)
{
    Bytes out;
    EXPECT_TRUE(Encode(message, out)) << "id " << message.Id;
    return out;
}

// Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more never
// lands in the sign bit of an int. The bytes 00 00 80 3F give 0x3F800000. Offsets are not checked:
// offset + 3 must lie within the bytes.
std::uint32_t U32At(const Bytes& bytes, std::size_t offset)
{
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
           std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

// The static_cast checks nothing itself; comparing Layout() with T::kId is what reports a record
// of another type. The reference points into the message, so the pointer must outlive it: a
// temporary serves within one expression, a reference kept longer needs a named pointer.
template <typename T>
const T& As(const GameMessagePtr& message)
{
    EXPECT_NE(message, nullptr);
    EXPECT_EQ(message->Layout(), T::kId);
    return static_cast<const T&>(*message);
}

// Encodes, decodes and compares the three header fields, which leaves only a record's own fields
// to the caller. The source address is handed to the decoder beside the bytes, as it is no part of
// them.
GameMessagePtr RoundTrip(const SGameMessage& message, std::uint32_t source = 0)
{
    const Bytes bytes = Encoded(message);
    EVerdict verdict = EVerdict::Accepted;
    GameMessagePtr back = DecodeReceived(bytes.data(), bytes.size(), source, &verdict);
    EXPECT_EQ(verdict, EVerdict::Accepted) << Describe(verdict);
    // A rejected record decodes to null; the failure is already noted above, and the caller
    // receives the null.
    if (back)
    {
        EXPECT_EQ(back->Id, message.Id);
        EXPECT_EQ(back->PlayerId, message.PlayerId);
        EXPECT_EQ(back->Sequence, message.Sequence);
    }
    return back;
}

// A raw record: the header and then the given bytes.
Bytes Raw(std::uint32_t id, const Bytes& body)
{
    // Sized once and filled in place: GCC 12 at -O3 takes an insert after a 12-byte list for
    // a write past the list (-Warray-bounds).
    Bytes bytes(12 + body.size(), 0);
    // Writes the id lowest byte first, so 18 becomes 12 00 00 00 in hex and 0xFFFFFFFF four FF
    // bytes. Bytes 4 to 11, the player id and the sequence, stay zero.
    for (int i = 0; i < 4; ++i)
    {
        bytes[std::size_t(i)] = std::uint8_t(id >> (8 * i));
    }
    std::copy(body.begin(), body.end(), bytes.begin() + 12);
    return bytes;
}
} // namespace

TEST(GameMessageWireTest, FixedSizesOfTheRecordsThatTravel)
{
    // Sizes include the 12-byte header: a bullet is 12 + 2 vectors of 12 = 36, a transform 12 + 64
    // + 12 = 88. For chat (15) and join (21) this is only the part before the text, whose length
    // varies.
    const std::pair<std::int32_t, std::size_t> sizes[] = {{15, 12}, {16, 36}, {17, 36}, {18, 36},
                                                          {19, 88}, {20, 44}, {21, 16}, {22, 72}};
    for (const auto& [id, size] : sizes)
    {
        EXPECT_EQ(FixedSize(id), size) << "id " << id;
    }
    // Zero means the id does not travel. It cannot be mistaken for a size, since a travelling
    // record has at least its header. 14 and 23 are the neighbours of the accepted range.
    for (std::int32_t id : {-1, 0, 1, 3, 9, 12, 14, 23, 24})
    {
        EXPECT_EQ(FixedSize(id), 0u) << "id " << id;
    }
}

TEST(GameMessageWireTest, RecordsWithPointersOrLocalCommandsNeverTravel)
{
    Bytes out;
    EXPECT_FALSE(Encode(*MakeGameMessage<SMoveMessage>(), out));
    EXPECT_FALSE(Encode(*MakeGameMessage<SPaintHitMessage>(), out));
    EXPECT_FALSE(Encode(*MakeGameMessage<SObjectPaintedMessage>(), out));
    EXPECT_FALSE(Encode(SPlainMessage(MSG_SHOOTING_SOUND), out));
    // A plain record dressed up as one with fields is not written as one.
    EXPECT_FALSE(Encode(SPlainMessage(MSG_FIRE_BULLET), out));
    // All the refused calls share one buffer, so even a header written before a refusal would show
    // here.
    EXPECT_TRUE(out.empty());
}

TEST(GameMessageWireTest, FireBulletIsLittleEndianFieldByField)
{
    auto shot = MakeGameMessage<SFireBulletMessage>();
    // Four different bytes, so that a swapped order cannot pass unnoticed.
    shot->PlayerId = 0x01020304;
    shot->Sequence = 7;
    shot->Position = {1.0f, -2.0f, 0.5f};
    shot->Direction = {0.0f, 0.0f, 1.0f};
    const Bytes bytes = Encoded(*shot);
    // Stops the test here on a wrong size, because the lines below index up to byte 35.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[0], 18);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[4], 0x04); // lowest byte first
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(U32At(bytes, 8), 7u);
    EXPECT_EQ(U32At(bytes, 12), 0x3F800000u); // 1.0f
    EXPECT_EQ(U32At(bytes, 16), 0xC0000000u); // -2.0f
    // The last float, Direction.z: five floats come before it, 12 + 5 * 4 = 32.
    EXPECT_EQ(U32At(bytes, 32), 0x3F800000u);

    const GameMessagePtr back = RoundTrip(*shot);
    EXPECT_EQ(As<SFireBulletMessage>(back).Position, shot->Position);
    EXPECT_EQ(As<SFireBulletMessage>(back).Direction, shot->Direction);
}

TEST(GameMessageWireTest, EveryTravellingRecordSurvivesTheRoundTrip)
{
    {
        auto chat = MakeGameMessage<SChatMessage>();
        chat->Text = "hello there";
        // Header, eleven characters and the terminating NUL.
        EXPECT_EQ(Encoded(*chat).size(), 12u + 11u + 1u);
        EXPECT_EQ(As<SChatMessage>(RoundTrip(*chat)).Text, "hello there");
    }
    {
        auto broadcast = MakeGameMessage<SGameBroadcastMessage>();
        broadcast->GameVersion = 1;
        broadcast->HostAddress = 0x0A00A8C0;
        broadcast->HostName = "sixteen-chars-ok"; // fills the field, no terminator
        EXPECT_EQ(Encoded(*broadcast).size(), 36u);
        const GameMessagePtr back = RoundTrip(*broadcast);
        EXPECT_EQ(As<SGameBroadcastMessage>(back).HostName, "sixteen-chars-ok");
        EXPECT_EQ(As<SGameBroadcastMessage>(back).HostAddress, 0x0A00A8C0u);
        EXPECT_EQ(As<SGameBroadcastMessage>(back).GameVersion, 1u);
    }
    {
        auto connect = MakeGameMessage<SConnectMessage>();
        connect->Sequence = 3;
        connect->SenderName = "box";
        connect->SenderAddress = 11;
        connect->AddresseeAddress = 22;
        EXPECT_EQ(Encoded(*connect).size(), 36u);
        const GameMessagePtr back = RoundTrip(*connect);
        // A name shorter than its 16-byte field comes back without the padding, though the record
        // keeps its full 36 bytes.
        EXPECT_EQ(As<SConnectMessage>(back).SenderName, "box");
        EXPECT_EQ(As<SConnectMessage>(back).SenderAddress, 11u);
        EXPECT_EQ(As<SConnectMessage>(back).AddresseeAddress, 22u);
    }
    {
        auto pose = MakeGameMessage<SPlayerTransformMessage>();
        pose->PlayerId = 2;
        for (int i = 0; i < 16; ++i)
        {
            // Each cell gets its own value, exact in binary, so a transposed or skipped cell shows
            // up and exact comparison works. Cell i belongs at byte 12 + 4 * i; cell 12 is
            // therefore 12.25 at byte 60, where a transposed matrix would hold 3.25.
            pose->World.m[i / 4][i % 4] = float(i) + 0.25f;
        }
        pose->Velocity = {3, 4, 5};
        const Bytes bytes = Encoded(*pose);
        ASSERT_EQ(bytes.size(), 88u);
        // Row order: the translation row starts at 12 + 48.
        std::uint32_t bits = U32At(bytes, 60);
        float translationX = 0;
        std::memcpy(&translationX, &bits, 4);
        EXPECT_EQ(translationX, 12.25f);
        const GameMessagePtr back = RoundTrip(*pose);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(As<SPlayerTransformMessage>(back).World.m[i / 4][i % 4], float(i) + 0.25f);
        }
        EXPECT_EQ(As<SPlayerTransformMessage>(back).Velocity, NMath::Vector3(3, 4, 5));
    }
    {
        auto accepted = MakeGameMessage<SPlayerAcceptedMessage>();
        accepted->PlayerAddress = 5;
        accepted->DestinationAddress = 6;
        // The field has 16 bytes, 44 less the header and four 32-bit values. Unlike the
        // broadcast's host name, this one must keep a NUL inside the field, which leaves 15
        // characters.
        accepted->Name = "a name far longer than fifteen";
        accepted->AcceptedPlayerId = 2;
        accepted->Color = 0x80FF0000;
        EXPECT_EQ(Encoded(*accepted).size(), 44u);
        const GameMessagePtr back = RoundTrip(*accepted, 99);
        const auto& record = As<SPlayerAcceptedMessage>(back);
        EXPECT_EQ(record.Name, "a name far long"); // cut to fit with its terminator
        EXPECT_EQ(record.PlayerAddress, 5u);
        EXPECT_EQ(record.DestinationAddress, 6u);
        EXPECT_EQ(record.AcceptedPlayerId, 2u);
        EXPECT_EQ(record.Color, 0x80FF0000u);
        EXPECT_EQ(record.SourceAddress, 99u); // where it came from, not from the bytes
    }
    {
        auto join = MakeGameMessage<SJoinRequestMessage>();
        join->Address = 0x12345678;
        join->Name = "Visitor";
        EXPECT_EQ(Encoded(*join).size(), 16u + 7u + 1u);
        const GameMessagePtr back = RoundTrip(*join);
        EXPECT_EQ(As<SJoinRequestMessage>(back).Name, "Visitor");
        EXPECT_EQ(As<SJoinRequestMessage>(back).Address, 0x12345678u);
    }
    {
        const SPlainMessage event(MSG_PLAYER_EVENT);
        EXPECT_EQ(Encoded(event).size(), 72u);
        const GameMessagePtr back = RoundTrip(event);
        ASSERT_NE(back, nullptr);
        // A player event travels as 60 bytes after the header but decodes to a plain message,
        // whose layout of -1 says it has no fields of its own.
        EXPECT_EQ(back->Layout(), -1);
    }
}

TEST(GameMessageWireTest, TheReceiveFilterAdmitsOnlyWellFormedTravellingRecords)
{
    struct SCase
    {
        const char* what;
        Bytes bytes;
        EVerdict verdict;
    };
    const Bytes zeros24(24, 0);
    const Bytes zeros76(76, 0);
    // The body has the full 32 bytes, so the record passes the size check and can fail only on its
    // name. The bytes after the name are 'x' too, so no NUL follows the addresses anywhere.
    Bytes name16(32, 'x'); // an acceptance: two addresses, then 16 name bytes without a NUL
    std::fill(name16.begin(), name16.begin() + 8, std::uint8_t(0));
    // Length is judged against the fixed size first, the terminator afterwards. A join with 2 body
    // bytes has 14 of the 16 it needs and is too short; with 7 it has 19, and fails because no NUL
    // ends the name. A chat with no body meets its fixed size of 12, so it counts as unterminated
    // rather than too short. Bytes beyond the fixed size are allowed, as the longer transform
    // shows.
    const SCase cases[] = {
        {"empty", {}, EVerdict::TooShort},
        {"shorter than a header", {15, 0, 0, 0, 0}, EVerdict::TooShort},
        {"a move command from a peer", Raw(1, Bytes(16, 0)), EVerdict::NotAWireMessage},
        {"a fire command", Raw(3, Bytes(4, 1)), EVerdict::NotAWireMessage},
        {"a paint hit with pointers", Raw(9, Bytes(88, 0)), EVerdict::NotAWireMessage},
        {"a trigger", Raw(14, Bytes(8, 0)), EVerdict::NotAWireMessage},
        {"object painted", Raw(23, Bytes(4, 0)), EVerdict::NotAWireMessage},
        {"id 24", Raw(24, zeros24), EVerdict::NotAWireMessage},
        {"a negative id", Raw(0xFFFFFFFFu, zeros24), EVerdict::NotAWireMessage},
        {"a transform of 12 bytes", Raw(19, {}), EVerdict::TooShort},
        {"a transform one byte short", Raw(19, Bytes(75, 0)), EVerdict::TooShort},
        {"a bullet one byte short", Raw(18, Bytes(23, 0)), EVerdict::TooShort},
        {"an acceptance one byte short", Raw(20, Bytes(31, 0)), EVerdict::TooShort},
        {"a broadcast one byte short", Raw(16, Bytes(23, 0)), EVerdict::TooShort},
        {"a player event one byte short", Raw(22, Bytes(59, 0)), EVerdict::TooShort},
        {"a join without its address", Raw(21, {1, 2}), EVerdict::TooShort},
        {"a chat without its terminator", Raw(15, {'h', 'i'}), EVerdict::UnterminatedText},
        {"a chat with no text at all", Raw(15, {}), EVerdict::UnterminatedText},
        {"a join whose name runs out", Raw(21, {0, 0, 0, 0, 'b', 'o', 'b'}),
         EVerdict::UnterminatedText},
        {"an acceptance whose name fills its field", Raw(20, name16), EVerdict::UnterminatedText},
        {"a chat", Raw(15, {'h', 'i', 0}), EVerdict::Accepted},
        {"an empty chat", Raw(15, {0}), EVerdict::Accepted},
        {"a join", Raw(21, {0, 0, 0, 0, 'b', 0}), EVerdict::Accepted},
        {"a bullet", Raw(18, zeros24), EVerdict::Accepted},
        {"a transform", Raw(19, zeros76), EVerdict::Accepted},
        {"a longer transform", Raw(19, Bytes(80, 0)), EVerdict::Accepted},
        {"a player event", Raw(22, Bytes(60, 0)), EVerdict::Accepted},
        {"a broadcast with a full name", Raw(16, Bytes(24, 'n')), EVerdict::Accepted},
    };
    for (const SCase& c : cases)
    {
        // The check alone and the decoder must reach the same verdict, and a record comes back
        // exactly when that verdict is Accepted. For the empty case the size is 0 and data() may
        // be null.
        EXPECT_EQ(CheckReceived(c.bytes.data(), c.bytes.size()), c.verdict) << c.what;
        EVerdict verdict = EVerdict::Accepted;
        const GameMessagePtr decoded = DecodeReceived(c.bytes.data(), c.bytes.size(), 0, &verdict);
        EXPECT_EQ(verdict, c.verdict) << c.what;
        EXPECT_EQ(decoded != nullptr, c.verdict == EVerdict::Accepted) << c.what;
    }
}

TEST(GameMessageWireTest, TextsEndAtTheirTerminatorWithinThePayload)
{
    // Bytes after the terminator (the next record of a datagram, say) are not text.
    const Bytes chat = Raw(15, {'o', 'k', 0, 'X', 'Y'});
    const GameMessagePtr record = DecodeReceived(chat.data(), chat.size(), 0);
    EXPECT_EQ(As<SChatMessage>(record).Text, "ok");
    // A 16-character host name fills its field and stops there.
    Bytes broadcast = Raw(16, Bytes(24, 0));
    // The name field runs from byte 20 to byte 35, the end of the 36-byte record.
    std::fill(broadcast.begin() + 20, broadcast.end(), std::uint8_t('h'));
    // Byte 36 lies just past the field. With no NUL in the name, a reader that looked for one
    // instead of stopping after 16 characters would take in the '!' as well.
    broadcast.push_back('!');
    const GameMessagePtr host = DecodeReceived(broadcast.data(), broadcast.size(), 0);
    EXPECT_EQ(As<SGameBroadcastMessage>(host).HostName, std::string(16, 'h'));
}
