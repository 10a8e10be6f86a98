// StableSortByKey (KeySort.h): a byte at a time from the least significant, each byte a
// counting pass; a byte that every key shares (the high bytes of small ids) costs no pass.

#include "physics/KeySort.h"

#include <array>
#include <cstddef>

namespace Physics_
{
namespace
{
constexpr int kBytes = 8;
constexpr uint32_t kDigits = 256;
// Below this an insertion sort is quicker than the counting.
constexpr std::size_t kCountFrom = 64;

void InsertionSort(std::vector<KeyedPlace>& records)
{
    for (std::size_t i = 1; i < records.size(); ++i)
    {
        const KeyedPlace record = records[i];
        std::size_t place = i;
        for (; place > 0 && record.Key < records[place - 1].Key; --place)
        {
            records[place] = records[place - 1];
        }
        records[place] = record;
    }
}
} // namespace

void StableSortByKey(std::vector<KeyedPlace>& records, std::vector<KeyedPlace>& spare)
{
    const std::size_t count = records.size();
    if (count < kCountFrom)
    {
        InsertionSort(records);
        return;
    }
    std::array<std::array<uint32_t, kDigits>, kBytes> histograms{};
    for (const KeyedPlace& record : records)
    {
        for (int byte = 0; byte < kBytes; ++byte)
        {
            ++histograms[byte][(record.Key >> (8 * byte)) & (kDigits - 1)];
        }
    }
    spare.resize(count);
    for (int byte = 0; byte < kBytes; ++byte)
    {
        std::array<uint32_t, kDigits>& places = histograms[byte];
        const int shift = 8 * byte;
        if (places[(records[0].Key >> shift) & (kDigits - 1)] == count)
        {
            continue;
        }
        uint32_t sum = 0;
        for (uint32_t& place : places)
        {
            const uint32_t here = place;
            place = sum;
            sum += here;
        }
        for (const KeyedPlace& record : records)
        {
            spare[places[(record.Key >> shift) & (kDigits - 1)]++] = record;
        }
        records.swap(spare);
    }
}
} // namespace Physics_
