#include "object/ObjectFactory.h"

#include "core/GameSettings.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "object/GraphicsComponent.h"
#include "platform/FileIOHelpers.h"
#include "platform/Paths.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>

using NObject::CGameObject;
using NObject::ObjectPtr;

namespace
{
void EraseDeadFromList(GameObjectList& objects)
{
    objects.remove_if([](const CGameObject* o) { return o->IsDead(); });
}

unsigned char LowerByte(char c)
{
    return static_cast<unsigned char>(ToLowerChar(c));
}
} // namespace

std::size_t CObjectFactory::CaselessHash::operator()(std::string_view name) const
{
    // FNV-1a over the lower-case bytes (as ToLowerCopy lowers them).
    std::size_t hash = 14695981039346656037ull;
    for (char c : name)
    {
        hash = (hash ^ LowerByte(c)) * 1099511628211ull;
    }
    return hash;
}

bool CObjectFactory::CaselessEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (LowerByte(a[i]) != LowerByte(b[i]))
        {
            return false;
        }
    }
    return true;
}

CObjectFactory::CObjectFactory() = default;

CObjectFactory::~CObjectFactory()
{
    Shutdown();
    if (g_pObjectFactory == this)
    {
        g_pObjectFactory = nullptr;
    }
}

bool CObjectFactory::Init()
{
    if (!LoadDefinitions())
    {
        LogError("Failed to load objects from file");
        return false;
    }
    return true;
}

bool CObjectFactory::LoadDefinitions(const std::string& folder)
{
    std::vector<std::string> names;
    if (!FileIOHelpers::GetFilesInDirectory(folder, "*.xml", names))
    {
        return false;
    }
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names)
    {
        paths.push_back(folder + name);
    }
    std::sort(paths.begin(), paths.end());

    bool anyLoaded = false;
    for (const std::string& path : paths)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(NPlatform::ResolvePath(path), error))
        {
            LogError("Object definition " + path + " is not a file; skipped");
            continue;
        }
        anyLoaded = LoadDefinitionFile(path) >= 0 || anyLoaded;
    }
    ObjectsByDefinition_.resize(Definitions_.size());
    return anyLoaded;
}

int32_t CObjectFactory::LoadDefinitionFile(const std::string& path)
{
    ObjectPtr prototype = Reader_.ReadObjectDefinition(path);
    if (!prototype)
    {
        return -1;
    }
    // The later file takes the name (both stay in the definition list), but not silently:
    // two files giving one name is a slip in the data.
    const std::string name = prototype->GetName(); // looked up without case
    const auto earlier = DefinitionFiles_.find(name);
    if (earlier != DefinitionFiles_.end())
    {
        LogError("Object definition " + path + ": the Name \"" + name + "\" is also that of " +
                 earlier->second + "; this later definition takes the name");
    }
    DefinitionFiles_[name] = path;
    return AddPrototype(std::move(prototype));
}

int32_t CObjectFactory::AddPrototype(ObjectPtr prototype)
{
    if (!prototype)
    {
        return -1;
    }
    const int32_t index = static_cast<int32_t>(Definitions_.size());
    prototype->SetName(ToLowerCopy(prototype->GetName()));
    prototype->SetDefinitionIndex(index);
    DefinitionsByName_[prototype->GetName()] = prototype.get();
    Definitions_.push_back(std::move(prototype));
    ObjectsByDefinition_.resize(Definitions_.size());
    return index;
}

int32_t CObjectFactory::GetDefinitionIndex(const std::string& name) const
{
    const CGameObject* prototype = GetPrototype(name);
    return prototype ? prototype->GetDefinitionIndex() : -1;
}

const CGameObject* CObjectFactory::GetPrototype(const std::string& name) const
{
    const auto found = DefinitionsByName_.find(std::string_view(name));
    return found == DefinitionsByName_.end() ? nullptr : found->second;
}

