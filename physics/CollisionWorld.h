#pragma once
// The collision world: the shape-set templates that object definitions register, the static
// kd-tree, the sweep and prune over the moving bodies, and the contacts found in the current
// frame. It turns an object's template into world-space shapes every step, runs the two
// contact passes of a step (bodies against bodies, swept bodies against everything) and the
// three resolution passes, and answers the contact queries of the game logic.
//
// Contacts: the list keeps every contact of the frame (all steps) until the next physics
// update; after the last step it is sorted and thinned to one contact per object pair. The
// contacts not yet resolved are the tail of the list (those added since the last pass);
// every resolution pass resolves that tail.

#include "core/Globals.h"
#include "core/NMathTypes.h"
#include "physics/Collider.h"
#include "physics/ColliderRoster.h"
#include "physics/CollisionData.h"
#include "physics/KdTree.h"
#include "physics/KeySort.h"
#include "physics/ShapeSet.h"
#include "physics/SweepAndPrune.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NGraphics
{
class IDebugDrawer;
}
namespace NObject
{
class CGameObject;
}

class CCollisionWorld : public Physics_::IColliderLookup
{
public:
    using ObjectList = std::vector<NObject::CGameObject*>;
    using ContactQueue = std::deque<const Physics_::CollisionData*>;

    // Shape colour and enclosing-box colour of the debug drawing (A8R8G8B8).
    static constexpr uint32_t kShapeColour = 0xFFB0171Fu;
    static constexpr uint32_t kBoxColour = 0xFF7171C6u;

    CCollisionWorld() = default;
    CCollisionWorld(const CCollisionWorld&) = delete;
    CCollisionWorld& operator=(const CCollisionWorld&) = delete;

    // ---- Templates --------------------------------------------------------------------------
    // Takes the set over; its index is the bundle id.
    int32_t AddShapeSet(Physics_::ShapeSet&& set);
    // Null for an id that names no template.
    const Physics_::ShapeSet* GetShapeSet(int32_t bundleId) const;

    // ---- Contacts ---------------------------------------------------------------------------
    void ClearContacts();
    // Appends a copy to the list; the next resolution pass resolves it.
    void AddContact(const Physics_::CollisionData& contact);
    // Every contact of the object, in list order.
    void GetContactsOf(uint32_t objectId, ContactQueue& out) const;
    // Those of its contacts in which either side is of the environment category.
    void GetEnvironmentContactsOf(uint32_t objectId, ContactQueue& out) const;
    const std::deque<Physics_::CollisionData>& GetContacts() const { return Contacts_; }
    // Stable sort by object pair, keeping the first contact of each pair.
    void SortContacts();

    // ---- World shapes -----------------------------------------------------------------------
    // The template shape moved to the object's world matrix; a swept shape's path is the
    // object's velocity times the time span.
    std::unique_ptr<Physics_::IBoundingData> TransformShape(const Physics_::IBoundingData& shape,
                                                            const NObject::CGameObject& object,
                                                            float timeSpan) const;
    // Rebuilds the object's world set from its template.
    void UpdateObjectShapes(NObject::CGameObject& object, float timeSpan);
    void UpdateShapesOf(const ObjectList& objects, float timeSpan);
    // The moving colliders' shapes and broad-phase boxes brought to their objects' poses, as
    // UpdateShapesOf and the broad phase's UpdateActiveObjects do. A step does this several
    // times from tentative poses, and a body that no contact touched comes back to the same
    // pose: an object whose world matrix and sweep are, bit for bit, those its shapes were
    // last built from in this update keeps its shapes, its box and (CollideDynamic) the
    // static contacts they were found to have, since building them again gives the same.
    void UpdateMovingColliders(const ObjectList& movingColliders, float timeSpan);

    // ---- Broad phases -----------------------------------------------------------------------
    // Keeps the sweep and prune holding exactly the given moving colliders (adding the new,
    // dropping those gone, dead or no longer moving), so an object that changes between
    // static and moving is always filed where it belongs.
    void SyncBroadPhase(const ObjectList& dynamicColliders);
    // Rebuilds the kd-tree when the static colliders (by id, in order) are not those it was
    // built from, so also when one of its objects has gone or died.
    void SyncKdTree(const ObjectList& staticColliders);
    CKdTree& GetKdTree() { return KdTree_; }
    Physics_::CSweepAndPrune& GetBroadPhase() { return BroadPhase_; }

    // ---- Contact passes ---------------------------------------------------------------------
    // Moving bodies against the static objects and against each other.
    void CollideDynamic(const ObjectList& movingColliders);
    // Each swept body's first hit, static or moving.
    void CollideSwept(const ObjectList& sweptColliders);

    // ---- Resolution -------------------------------------------------------------------------
    // One impulse per unresolved contact, with the smaller restitution of the two.
    void ResolveCollisions();
    // The same with the given restitution.
    void ResolveContacts(float restitution);
    // The swept body is put at its hit point, then the impulse.
    void ResolveSwept();
    // The impulse of one contact between a and b (the objects of ids A and B).
    void ApplyImpulse(NObject::CGameObject* a, NObject::CGameObject* b,
                      const Physics_::CollisionData& contact, float step, float restitution);

