// The game's 15-bit generator: the range the "count x Rand() / 32768" indices rely on, and
// repeatable sequences.

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(RandomTest, ValuesStayWithinFifteenBitsAndCoverTheRange)
{
    NPlatform::SRand(12345);
    int low = 32768, high = -1;
    for (int i = 0; i < 200000; ++i)
    {
        const int value = NPlatform::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, NPlatform::kRandMax);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 10);
    EXPECT_GT(high, 32757);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence)
{
    auto draw = [](std::uint32_t seed)
    {
        NPlatform::SRand(seed);
        std::vector<int> values;
        for (int i = 0; i < 8; ++i)
        {
            values.push_back(NPlatform::Rand());
        }
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    // Seed 1 gives the sequence of the C standard's sample generator on every machine.
    EXPECT_EQ(draw(1), (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419}));
}
} // namespace
