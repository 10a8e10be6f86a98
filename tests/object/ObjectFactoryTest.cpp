// The factory: ids, names and indexes, creation by name, the end-of-frame purge and what it
// hands each consumer.

#include "core/NMath.h"
#include "object/PaintDetectionComponent.h"
#include "object/TransformComponent.h"
#include "support/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace NObject;
using KovTest::CFakeGraphics;

namespace
{
using Objects = std::vector<CGameObject*>;

// Takes a snapshot, so a test can compare the contents after the factory has emptied its own list.
Objects ToVector(const GameObjectList& list)
{
    return Objects(list.begin(), list.end());
}

// Records what the purge hands over, and keeps its own list the way every consumer does
// (the dead dropped on request, the new appended).
class CRecordingConsumers : public IPurgeConsumers
{
public:
    // The predicate reads IsDead through the stored pointers, so the purge has to make this call
    // before it frees the dead objects.
    void RemoveDeadSoundObjects() override
    {
        ++SoundRemovals;
        std::erase_if(Sound, [](CGameObject* o) { return o->IsDead(); });
    }
    void RegisterSoundObjects(const GameObjectList& objects) override
    {
        // The handed list is replaced by each call, while Sound grows from purge to purge. Tests
        // use the first for what one purge delivered and the second for what a consumer still
        // holds.
        SoundHanded = ToVector(objects);
        Sound.insert(Sound.end(), objects.begin(), objects.end());
    }
    void RemoveDeadAIObjects() override
    {
        std::erase_if(AI, [](CGameObject* o) { return o->IsDead(); });
    }
    void AddAIObjects(const GameObjectList& objects) override
    {
        AIHanded = ToVector(objects);
        AI.insert(AI.end(), objects.begin(), objects.end());
        // Runs after the handed list was copied, so objects that the hook creates cannot show up
        // in AIHanded for this purge.
        if (DuringAI)
        {
            DuringAI();
        }
    }
    void UpdateGameLogicLists(const GameObjectList& paintDetection,
                              const GameObjectList& buff) override
    {
        PaintDetectionHanded = ToVector(paintDetection);
        BuffHanded = ToVector(buff);
        // Comes later in the purge than the AI step, which lets a test kill an object that the AI
        // list has already kept.
        if (DuringGameLogic)
        {
            DuringGameLogic();
        }
    }
    void UpdateParticles() override { ++ParticleUpdates; }
    void UpdateWeaponObjects(const GameObjectList& weapons) override
    {
        WeaponHanded = ToVector(weapons);
        // The same list read through the factory, as the game's helper reads it.
        const GameObjectList& handing = g_pObjectFactory->GetNewObjects(CObjectFactory::NEW_WEAPON);
        // This works only while the factory still has its new-weapon list filled during the call.
        // Clearing the list before the consumers run would leave WeaponList empty.
        WeaponList.insert(WeaponList.end(), handing.begin(), handing.end());
    }
    void UpdateRenderLists(const GameObjectList& graphics) override
    {
        GraphicsHanded = ToVector(graphics);
    }

