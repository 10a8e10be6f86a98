// Copying, cloning and releasing objects and their components.

#include "object/HealthComponent.h"
#include "object/ScoreComponent.h"
#include "object/TransformComponent.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

using namespace NObject;

namespace
{
// Counts live instances, so a test can see exactly which components were released.
class CCountedComponent : public IComponent
{
public:
    // Each way of making an instance has to raise Live, because the destructor lowers it for every
    // one of them.
    explicit CCountedComponent(int32_t slot) : Slot(slot) { ++Live; }
    // Written out because an implicit copy would not touch Live. Clones are made by copying, so
    // the count would sink below zero as they were released.
    CCountedComponent(const CCountedComponent& other) : IComponent(other), Slot(other.Slot)
    {
        ++Live;
    }
    ~CCountedComponent() override { --Live; }

    // The slot is a value chosen per instance, so this one class can fill the transform, health or
    // score slot of an object.
    int32_t GetType() const override { return Slot; }
    KOV_COMPONENT_ALLOC(CCountedComponent, NMemory::ComponentAlloc<CCountedComponent>)

    int32_t Slot;
    // Shared by all instances, so a test that relies on it first checks that it starts at 0.
    static inline int Live = 0;
};
} // namespace

TEST(GameObject, DefaultObjectIsEmptyAndAlive)
{
    CGameObject object;
    EXPECT_EQ(object.GetDefinitionIndex(), -1);
    EXPECT_EQ(object.GetId(), 0);
    EXPECT_EQ(object.GetName(), "");
    EXPECT_FALSE(object.IsDead());
    // An empty slot reads as null, so callers test the pointer, not a flag.
    for (int slot = 0; slot < COMPONENT_COUNT; ++slot)
    {
        EXPECT_EQ(object.GetComponent(slot), nullptr);
    }
}

TEST(GameObject, CloneOfObjectWithoutComponentsCopiesIdentity)
{
    CGameObject source;
    source.SetName("crate12");
    source.SetId(12);
    source.SetDefinitionIndex(3);
    ObjectPtr clone = CGameObject::Clone(source);
    EXPECT_EQ(clone->GetName(), "crate12");
    EXPECT_EQ(clone->GetId(), 12);
    EXPECT_EQ(clone->GetDefinitionIndex(), 3);
    EXPECT_FALSE(clone->IsDead());
    for (int slot = 0; slot < COMPONENT_COUNT; ++slot)
    {
        EXPECT_EQ(clone->GetComponent(slot), nullptr);
    }
}

TEST(GameObject, CloneIsDeepAndOfTheExactClass)
{
    CGameObject source;
    // The temporary serves only as a pattern and dies at the end of the statement. The object
    // keeps the clone.
    source.SetComponent(RelativeTransformComponent().Clone());
    source.SetComponent(CBasicHealthComponent(10).Clone());
    ObjectPtr clone = CGameObject::Clone(source);

    ASSERT_NE(clone->GetComponent(COMPONENT_TRANSFORM), nullptr);
    EXPECT_NE(clone->GetComponent(COMPONENT_TRANSFORM), source.GetComponent(COMPONENT_TRANSFORM));
    // The slot alone does not tell the plain transform from the relative one, so the cast checks
    // that the derived class survived the copy.
    EXPECT_NE(dynamic_cast<RelativeTransformComponent*>(clone->GetComponent(COMPONENT_TRANSFORM)),
              nullptr);

    // Changing the clone shows that no state is shared: 10 - 4 gives 6 here while the source stays
    // at 10.
    clone->Get<CHealthComponent>()->AddHealth(-4);
    EXPECT_EQ(clone->Get<CHealthComponent>()->GetHealth(), 6);
    EXPECT_EQ(source.Get<CHealthComponent>()->GetHealth(), 10);
}

