#pragma once
// The one object manager. At start-up it reads every object definition into a prototype;
// afterwards it is the only way to make objects: by definition name, by cloning the
// prototype. It gives each object an id (from 1, never reused) and a name (definition name
// + id), registers it in every index at once, answers lookups, and at the end of each frame
// hands the new objects to their consumers and frees the objects marked dead.
//
// Ownership: the factory owns every prototype and every registered object. An object made
// unregistered (CreateUnregisteredObject, InstantiateDefinition) belongs to its ObjectPtr
// until RegisterObject takes it.

#include "core/Globals.h"
#include "core/PoolAllocator.h"
#include "object/DefinitionReader.h"
#include "object/GameObject.h"
#include "object/PurgeConsumers.h"

#include <boost/pool/pool_alloc.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CObjectFactory
{
public:
    using ObjectDeque = std::deque<NObject::CGameObject*>;

    // Indices of the new-object lists, as other subsystems cite them.
    enum NewObjectList : int32_t
    {
        NEW_AI = 0,
        NEW_GRAPHICS = 1,
        NEW_SOUND = 6,
        NEW_PAINT_DETECTION = 7,
        NEW_BUFF = 8,
        NEW_WEAPON = 10,
        NEW_LIST_SLOTS = 11,
    };

    // The folder every "*.xml" of which is read at start-up.
    static constexpr const char* kDefinitionFolder = "Game Data\\Object Definitions\\";

    CObjectFactory();
    ~CObjectFactory();
    CObjectFactory(const CObjectFactory&) = delete;
    CObjectFactory& operator=(const CObjectFactory&) = delete;

    // Start-up: loads the definitions; false (logged "Failed to load objects from file")
    // when none loads.
    bool Init();
    // Reads every "*.xml" file of the folder in byte-wise sorted path order. A file that
    // does not load, or is not a regular file, is logged and skipped. True when at least
    // one definition loaded.
    bool LoadDefinitions(const std::string& folder = kDefinitionFolder);
    // Reads one file into a prototype and stores it; its definition index, or -1 (logged).
    int32_t LoadDefinitionFile(const std::string& path);
    // Stores a prototype under its (lower-case) name, giving it the next definition index. A
    // later prototype of the same name replaces the name's entry; both keep their index.
    int32_t AddPrototype(NObject::ObjectPtr prototype);

    // Component and behaviour readers; subsystems register theirs before Init.
    CDefinitionReader& GetDefinitionReader() { return Reader_; }

    // -1 when there is no definition of that name (any case).
    int32_t GetDefinitionIndex(const std::string& name) const;
    const NObject::CGameObject* GetPrototype(const std::string& name) const;
    const NObject::CGameObject* GetDefinition(int32_t index) const;
    std::size_t GetDefinitionCount() const { return Definitions_.size(); }

    // A registered object of the definition (any case), or null with
    // "Object <name> not found. Learn to type!" logged when there is no such definition.
    NObject::CGameObject* CreateObject(const std::string& name);
    // The same, not registered: the caller owns it until RegisterObject.
    NObject::ObjectPtr CreateUnregisteredObject(const std::string& name);
    // A clone of the prototype with the next id and its name; not registered.
    NObject::ObjectPtr InstantiateDefinition(const NObject::CGameObject& prototype);
    // Takes the object into every index and the new-object lists; returns it.
    NObject::CGameObject* RegisterObject(NObject::ObjectPtr object);
    // CreateObject, and the object joins the dynamic objects that a level change destroys.
    NObject::CGameObject* CreateDynamicObject(const std::string& name);
    // Marks every dynamic object dead and forgets them.
    void DestroyDynamicObjects();
    // Marks the object dead; it stays everywhere, usable, until the purge. Null, and any
    // call once the factory is shutting down, does nothing.
    void DestroyObject(NObject::CGameObject* object);

    // Dead objects are found until the purge.
    NObject::CGameObject* GetObjectByID(int32_t id) const;
    // Exact, case-sensitive full name.
    NObject::CGameObject* GetObjectByName(const std::string& name) const;
    // The registered objects that have a component in the slot, in registration order.
    const ObjectDeque& GetComponents(int32_t slot) const;
    // Inserts the registered objects of the definition into the set; an invalid index adds
    // nothing.
    void GetObjectsOfDefinition(int32_t definitionIndex,
                                std::set<NObject::CGameObject*>& objects) const;
    std::size_t GetObjectCount() const { return ObjectsById_.size(); }
    const GameObjectList& GetDynamicObjects() const { return DynamicObjects_; }

    // The objects of a new-object list: while the purge runs, the ones it is handing over;
    // otherwise those registered since the last purge.
    const GameObjectList& GetNewObjects(int32_t list) const;

    // The end-of-frame purge.
    void PurgeDeadObjects();
    // Who the purge hands new objects to; null: nobody (the application installs the
    // game's managers).
    void SetPurgeConsumers(IPurgeConsumers* consumers) { Consumers_ = consumers; }

    // Frees every object and prototype; from then on DestroyObject does nothing, so owners
    // that drop their objects during shutdown are safe. The destructor calls it.
    void Shutdown();
    bool IsShutDown() const { return ShutDown_; }

private:
    using NewLists = std::array<GameObjectList, NEW_LIST_SLOTS>;

    // Definition names are kept in lower case and looked up in any case, without making a
    // lower-case copy of the name asked for.
    struct CaselessHash
    {
        using is_transparent = void; // NOLINT(readability-identifier-naming): the standard's
        std::size_t operator()(std::string_view name) const;
    };
    struct CaselessEqual
    {
        using is_transparent = void; // NOLINT(readability-identifier-naming): the standard's
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // How many of the objects the purge frees stand in each index, so that removing them
    // from one can stop at the last.
    struct FreeingCounts
    {
        std::array<std::size_t, NObject::COMPONENT_COUNT> Slots{};
        std::size_t Dynamic = 0;
    };

    static bool IsNewListIndex(int32_t list);
    // The steps of PurgeDeadObjects.
    void TakePurgeSnapshot();
    FreeingCounts DoomFreeing();
    void HandOverNewObjects(const FreeingCounts& counts);
    void RemoveFreeingFromIndexes(const FreeingCounts& counts);
    void FreeObjects();
    // The next id not in use, or 0 when the ids are exhausted.
    int32_t TakeNextId();
    IPurgeConsumers& Consumers();

    CDefinitionReader Reader_;
    std::unordered_map<std::string, NObject::CGameObject*, CaselessHash, CaselessEqual>
        DefinitionsByName_;
    // The file each definition name was last read from (to name both files of a clash).
    std::unordered_map<std::string, std::string, CaselessHash, CaselessEqual> DefinitionFiles_;
    std::vector<NObject::ObjectPtr> Definitions_;
    // The registered objects by name and by id; their nodes come from the pools, so that
    // registering and freeing an object takes nothing from the heap.
    std::unordered_map<
        std::string, NObject::CGameObject*, std::hash<std::string>, std::equal_to<std::string>,
        NMemory::NodePoolAllocator<std::pair<const std::string, NObject::CGameObject*>>>
        ObjectsByName_;
    std::vector<std::vector<NObject::CGameObject*>> ObjectsByDefinition_;
    std::unordered_map<int32_t, NObject::ObjectPtr, std::hash<int32_t>, std::equal_to<int32_t>,
                       NMemory::NodePoolAllocator<std::pair<const int32_t, NObject::ObjectPtr>>>
        ObjectsById_;
    std::array<ObjectDeque, NObject::COMPONENT_COUNT> ComponentDeques_;
    NewLists NewObjects_;
    // What the running purge hands over (the new-object lists as they stood when it began).
    NewLists Handing_;
    GameObjectList DynamicObjects_;
    // Registered objects marked dead since the last purge: what the next purge frees.
    std::vector<NObject::CGameObject*> Dying_;
    // The purge's scratch: the objects it frees (and the same, sorted by address, to look
    // them up), and their definition indexes.
    std::vector<NObject::CGameObject*> Freeing_;
    std::vector<const NObject::CGameObject*> FreeingSorted_;
    std::vector<int32_t> FreeingDefinitions_;
    int32_t NextId_ = 1;
    bool Purging_ = false;
    bool ShutDown_ = false;
    IPurgeConsumers* Consumers_ = nullptr;
};
