// CCollisionWorld (CollisionWorld.h): templates, contacts, world shapes, broad phases and
// the contact passes. The resolution passes are in ContactResolution.cpp.

#include "physics/CollisionWorld.h"

#include "core/DebugDrawable.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/AxisAlignedBox.h"
#include "physics/CollisionComponent.h"
#include "physics/ContactQueries.h"
#include "physics/MotionComponent.h"

#include <algorithm>
#include <cstring>

using NObject::CGameObject;
using NObject::CollisionComponent;
using Physics_::CollisionData;
using Physics_::IBoundingData;
using Physics_::ShapeSet;

// ---- Templates ---------------------------------------------------------------------------

int32_t CCollisionWorld::AddShapeSet(ShapeSet&& set)
{
    // The set is moved into a default-built element and its index becomes the bundle id: with two
    // sets already stored, the new one gets id 2. Growing the vector can move the stored sets, so
    // a pointer from GetShapeSet must not be held across this call.
    ShapeSets_.emplace_back();
    ShapeSets_.back().MoveFrom(set);
    return static_cast<int32_t>(ShapeSets_.size() - 1);
}

const ShapeSet* CCollisionWorld::GetShapeSet(int32_t bundleId) const
{
    // Both ends are checked, so a negative id gives null, as does one equal to the number of
    // templates.
    if (bundleId < 0 || static_cast<std::size_t>(bundleId) >= ShapeSets_.size())
    {
        return nullptr;
    }
    return &ShapeSets_[static_cast<std::size_t>(bundleId)];
}

// ---- Contacts ----------------------------------------------------------------------------

void CCollisionWorld::ClearContacts()
{
    Contacts_.clear();
    // The mark goes back with the list. Left at its old value, it would put the first contacts of
    // the new frame below the unresolved tail, and no pass would resolve them.
    FirstUnresolved_ = 0;
}

void CCollisionWorld::AddContact(const CollisionData& contact)
{
    Contacts_.push_back(contact);
}

// Appends to the caller's queue without emptying it first. The pointers lead into Contacts_:
// adding contacts leaves them good, but ClearContacts and SortContacts end their use.
void CCollisionWorld::GetContactsOf(uint32_t objectId, ContactQueue& out) const
{
    for (const CollisionData& contact : Contacts_)
    {
        if (contact.objectIdA == objectId || contact.objectIdB == objectId)
        {
            out.push_back(&contact);
        }
    }
}

void CCollisionWorld::GetEnvironmentContactsOf(uint32_t objectId, ContactQueue& out) const
{
    for (const CollisionData& contact : Contacts_)
    {
        // The environment side may be the queried object itself, in which case its whole list of
        // contacts qualifies.
        if ((contact.objectIdA == objectId || contact.objectIdB == objectId) &&
            (contact.collisionTypeA == NObject::ENVIRONMENT ||
             contact.collisionTypeB == NObject::ENVIRONMENT))
        {
            out.push_back(&contact);
        }
    }
}

void CCollisionWorld::SortContacts()
{
    // A stable sort by pair that keeps the first record of each pair, done on (pair, place)
    // keys so that each kept record is copied once instead of moved at every merge.
    SortKeys_.clear();
    for (std::size_t i = 0; i < Contacts_.size(); ++i)
    {
        const CollisionData& contact = Contacts_[i];
        const uint32_t low = std::min(contact.objectIdA, contact.objectIdB);
        const uint32_t high = std::max(contact.objectIdA, contact.objectIdB);
        // The smaller id fills the high half, so the order of A and B does not matter: ids 7 and 3
        // give 0x0000000300000007, and so do 3 and 7.
        SortKeys_.push_back({(static_cast<uint64_t>(low) << 32) | high, static_cast<uint32_t>(i)});
    }
    Physics_::StableSortByKey(SortKeys_, SpareKeys_);
    Sorted_.clear();
    for (std::size_t i = 0; i < SortKeys_.size(); ++i)
    {
        // Equal keys are neighbours after the sort, so comparing with the previous key is enough.
        // For the pairs (7,3), (2,5), (3,7) the sorted places are 1, 0, 2; places 1 and 0 are
        // kept, and place 2 is dropped as a repeat of the pair at place 0.
        if (i == 0 || SortKeys_[i].Key != SortKeys_[i - 1].Key)
        {
            Sorted_.push_back(Contacts_[SortKeys_[i].Place]);
        }
    }
    Contacts_.assign(Sorted_.begin(), Sorted_.end());
    // Sorting mixes the unresolved in among the rest: no pass resolves them any more.
    FirstUnresolved_ = Contacts_.size();
}