    Objects Sound, AI;
    Objects SoundHanded, AIHanded, PaintDetectionHanded, BuffHanded, WeaponHanded, GraphicsHanded;
    GameObjectList WeaponList;
    int SoundRemovals = 0;
    int ParticleUpdates = 0;
    // Both hooks are empty unless a test sets them, and they are tested before each call because
    // calling an empty std::function throws.
    std::function<void()> DuringAI;
    std::function<void()> DuringGameLogic;
};

// Stand-ins for the components of the folders above (motion, sound, AI, weapon), so that the
// purge's lists of those kinds can be exercised: the factory sorts by slot only.
class CFakeMotion : public IComponent
{
public:
    KOV_COMPONENT(CFakeMotion, COMPONENT_MOTION)
};
class CFakeSound : public IComponent
{
public:
    KOV_COMPONENT(CFakeSound, COMPONENT_SOUND)
};
class CFakeAI : public IComponent
{
public:
    KOV_COMPONENT(CFakeAI, COMPONENT_AI)
};
class CFakeWeapon : public IComponent
{
public:
    KOV_COMPONENT(CFakeWeapon, COMPONENT_WEAPON)
};

class FactoryPurgeTest : public KovTest::FactoryTest
{
protected:
    // The order of the AddPrototype calls fixes the definition indexes: the crate gets 0, which
    // several tests rely on. The capital in Crate is there to show that names are stored in lower
    // case.
    FactoryPurgeTest()
    {
        Factory.SetPurgeConsumers(&Consumers);
        // These components are locals and die with the constructor, while the tests create objects
        // from the prototypes later on.
        const TransformComponent transform;
        const CFakeMotion motion;
        const CFakeGraphics graphics;
        const CFakeSound sound;
        const CFakeAI ai;
        const CPaintDetectionComponent detection(1, 1);
        const CFakeWeapon weapon;
        AddPrototype("Crate", {&transform, &graphics});
        AddPrototype("everything",
                     {&transform, &motion, &graphics, &sound, &ai, &detection, &weapon});
        AddPrototype("bare", {});
    }

    CRecordingConsumers Consumers;
};
} // namespace

TEST_F(FactoryPurgeTest, IdsStartAtOneAndUnregisteredObjectsTakeOneToo)
{
    CGameObject* first = Factory.CreateObject("crate");
    // Creation alone uses up id 2, so the next object gets 3, yet a lookup of 2 finds nothing
    // until the object is registered.
    ObjectPtr loose = Factory.CreateUnregisteredObject("crate");
    CGameObject* third = Factory.CreateObject("crate");
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(loose->GetId(), 2);
    EXPECT_EQ(third->GetId(), 3);
    EXPECT_EQ(Factory.GetObjectByID(2), nullptr);
    // Ownership moves to the factory here. From now on the returned pointer is the one to use, not
    // loose.
    CGameObject* registered = Factory.RegisterObject(std::move(loose));
    EXPECT_EQ(Factory.GetObjectByID(2), registered);
}

TEST_F(FactoryPurgeTest, IdsAreNeverReusedAfterAPurge)
{
    std::set<int32_t> seen;
    for (int frame = 0; frame < 5; ++frame)
    {
        for (int i = 0; i < 10; ++i)
        {
            CGameObject* object = Factory.CreateObject("bare");
            EXPECT_GT(object->GetId(), 0);
            // The insert reports false for an id seen before. Five frames of ten objects must give
            // 50 different ids, although every object is purged at the end of its frame.
            EXPECT_TRUE(seen.insert(object->GetId()).second) << object->GetId();
            Factory.DestroyObject(object);
        }
        Factory.PurgeDeadObjects();
    }
    EXPECT_EQ(Factory.GetObjectCount(), 0u);
}

TEST_F(FactoryPurgeTest, NamesUseTheStoredLowerCaseDefinitionName)
{
    CGameObject* a = Factory.CreateObject("CRATE");
    CGameObject* b = Factory.CreateObject("crate");
    // The name is the stored definition name followed by the id, so the spelling passed by the
    // caller, CRATE, leaves no trace in it.
    EXPECT_EQ(a->GetName(), "crate1");
    EXPECT_EQ(b->GetDefinitionIndex(), a->GetDefinitionIndex());
    EXPECT_EQ(Factory.GetObjectByName("crate1"), a);
    EXPECT_EQ(Factory.GetObjectByName("Crate1"), nullptr); // exact match only
    // Definition names are matched without regard to case, unlike the object names above. An
    // unknown one gives -1.
    EXPECT_EQ(Factory.GetDefinitionIndex("CrAtE"), 0);
    EXPECT_EQ(Factory.GetDefinitionIndex("nothing"), -1);
}

