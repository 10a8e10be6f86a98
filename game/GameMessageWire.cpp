/*
 * Turns game message records with ids 15 to 22 into bytes for another machine and back into
 * records. Encode appends a record to a byte vector through CWriter. DecodeReceived first runs
 * CheckReceived on the raw bytes and builds a record through CReader only when the verdict is
 * Accepted, because the reader does no bounds checks of its own on numbers. The byte offsets in
 * the decoder, the order of writes in the encoder and the size table describe the same layouts, so
 * a change to one must be made in the others.
 */
#include "game/GameMessageWire.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace NGameWire
{
namespace
{
// Total record sizes in bytes, the 12-byte header included, indexed by id minus MSG_CHAT, so the
// order must follow the ids. For chat and join request it is only a lower bound, as their text
// runs on after it. Id 18, for example, is 12 + 12 + 12 = 36: header, position, direction.
constexpr std::size_t kFixedSizes[] = {
    12, // 15 chat: header, then the text
    36, // 16 game broadcast
    36, // 17 connection message
    36, // 18 fire bullet
    88, // 19 player transform
    44, // 20 player accepted
    16, // 21 join request: header, address, then the name
    72, // 22 player event
};

// The range check also guards the index into kFixedSizes: a new id at either end needs its own
// table entry.
bool Travels(std::int32_t id)
{
    return id >= MSG_CHAT && id <= MSG_PLAYER_EVENT;
}

// ---- Writing -------------------------------------------------------------------------------

class CWriter
{
public:
    // Keeps a reference and only ever appends, so the vector must outlive the writer and whatever
    // it already holds stays in front.
    explicit CWriter(std::vector<std::uint8_t>& out) : Out_(out) {}

    void U32(std::uint32_t value)
    {
        // Lowest byte first, whatever the byte order of the machine: 0x01020304 goes out as 04 03
        // 02 01.
        for (int shift = 0; shift < 32; shift += 8)
        {
            Out_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    // The bit pattern is sent, not a converted number, so the value arrives exactly as it was.
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void Vec(const NMath::Vector3& v)
    {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    // A NUL-terminated text (cut to width - 1 characters when width is given and the text
    // must be terminated inside it), padded with zeros to the width.
    void Text(const std::string& text, std::size_t width, bool terminated)
    {
        // With a width of 16, a 16-character name keeps 15 characters when terminated is true;
        // otherwise it fills the field and no NUL follows.
        const std::size_t limit = terminated ? width - 1 : width;
        const std::size_t length = std::min(text.size(), limit);
        Out_.insert(Out_.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
        Out_.insert(Out_.end(), width - length, std::uint8_t(0));
    }
    // A NUL-terminated text of any length (it ends the record).
    void TrailingText(const std::string& text)
    {
        // Stops at the first NUL inside the string, so the one appended below is the only NUL in
        // the text and ends it for the reader.
        const std::size_t length = std::min(text.size(), std::strlen(text.c_str()));
        Out_.insert(Out_.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
        Out_.push_back(0);
    }

private:
    std::vector<std::uint8_t>& Out_;
};

// ---- Reading (the record was checked first: every read is inside it) -------------------

class CReader
{
public:
    // Borrows the bytes without copying them; they must stay alive while the reader is used.
    CReader(const std::uint8_t* data, std::size_t size) : Data_(data), Size_(size) {}

    std::uint32_t U32(std::size_t offset) const
    {
        std::uint32_t value = 0;
        // Starts from the highest byte at offset + 3 and shifts down to the lowest, the mirror of
        // CWriter::U32.
        for (int i = 3; i >= 0; --i)
        {
            value = (value << 8) | Data_[offset + std::size_t(i)];
        }
        return value;
    }
    float F32(std::size_t offset) const { return std::bit_cast<float>(U32(offset)); }
    NMath::Vector3 Vec(std::size_t offset) const
    {
        return {F32(offset), F32(offset + 4), F32(offset + 8)};
    }
    // The text at the offset up to its NUL or the end of the field.
    std::string Text(std::size_t offset, std::size_t width) const
    {
        // Callers may pass the whole record size as the width to mean "to the end"; the clip to
        // Size_ keeps the search inside the data.
        const std::size_t end = std::min(Size_, offset + width);
        const auto* first = Data_ + offset;
        const auto* last = std::find(first, Data_ + end, std::uint8_t(0));
        return std::string(reinterpret_cast<const char*>(first), std::size_t(last - first));
    }
    // Whether a NUL lies in [offset, offset + width), clipped to the record.
    bool Terminated(std::size_t offset, std::size_t width) const
    {
        const std::size_t end = std::min(Size_, offset + width);
        return offset < end &&
               std::find(Data_ + offset, Data_ + end, std::uint8_t(0)) != Data_ + end;
    }

private:
    const std::uint8_t* Data_;
    std::size_t Size_;
};

// Starts a record of type T with the two header fields after the id. The id itself is not copied,
// since the caller has already chosen T by it.
template <typename T>
std::unique_ptr<T> Begin(const CReader& in)
{
    auto record = MakeGameMessage<T>();
    record->PlayerId = in.U32(4);
    record->Sequence = in.U32(8);
    return record;
}

void WriteHeader(CWriter& out, const SGameMessage& message)
{
    out.U32(static_cast<std::uint32_t>(message.Id));
    out.U32(message.PlayerId);
    out.U32(message.Sequence);
}
} // namespace

// Gives 0 for an id that does not travel, a value that any size would satisfy, so CheckReceived
// tests the id first.
std::size_t FixedSize(std::int32_t id)
{
    return Travels(id) ? kFixedSizes[id - MSG_CHAT] : 0;
}

const char* Describe(EVerdict verdict)
{
    switch (verdict)
    {
    case EVerdict::Accepted:
        return "accepted";
    case EVerdict::NotAWireMessage:
        return "not a message that travels between machines";
    case EVerdict::TooShort:
        return "shorter than its layout";
    case EVerdict::UnterminatedText:
        return "a text without its terminator";
    }
    return "unknown";
}

// The order of the tests matters: the header must be present before the id is read, and the id
// must be known before its size is looked up. A record longer than its layout passes, and the
// decoder ignores the extra bytes.
EVerdict CheckReceived(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < kHeaderSize)
    {
        return EVerdict::TooShort;
    }
    const CReader in(data, size);
    // Read as signed, so 0xFFFFFFFF becomes -1 and fails the lower bound in Travels.
    const auto id = static_cast<std::int32_t>(in.U32(0));
    if (!Travels(id))
    {
        return EVerdict::NotAWireMessage;
    }
    if (size < FixedSize(id))
    {
        return EVerdict::TooShort;
    }
    switch (id)
    {
    case MSG_CHAT:
        // A chat of exactly 12 bytes passes the size test but has no text byte at offset 12, so it
        // is refused here; the shortest accepted one is 13 bytes, an empty text with its NUL.
        return in.Terminated(12, size) ? EVerdict::Accepted : EVerdict::UnterminatedText;
    case MSG_JOIN_REQUEST:
        return in.Terminated(16, size) ? EVerdict::Accepted : EVerdict::UnterminatedText;
    case MSG_PLAYER_ACCEPTED:
        return in.Terminated(20, kNameField) ? EVerdict::Accepted : EVerdict::UnterminatedText;
    default:
        // The names of 16 and 17 fill their field when they are 16 characters long; they
        // are read bounded by the field.
        return EVerdict::Accepted;
    }
}

// Returns null for a refused record. The verdict pointer may be null; otherwise it is set on
// success as well as on refusal.
GameMessagePtr DecodeReceived(const std::uint8_t* data, std::size_t size,
                              std::uint32_t sourceAddress, EVerdict* verdict)
{
    const EVerdict check = CheckReceived(data, size);
    if (verdict)
    {
        *verdict = check;
    }
    if (check != EVerdict::Accepted)
    {
        return nullptr;
    }
    const CReader in(data, size);
    switch (static_cast<std::int32_t>(in.U32(0)))
    {
    case MSG_CHAT:
    {
        auto record = Begin<SChatMessage>(in);
        record->Text = in.Text(12, size);
        return record;
    }
    case MSG_GAME_BROADCAST:
    {
        auto record = Begin<SGameBroadcastMessage>(in);
        record->GameVersion = in.U32(12);
        record->HostAddress = in.U32(16);
        record->HostName = in.Text(20, kNameField);
        return record;
    }
    case MSG_CONNECT:
    {
        auto record = Begin<SConnectMessage>(in);
        record->SenderName = in.Text(12, kNameField);
        record->SenderAddress = in.U32(28);
        record->AddresseeAddress = in.U32(32);
        return record;
    }
    case MSG_FIRE_BULLET:
    {
        auto record = Begin<SFireBulletMessage>(in);
        record->Position = in.Vec(12);
        record->Direction = in.Vec(24);
        return record;
    }
    case MSG_PLAYER_TRANSFORM:
    {
        auto record = Begin<SPlayerTransformMessage>(in);
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                // The matrix goes row by row, 16 bytes a row: row 2, column 3 is at 12 + 32 + 12 =
                // 56. Its 64 bytes end at 76, where the velocity starts.
                record->World.m[row][column] = in.F32(12 + std::size_t(row * 16 + column * 4));
            }
        }
        record->Velocity = in.Vec(76);
        return record;
    }
    case MSG_PLAYER_ACCEPTED:
    {
        auto record = Begin<SPlayerAcceptedMessage>(in);
        record->PlayerAddress = in.U32(12);
        record->DestinationAddress = in.U32(16);
        record->Name = in.Text(20, kNameField);
        record->AcceptedPlayerId = in.U32(36);
        record->Color = in.U32(40);
        // Comes from the caller, not from the record's bytes; Encode does not write it.
        record->SourceAddress = sourceAddress;
        return record;
    }
    case MSG_JOIN_REQUEST:
    {
        auto record = Begin<SJoinRequestMessage>(in);
        record->Address = in.U32(12);
        record->Name = in.Text(16, size);
        return record;
    }
    // CheckReceived has refused ids outside 15 to 22, so only 22 gets here.
    default: // 22 carries nothing the game reads
    {
        auto record = std::make_unique<SPlainMessage>(MSG_PLAYER_EVENT);
        record->PlayerId = in.U32(4);
        record->Sequence = in.U32(8);
        return record;
    }
    }
}

// Both refusals come before the first write, so a false result leaves the vector unchanged. The
// layout test is what makes the static_casts below valid.
bool Encode(const SGameMessage& message, std::vector<std::uint8_t>& out)
{
    if (!Travels(message.Id))
    {
        return false;
    }
    // A record of id 22 has no fields; any other record must be the id's own type.
    if (message.Id != MSG_PLAYER_EVENT && message.Layout() != message.Id)
    {
        return false;
    }
    CWriter w(out);
    WriteHeader(w, message);
    switch (message.Id)
    {
    case MSG_CHAT:
        w.TrailingText(static_cast<const SChatMessage&>(message).Text);
        break;
    case MSG_GAME_BROADCAST:
    {
        const auto& m = static_cast<const SGameBroadcastMessage&>(message);
        w.U32(m.GameVersion);
        w.U32(m.HostAddress);
        w.Text(m.HostName, kNameField, false);
        break;
    }
    case MSG_CONNECT:
    {
        const auto& m = static_cast<const SConnectMessage&>(message);
        w.Text(m.SenderName, kNameField, false);
        w.U32(m.SenderAddress);
        w.U32(m.AddresseeAddress);
        break;
    }
    case MSG_FIRE_BULLET:
    {
        const auto& m = static_cast<const SFireBulletMessage&>(message);
        w.Vec(m.Position);
        w.Vec(m.Direction);
        break;
    }
    case MSG_PLAYER_TRANSFORM:
    {
        const auto& m = static_cast<const SPlayerTransformMessage&>(message);
        for (const auto& row : m.World.m)
        {
            for (float value : row)
            {
                w.F32(value);
            }
        }
        w.Vec(m.Velocity);
        break;
    }
    case MSG_PLAYER_ACCEPTED:
    {
        const auto& m = static_cast<const SPlayerAcceptedMessage&>(message);
        w.U32(m.PlayerAddress);
        w.U32(m.DestinationAddress);
        // Cut to leave room for the NUL, because CheckReceived refuses this record when its name
        // field has none.
        w.Text(m.Name, kNameField, true);
        w.U32(m.AcceptedPlayerId);
        w.U32(m.Color);
        break;
    }
    case MSG_JOIN_REQUEST:
    {
        const auto& m = static_cast<const SJoinRequestMessage&>(message);
        w.U32(m.Address);
        w.TrailingText(m.Name);
        break;
    }
    default: // 22: the header and 60 bytes the game does not read
        // Pads to the full 72 bytes, since a bare header would be refused as too short on arrival.
        out.insert(out.end(), FixedSize(MSG_PLAYER_EVENT) - kHeaderSize, std::uint8_t(0));
        break;
    }
    return true;
}
} // namespace NGameWire
