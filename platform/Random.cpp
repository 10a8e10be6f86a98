#include "platform/Random.h"

namespace NPlatform
{
namespace
{
// The linear congruential generator of the C standard's example; an unseeded generator
// behaves as if seeded with 1.
std::uint32_t g_State = 1;
} // namespace

void SRand(std::uint32_t seed)
{
    g_State = seed;
}

int Rand()
{
    g_State = g_State * 1103515245u + 12345u;
    return static_cast<int>((g_State / 65536u) % 32768u);
}
} // namespace NPlatform