const CGameObject* CObjectFactory::GetDefinition(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Definitions_.size())
    {
        return nullptr;
    }
    return Definitions_[static_cast<std::size_t>(index)].get();
}

ObjectPtr CObjectFactory::CreateUnregisteredObject(const std::string& name)
{
    const CGameObject* prototype = GetPrototype(name);
    if (!prototype)
    {
        // Names come from level files and the console as well as from the code, so a
        // missing definition is an ordinary error in every mode.
        LogError("Object " + name + " not found. Learn to type!");
        return nullptr;
    }
    return InstantiateDefinition(*prototype);
}

CGameObject* CObjectFactory::CreateObject(const std::string& name)
{
    return RegisterObject(CreateUnregisteredObject(name));
}

int32_t CObjectFactory::TakeNextId()
{
    while (NextId_ < INT32_MAX && ObjectsById_.count(NextId_) != 0)
    {
        ++NextId_;
    }
    if (NextId_ == INT32_MAX)
    {
        return 0;
    }
    return NextId_++;
}

ObjectPtr CObjectFactory::InstantiateDefinition(const CGameObject& prototype)
{
    if (ShutDown_)
    {
        return nullptr;
    }
    const int32_t id = TakeNextId();
    if (id == 0)
    {
        LogError("No object ids left; " + prototype.GetName() + " not created");
        return nullptr;
    }
    ObjectPtr object = CGameObject::Clone(prototype);
    object->SetId(id);
    // The definition's name and the id, made in one string.
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, id);
    std::string name;
    name.reserve(prototype.GetName().size() + static_cast<std::size_t>(written.ptr - digits));
    name.append(prototype.GetName()).append(digits, written.ptr);
    object->SetName(std::move(name));
    return object;
}

CGameObject* CObjectFactory::RegisterObject(ObjectPtr owned)
{
    if (!owned || ShutDown_)
    {
        return nullptr;
    }
    if (owned->GetId() <= 0 || ObjectsById_.count(owned->GetId()) != 0)
    {
        const int32_t id = TakeNextId();
        if (id == 0)
        {
            LogError("No object ids left; " + owned->GetName() + " not registered");
            return nullptr;
        }
        LogError("Object " + owned->GetName() + " has no id of its own; registered as " +
                 CGameObject::GetBaseName(*owned) + std::to_string(id));
        owned->SetName(CGameObject::GetBaseName(*owned) + std::to_string(id));
        owned->SetId(id);
    }

    CGameObject* object = owned.get();
    ObjectsById_.emplace(object->GetId(), std::move(owned));
    if (object->IsDead())
    {
        Dying_.push_back(object);
    }
    const int32_t definition = object->GetDefinitionIndex();
    if (definition >= 0 && static_cast<std::size_t>(definition) < ObjectsByDefinition_.size())
    {
        ObjectsByDefinition_[static_cast<std::size_t>(definition)].push_back(object);
    }
    ObjectsByName_[object->GetName()] = object;
    for (int slot = 0; slot < NObject::COMPONENT_COUNT; ++slot)
    {
        if (object->HasComponent(slot))
        {
            ComponentDeques_[slot].push_back(object);
        }
    }

    if (NObject::CGraphicsComponent* graphics = object->Get<NObject::CGraphicsComponent>())
    {
        NewObjects_[NEW_GRAPHICS].push_back(object);
        if (graphics->GetGraphicsType() == NObject::CGraphicsComponent::GRAPHICS_MESH)
        {
            graphics->InstallAnimationCallbacks(*object);
        }
    }
    if (object->HasComponent(NObject::COMPONENT_SOUND))
    {
        NewObjects_[NEW_SOUND].push_back(object);
    }
    if (object->HasComponent(NObject::COMPONENT_PAINT_DETECTION))
    {
        NewObjects_[NEW_PAINT_DETECTION].push_back(object);
    }
    if (object->HasComponent(NObject::COMPONENT_AI))
    {
        NewObjects_[NEW_AI].push_back(object);
    }
    if (object->HasComponent(NObject::COMPONENT_WEAPON))
    {
        NewObjects_[NEW_WEAPON].push_back(object);
    }
    if (object->HasComponent(NObject::COMPONENT_BUFF))
    {
        NewObjects_[NEW_BUFF].push_back(object);
    }
    return object;
}

