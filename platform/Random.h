#pragma once
// The game's random generator, with the C library's srand/rand contract but always 15 bits:
// Rand() gives 0..32767, so the game's "count x Rand() / 32768" indices stay inside their
// arrays (the C library's rand() on Linux goes up to 2^31 - 1). The same seed gives the same
// sequence on every machine. Nothing in the game calls the C library's rand or srand.

#include <cstdint>

namespace NPlatform
{
inline constexpr int kRandMax = 32767;

void SRand(std::uint32_t seed);
int Rand();
} // namespace NPlatform
