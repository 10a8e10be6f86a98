// The moving colliders' step updates: a body that comes back to the pose its shapes were
// built from keeps its shapes, its broad-phase box and its static contacts, and what it
// keeps must be what building and querying afresh would give.

#include "support/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

using namespace NObject;
using KovTest::SBodySpec;
using NMath::Vector3;
using Physics_::CollisionData;

namespace
{
class MovingCollidersTest : public KovTest::PhysicsTest
{
protected:
    MovingCollidersTest()
    {
        Statics.push_back(Floor());
        for (int i = 0; i < 3; ++i)
        {
            SBodySpec wall;
            wall.Position = {-3.0f + 3.0f * static_cast<float>(i), 1.0f, 2.0f};
            wall.Half = {1.0f, 1.0f, 0.5f};
            wall.Motion = false;
            wall.CollidesWith = {PLAYER};
            Statics.push_back(Box(wall));
        }
        // A row of bodies on the floor, each touching the next, some against the walls.
        for (int i = 0; i < 8; ++i)
        {
            SBodySpec body;
            body.Position = Home(i);
            body.Half = {0.5f, 0.5f, 0.5f};
            body.Margin = 0.05f;
            body.Category = PLAYER;
            body.CollidesWith = {ENVIRONMENT, PLAYER};
            Moving.push_back(Box(body));
        }
    }

    static Vector3 Home(int i) { return {-4.0f + 0.95f * static_cast<float>(i), 0.45f, 1.0f}; }

    // What the physics update does before its steps (new objects get their shapes first).
    void BeginUpdate()
    {
        World->UpdateShapesOf(Statics, 0.0f);
        World->UpdateShapesOf(Moving, 0.0f);
        World->BeginUpdateColliders(Statics, Moving, {});
        World->SyncKdTree(Statics);
        World->SyncBroadPhase(Moving);
        World->GetBroadPhase().CollectActiveObjects(*World);
        World->ClearContacts();
    }

    // The static contacts a fresh query of every body gives, in list order.
    std::vector<CollisionData> FreshStaticContacts()
    {
        std::vector<CollisionData> all;
        for (CGameObject* object : Moving)
        {
            std::vector<CollisionData> found;
            if (World->GetKdTree().QueryOverlaps(CCollisionWorld::MakeCollider(*object), found,
                                                 *World))
            {
                all.insert(all.end(), found.begin(), found.end());
            }
        }
        return all;
    }

    // The body pairs whose world boxes overlap (strictly), by object ids.
    std::set<std::pair<uint32_t, uint32_t>> OverlappingPairs() const
    {
        std::set<std::pair<uint32_t, uint32_t>> pairs;
        for (std::size_t i = 0; i < Moving.size(); ++i)
        {
            for (std::size_t j = i + 1; j < Moving.size(); ++j)
            {
                const auto* a = Moving[i]->Get<CollisionComponent>()->GetWorldShapes().GetBox();
                const auto* b = Moving[j]->Get<CollisionComponent>()->GetWorldShapes().GetBox();
                bool overlap = true;
                for (int axis = 0; axis < 3; ++axis)
                {
                    overlap = overlap && a->GetMin()[axis] < b->GetMax()[axis] &&
                              b->GetMin()[axis] < a->GetMax()[axis];
                }
                if (overlap)
                {
                    const auto ia = static_cast<uint32_t>(Moving[i]->GetId());
                    const auto ib = static_cast<uint32_t>(Moving[j]->GetId());
                    pairs.insert({std::min(ia, ib), std::max(ia, ib)});
                }
            }
        }
        return pairs;
    }

    std::set<std::pair<uint32_t, uint32_t>> BroadPhasePairs()
    {
        std::set<std::pair<uint32_t, uint32_t>> pairs;
        for (const auto& pair : World->GetBroadPhase().GetPairs())
        {
            pairs.insert(
                {std::min(pair.firstId, pair.secondId), std::max(pair.firstId, pair.secondId)});
        }
        return pairs;
    }