TEST(GameObject, CopyComponentsReleasesTargetsAndLeavesSourceGapsEmpty)
{
    ASSERT_EQ(CCountedComponent::Live, 0);
    {
        CGameObject target;
        target.SetComponent(CCountedComponent(COMPONENT_TRANSFORM).Clone());
        target.SetComponent(CCountedComponent(COMPONENT_HEALTH).Clone());
        // The two temporaries are already gone, so only the clones held by the target count.
        EXPECT_EQ(CCountedComponent::Live, 2);

        CGameObject source;
        source.SetComponent(CCountedComponent(COMPONENT_TRANSFORM).Clone());
        source.SetComponent(CCountedComponent(COMPONENT_SCORE).Clone());
        EXPECT_EQ(CCountedComponent::Live, 4);

        // Kept only as an address to compare. The component behind it is released by
        // CopyComponents and must not be read afterwards.
        const IComponent* oldTransform = target.GetComponent(COMPONENT_TRANSFORM);
        // The target holds transform and health, the source transform and score. Afterwards the
        // target has its own transform and score, and its health slot is empty because the source
        // has none.
        target.CopyComponents(source);
        // Two released from the target, two clones taken from the source.
        EXPECT_EQ(CCountedComponent::Live, 4);
        EXPECT_EQ(target.GetComponent(COMPONENT_HEALTH), nullptr);
        ASSERT_NE(target.GetComponent(COMPONENT_SCORE), nullptr);
        EXPECT_NE(target.GetComponent(COMPONENT_SCORE), source.GetComponent(COMPONENT_SCORE));
        // The released block went back to the pool and served the clone that replaced it.
        EXPECT_EQ(target.GetComponent(COMPONENT_TRANSFORM), oldTransform);
    }
    // The inner scope has ended, so both objects have released their components before the count
    // is read.
    EXPECT_EQ(CCountedComponent::Live, 0);
}

TEST(GameObject, SetComponentReplacesTheSlotOfItsType)
{
    CGameObject object;
    object.SetComponent(CBasicHealthComponent(1).Clone());
    object.SetComponent(CBasicHealthComponent(2).Clone());
    EXPECT_EQ(object.Get<CHealthComponent>()->GetHealth(), 2);
    // A null component names no slot, so this call leaves the health component alone. Emptying a
    // slot takes RemoveComponent with the slot number.
    object.SetComponent(nullptr);
    EXPECT_NE(object.Get<CHealthComponent>(), nullptr);
    object.RemoveComponent(COMPONENT_HEALTH);
    EXPECT_EQ(object.Get<CHealthComponent>(), nullptr);
}

TEST(GameObject, BaseNameDropsTheIdDigitsAndLowerCases)
{
    struct Case
    {
        const char* name;
        int32_t id;
        const char* base;
    };
    const Case cases[] = {
        {"crate12", 12, "crate"},
        {"Crate7", 7, "crate"},
        {"hosebullet57", 57, "hosebullet"},
        {"x1", 123, ""}, // shorter than the id: nothing left
    };
    for (const Case& c : cases)
    {
        CGameObject object;
        object.SetName(c.name);
        object.SetId(c.id);
        // For crate12 the id 12 has two digits, so two characters go. For x1 the id 123 has three
        // digits and the name only two characters, which gives an empty string.
        EXPECT_EQ(CGameObject::GetBaseName(object), c.base) << c.name;
    }
}

class GameObjectFactoryTest : public KovTest::FactoryTest
{
};

TEST_F(GameObjectFactoryTest, ACloneOfADeadObjectIsAlive)
{
    AddPrototype("crate", {});
    CGameObject* crate = Factory.CreateObject("crate");
    Factory.DestroyObject(crate);
    // A destroyed object stays readable until the purge, which is why it can still be cloned
    // below.
    ASSERT_TRUE(crate->IsDead());
    ObjectPtr clone = CGameObject::Clone(*crate);
    // The dead mark is the one piece of state not carried over. The name, with its id digit, is
    // copied as it stands.
    EXPECT_FALSE(clone->IsDead());
    EXPECT_EQ(clone->GetName(), "crate1");
}
