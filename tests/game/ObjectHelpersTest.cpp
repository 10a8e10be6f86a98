// The gameplay helpers that make objects: placed and set moving (CreateObjectAt), fired
// (SpawnObject), and the weapon hand-over of the purge (CopyObjectList).

#include "game/ObjectHelpers.h"
#include "core/NMath.h"
#include "object/TeamComponent.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "sound/SoundComponent.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NObject;
using KovTest::CFakeGraphics;

namespace
{
using Objects = std::vector<CGameObject*>;

// Copies the list in its own order, so an EXPECT_EQ on the result checks order, length and
// pointers at once.
Objects ToVector(const GameObjectList& list)
{
    return Objects(list.begin(), list.end());
}

class ObjectHelpersTest : public KovTest::FactoryTest
{
protected:
    ObjectHelpersTest()
    {
        const TransformComponent transform;
        const MotionComponent motion(1, 0);
        const CFakeGraphics graphics;
        const CSoundComponent sound;
        // Has no motion and no team component, which the refusal test relies on. Later tests ask
        // for it as "crate", in another case than it is registered here.
        AddPrototype("Crate", {&transform, &graphics});
        AddPrototype("everything", {&transform, &motion, &graphics, &sound});
    }
};
} // namespace

TEST_F(ObjectHelpersTest, CreateObjectAtGivesNullForAnUnknownName)
{
    // One letter short of "Crate", so a lookup that accepted a prefix would fail here.
    EXPECT_EQ(CreateObjectAt("Crat", {}, {}, {}), nullptr);
    EXPECT_TRUE(Logs.Contains("Object Crat not found. Learn to type!"));
}

TEST_F(ObjectHelpersTest, CreateObjectAtPlacesTurnsAndMovesTheObject)
{
    CGameObject* object = CreateObjectAt("everything", {1, 2, 3}, {90, 0, 0}, {4, 5, 6});
    ASSERT_NE(object, nullptr);
    // No purge has run yet: the object must be findable by its id as soon as the call returns.
    EXPECT_EQ(Factory.GetObjectByID(object->GetId()), object);
    auto* transform = object->Get<TransformComponent>();
    EXPECT_EQ(transform->GetPosition(), NMath::Vector3(1, 2, 3));
    // The angles go in as degrees: 90 about x must equal a rotation of pi / 2 = 1.5707963 radians.
    // Only the 3 x 3 part is compared, because the object's matrix also carries the position (1,
    // 2, 3).
    const NMath::Matrix expected = NMath::RotationX(1.5707963f);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(transform->GetMatrix().m[r][c], expected.m[r][c], 1e-6f);
        }
    }
    EXPECT_EQ(object->Get<MotionComponent>()->GetVelocity(), NMath::Vector3(4, 5, 6));
}

TEST_F(ObjectHelpersTest, SpawnObjectSetsPoseColourAndTeam)
{
    const TransformComponent transform;
    const MotionComponent motion(1, 0);
    const CFakeGraphics graphics;
    const CPlayerTeamComponent team;
    // Carries each component the checks below read: transform, motion, graphics and team.
    AddPrototype("bullet", {&transform, &motion, &graphics, &team});
    CGameObject* bullet = SpawnObject("bullet", {1, 2, 3}, {0, 0, 10}, 0xFF00FF00u, 42);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(ToVector(Factory.GetDynamicObjects()), (Objects{bullet}));
    EXPECT_EQ(bullet->Get<TransformComponent>()->GetPosition(), NMath::Vector3(1, 2, 3));
    // The z axis must follow the velocity's direction but not its length: (0, 0, 10) gives (0, 0,
    // 1).
    const NMath::Vector3 forward = TransformHelpers::GetAxisZ(*bullet->Get<TransformComponent>());
    EXPECT_NEAR(forward.z, 1.0f, 1e-6f);
    EXPECT_EQ(bullet->Get<MotionComponent>()->GetVelocity(), NMath::Vector3(0, 0, 10));
    // The cast holds only because the prototype was built with a CFakeGraphics.
    auto* fake = static_cast<CFakeGraphics*>(bullet->Get<CGraphicsComponent>());
    EXPECT_TRUE(fake->Visible);
    EXPECT_EQ(fake->Color, 0xFF00FF00u);
    EXPECT_EQ(bullet->Get<CTeamComponent>()->GetTeam(), 42);
    // Straight up: the orientation is still a rotation.
    CGameObject* up = SpawnObject("bullet", {}, {0, 5, 0}, 0, 1);
    ASSERT_NE(up, nullptr);
    // A velocity along y is the awkward case for a basis built with a cross product against the y
    // axis: the product is zero and normalising it gives NaN, which EXPECT_NEAR rejects.
    EXPECT_NEAR(TransformHelpers::GetAxisZ(*up->Get<TransformComponent>()).y, 1.0f, 1e-6f);
}

TEST_F(ObjectHelpersTest, SpawnObjectRefusesAnIncompleteDefinition)
{
    EXPECT_EQ(SpawnObject("crate", {}, {1, 0, 0}, 0, 1), nullptr);
    EXPECT_TRUE(Logs.Contains("SpawnObject: crate"));
    EXPECT_EQ(SpawnObject("missing", {}, {1, 0, 0}, 0, 1), nullptr);
    // Purging before the count shows that neither refusal leaves an object behind.
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Factory.GetObjectCount(), 0u);
}

namespace
{
// Copies the weapon list with the helper while the purge hands it over.
class CWeaponCopier : public IPurgeConsumers
{
public:
    void RemoveDeadSoundObjects() override {}
    void RegisterSoundObjects(const GameObjectList&) override {}
    void RemoveDeadAIObjects() override {}
    void AddAIObjects(const GameObjectList&) override {}
    void UpdateGameLogicLists(const GameObjectList&, const GameObjectList&) override {}
    void UpdateParticles() override {}
    // Ignores the list it is passed and goes through the helper, which is called here while the
    // purge is still running.
    void UpdateWeaponObjects(const GameObjectList&) override { CopyObjectList(Copied); }
    void UpdateRenderLists(const GameObjectList&) override {}

    GameObjectList Copied;
};

// Fills the weapon slot and does nothing else, which is enough to put "gun" in the weapon list.
class CFakeWeapon : public IComponent
{
public:
    KOV_COMPONENT(CFakeWeapon, COMPONENT_WEAPON)
};
} // namespace

TEST_F(ObjectHelpersTest, CopyObjectListAppendsTheWeaponsThePurgeHandsOver)
{
    CWeaponCopier copier;
    Factory.SetPurgeConsumers(&copier);
    const TransformComponent transform;
    const CFakeWeapon weapon;
    AddPrototype("gun", {&transform, &weapon});
    CGameObject* gun = Factory.CreateObject("gun");
    // Has no weapon, so it must be missing from the copied list.
    Factory.CreateObject("crate");
    Factory.PurgeDeadObjects();
    EXPECT_EQ(ToVector(copier.Copied), (Objects{gun}));
    // The copier is a local and dies before the fixture's factory, so the pointer is cleared
    // first.
    Factory.SetPurgeConsumers(nullptr);
}
