// The game's purge consumers, which hand the factory's new objects to the managers.

#include "core/Globals.h"
#include "framework/ManagerPurgeConsumers.h"
#include "object/TransformComponent.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NObject;

namespace
{
using Objects = std::vector<CGameObject*>;

// Checks that refreshing the weapon list works in place on the list published in g_pObjectList.
// The fixture supplies a minimal prototype with just a transform, from which the test creates its
// objects.
class PurgeConsumersTest : public KovTest::FactoryTest
{
protected:
    PurgeConsumersTest()
    {
        const TransformComponent transform;
        AddPrototype("crate", {&transform});
    }
};
} // namespace

TEST_F(PurgeConsumersTest, TheGameWeaponListDropsItsDeadAndAppendsTheHandedWeapons)
{
    CGameObject* dead = Factory.CreateObject("crate");
    CGameObject* live = Factory.CreateObject("crate");
    CGameObject* handed = Factory.CreateObject("crate");
    // Destroyed before the list is built, so the update meets a dead entry: {dead, live} plus
    // {handed} must become {live, handed}, in that order.
    Factory.DestroyObject(dead);
    GameObjectList weapons{dead, live};
    g_pObjectList = &weapons;
    CManagerPurgeConsumers().UpdateWeaponObjects(GameObjectList{handed});
    g_pObjectList = nullptr;
    EXPECT_EQ(Objects(weapons.begin(), weapons.end()), (Objects{live, handed}));
}
