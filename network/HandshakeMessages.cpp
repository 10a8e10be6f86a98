#include "network/HandshakeMessages.h"

#include "network/NetworkConstants.h"
#include "network/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace NNetwork
{
namespace
{
constexpr std::size_t kVersionOffset = 12;
constexpr std::size_t kHostAddressOffset = 16;
constexpr std::size_t kHostNameOffset = 20;
constexpr std::size_t kSenderNameOffset = 12;
constexpr std::size_t kSenderAddressOffset = 28;
constexpr std::size_t kAddresseeOffset = 32;

void WriteName(std::uint8_t* field, const std::string& name)
{
    std::memcpy(field, name.data(), std::min(name.size(), kNameFieldSize));
}

std::string ReadName(const std::uint8_t* field)
{
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, kNameFieldSize));
}

RecordBytes MakeRecord(std::uint32_t id)
{
    RecordBytes record(kHandshakeRecordSize, 0);
    WriteU32(record.data(), id);
    return record;
}
} // namespace

RecordBytes BuildGameBroadcast(const SGameBroadcast& broadcast)
{
    RecordBytes record = MakeRecord(kGameBroadcastId);
    WriteU32(&record[kVersionOffset], broadcast.Version);
    WriteU32(&record[kHostAddressOffset], broadcast.HostAddress);
    WriteName(&record[kHostNameOffset], broadcast.HostName);
    return record;
}

RecordBytes BuildConnectMessage(const SConnectMessage& message)
{
    RecordBytes record = MakeRecord(kConnectMessageId);
    WriteName(&record[kSenderNameOffset], message.SenderName);
    WriteU32(&record[kSenderAddressOffset], message.SenderAddress);
    WriteU32(&record[kAddresseeOffset], message.AddresseeAddress);
    return record;
}

bool ReadGameBroadcast(const std::uint8_t* record, std::size_t size, SGameBroadcast& out)
{
    if (size < kHandshakeRecordSize || RecordId(record) != kGameBroadcastId)
    {
        return false;
    }
    out.Version = ReadU32(record + kVersionOffset);
    out.HostAddress = ReadU32(record + kHostAddressOffset);
    out.HostName = ReadName(record + kHostNameOffset);
    return true;
}

bool ReadConnectMessage(const std::uint8_t* record, std::size_t size, SConnectMessage& out)
{
    if (size < kHandshakeRecordSize || RecordId(record) != kConnectMessageId)
    {
        return false;
    }
    out.SenderName = ReadName(record + kSenderNameOffset);
    out.SenderAddress = ReadU32(record + kSenderAddressOffset);
    out.AddresseeAddress = ReadU32(record + kAddresseeOffset);
    return true;
}

std::uint32_t ClaimedSenderAddress(const std::uint8_t* record, std::size_t size)
{
    if (size < kHandshakeRecordSize)
    {
        return 0;
    }
    switch (RecordId(record))
    {
    case kGameBroadcastId:
        return ReadU32(record + kHostAddressOffset);
    case kConnectMessageId:
        return ReadU32(record + kSenderAddressOffset);
    default:
        return 0;
    }
}
} // namespace NNetwork
