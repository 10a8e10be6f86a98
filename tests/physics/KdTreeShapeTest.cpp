// The kd-tree's build is tuned for speed; the tree it builds must not change. Each scene
// below is built and its tree (every node in preorder: inner nodes by their stored plane
// and axis, leaves by their object ids in order, empty nodes, and the tree's bounds)
// hashed; the hashes are those of the build as it was first written.

#include "physics/KdTree.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using NMath::Vector3;
using PhysicsTest::TestWorld;

namespace
{
// SplitMix64, so the scenes do not depend on a library's random engine.
class Dice
{
public:
    explicit Dice(uint64_t seed) : m_State(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uniform(float lo, float hi)
    {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
    }
    int Int(int lo, int hi)
    {
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }

private:
    uint64_t m_State;
};

// Three draws in a fixed order, the last coordinate first (the order in which GCC evaluated
// the constructor's arguments when the hashes below were taken: an order of arguments is
// the compiler's choice, and Clang's differs).
template <typename DrawX, typename DrawY, typename DrawZ>
Vector3 DrawVector(DrawX x, DrawY y, DrawZ z)
{
    const float drawnZ = z();
    const float drawnY = y();
    const float drawnX = x();
    return Vector3(drawnX, drawnY, drawnZ);
}

// A level's statics: floor slabs, walls and crates in a 400 x 100 x 400 arena.
void Arena(TestWorld& world, int count, uint64_t seed)
{
    Dice dice(seed);
    auto uniform = [&dice](float lo, float hi)
    { return [&dice, lo, hi] { return dice.Uniform(lo, hi); }; };
    auto fixed = [](float value) { return [value] { return value; }; };
    for (int i = 0; i < count; ++i)
    {
        Vector3 half;
        if (i < count / 10)
        {
            half = DrawVector(uniform(10, 40), fixed(0.5f), uniform(10, 40));
        }
        else if (i < count / 10 + count / 5)
        {
            half = dice.Int(0, 1) == 0 ? DrawVector(uniform(5, 30), uniform(2, 10), fixed(0.5f))
                                       : DrawVector(fixed(0.5f), uniform(2, 10), uniform(5, 30));
        }
        else
        {
            half = DrawVector(uniform(0.5f, 4), uniform(0.5f, 6), uniform(0.5f, 4));
        }
        const Vector3 centre = DrawVector(uniform(-200 + half.x, 200 - half.x), uniform(0, 60),
                                          uniform(-200 + half.z, 200 - half.z));
        world.AddBox(static_cast<uint32_t>(i + 1), centre - half, centre + half);
    }
}

// Boxes on a half-unit grid: planes fall on many faces at once, boxes touch and coincide,
// and some are flat.
void Grid(TestWorld& world, int count, uint64_t seed)
{
    Dice dice(seed);
    for (int i = 0; i < count; ++i)
    {
        Vector3 min, max;
        for (int axis = 0; axis < 3; ++axis)
        {
            min[axis] = static_cast<float>(dice.Int(-20, 20)) * 0.5f;
            max[axis] = min[axis] + static_cast<float>(dice.Int(0, 6)) * 0.5f;
        }
        world.AddBox(static_cast<uint32_t>(i + 1), min, max);
    }
}

// Tiny boxes near the origin, where a plane with the axis in its low bits is a denormal.
void NearZero(TestWorld& world, int count, uint64_t seed)
{
    Dice dice(seed);
    auto uniform = [&dice](float lo, float hi)
    { return [&dice, lo, hi] { return dice.Uniform(lo, hi); }; };
    for (int i = 0; i < count; ++i)
    {
        const Vector3 centre =
            DrawVector(uniform(-1e-3f, 1e-3f), uniform(-1e-3f, 1e-3f), uniform(-1e-3f, 1e-3f));
        const Vector3 half = DrawVector(uniform(0, 1e-4f), uniform(0, 1e-4f), uniform(0, 1e-4f));
        world.AddBox(static_cast<uint32_t>(i + 1), centre - half, centre + half);
    }
}

// Flat and thin boxes whose faces lie on 0 and -0 (equal as numbers, not as bits).
void SignedZeros(TestWorld& world, int count, uint64_t seed)
{
    Dice dice(seed);
    const float faces[] = {-2.0f, -1.0f, -0.0f, 0.0f, 1.0f, 2.0f};
    for (int i = 0; i < count; ++i)
    {
        Vector3 min, max;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float a = faces[dice.Int(0, 5)];
            const float b = faces[dice.Int(0, 5)];
            min[axis] = a < b ? a : b;
            max[axis] = a < b ? b : a;
        }
        world.AddBox(static_cast<uint32_t>(i + 1), min, max);
    }
}

class CHash
{
public:
    void Add(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_Hash = (m_Hash ^ ((value >> (8 * i)) & 0xFFu)) * 0x100000001B3ull;
        }
    }
    void Add(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    uint64_t Get() const { return m_Hash; }

private:
    uint64_t m_Hash = 0xCBF29CE484222325ull;
};

uint64_t HashOf(const CKdTree& tree)
{
    CHash hash;
    const Vector3 min = tree.GetBounds().GetMin();
    const Vector3 max = tree.GetBounds().GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        hash.Add(min[axis]);
        hash.Add(max[axis]);
    }
    tree.VisitPreorder(
        [&](const CKdTree::NodeView& node)
        {
            hash.Add(static_cast<uint32_t>(node.Kind));
            if (node.Kind == CKdTree::NodeView::INNER)
            {
                hash.Add(node.Value);
            }
            else if (node.Kind == CKdTree::NodeView::LEAF)
            {
                hash.Add(static_cast<uint32_t>(node.Ids.size()));
                for (uint32_t id : node.Ids)
                {
                    hash.Add(id);
                }
            }
        });
    return hash.Get();
}

