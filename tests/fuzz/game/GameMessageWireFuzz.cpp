// Fuzzes the game's reading of a record received from a peer: the receive filter and the
// decoding of what it admits into the local record, which must then encode again and pass
// the filter a second time with the same fields.

#include "game/GameMessageWire.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NGameWire::EVerdict verdict = NGameWire::EVerdict::Accepted;
    const GameMessagePtr record = NGameWire::DecodeReceived(data, size, 1, &verdict);
    if ((record != nullptr) != (verdict == NGameWire::EVerdict::Accepted))
    {
        __builtin_trap();
    }
    if (!record)
    {
        return 0;
    }
    std::vector<std::uint8_t> again;
    if (!NGameWire::Encode(*record, again) ||
        again.size() < NGameWire::FixedSize(record->Id))
    {
        __builtin_trap();
    }
    const GameMessagePtr back = NGameWire::DecodeReceived(again.data(), again.size(), 1);
    if (!back || back->Id != record->Id || back->PlayerId != record->PlayerId ||
        back->Sequence != record->Sequence)
    {
        __builtin_trap();
    }
    return 0;
}
