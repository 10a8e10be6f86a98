// The collision world: templates, world shapes, the contact list and its queries.

#include "core/NMath.h"
#include "support/MathExpect.h"
#include "support/PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace NObject;
using KovTest::SBodySpec;
using NMath::Vector3;
using Physics_::CollisionData;
using Physics_::ShapeSet;

namespace
{
// Drives the world directly, mostly without a full physics step: contacts are added by hand, and
// shapes are rebuilt through `UpdateObjectShapes` with a step length chosen by the test. The
// records made here need no spawned objects behind their ids.
class CollisionWorldTest : public KovTest::PhysicsTest
{
protected:
    // Fills in ids, categories and depth, which is all the sorting and the queries are tested on.
    // The other fields keep the values a new `CollisionData` has.
    static CollisionData Record(uint32_t a, int32_t typeA, uint32_t b, int32_t typeB,
                                float depth = 0.0f)
    {
        CollisionData record;
        record.objectIdA = a;
        record.collisionTypeA = typeA;
        record.objectIdB = b;
        record.collisionTypeB = typeB;
        record.depth = depth;
        return record;
    }
};
} // namespace

TEST_F(CollisionWorldTest, SortingKeepsTheFirstContactOfEachPair)
{
    // All three share id 1, so the other id decides the order: pair 1-2 comes before pair 1-3. The
    // third record names 3 and 1 the other way round and counts as a repeat of the first.
    World->AddContact(Record(3, PLAYER, 1, ENVIRONMENT, 0.1f));
    World->AddContact(Record(2, PLAYER, 1, ENVIRONMENT, 0.2f));
    World->AddContact(Record(1, ENVIRONMENT, 3, PLAYER, 0.9f)); // the same pair, deeper
    World->SortContacts();
    ASSERT_EQ(World->GetContacts().size(), 2u);
    EXPECT_EQ(World->GetContacts()[0].objectIdA, 2u);
    // The surviving record keeps its own sides, with 3 as A, and its depth of 0.1. The deeper 0.9
    // of the later duplicate does not replace it.
    EXPECT_EQ(World->GetContacts()[1].objectIdA, 3u);
    EXPECT_FLOAT_EQ(World->GetContacts()[1].depth, 0.1f);
}