// ---- World shapes ------------------------------------------------------------------------

namespace
{
// Where the object's shapes go: its world matrix, and the path a swept shape covers in the
// time span.
void PlacementOf(const CGameObject& object, float timeSpan, NMath::Matrix& world,
                 NMath::Vector3& sweep)
{
    const auto* transform = object.Get<NObject::TransformComponent>();
    const auto* motion = object.Get<NObject::MotionComponent>();
    // An object without a transform gets a default-constructed matrix, and one without a motion
    // component a default-constructed sweep, so both outputs are set in either case.
    world = transform ? NObject::TransformHelpers::GetWorldMatrix(*transform) : NMath::Matrix();
    sweep = motion ? motion->GetVelocity() * timeSpan : NMath::Vector3();
}
} // namespace

std::unique_ptr<IBoundingData> CCollisionWorld::TransformShape(const IBoundingData& shape,
                                                               const CGameObject& object,
                                                               float timeSpan) const
{
    NMath::Matrix world;
    NMath::Vector3 sweep;
    PlacementOf(object, timeSpan, world, sweep);
    return shape.TransformedCopy(world, sweep);
}

void CCollisionWorld::UpdateObjectShapes(CGameObject& object, float timeSpan)
{
    NMath::Matrix world;
    NMath::Vector3 sweep;
    PlacementOf(object, timeSpan, world, sweep);
    BuildShapes(object, world, sweep, timeSpan);
    ++ShapesEpoch_; // the moving colliders' records may not hold any more
}

// First tries to refit the existing world set in place, and builds a new one from the template if
// that fails. The epoch is left alone here: UpdateObjectShapes advances it, while
// UpdateMovingColliders records the placement instead. A caller that does neither would leave
// stale records looking current.
void CCollisionWorld::BuildShapes(CGameObject& object, const NMath::Matrix& world,
                                  const NMath::Vector3& sweep, float timeSpan) const
{
    CollisionComponent* collision = object.Get<CollisionComponent>();
    const ShapeSet* source = collision ? GetShapeSet(collision->GetBundleId()) : nullptr;
    // With no collision component, or a bundle id that names no template, the object's world set
    // stays as it was.
    if (!source)
    {
        return;
    }
    // Every rebuild after the first finds the shapes of the last one: move those.
    ShapeSet& shapes = collision->GetWorldShapes();
    if (shapes.TransformFrom(*source, world, sweep))
    {
        if (shapes.GetKind() == ShapeSet::KIND_COMPOUND &&
            collision->GetTransformProperties().RewrapAABB)
        {
            shapes.UpdateBounds();
        }
        return;
    }
    if (source->GetKind() == ShapeSet::KIND_SINGLE)
    {
        // TransformShape works out the placement again from the object and the time span, so the
        // world and sweep given to this method must be those of the same object and span, or the
        // two paths would build different shapes.
        ShapeSet set = ShapeSet::MakeSingle(TransformShape(*source->GetShape(), object, timeSpan));
        collision->SetWorldShapes(set);
        return;
    }
    if (source->GetKind() != ShapeSet::KIND_COMPOUND)
    {
        return;
    }
    std::unique_ptr<IBoundingData> box = TransformShape(*source->GetShape(), object, timeSpan);
    // The cast to AxisAlignedBox further down relies on this type check. On failure the method
    // returns before the members are built, and the previous world set stays.
    if (!box || box->GetType() != Physics_::SHAPE_AABB)
    {
        return;
    }
    std::vector<std::unique_ptr<IBoundingData>> members;
    members.reserve(source->GetMembers().size());
    for (const std::unique_ptr<IBoundingData>& member : source->GetMembers())
    {
        members.push_back(TransformShape(*member, object, timeSpan));
    }
    // The box gives up its ownership through release and the members are moved, so neither local
    // may be used after this call.
    ShapeSet set =
        ShapeSet::MakeCompound(std::unique_ptr<Physics_::AxisAlignedBox>(
                                   static_cast<Physics_::AxisAlignedBox*>(box.release())),
                               std::move(members));
    if (collision->GetTransformProperties().RewrapAABB)
    {
        set.UpdateBounds();
    }
    collision->SetWorldShapes(set);
}