CGameObject* CObjectFactory::CreateDynamicObject(const std::string& name)
{
    CGameObject* object = CreateObject(name);
    if (object)
    {
        object->Dynamic_ = true;
        DynamicObjects_.push_back(object);
    }
    return object;
}

void CObjectFactory::DestroyDynamicObjects()
{
    for (CGameObject* object : DynamicObjects_)
    {
        DestroyObject(object);
    }
    DynamicObjects_.clear();
}

void CObjectFactory::DestroyObject(CGameObject* object)
{
    if (!object || ShutDown_ || object->Dead_)
    {
        return;
    }
    object->Dead_ = true;
    const auto registered = ObjectsById_.find(object->GetId());
    if (registered != ObjectsById_.end() && registered->second.get() == object)
    {
        Dying_.push_back(object);
    }
}

CGameObject* CObjectFactory::GetObjectByID(int32_t id) const
{
    const auto found = ObjectsById_.find(id);
    return found == ObjectsById_.end() ? nullptr : found->second.get();
}

CGameObject* CObjectFactory::GetObjectByName(const std::string& name) const
{
    const auto found = ObjectsByName_.find(name);
    return found == ObjectsByName_.end() ? nullptr : found->second;
}

const CObjectFactory::ObjectDeque& CObjectFactory::GetComponents(int32_t slot) const
{
    static const ObjectDeque kNone;
    if (slot < 0 || slot >= NObject::COMPONENT_COUNT)
    {
        return kNone;
    }
    return ComponentDeques_[static_cast<std::size_t>(slot)];
}

void CObjectFactory::GetObjectsOfDefinition(int32_t definitionIndex,
                                            std::set<CGameObject*>& objects) const
{
    if (definitionIndex < 0 ||
        static_cast<std::size_t>(definitionIndex) >= ObjectsByDefinition_.size())
    {
        return;
    }
    const std::vector<CGameObject*>& list =
        ObjectsByDefinition_[static_cast<std::size_t>(definitionIndex)];
    objects.insert(list.begin(), list.end());
}

bool CObjectFactory::IsNewListIndex(int32_t list)
{
    return list == NEW_AI || list == NEW_GRAPHICS || list == NEW_SOUND ||
           list == NEW_PAINT_DETECTION || list == NEW_BUFF || list == NEW_WEAPON;
}

const GameObjectList& CObjectFactory::GetNewObjects(int32_t list) const
{
    static const GameObjectList kNone;
    if (!IsNewListIndex(list))
    {
        return kNone;
    }
    const NewLists& lists = Purging_ ? Handing_ : NewObjects_;
    return lists[static_cast<std::size_t>(list)];
}

namespace
{
// The purge's consumers when none is installed: every hand-over is dropped.
class CNoPurgeConsumers final : public IPurgeConsumers
{
public:
    void RemoveDeadSoundObjects() override {}
    void RegisterSoundObjects(const GameObjectList&) override {}
    void RemoveDeadAIObjects() override {}
    void AddAIObjects(const GameObjectList&) override {}
    void UpdateGameLogicLists(const GameObjectList&, const GameObjectList&) override {}
    void UpdateParticles() override {}
    void UpdateWeaponObjects(const GameObjectList&) override {}
    void UpdateRenderLists(const GameObjectList&) override {}
};
} // namespace

IPurgeConsumers& CObjectFactory::Consumers()
{
    static CNoPurgeConsumers none;
    return Consumers_ ? *Consumers_ : none;
}

