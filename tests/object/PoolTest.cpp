// The component pools: chunk growth, sharing between classes of equal size, clone and free.

#include "object/ComponentAlloc.h"
#include "object/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace NObject;

namespace
{
class CBigComponent : public IComponent
{
public:
    CBigComponent() = default;
    CBigComponent(const CBigComponent& other) : IComponent(other), Value(other.Value) { ++Copies; }
    ~CBigComponent() override { ++Destroyed; }
    KOV_COMPONENT(CBigComponent, COMPONENT_EDITOR)

    int Value = 0;
    char Payload[2036] = {};
    static inline int Copies = 0;
    static inline int Destroyed = 0;
};

// Used by the chunk test alone, so that its pool starts empty whatever ran before.
class CChunkProbe : public IComponent
{
public:
    KOV_COMPONENT(CChunkProbe, COMPONENT_EDITOR)
    char Payload[3000] = {};
};

// Two classes of one size (different from the one above).
class CTwinA : public IComponent
{
public:
    KOV_COMPONENT(CTwinA, COMPONENT_SCORE)
    char Payload[1200] = {};
};
class CTwinB : public IComponent
{
public:
    KOV_COMPONENT(CTwinB, COMPONENT_HEALTH)
    char Payload[1200] = {};
};

// Lengths of the runs of blocks that lie exactly one block apart, in allocation order.
std::vector<std::size_t> ContiguousRuns(const std::vector<IComponent*>& blocks, std::size_t stride)
{
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto here = reinterpret_cast<std::uintptr_t>(blocks[i]);
        const auto before = i > 0 ? reinterpret_cast<std::uintptr_t>(blocks[i - 1]) : 0;
        if (i > 0 && here == before + stride)
        {
            ++runs.back();
        }
        else
        {
            runs.push_back(1);
        }
    }
    return runs;
}
} // namespace

TEST(Pools, FirstChunkHolds32BlocksAndEachLaterChunkTwiceAsMany)
{
    static_assert(sizeof(CChunkProbe) % alignof(void*) == 0);
    const CChunkProbe prototype;
    std::vector<ComponentPtr> owned;
    std::vector<IComponent*> blocks;
    for (int i = 0; i < 32 + 64 + 128 + 1; ++i)
    {
        owned.push_back(prototype.Clone());
        blocks.push_back(owned.back().get());
    }
    const std::vector<std::size_t> runs = ContiguousRuns(blocks, sizeof(CChunkProbe));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], 32u);
    EXPECT_EQ(runs[1], 64u);
    EXPECT_EQ(runs[2], 128u);
    EXPECT_EQ(runs[3], 1u); // the first of a chunk of 256
}

TEST(Pools, ClassesOfEqualSizeShareOnePool)
{
    static_assert(sizeof(CTwinA) == sizeof(CTwinB));
    ComponentPtr a = CTwinA().Clone();
    IComponent* block = a.get();
    a.reset();
    ComponentPtr b = CTwinB().Clone();
    EXPECT_EQ(b.get(), block);
    EXPECT_EQ(b->GetType(), COMPONENT_HEALTH);
}

TEST(Pools, CloneCopiesWithoutTouchingThePrototype)
{
    CBigComponent prototype;
    prototype.Value = 7;
    const int copies = CBigComponent::Copies;
    ComponentPtr clone = prototype.Clone();
    EXPECT_EQ(CBigComponent::Copies, copies + 1);
    EXPECT_EQ(prototype.Value, 7);
    auto* typed = dynamic_cast<CBigComponent*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Value, 7);
    EXPECT_EQ(clone->GetAllocator(), prototype.GetAllocator());
}

TEST(Pools, FreeRunsTheDestructorOnceAndReturnsTheBlock)
{
    const CBigComponent prototype;
    ComponentPtr clone = prototype.Clone();
    IComponent* block = clone.get();
    const int destroyed = CBigComponent::Destroyed;
    clone.reset();
    EXPECT_EQ(CBigComponent::Destroyed, destroyed + 1);
    // The block is back in the pool (not the heap): the next clone takes it.
    ComponentPtr again = prototype.Clone();
    EXPECT_EQ(again.get(), block);
}

TEST(Pools, ObjectRecordsComeFromTheirPool)
{
    CGameObject source;
    ObjectPtr first = CGameObject::Clone(source);
    CGameObject* block = first.get();
    first.reset();
    ObjectPtr second = CGameObject::Clone(source);
    EXPECT_EQ(second.get(), block);
}
