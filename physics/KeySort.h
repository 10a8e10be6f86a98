#pragma once
// A stable sort of (key, place) records by key, for the contact lists a physics step sorts
// several times over: the places of equal keys keep their order, so records made in place
// order come out as a sort by (key, place) would leave them.

#include <cstdint>
#include <vector>

namespace Physics_
{
struct KeyedPlace
{
    uint64_t Key;
    uint32_t Place;
};

// Sorts the records by key, stably. The spare list is scratch (its contents are lost).
void StableSortByKey(std::vector<KeyedPlace>& records, std::vector<KeyedPlace>& spare);
} // namespace Physics_