struct SceneCase
{
    const char* name;
    std::function<void(TestWorld&)> make;
    uint64_t hash;
};
} // namespace

TEST(KdTreeShape, BuiltTreesAreThoseOfTheFirstBuild)
{
    const SceneCase cases[] = {
        {"arena 20", [](TestWorld& w) { Arena(w, 20, 1); }, 0x44dd13590a18670dull},
        {"arena 100", [](TestWorld& w) { Arena(w, 100, 2); }, 0x09420d2adb9aae40ull},
        {"arena 500", [](TestWorld& w) { Arena(w, 500, 3); }, 0x24fac00ba65930d7ull},
        {"arena 1000", [](TestWorld& w) { Arena(w, 1000, 4); }, 0x8e312c2322263059ull},
        {"arena 2000", [](TestWorld& w) { Arena(w, 2000, 5); }, 0x8d2a5d5d97d2c2b3ull},
        {"grid 60", [](TestWorld& w) { Grid(w, 60, 6); }, 0x19c3c5e1e4110a06ull},
        {"grid 400", [](TestWorld& w) { Grid(w, 400, 7); }, 0xd9acc29b574ae8baull},
        {"grid 1500", [](TestWorld& w) { Grid(w, 1500, 8); }, 0x0220417da6ddccd5ull},
        {"near zero 300", [](TestWorld& w) { NearZero(w, 300, 9); }, 0x31d64c47de1758bbull},
        {"signed zeros 250", [](TestWorld& w) { SignedZeros(w, 250, 10); }, 0x2a69f9f872eaa581ull},
    };
    for (const SceneCase& scene : cases)
    {
        TestWorld world;
        scene.make(world);
        CKdTree tree;
        tree.Build(world.Colliders());
        const uint64_t hash = HashOf(tree);
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hash));
        EXPECT_EQ(hash, scene.hash) << scene.name << ": " << text << ", " << tree.GetNodeCount()
                                    << " nodes, " << tree.GetLeafCount() << " leaves";
        // A rebuild of the same tree object gives the same tree.
        tree.Build(world.Colliders());
        EXPECT_EQ(HashOf(tree), hash) << scene.name;
    }
}