void CCollisionWorld::UpdateShapesOf(const ObjectList& objects, float timeSpan)
{
    for (CGameObject* object : objects)
    {
        UpdateObjectShapes(*object, timeSpan);
    }
}

// The place must be below Moving_.size(), and the reference is good until Moving_ is resized.
CCollisionWorld::MovingRecord& CCollisionWorld::MovingRecordOf(std::size_t place,
                                                               const CGameObject& object)
{
    MovingRecord& record = Moving_[place];
    const uint32_t id = static_cast<uint32_t>(object.GetId());
    if (record.Id != id)
    {
        // Another object now stands at this place, so the whole record is reset, walk hint
        // included. Its epochs become 0, which cannot match the world's epochs, as those start at
        // 1 and count up; the placement and contacts of the former object are therefore not
        // reused.
        record = MovingRecord();
        record.Id = id;
    }
    return record;
}

void CCollisionWorld::UpdateMovingColliders(const ObjectList& movingColliders, float timeSpan)
{
    if (Moving_.size() != movingColliders.size())
    {
        Moving_.resize(movingColliders.size());
    }
    // A flag of 0 means the box may have changed, so a slot that the loop does not mark is treated
    // as moved.
    UnmovedSlots_.assign(BroadPhase_.GetSlotCount(), 0);
    for (std::size_t i = 0; i < movingColliders.size(); ++i)
    {
        CGameObject& object = *movingColliders[i];
        MovingRecord& record = MovingRecordOf(i, object);
        // The hash lookup is repeated only after a slot was added or removed, or when the record
        // is new. An object without a slot keeps InvalidSlot until then.
        if (record.SlotsEpoch != SlotsEpoch_)
        {
            const auto slot = BroadPhaseSlots_.find(record.Id);
            record.Slot = slot == BroadPhaseSlots_.end() ? Physics_::CSweepAndPrune::InvalidSlot
                                                         : slot->second;
            record.SlotsEpoch = SlotsEpoch_;
        }
        NMath::Matrix world;
        NMath::Vector3 sweep;
        PlacementOf(object, timeSpan, world, sweep);
        // Compared as bits: equal numbers of other bits (0 and -0) could build other shapes.
        if (record.PlacedEpoch == ShapesEpoch_ && !record.ThinBox &&
            std::memcmp(&record.World, &world, sizeof(world)) == 0 &&
            std::memcmp(&record.Sweep, &sweep, sizeof(sweep)) == 0)
        {
            // The range test keeps a record with no slot among the flags from writing outside the
            // array.
            if (record.Slot < UnmovedSlots_.size())
            {
                UnmovedSlots_[record.Slot] = 1;
            }
            continue;
        }
        BuildShapes(object, world, sweep, timeSpan);
        record.World = world;
        record.Sweep = sweep;
        record.PlacedEpoch = ShapesEpoch_;
        // CollideDynamic compares this count with the one its contacts were found for. If contacts
        // were found at build 4 and a tentative pose then makes build 5, they are queried again.
        ++record.Builds;
        const CollisionComponent* collision = object.Get<CollisionComponent>();
        const Physics_::AxisAlignedBox* box =
            collision ? collision->GetWorldShapes().GetBox() : nullptr;
        // An object without a box counts as thin, so its shapes are built on each call.
        record.ThinBox = true;
        if (box)
        {
            const NMath::Vector3 min = box->GetMin();
            const NMath::Vector3 max = box->GetMax();
            // One flat axis is enough: with min.y and max.y both 2, the test 2 < 2 fails and the
            // box is thin. Negating the strict comparisons also makes a NaN bound count as thin.
            record.ThinBox = !(min.x < max.x && min.y < max.y && min.z < max.z);
        }
    }
    // This has to follow the loop, since it needs both the finished shapes and the finished flags.
    // The world passes itself as the lookup from ids to colliders.
    BroadPhase_.UpdateActiveObjects(*this, UnmovedSlots_);
}