TEST_F(FactoryPurgeTest, UnknownNamesAreLoggedAndGiveNull)
{
    for (bool editor : {false, true})
    {
        g_Settings.bEditorMode = editor;
        // Without clearing, the second round would count four errors instead of its own two, one
        // from each create call.
        Logs.Clear();
        EXPECT_EQ(Factory.CreateObject("Crat"), nullptr);
        EXPECT_EQ(Factory.CreateDynamicObject("Crat"), nullptr);
        EXPECT_EQ(Logs.ErrorCount("Object Crat not found. Learn to type!"), 2);
    }
    // A failed dynamic creation must not leave a null entry in the list, since its users read
    // through the pointers.
    EXPECT_TRUE(Factory.GetDynamicObjects().empty());
}

TEST_F(FactoryPurgeTest, RegistrationEntersEveryIndexInOrder)
{
    CGameObject* a = Factory.CreateObject("everything");
    CGameObject* b = Factory.CreateObject("crate");
    CGameObject* c = Factory.CreateObject("everything");
    const auto& transforms = Factory.GetComponents(COMPONENT_TRANSFORM);
    // The component lists keep the order of registration. The crate b has no motion component, so
    // it is missing from the motion list below.
    EXPECT_EQ(Objects(transforms.begin(), transforms.end()), (Objects{a, b, c}));
    const auto& motions = Factory.GetComponents(COMPONENT_MOTION);
    EXPECT_EQ(Objects(motions.begin(), motions.end()), (Objects{a, c}));
    EXPECT_TRUE(Factory.GetComponents(COMPONENT_BUFF).empty());
    // A slot number out of range gives an empty list, so callers need no check of their own.
    EXPECT_TRUE(Factory.GetComponents(99).empty());

    // The set starts out with a in it. Together with the call for index -1 below, which leaves
    // both entries in place, this shows that the lookup adds to the caller's set and does not
    // clear it.
    std::set<CGameObject*> ofDefinition{a};
    Factory.GetObjectsOfDefinition(Factory.GetDefinitionIndex("everything"), ofDefinition);
    EXPECT_EQ(ofDefinition, (std::set<CGameObject*>{a, c}));
    Factory.GetObjectsOfDefinition(-1, ofDefinition);
    EXPECT_EQ(ofDefinition.size(), 2u);

    // The new-object lists fill at registration and hold their entries until a purge hands them
    // over, so they can be read here without one.
    EXPECT_EQ(ToVector(Factory.GetNewObjects(CObjectFactory::NEW_GRAPHICS)), (Objects{a, b, c}));
    EXPECT_EQ(ToVector(Factory.GetNewObjects(CObjectFactory::NEW_AI)), (Objects{a, c}));
    // A mesh binds its object into its animation callbacks at registration.
    EXPECT_EQ(static_cast<CFakeGraphics*>(b->Get<CGraphicsComponent>())->InstalledFor, b->GetId());
}

TEST_F(FactoryPurgeTest, ASpriteInstallsNoAnimationCallbacks)
{
    const TransformComponent transform;
    const CFakeGraphics sprite(CGraphicsComponent::GRAPHICS_UI);
    AddPrototype("icon", {&transform, &sprite});
    CGameObject* icon = Factory.CreateObject("icon");
    // Ids start at 1, so 0 can only mean that nothing was installed.
    EXPECT_EQ(static_cast<CFakeGraphics*>(icon->Get<CGraphicsComponent>())->InstalledFor, 0);
}

TEST_F(FactoryPurgeTest, DeadObjectsAreFoundUntilThePurge)
{
    CGameObject* crate = Factory.CreateObject("crate");
    // Saved now because the purge frees the crate, after which its id can no longer be read from
    // it.
    const int32_t id = crate->GetId();
    Factory.DestroyObject(crate);
    EXPECT_TRUE(crate->IsDead());
    EXPECT_EQ(Factory.GetObjectByID(id), crate);
    EXPECT_EQ(Factory.GetObjectByName("crate1"), crate);
    // The purge, not DestroyObject, takes the object out of the id, name, component and definition
    // indexes. Missing one of them would leave a dangling pointer there.
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Factory.GetObjectByID(id), nullptr);
    EXPECT_EQ(Factory.GetObjectByName("crate1"), nullptr);
    EXPECT_TRUE(Factory.GetComponents(COMPONENT_TRANSFORM).empty());
    std::set<CGameObject*> ofDefinition;
    Factory.GetObjectsOfDefinition(0, ofDefinition);
    EXPECT_TRUE(ofDefinition.empty());
}