// The end-of-frame purge in steps: a snapshot of what it hands over and frees; the freed
// objects marked; the new objects handed to their consumers; the freed objects taken out of
// every index; then freed.
void CObjectFactory::PurgeDeadObjects()
{
    if (Purging_ || ShutDown_)
    {
        return;
    }
    Purging_ = true;
    TakePurgeSnapshot();
    const FreeingCounts counts = DoomFreeing();
    HandOverNewObjects(counts);
    if (!Freeing_.empty())
    {
        RemoveFreeingFromIndexes(counts);
        FreeObjects();
    }
    for (GameObjectList& list : Handing_)
    {
        list.clear();
    }
    Purging_ = false;
}

void CObjectFactory::TakePurgeSnapshot()
{
    // The purge works on a snapshot: the objects dead now are freed, and the objects
    // registered so far are handed over. Consumers create, register and kill objects during
    // the purge (AI initialisation, particles); those wait for the next purge, so nobody is
    // handed a list that grows under it, no new object misses a consumer, and nothing a
    // consumer still holds is freed.
    for (std::size_t i = 0; i < Handing_.size(); ++i)
    {
        Handing_[i].clear();
        Handing_[i].swap(NewObjects_[i]);
    }
    // The two lists trade places, so both keep their capacity from frame to frame.
    Freeing_.clear();
    Freeing_.swap(Dying_);
}

CObjectFactory::FreeingCounts CObjectFactory::DoomFreeing()
{
    FreeingCounts counts;
    FreeingDefinitions_.clear();
    FreeingSorted_.assign(Freeing_.begin(), Freeing_.end());
    std::sort(FreeingSorted_.begin(), FreeingSorted_.end());
    for (CGameObject* object : Freeing_)
    {
        object->Doomed_ = true;
        counts.Dynamic += object->Dynamic_ ? 1 : 0;
        for (int slot = 0; slot < NObject::COMPONENT_COUNT; ++slot)
        {
            counts.Slots[static_cast<std::size_t>(slot)] += object->HasComponent(slot) ? 1 : 0;
        }
        FreeingDefinitions_.push_back(object->GetDefinitionIndex());
    }
    return counts;
}

void CObjectFactory::HandOverNewObjects(const FreeingCounts& counts)
{
    // Only live objects are handed over; one that died since its registration reaches no
    // consumer.
    IPurgeConsumers& consumers = Consumers();
    auto handOver = [this](int32_t list) -> const GameObjectList&
    {
        EraseDeadFromList(Handing_[static_cast<std::size_t>(list)]);
        return Handing_[static_cast<std::size_t>(list)];
    };
    if (counts.Slots[NObject::COMPONENT_SOUND] != 0)
    {
        consumers.RemoveDeadSoundObjects();
    }
    consumers.RegisterSoundObjects(handOver(NEW_SOUND));
    consumers.RemoveDeadAIObjects();
    consumers.AddAIObjects(handOver(NEW_AI));
    consumers.UpdateGameLogicLists(handOver(NEW_PAINT_DETECTION), handOver(NEW_BUFF));
    consumers.UpdateParticles();
    consumers.UpdateWeaponObjects(handOver(NEW_WEAPON));
    consumers.UpdateRenderLists(handOver(NEW_GRAPHICS));
}