// ---- Colliders ---------------------------------------------------------------------------

Physics_::Collider CCollisionWorld::MakeCollider(const CGameObject& object)
{
    Physics_::Collider collider;
    collider.id = static_cast<uint32_t>(object.GetId());
    const CollisionComponent* collision = object.Get<CollisionComponent>();
    if (!collision)
    {
        // Without a collision component only the id is filled in; the other fields keep their
        // defaults.
        return collider;
    }
    collider.collisionType = collision->GetCollisionType();
    collider.collidesWith = collision->GetCollidesWithBits();
    collider.moving = IsMoving(object);
    // This is a pointer to the component's own set, not a copy, so shapes refitted later in the
    // step are seen through it, and the collider must not outlive the component.
    collider.shapes = &collision->GetWorldShapes();
    return collider;
}

bool CCollisionWorld::IsMoving(const CGameObject& object)
{
    const auto* motion = object.Get<NObject::MotionComponent>();
    const CollisionComponent* collision = object.Get<CollisionComponent>();
    return (motion && motion->GetFlag()) ||
           (collision && collision->GetTransformProperties().ForceUpdate);
}

void CCollisionWorld::BeginUpdateColliders(const ObjectList& statics, const ObjectList& moving,
                                           const ObjectList& swept)
{
    ++ShapesEpoch_; // outside an update anything may have moved the shapes
    // The sum of the list sizes is an upper bound, as dead objects and those without a collision
    // component are skipped below.
    Roster_.Reset(statics.size() + moving.size() + swept.size());
    for (const ObjectList* list : {&statics, &moving, &swept})
    {
        for (CGameObject* object : *list)
        {
            if (object->HasComponent(NObject::COMPONENT_COLLISION) && !object->IsDead())
            {
                // The category, collision bits and moving flag are captured here. Changing them on
                // the component during the update does not alter the stored record.
                Roster_.Add(*object, MakeCollider(*object));
            }
        }
    }
}

void CCollisionWorld::EndUpdateColliders()
{
    // From here on lookups fall through to the factory. Raising the epoch as well stops the next
    // update from reusing placements and contacts taken in this one.
    Roster_.Clear();
    ++ShapesEpoch_;
}

CGameObject* CCollisionWorld::FindObject(uint32_t id) const
{
    if (const Physics_::CColliderRoster::Entry* entry = Roster_.Find(id))
    {
        return entry->Object;
    }
    return g_pObjectFactory ? g_pObjectFactory->GetObjectByID(static_cast<int32_t>(id)) : nullptr;
}

bool CCollisionWorld::FindCollider(uint32_t id, Physics_::Collider& out) const
{
    // A roster hit is returned without another look at IsDead, so an object that dies during the
    // update can still be found until EndUpdateColliders. The factory path below does refuse dead
    // objects.
    if (const Physics_::CColliderRoster::Entry* entry = Roster_.Find(id))
    {
        out = entry->Record;
        return true;
    }
    // The factory takes a signed id. Without the upper limit, an id such as 0x80000000 would turn
    // negative in the cast.
    if (!g_pObjectFactory || id == 0 || id > static_cast<uint32_t>(INT32_MAX))
    {
        return false;
    }
    const CGameObject* object = g_pObjectFactory->GetObjectByID(static_cast<int32_t>(id));
    if (!object || object->IsDead() || !object->HasComponent(NObject::COMPONENT_COLLISION))
    {
        return false;
    }
    out = MakeCollider(*object);
    return true;
}