TEST_F(FactoryPurgeTest, EachConsumerGetsExactlyTheNewObjectsOfItsKind)
{
    CGameObject* kept = Factory.CreateObject("everything");
    CGameObject* crate = Factory.CreateObject("crate");
    CGameObject* stillborn = Factory.CreateObject("everything");
    // Dies before any consumer has heard of it, so it must appear in none of the lists handed over
    // below.
    Factory.DestroyObject(stillborn);
    Factory.PurgeDeadObjects();

    EXPECT_EQ(Consumers.SoundHanded, (Objects{kept}));
    EXPECT_EQ(Consumers.AIHanded, (Objects{kept}));
    EXPECT_EQ(Consumers.PaintDetectionHanded, (Objects{kept}));
    EXPECT_TRUE(Consumers.BuffHanded.empty());
    EXPECT_EQ(Consumers.WeaponHanded, (Objects{kept}));
    EXPECT_EQ(ToVector(Consumers.WeaponList), (Objects{kept}));
    EXPECT_EQ(Consumers.GraphicsHanded, (Objects{kept, crate}));
    EXPECT_EQ(Consumers.ParticleUpdates, 1);
    // The sound system was asked to drop its dead: a sound object died this frame.
    EXPECT_EQ(Consumers.SoundRemovals, 1);

    // The next purge hands over only what was registered since.
    CGameObject* later = Factory.CreateObject("crate");
    // The lists are refilled, not added to: kept and the first crate were delivered last time and
    // must not come again. No sound object died either, so the removal count stays at 1.
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Consumers.SoundHanded.empty());
    EXPECT_TRUE(Consumers.AIHanded.empty());
    EXPECT_EQ(Consumers.GraphicsHanded, (Objects{later}));
    EXPECT_EQ(Consumers.SoundRemovals, 1);
    for (int list : {CObjectFactory::NEW_AI, CObjectFactory::NEW_GRAPHICS,
                     CObjectFactory::NEW_SOUND, CObjectFactory::NEW_PAINT_DETECTION,
                     CObjectFactory::NEW_BUFF, CObjectFactory::NEW_WEAPON})
    {
        // After a purge the new-object lists are empty, otherwise the next one would deliver the
        // same objects twice.
        EXPECT_TRUE(Factory.GetNewObjects(list).empty()) << list;
    }
}

TEST_F(FactoryPurgeTest, TheSoundSystemDropsItsDeadOnlyWhenASoundObjectDied)
{
    CGameObject* crate = Factory.CreateObject("crate");
    CGameObject* noisy = Factory.CreateObject("everything");
    Factory.PurgeDeadObjects();
    // The crate has no sound component, so its death must not trigger a removal. The count moves
    // from 0 to 1 only when noisy dies.
    Factory.DestroyObject(crate);
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Consumers.SoundRemovals, 0);
    Factory.DestroyObject(noisy);
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Consumers.SoundRemovals, 1);
    EXPECT_TRUE(Consumers.Sound.empty());
}