    // ---- Debug drawing ----------------------------------------------------------------------
    void DrawDebugShapes(const ObjectList& objects, NGraphics::IDebugDrawer& drawer) const;
    bool DrawBoundingShapes = false;
    // Set by the console command physicsdebug -k (not built yet); nothing draws the tree.
    bool DrawKdTree = false;

    // ---- Colliders by id (the broad phases' view of the objects) ------------------------------
    // The colliders of the running update: the physics engine hands over its collider lists
    // once it has sorted its bodies and takes them back when the update ends. While they are
    // held, FindCollider and the resolution answer from them (the lists do not change while
    // the update runs); other ids are looked up through the factory as always.
    void BeginUpdateColliders(const ObjectList& statics, const ObjectList& moving,
                              const ObjectList& swept);
    void EndUpdateColliders();
    // The object of an id: from the update's colliders, else the factory's.
    NObject::CGameObject* FindObject(uint32_t id) const;
    bool FindCollider(uint32_t id, Physics_::Collider& out) const override;
    // The collider of an object with a collision component.
    static Physics_::Collider MakeCollider(const NObject::CGameObject& object);
    // Whether the object moves this update: its motion is active, or the editor forces it.
    static bool IsMoving(const NObject::CGameObject& object);

private:
    enum class ResolvePass
    {
        Collision,
        Contact,
        Swept,
    };
    void Resolve(ResolvePass pass, float restitution);
    // ApplyImpulse with the given restitution, or the pair's when none is given.
    void Impulse(NObject::CGameObject* a, NObject::CGameObject* b,
                 const Physics_::CollisionData& contact, float step, const float* restitution);
    // The world set from the template at the given placement.
    void BuildShapes(NObject::CGameObject& object, const NMath::Matrix& world,
                     const NMath::Vector3& sweep, float timeSpan) const;

    // What UpdateMovingColliders and CollideDynamic keep of one moving collider, by its place
    // in the list they are given (rebuilt every update in the factory's order, so it mostly
    // keeps its order), with the id it belongs to.
    struct MovingRecord
    {
        uint32_t Id = 0;
        // Its broad-phase slot, looked up while SlotsEpoch is SlotsEpoch_.
        uint32_t Slot = Physics_::CSweepAndPrune::InvalidSlot;
        uint64_t SlotsEpoch = 0;
        // The placement its shapes were last built from, while PlacedEpoch is ShapesEpoch_.
        uint64_t PlacedEpoch = 0;
        NMath::Matrix World;
        NMath::Vector3 Sweep;
        // Its box is empty on some axis: the broad phase always settles it again.
        bool ThinBox = false;
        // Counts the builds of its shapes.
        uint32_t Builds = 0;
        // Its static contacts, TreeFound_[FoundFirst..+FoundCount), found for build
        // FoundBuilds while FoundEpoch is ShapesEpoch_.
        uint32_t FoundBuilds = 0;
        uint64_t FoundEpoch = 0;
        uint32_t FoundFirst = 0;
        uint32_t FoundCount = 0;
        // The kd-tree walk hint, kept from update to update.
        CKdTree::QueryHint Hint;
    };
    MovingRecord& MovingRecordOf(std::size_t place, const NObject::CGameObject& object);

    std::vector<Physics_::ShapeSet> ShapeSets_;
    Physics_::CColliderRoster Roster_;
    CKdTree KdTree_;
    Physics_::CSweepAndPrune BroadPhase_;
    // The deque keeps element addresses stable while it grows, so a pass can point in.
    std::deque<Physics_::CollisionData> Contacts_;
    // Contacts_[FirstUnresolved_..] are those the next resolution pass resolves.
    std::size_t FirstUnresolved_ = 0;
    // Object id -> broad-phase slot of the registered moving colliders.
    std::unordered_map<uint32_t, uint32_t> BroadPhaseSlots_;
    // The ids the kd-tree was built from, in build order.
    std::vector<uint32_t> TreeIds_;
    std::vector<MovingRecord> Moving_;
    // A record's placement and contacts hold only while this is the epoch they were taken
    // in: it moves on whenever shapes may have changed without UpdateMovingColliders (an
    // update begins or ends, UpdateObjectShapes, a new kd-tree).
    uint64_t ShapesEpoch_ = 1;
    // Moves on whenever the broad phase's slots change.
    uint64_t SlotsEpoch_ = 1;
    std::vector<Physics_::CollisionData> TreeFound_;
    std::vector<Physics_::CollisionData> SpareFound_;
    // By broad-phase slot: the box has not changed since the last broad-phase update.
    std::vector<uint8_t> UnmovedSlots_;
    // Scratch of the passes.
    std::vector<Physics_::CollisionData> Found_;
    std::vector<Physics_::Collider> Colliders_;
    std::vector<Physics_::CollisionData*> Pending_;
    // Scratch of the sorts: each contact's key and place (the resolution order's smaller id;
    // SortContacts' pair, smaller id then larger id).
    std::vector<Physics_::KeyedPlace> SortKeys_;
    std::vector<Physics_::KeyedPlace> SpareKeys_;
    std::vector<Physics_::CollisionData> Sorted_;
};