// ---- Broad phases ------------------------------------------------------------------------

void CCollisionWorld::SyncBroadPhase(const ObjectList& dynamicColliders)
{
    for (auto it = BroadPhaseSlots_.begin(); it != BroadPhaseSlots_.end();)
    {
        Physics_::Collider collider;
        // The order of the tests matters: the collider's shapes are read only once the lookup has
        // filled it in. A registered object whose world set is no longer a compound is dropped
        // too.
        const bool keep = FindCollider(it->first, collider) && collider.moving &&
                          collider.shapes->GetKind() == ShapeSet::KIND_COMPOUND;
        if (keep)
        {
            ++it;
            continue;
        }
        BroadPhase_.RemoveObject(it->second);
        // Erasing returns the next entry, so the loop goes on without touching the removed one.
        // The slot number is read for RemoveObject before the entry goes.
        it = BroadPhaseSlots_.erase(it);
        ++SlotsEpoch_;
    }
    for (CGameObject* object : dynamicColliders)
    {
        const uint32_t id = static_cast<uint32_t>(object->GetId());
        if (BroadPhaseSlots_.count(id) != 0)
        {
            continue;
        }
        const uint32_t slot = BroadPhase_.AddObject(MakeCollider(*object));
        // A refused object gets no map entry, so the next call tries to add it again.
        if (slot != Physics_::CSweepAndPrune::InvalidSlot)
        {
            BroadPhaseSlots_.emplace(id, slot);
            ++SlotsEpoch_;
        }
    }
}

void CCollisionWorld::SyncKdTree(const ObjectList& staticColliders)
{
    // Ids are never reused, and the list holds live objects only: a tree object that has
    // gone, died or started moving shows as a change of ids.
    bool rebuild = staticColliders.size() != TreeIds_.size();
    // The comparison is by position and stops at the first difference: ids 4, 9 against a tree
    // built from 9, 4 cause a rebuild although the set is the same.
    for (std::size_t i = 0; !rebuild && i < staticColliders.size(); ++i)
    {
        rebuild = static_cast<uint32_t>(staticColliders[i]->GetId()) != TreeIds_[i];
    }
    if (!rebuild)
    {
        return;
    }
    KdTree_.Clear();
    ++ShapesEpoch_; // contacts found in the old tree
    TreeIds_.clear();
    Colliders_.clear();
    for (CGameObject* object : staticColliders)
    {
        Colliders_.push_back(MakeCollider(*object));
        TreeIds_.push_back(static_cast<uint32_t>(object->GetId()));
    }
    // With no static colliders the tree stays cleared and TreeIds_ is empty, so later calls with
    // an empty list return early and the contact passes skip the tree through IsEmpty.
    if (!Colliders_.empty())
    {
        KdTree_.Build(Colliders_);
    }
}

// ---- Contact passes ----------------------------------------------------------------------