TEST_F(FactoryPurgeTest, ObjectsRegisteredDuringThePurgeReachEveryConsumerNextTime)
{
    CGameObject* madeByAI = nullptr;
    Consumers.DuringAI = [&]
    {
        // The guard limits the hook to one object. Without it the second purge would create
        // another.
        if (!madeByAI)
        {
            madeByAI = Factory.CreateObject("everything");
        }
    };
    Factory.CreateObject("crate");
    // The new object is registered in the middle of the purge, after the sound step. Handing it to
    // the later consumers now would mean the sound system never got it, so it has to wait as a
    // whole.
    Factory.PurgeDeadObjects();
    ASSERT_NE(madeByAI, nullptr);
    // Not handed to the renderer in this purge (the sound step had passed already) ...
    EXPECT_EQ(
        std::count(Consumers.GraphicsHanded.begin(), Consumers.GraphicsHanded.end(), madeByAI), 0);
    // ... but to every consumer, sound included, in the next.
    Factory.PurgeDeadObjects();
    // The crate went out with the first purge, so madeByAI is the only object left to deliver.
    EXPECT_EQ(Consumers.SoundHanded, (Objects{madeByAI}));
    EXPECT_EQ(Consumers.AIHanded, (Objects{madeByAI}));
    EXPECT_EQ(Consumers.GraphicsHanded, (Objects{madeByAI}));
}

TEST_F(FactoryPurgeTest, AnObjectKilledDuringThePurgeOutlivesItsConsumersLists)
{
    // The first purge puts the victim on the AI and sound lists, so that consumers hold pointers
    // to it when it is killed later.
    CGameObject* victim = Factory.CreateObject("everything");
    Factory.PurgeDeadObjects();
    ASSERT_EQ(Consumers.AI, (Objects{victim}));
    // The game logic kills it after the AI engine has dropped its dead for this frame.
    Consumers.DuringGameLogic = [&] { Factory.DestroyObject(victim); };
    // The victim is alive when the sound and AI lists are cleaned and dead by the time this purge
    // ends. Freeing it now would leave both lists with dangling pointers.
    Factory.PurgeDeadObjects();
    Consumers.DuringGameLogic = nullptr;
    // Still there: the AI engine holds it until the next purge drops it.
    EXPECT_EQ(Factory.GetObjectByID(victim->GetId()), victim);
    EXPECT_EQ(Consumers.AI, (Objects{victim}));
    // The last moment to read the id from the victim, because the next purge frees it.
    const int32_t id = victim->GetId();
    // Now the consumers drop the victim first and the factory frees it afterwards, which is the
    // order their lists need.
    Factory.PurgeDeadObjects();
    EXPECT_TRUE(Consumers.AI.empty());
    EXPECT_TRUE(Consumers.Sound.empty());
    EXPECT_EQ(Factory.GetObjectByID(id), nullptr);
}

TEST_F(FactoryPurgeTest, NameIndexKeepsTheLiveObjectOfACollidingName)
{
    // "crate1" with id 2 and "crate" with id 12 are both named crate12.
    const TransformComponent transform;
    AddPrototype("crate1", {&transform});
    Factory.CreateObject("bare");                        // id 1
    CGameObject* first = Factory.CreateObject("crate1"); // id 2: crate12
    // Uses up ids 3 to 11, so that the next object gets 12.
    for (int i = 3; i < 12; ++i)
    {
        Factory.CreateObject("bare");
    }
    CGameObject* second = Factory.CreateObject("crate"); // id 12: crate12
    ASSERT_EQ(first->GetName(), "crate12");
    ASSERT_EQ(second->GetName(), "crate12");
    // The later registration takes over the name entry. The first object can still be reached by
    // its id.
    EXPECT_EQ(Factory.GetObjectByName("crate12"), second);
    Factory.DestroyObject(first);
    Factory.PurgeDeadObjects();
    // Removing the first object may erase the entry only if it still points to that object.
    // Erasing by name alone would make the second one unreachable.
    EXPECT_EQ(Factory.GetObjectByName("crate12"), second);
}

TEST_F(FactoryPurgeTest, DynamicObjectsDieWithTheLevel)
{
    CGameObject* a = Factory.CreateDynamicObject("crate");
    CGameObject* b = Factory.CreateDynamicObject("crate");
    CGameObject* fixed = Factory.CreateObject("crate");
    Factory.DestroyObject(a);
    Factory.PurgeDeadObjects();
    // The purge also cleans the dynamic list. An entry for a left there would be a dangling
    // pointer when the level's objects are destroyed.
    EXPECT_EQ(ToVector(Factory.GetDynamicObjects()), (Objects{b}));
    // Marks the objects dead and empties the list without freeing them, so b can still be read
    // below. Objects made with CreateObject are not affected.
    Factory.DestroyDynamicObjects();
    EXPECT_TRUE(Factory.GetDynamicObjects().empty());
    EXPECT_TRUE(b->IsDead());
    EXPECT_FALSE(fixed->IsDead());
}