TEST_F(CollisionWorldTest, ContactQueriesScanTheListInOrder)
{
    // Object 5 is side A of the first contact and side B of the second, so a query has to look at
    // both sides. The third contact belongs to neither query for 5.
    World->AddContact(Record(5, PLAYER, 1, ENVIRONMENT));
    World->AddContact(Record(6, PROJECTILE, 5, PLAYER));
    World->AddContact(Record(7, PLAYER, 8, PLAYER));
    World->ResolveContacts(0.0f); // resolved contacts stay in the queries
    CCollisionWorld::ContactQueue all, ground;
    World->GetContactsOf(5, all);
    World->GetEnvironmentContactsOf(5, ground);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->objectIdB, 1u);
    EXPECT_EQ(all[1]->objectIdA, 6u);
    // What counts is the category of the other party. The second contact of 5 is with a projectile
    // and drops out; object 7 touches only a player and gets an empty list.
    ASSERT_EQ(ground.size(), 1u);
    CCollisionWorld::ContactQueue none;
    World->GetEnvironmentContactsOf(7, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(CollisionWorldTest, AnEmptyTemplateNeverGivesWorldShapes)
{
    // An empty set is accepted and gets an id like any other, so a component can refer to a
    // template that has nothing in it.
    const int32_t empty = World->AddShapeSet(ShapeSet());
    const TransformComponent transform;
    const MotionComponent motion(1.0f, 0.0f);
    // Transform, motion, a mass of 1 and a collision component are all there, so the missing
    // shapes are what keeps the object out of the collider lists.
    const PhysicalProperties properties({1, 1, 1}, 1, 0, 0, 0);
    const CollisionComponent collision(PLAYER, {}, empty, {}, false);
    CGameObject* object = Spawn({&transform, &motion, &collision, &properties});
    Physics.Update(CPhysicsEngine::kStep);
    EXPECT_EQ(object->Get<CollisionComponent>()->GetWorldShapes().GetKind(), ShapeSet::KIND_EMPTY);
    const CPhysicsEngine::BodyLists& lists = Physics.GetLastBodyLists();
    EXPECT_EQ(lists.Movers.size(), 1u); // still moved, as a mover
    EXPECT_TRUE(lists.Bodies.empty());
    EXPECT_TRUE(lists.DynamicColliders.empty());
    EXPECT_TRUE(lists.StaticColliders.empty());
}

TEST_F(CollisionWorldTest, WorldShapesFollowTheTransform)
{
    SBodySpec spec;
    spec.Position = {3, 4, 5};
    spec.Half = {1, 2, 3};
    // Without motion the box stays where the spec puts it, and the rebuild below can be run with a
    // step of 0.
    spec.Motion = false;
    CGameObject* box = Box(spec);
    World->UpdateObjectShapes(*box, 0.0f);
    const ShapeSet& shapes = box->Get<CollisionComponent>()->GetWorldShapes();
    ASSERT_EQ(shapes.GetKind(), ShapeSet::KIND_COMPOUND);
    // The enclosing box and the member are stored separately, and both must be moved to the
    // object's position. Checking just one would miss the other staying at the template's origin.
    EXPECT_EQ(shapes.GetBox()->GetCenter(), Vector3(3, 4, 5));
    ASSERT_EQ(shapes.GetMembers().size(), 1u);
    EXPECT_EQ(static_cast<const Physics_::IConvexBounding&>(*shapes.GetMembers()[0]).GetCenter(),
              Vector3(3, 4, 5));
}

TEST_F(CollisionWorldTest, RewrapFollowsARotatedCompound)
{
    // Two members side by side along x; turned 90 degrees about y they lie along z.
    std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
    members.push_back(std::make_unique<Physics_::AxisAlignedBox>(Vector3(-2, 0, 0),
                                                                 Vector3(1, 1, 1), 0.0f, WALL));
    members.push_back(
        std::make_unique<Physics_::AxisAlignedBox>(Vector3(2, 0, 0), Vector3(1, 1, 1), 0.0f, WALL));
    // The members reach from -3 to 3 along x and from -1 to 1 along y and z, so the box with half
    // extents (3, 1, 1) fits them exactly before any turn. Margins of 0 keep the later figures
    // free of additions.
    const int32_t bundle = World->AddShapeSet(ShapeSet::MakeCompound(
        std::make_unique<Physics_::AxisAlignedBox>(Vector3(), Vector3(3, 1, 1), 0.0f),
        std::move(members)));
    // Both objects use the same template; the switch belongs to the component, so each run can
    // treat the shared bundle differently.
    for (bool rewrap : {false, true})
    {
        SCOPED_TRACE(rewrap);
        const TransformComponent transform;
        BoundingTransformProperties switches;
        switches.RewrapAABB = rewrap;
        const CollisionComponent collision(ENVIRONMENT, {}, bundle, switches, false);
        CGameObject* object = Spawn({&transform, &collision});
        object->Get<TransformComponent>()->SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
        World->UpdateObjectShapes(*object, 0.0f);
        const Physics_::AxisAlignedBox* box =
            object->Get<CollisionComponent>()->GetWorldShapes().GetBox();
        ASSERT_NE(box, nullptr);
        if (rewrap)
        {
            // The turned members now cover -1 to 1 along x and -3 to 3 along z, so the rewrapped
            // half extents swap to 1 and 3. The tolerance is for the rounding of the rotation
            // matrix.
            EXPECT_NEAR(box->GetHalfExtent(0, true), 1.0f, 1e-5f);
            EXPECT_NEAR(box->GetHalfExtent(2, true), 3.0f, 1e-5f);
        }
        else
        {
            // Without the rewrap the sizes are those of the template whatever the rotation, so
            // they can be compared exactly.
            EXPECT_EQ(box->GetHalfExtent(0, true), 3.0f);
            EXPECT_EQ(box->GetHalfExtent(2, true), 1.0f);
        }
    }
}

TEST_F(CollisionWorldTest, ARebuildMovesTheShapesOfTheLastOneFromTheTemplate)
{
    // Two members side by side along x, the enclosing box rewrapped.
    auto twoBoxes = [&]
    {
        std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
        members.push_back(std::make_unique<Physics_::AxisAlignedBox>(Vector3(-2, 0, 0),
                                                                     Vector3(1, 1, 1), 0.0f, WALL));
        members.push_back(std::make_unique<Physics_::AxisAlignedBox>(Vector3(2, 0, 0),
                                                                     Vector3(1, 1, 1), 0.0f, WALL));
        return World->AddShapeSet(ShapeSet::MakeCompound(
            std::make_unique<Physics_::AxisAlignedBox>(Vector3(), Vector3(3, 1, 1), 0.0f),
            std::move(members)));
    };
    const int32_t pair = twoBoxes();
    const TransformComponent transform;
    BoundingTransformProperties switches;
    switches.RewrapAABB = true;
    const CollisionComponent collision(ENVIRONMENT, {}, pair, switches, false);
    CGameObject* object = Spawn({&transform, &collision});
    object->Get<TransformComponent>()->SetPosition({3, 4, 5});
    // The first build puts the members at (1, 4, 5) and (5, 4, 5). A second build starting from
    // these instead of the template would miss the positions expected below.
    World->UpdateObjectShapes(*object, 0.0f);
    // Taken once and used to the end of the test: later rebuilds change this same set inside the
    // component.
    const ShapeSet& shapes = object->Get<CollisionComponent>()->GetWorldShapes();
    ASSERT_EQ(shapes.GetMembers().size(), 2u);
    // Remembered to tell a member that was moved from one that was allocated again.
    const Physics_::IBoundingData* first = shapes.GetMembers()[0].get();

    // Moved and turned 90 degrees about y: the members lie along z about the new position,
    // taken from the template rather than from where the last rebuild put them.
    object->Get<TransformComponent>()->SetPosition({-1, 0, 2});
    object->Get<TransformComponent>()->SetRotationMatrix(NMath::RotationY(NMath::Pi / 2));
    World->UpdateObjectShapes(*object, 0.0f);
    ASSERT_EQ(shapes.GetKind(), ShapeSet::KIND_COMPOUND);
    ASSERT_EQ(shapes.GetMembers().size(), 2u);
    EXPECT_EQ(shapes.GetMembers()[0].get(), first); // moved, not made again
    // Looks the member up on each call, so it still works after the last rebuild has replaced the
    // members.
    const auto centreOf = [&](std::size_t i)
    { return static_cast<const Physics_::IConvexBounding&>(*shapes.GetMembers()[i]).GetCenter(); };
    // The template centre (-2, 0, 0) turns to (0, 0, 2), and adding the position (-1, 0, 2) gives
    // (-1, 0, 4). The other member, (2, 0, 0), turns to (0, 0, -2) and ends at (-1, 0, 0).
    KovTest::ExpectNear(centreOf(0), {-1, 0, 4});
    KovTest::ExpectNear(centreOf(1), {-1, 0, 0});
    // Along z the members reach from -1 to 5: the middle is 2 and the half extent 3.
    KovTest::ExpectNear(shapes.GetBox()->GetCenter(), {-1, 0, 2});
    EXPECT_NEAR(shapes.GetBox()->GetHalfExtent(0, true), 1.0f, 1e-5f);
    EXPECT_NEAR(shapes.GetBox()->GetHalfExtent(2, true), 3.0f, 1e-5f);

    // A template of another layout is built anew.
    SBodySpec spec;
    const int32_t single = BoxBundle(spec.Half, 0.0f, WALL);
    // The component now refers to a set with one member where its world shapes have two, so the
    // old members cannot be reused one for one.
    object->Get<CollisionComponent>()->SetBundleId(single);
    World->UpdateObjectShapes(*object, 0.0f);
    ASSERT_EQ(shapes.GetMembers().size(), 1u);
    KovTest::ExpectNear(centreOf(0), {-1, 0, 2});
}

TEST_F(CollisionWorldTest, ASweptShapeRunsAlongTheVelocityOverTheStep)
{
    CGameObject* bullet = Bullet({1, 2, 3}, {60, 0, 0}, 0.0f);
    // The step length sets how far the segment reaches: a velocity of 60 over `kStep`, a sixtieth
    // of a second, gives a length of 1.
    World->UpdateObjectShapes(*bullet, CPhysicsEngine::kStep);
    const ShapeSet& shapes = bullet->Get<CollisionComponent>()->GetWorldShapes();
    ASSERT_EQ(shapes.GetKind(), ShapeSet::KIND_SINGLE);
    const auto& segment = static_cast<const Physics_::LineSegment&>(*shapes.GetShape());
    // The sweep starts at the current position and looks ahead, so this segment runs from (1, 2,
    // 3) to about (2, 2, 3).
    EXPECT_EQ(segment.GetStart(), Vector3(1, 2, 3));
    EXPECT_NEAR(segment.GetDelta().x, 1.0f, 1e-5f);
    EXPECT_EQ(segment.GetBoundingID(), BULLET);
}

TEST_F(CollisionWorldTest, CollidersDescribeLiveObjectsOnly)
{
    SBodySpec spec;
    spec.Category = ENEMY;
    spec.CollidesWith = {PLAYER, PROJECTILE};
    CGameObject* enemy = Box(spec);
    Physics_::Collider collider;
    // Object ids are signed while the collision side uses unsigned ones, hence the cast.
    ASSERT_TRUE(World->FindCollider(static_cast<uint32_t>(enemy->GetId()), collider));
    EXPECT_EQ(collider.collisionType, ENEMY);
    // The categories arrive as a plain bit mask here: bits 1 and 2 for `PLAYER` and `PROJECTILE`.
    EXPECT_EQ(collider.collidesWith, 0b110);
    EXPECT_TRUE(collider.moving);
    // An id that no object has is an ordinary answer of false, so callers must check the result
    // before using the collider.
    EXPECT_FALSE(World->FindCollider(999, collider));
    Factory.DestroyObject(enemy);
    EXPECT_FALSE(World->FindCollider(static_cast<uint32_t>(enemy->GetId()), collider));
}