void CCollisionWorld::CollideDynamic(const ObjectList& movingColliders)
{
    if (!KdTree_.IsEmpty())
    {
        // Records are matched by place, so this list should have the order given to
        // UpdateMovingColliders. A differing id resets the record and costs a new query.
        if (Moving_.size() != movingColliders.size())
        {
            Moving_.resize(movingColliders.size());
        }
        SpareFound_.clear();
        for (std::size_t i = 0; i < movingColliders.size(); ++i)
        {
            CGameObject* object = movingColliders[i];
            MovingRecord& record = MovingRecordOf(i, *object);
            const auto first = static_cast<uint32_t>(SpareFound_.size());
            // All three must hold: the shapes were placed in this epoch, the contacts were found
            // in it, and no build came between. The placement test is needed because FoundEpoch is
            // also set below for objects whose shapes were placed in an older epoch.
            if (record.PlacedEpoch == ShapesEpoch_ && record.FoundEpoch == ShapesEpoch_ &&
                record.FoundBuilds == record.Builds)
            {
                // The same shapes against the same tree: the contacts found last time.
                for (uint32_t k = record.FoundFirst; k < record.FoundFirst + record.FoundCount; ++k)
                {
                    AddContact(TreeFound_[k]);
                    // Reused contacts are copied across too, because the old array is given up at
                    // the end of the pass. Reading from TreeFound_ while writing to SpareFound_
                    // keeps the ranges of objects not yet visited intact.
                    SpareFound_.push_back(TreeFound_[k]);
                }
            }
            else
            {
                Found_.clear();
                if (KdTree_.QueryOverlaps(MakeCollider(*object), Found_, *this, &record.Hint))
                {
                    for (const CollisionData& contact : Found_)
                    {
                        AddContact(contact);
                        SpareFound_.push_back(contact);
                    }
                }
            }
            // The range refers to the array being filled. If the first body has two contacts and
            // the second has one, their ranges are first 0, count 2 and first 2, count 1.
            record.FoundFirst = first;
            record.FoundCount = static_cast<uint32_t>(SpareFound_.size()) - first;
            record.FoundBuilds = record.Builds;
            record.FoundEpoch = ShapesEpoch_;
        }
        // The swap makes the new ranges valid, since records index into TreeFound_. It must wait
        // until the loop has finished reading the old array.
        TreeFound_.swap(SpareFound_);
    }
    for (const Physics_::CSweepAndPrune::Pair& pair : BroadPhase_.GetPairs())
    {
        Physics_::Collider first, second;
        // A pair is skipped when either id no longer leads to a collider.
        if (!FindCollider(pair.firstId, first) || !FindCollider(pair.secondId, second))
        {
            continue;
        }
        // Only the first object's categories are consulted; the game's data is symmetric.
        if (!first.CollidesWithType(second.collisionType))
        {
            continue;
        }
        // The record is prepared from both colliders before the shape test, and joins the list
        // only if that test reports a hit.
        CollisionData contact = Physics_::MakeRecord(first, second);
        if (Physics_::FindDeepestContact(first, second, contact))
        {
            AddContact(contact);
        }
    }
}

void CCollisionWorld::CollideSwept(const ObjectList& sweptColliders)
{
    for (CGameObject* object : sweptColliders)
    {
        const Physics_::Collider swept = MakeCollider(*object);
        CollisionData staticHit, movingHit;
        const bool hitStatic = !KdTree_.IsEmpty() && KdTree_.QueryFirstHit(swept, staticHit, *this);
        // The moving objects are tested even after a static hit, because either one may come first
        // along the path.
        const bool hitMoving = BroadPhase_.RayCast(movingHit, swept, *this);
        if (hitStatic && hitMoving)
        {
            // A wall and a moving object at the same time of impact: the wall.
            AddContact(staticHit.timeOfImpact > movingHit.timeOfImpact ? movingHit : staticHit);
        }
        else if (hitStatic)
        {
            AddContact(staticHit);
        }
        else if (hitMoving)
        {
            AddContact(movingHit);
        }
    }
}

// ---- Debug drawing -----------------------------------------------------------------------

void CCollisionWorld::DrawDebugShapes(const ObjectList& objects,
                                      NGraphics::IDebugDrawer& drawer) const
{
    if (!DrawBoundingShapes)
    {
        return;
    }
    for (const CGameObject* object : objects)
    {
        const CollisionComponent* collision = object->Get<CollisionComponent>();
        if (!collision)
        {
            continue;
        }
        const ShapeSet& shapes = collision->GetWorldShapes();
        if (shapes.GetKind() == ShapeSet::KIND_SINGLE)
        {
            shapes.GetShape()->DebugDraw(drawer, kShapeColour);
        }
        else if (shapes.GetKind() == ShapeSet::KIND_COMPOUND)
        {
            // A compound's own shape is its enclosing box, drawn in the box colour to set it apart
            // from the members. A set of neither kind draws nothing.
            shapes.GetShape()->DebugDraw(drawer, kBoxColour);
            for (const std::unique_ptr<IBoundingData>& member : shapes.GetMembers())
            {
                member->DebugDraw(drawer, kShapeColour);
            }
        }
    }
}