TEST_F(FactoryPurgeTest, ShutdownTurnsDestroyIntoANoOp)
{
    CGameObject* crate = Factory.CreateObject("crate");
    (void)crate;
    // Releases every object, so the crate pointer is not used after this line.
    Factory.Shutdown();
    EXPECT_EQ(Factory.GetObjectCount(), 0u);
    EXPECT_EQ(Factory.GetDefinitionCount(), 0u);
    // Owners that drop their objects during shutdown (the camera, the tooltip) are safe.
    Factory.DestroyObject(nullptr);
    // The definitions are gone as well, so creation fails as it does for an unknown name.
    EXPECT_EQ(Factory.CreateObject("crate"), nullptr);
    // Purging with no objects and no definitions left has to pass without effect.
    Factory.PurgeDeadObjects();
}

TEST_F(FactoryPurgeTest, ManyDeathsAtOnceLeaveTheIndexesConsistent)
{
    std::vector<CGameObject*> all;
    for (int i = 0; i < 60; ++i)
    {
        // Even positions get plain crates and odd ones dynamic objects with every component, so
        // deaths hit all the indexes in a mixed pattern.
        all.push_back(i % 2 ? Factory.CreateDynamicObject("everything")
                            : Factory.CreateObject("crate"));
    }
    // Hands over all 60 as new first, so the second purge deals with deaths only.
    Factory.PurgeDeadObjects();
    Objects survivors;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        // Deaths all over the registration order, more than a handful at once.
        if (i % 3 == 0 || i > 50)
        {
            // Of the 60 objects, 20 sit at multiples of three and 6 more lie above 50, so 26 die
            // and 34 survive.
            Factory.DestroyObject(all[i]);
        }
        else
        {
            survivors.push_back(all[i]);
        }
    }
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Factory.GetObjectCount(), survivors.size());
    const auto& transforms = Factory.GetComponents(COMPONENT_TRANSFORM);
    // The comparison includes the order. Filling gaps with the last entry would keep the right
    // objects but fail here.
    EXPECT_EQ(Objects(transforms.begin(), transforms.end()), survivors);
    for (CGameObject* object : survivors)
    {
        EXPECT_EQ(Factory.GetObjectByName(object->GetName()), object);
    }
    Objects dynamicSurvivors;
    // Only the everything prototype has a motion component, and here such objects were all created
    // as dynamic, so the component picks out the dynamic survivors.
    std::copy_if(survivors.begin(), survivors.end(), std::back_inserter(dynamicSurvivors),
                 [](CGameObject* o) { return o->HasComponent(COMPONENT_MOTION); });
    EXPECT_EQ(ToVector(Factory.GetDynamicObjects()), dynamicSurvivors);
}

TEST_F(FactoryPurgeTest, AnObjectKilledBeforeItsRegistrationIsFreedByThePurge)
{
    ObjectPtr loose = Factory.CreateUnregisteredObject("everything");
    CGameObject* object = loose.get();
    // The factory does not hold the object in its indexes yet, so the death has to be noticed
    // later, when the object is registered.
    Factory.DestroyObject(object);
    const int32_t id = object->GetId();
    // Registration accepts a dead object and indexes it like a live one. The purge must still find
    // it, or it would stay in the indexes for good.
    Factory.RegisterObject(std::move(loose));
    EXPECT_EQ(Factory.GetObjectByID(id), object);
    Factory.PurgeDeadObjects();
    EXPECT_EQ(Factory.GetObjectByID(id), nullptr);
    EXPECT_TRUE(Consumers.AIHanded.empty());
}