    // The contact pass's static contacts (the first of those it adds) against a fresh
    // query, and the broad phase against the boxes.
    void ExpectAsIfBuiltAfresh()
    {
        const std::size_t before = World->GetContacts().size();
        World->CollideDynamic(Moving);
        const std::vector<CollisionData> expected = FreshStaticContacts();
        ASSERT_GE(World->GetContacts().size() - before, expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const CollisionData& got = World->GetContacts()[before + i];
            EXPECT_EQ(got.objectIdA, expected[i].objectIdA) << i;
            EXPECT_EQ(got.objectIdB, expected[i].objectIdB) << i;
            EXPECT_EQ(std::memcmp(&got.pointA, &expected[i].pointA, sizeof(Vector3)), 0) << i;
            EXPECT_EQ(std::memcmp(&got.normal, &expected[i].normal, sizeof(Vector3)), 0) << i;
            EXPECT_EQ(got.depth, expected[i].depth) << i;
        }
        EXPECT_EQ(BroadPhasePairs(), OverlappingPairs());
        EXPECT_TRUE(World->GetBroadPhase().CheckConsistency());
        for (CGameObject* object : Moving)
        {
            EXPECT_EQ(object->Get<CollisionComponent>()->GetWorldShapes().GetBox()->GetCenter(),
                      object->Get<TransformComponent>()->GetPosition());
        }
    }

    void Place(int i, const Vector3& position)
    {
        Moving[static_cast<std::size_t>(i)]->Get<TransformComponent>()->SetPosition(position);
    }

    CCollisionWorld::ObjectList Statics;
    CCollisionWorld::ObjectList Moving;
};
} // namespace

TEST_F(MovingCollidersTest, KeptShapesAndContactsAreThoseBuiltAfresh)
{
    BeginUpdate();
    // Rounds of passes in which some bodies move (into walls, onto others, off the floor)
    // and the rest stay or come back to an earlier pose exactly.
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE(round);
        for (int i = 0; i < 8; ++i)
        {
            if ((i + round) % 3 == 0)
            {
                const float lift = static_cast<float>((round + i) % 4) * 0.3f;
                Place(i, Home(i) + Vector3(0.2f * static_cast<float>(round % 2), lift,
                                           0.25f * static_cast<float>(round % 5)));
            }
            else if ((i + round) % 3 == 1)
            {
                Place(i, Home(i));
            }
        }
        World->UpdateMovingColliders(Moving, CPhysicsEngine::kStep);
        ExpectAsIfBuiltAfresh();
    }
    World->EndUpdateColliders();
}

TEST_F(MovingCollidersTest, ShapesRebuiltElsewhereAreNotTakenForKeptOnes)
{
    BeginUpdate();
    World->UpdateMovingColliders(Moving, CPhysicsEngine::kStep);
    ExpectAsIfBuiltAfresh();
    // Lifted clear of the floor by another path: the next pass must not answer from what
    // it found on the floor.
    Place(0, Home(0) + Vector3(0, 5, 0));
    World->UpdateObjectShapes(*Moving[0], CPhysicsEngine::kStep);
    World->GetBroadPhase().UpdateActiveObjects(*World);
    ExpectAsIfBuiltAfresh();
    const auto floorId = static_cast<uint32_t>(Statics[0]->GetId());
    const auto liftedId = static_cast<uint32_t>(Moving[0]->GetId());
    const std::size_t before = World->GetContacts().size();
    World->UpdateMovingColliders(Moving, CPhysicsEngine::kStep);
    World->CollideDynamic(Moving);
    for (std::size_t i = before; i < World->GetContacts().size(); ++i)
    {
        const CollisionData& contact = World->GetContacts()[i];
        EXPECT_FALSE((contact.objectIdA == liftedId && contact.objectIdB == floorId) ||
                     (contact.objectIdA == floorId && contact.objectIdB == liftedId));
    }
    World->EndUpdateColliders();

    // Across updates too: the next update builds everything again.
    Place(0, Home(0));
    BeginUpdate();
    World->UpdateMovingColliders(Moving, CPhysicsEngine::kStep);
    ExpectAsIfBuiltAfresh();
    World->EndUpdateColliders();
}