namespace
{
// Removes `count` objects of the sorted set from an index, keeping the rest in order (the
// indexes are filled at registration from the components an object has then, and a
// registered object keeps its components, so the counts are exact). The
// objects that die are mostly old ones (bullets, trails), which stand near the front of the
// registration-ordered indexes: the pass compares addresses only (no object is read) and
// stops at the last one found; a deque closes the gaps from its front, so only the entries
// before that place move.
template <typename Index>
void RemoveFreeing(Index& index, const std::vector<const CGameObject*>& sorted, std::size_t count)
{
    if (count == 0)
    {
        return;
    }
    // A handful of addresses are compared one by one; more, by halving.
    const bool few = sorted.size() <= 8;
    auto freeing = [&](const CGameObject* object)
    {
        if (few)
        {
            bool found = false;
            for (const CGameObject* candidate : sorted)
            {
                found = found || candidate == object;
            }
            return found;
        }
        return std::binary_search(sorted.begin(), sorted.end(), object);
    };
    if constexpr (requires { index.splice(index.begin(), index); })
    {
        // A list drops its entries where they stand.
        for (auto it = index.begin(); it != index.end() && count != 0;)
        {
            if (freeing(*it))
            {
                it = index.erase(it);
                --count;
            }
            else
            {
                ++it;
            }
        }
        return;
    }
    else
    {
        std::size_t found = 0;
        std::size_t last = 0;
        for (std::size_t i = 0; i < index.size() && found < count; ++i)
        {
            if (freeing(index[i]))
            {
                ++found;
                last = i;
            }
        }
        if (found == 0)
        {
            return;
        }
        if constexpr (requires { index.pop_front(); })
        {
            // Survivors of [0, last] shift towards the back over the gaps, then the front
            // goes.
            std::size_t gaps = 0;
            for (std::size_t i = last + 1; i-- > 0;)
            {
                if (freeing(index[i]))
                {
                    ++gaps;
                }
                else if (gaps != 0)
                {
                    index[i + gaps] = index[i];
                }
            }
            for (; gaps != 0; --gaps)
            {
                index.pop_front();
            }
        }
        else
        {
            const auto end = index.begin() + static_cast<std::ptrdiff_t>(last + 1);
            index.erase(std::remove_if(index.begin(), end, freeing), end);
        }
    }
}
} // namespace

void CObjectFactory::RemoveFreeingFromIndexes(const FreeingCounts& counts)
{
    // The indexes first, while the objects are still there.
    RemoveFreeing(DynamicObjects_, FreeingSorted_, counts.Dynamic);
    std::sort(FreeingDefinitions_.begin(), FreeingDefinitions_.end());
    for (std::size_t i = 0; i < FreeingDefinitions_.size();)
    {
        const int32_t definition = FreeingDefinitions_[i];
        std::size_t same = 0;
        for (; i < FreeingDefinitions_.size() && FreeingDefinitions_[i] == definition; ++i)
        {
            ++same;
        }
        if (definition >= 0 && static_cast<std::size_t>(definition) < ObjectsByDefinition_.size())
        {
            RemoveFreeing(ObjectsByDefinition_[static_cast<std::size_t>(definition)],
                          FreeingSorted_, same);
        }
    }
    for (int slot = 0; slot < NObject::COMPONENT_COUNT; ++slot)
    {
        RemoveFreeing(ComponentDeques_[static_cast<std::size_t>(slot)], FreeingSorted_,
                      counts.Slots[static_cast<std::size_t>(slot)]);
    }
}

void CObjectFactory::FreeObjects()
{
    for (CGameObject* object : Freeing_)
    {
        // Another object may have taken the name since (crate1 with id 2 and crate with
        // id 12 are both "crate12"); only the dying object's own entry goes.
        const auto named = ObjectsByName_.find(object->GetName());
        if (named != ObjectsByName_.end() && named->second == object)
        {
            ObjectsByName_.erase(named);
        }
        ObjectsById_.erase(object->GetId()); // frees it
    }
    Freeing_.clear();
    FreeingSorted_.clear();
}

void CObjectFactory::Shutdown()
{
    if (ShutDown_)
    {
        return;
    }
    ShutDown_ = true;
    for (GameObjectList& list : NewObjects_)
    {
        list.clear();
    }
    for (GameObjectList& list : Handing_)
    {
        list.clear();
    }
    DynamicObjects_.clear();
    for (ObjectDeque& deque : ComponentDeques_)
    {
        deque.clear();
    }
    ObjectsByDefinition_.clear();
    ObjectsByName_.clear();
    ObjectsById_.clear();
    DefinitionsByName_.clear();
    DefinitionFiles_.clear();
    Definitions_.clear();
    Dying_.clear();
}
