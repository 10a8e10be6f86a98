// Our sweep and prune and kd-tree against Bullet's btAxisSweep3, bt32BitAxisSweep3 and
// btDbvtBroadphase, replaying the same recorded scene (PhysicsScene.h) into each. Before
// anything is timed, every broad phase's pairs (after an exact, strict box filter), every
// first hit and what every built tree holds are checked equal to ours; a mismatch fails the
// run. The ratios take the fastest of Bullet's broad phases.
//
// Per scene size:
//   Update     one step of every moving box: ours is the sweep and prune (moving boxes)
//              plus the kd-tree box query of each moving box (against the statics), which
//              also runs the narrow phase (the box test of each mover against each static
//              it meets, into a contact record) where Bullet's answer is the pairs alone;
//              each mover keeps its walk hint from step to step, as the collision world
//              does. Bullet's broad phase holds the statics and the moving boxes, and a step
//              is setAabb of every moving box and calculateOverlappingPairs.
//   SapUpdate  the moving boxes alone, no statics, in every broad phase.
//   FirstHit   the first static hit of every projectile segment of one step: our kd-tree
//              against btDbvtBroadphase::rayTest with a callback that runs the same exact
//              segment-box test and shortens the ray to the best hit.
//   Build      a new kd-tree built from the statics and freed, against a new Bullet broad
//              phase given the statics and freed. Checked: a box query of every static's
//              box finds the same statics in ours and in each of Bullet's.

#include "PhysicsScene.h"

#include "physics/CollisionTests.h"
#include "physics/KdTree.h"
#include "physics/SweepAndPrune.h"
#include "support/Ratios.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace PhysicsBench;
using NMath::Vector3;
using Physics_::AxisAlignedBox;
using Physics_::Collider;
using Physics_::CollisionData;

namespace
{
using IdPairs = std::set<std::pair<uint32_t, uint32_t>>;

// The checks index frames and shots from 0 up to this count with no bounds test, so a recorded
// scene must hold at least 30 of both.
constexpr int kCheckedSteps = 30;

// Boxes that only share a face do not overlap: [0,1] against [1,2] fails at 1 < 1. The test is
// written as a negated "both less", so a NaN bound also counts as no overlap. Both sides' results
// go through this one test, which keeps rounding and margins inside a broad phase out of the
// comparison.
bool StrictOverlap(const Box& a, const Box& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(a.min[i] < b.max[i] && b.min[i] < a.max[i]))
        {
            return false;
        }
    }
    return true;
}

// Puts the smaller id first, so that (7,3) and (3,7) become the same entry of an IdPairs set
// whichever way round a broad phase reports them.
std::pair<uint32_t, uint32_t> Ordered(uint32_t a, uint32_t b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Ids: statics 1..S, moving boxes S+1..S+M, the projectile S+M+1.
struct Ids
{
    uint32_t statics;
    // Ids start at 1 because 0 means "none": FindCollider refuses it and FirstHitCallback uses it
    // for a miss.
    uint32_t Static(size_t i) const { return static_cast<uint32_t>(i + 1); }
    // With 100 statics, moving box 0 has id 101. The statics are counted even in the runs that
    // leave them out, so an id means the same box on both sides.
    uint32_t Mover(size_t i) const { return statics + static_cast<uint32_t>(i + 1); }
};

// The colliders as the game would give them: each a compound set of one box member
// enclosed by the same box.
class BenchWorld : public Physics_::IColliderLookup
{
public:
    // The order of adding sets the ids, since each collider takes its position plus one: the
    // statics, then the moving boxes of the given frame, then the single swept segment last.
    // Statics(), Mover() and Swept() find their colliders by this layout.
    BenchWorld(const Scene& scene, size_t frame)
        : m_Ids{static_cast<uint32_t>(scene.statics.size())}
    {
        for (const Box& box : scene.statics)
        {
            Add(box, 0, false);
        }
        for (const Box& box : scene.frames[frame])
        {
            Add(box, 1, true);
        }
        auto segment = std::make_unique<Physics_::LineSegment>(8);
        // The plain pointer is taken before ownership moves into the shape set, so that Swept can
        // rewrite the segment later.
        m_Segment = segment.get();
        m_Sets.push_back(std::make_unique<Physics_::ShapeSet>(
            Physics_::ShapeSet::MakeSingle(std::move(segment))));
        Collider swept;
        swept.id = static_cast<uint32_t>(m_Colliders.size() + 1);
        swept.collisionType = 2;
        swept.collidesWith = 0x7F;
        swept.moving = true;
        swept.shapes = m_Sets.back().get();
        m_Colliders.push_back(swept);
    }

    // An id is the position in m_Colliders plus one, so the lookup is a bounds test and an index.
    // On failure out is left untouched. The copy handed out still points at a shape set owned by
    // this world.
    bool FindCollider(uint32_t id, Collider& out) const override
    {
        if (id == 0 || id > m_Colliders.size())
        {
            return false;
        }
        out = m_Colliders[id - 1];
        return true;
    }

    // The copies share the world's shape sets through their pointers, so they must not be used
    // after the world is gone.
    std::vector<Collider> Statics() const
    {
        return std::vector<Collider>(m_Colliders.begin(), m_Colliders.begin() + m_Ids.statics);
    }
    const Collider& Mover(size_t i) const { return m_Colliders[m_Ids.statics + i]; }
    // All shots share one segment, rewritten here in place. The reference returned is the same
    // collider each time, so a query must be finished before the next call changes its shape.
    const Collider& Swept(const Segment& shot)
    {
        m_Segment->SetStart(shot.start);
        m_Segment->SetDelta(shot.delta);
        return m_Colliders.back();
    }
    // Moves a moving box's world set (enclosing box and member) to the frame's box.
    void MoveMover(size_t i, const Box& box)
    {
        // Only the centre is set, taken as the middle of the box (2 to 4 gives 3); the extents
        // stay as Add made them from the constructor's frame. The enclosing box and its member are
        // separate objects and have to move together, or the compound would no longer enclose its
        // member.
        const Vector3 centre = (box.min + box.max) * 0.5f;
        m_Boxes[m_Ids.statics + i].first->SetCenter(centre);
        m_Boxes[m_Ids.statics + i].second->SetCenter(centre);
    }

private:
    // Appends one entry to m_Boxes, m_Sets and m_Colliders together, so a box has the same index
    // in all three. MoveMover relies on this. The segment has no entry in m_Boxes, which is
    // harmless to the indexing because it comes last.
    void Add(const Box& box, int32_t type, bool moving)
    {
        const AxisAlignedBox shape = AxisAlignedBox::FromMinMax(box.min, box.max);
        auto enclosing = std::make_unique<AxisAlignedBox>(shape);
        auto member = std::make_unique<AxisAlignedBox>(shape);
        // Recorded before both boxes are moved into the shape set below. The boxes live on the
        // heap, so their addresses survive that move.
        m_Boxes.emplace_back(enclosing.get(), member.get());
        std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
        members.push_back(std::move(member));
        m_Sets.push_back(std::make_unique<Physics_::ShapeSet>(
            Physics_::ShapeSet::MakeCompound(std::move(enclosing), std::move(members))));
        Collider collider;
        // Read before the push_back, so the first collider gets id 1.
        collider.id = static_cast<uint32_t>(m_Colliders.size() + 1);
        collider.collisionType = type;
        collider.collidesWith = 0x7F;
        collider.moving = moving;
        collider.shapes = m_Sets.back().get();
        m_Colliders.push_back(collider);
    }

    Ids m_Ids;
    std::vector<Collider> m_Colliders;
    // Owns the shapes that the colliders point at. The sets are held by pointer so that their
    // addresses stay valid while this vector grows.
    std::vector<std::unique_ptr<Physics_::ShapeSet>> m_Sets;
    // Non-owning: the two boxes of each compound set, to move the moving ones in place.
    std::vector<std::pair<AxisAlignedBox*, AxisAlignedBox*>> m_Boxes;
    // Non-owning; the segment belongs to the last entry of m_Sets.
    Physics_::LineSegment* m_Segment = nullptr;
};

// Steps through the recorded frames forth and back, so the motion never jumps.
class FramePlayer
{
public:
    explicit FramePlayer(size_t count) : m_Count(count) {}
    // Moves first and then returns, so the first call gives frame 1, one step on from the frame 0
    // that the benchmarked objects are built from. With four frames the order is 1, 2, 3, 2, 1, 0,
    // 1. There must be at least two frames, since with one the turn at the end would step below 0.
    size_t Next()
    {
        // Going forward, the first test turns at the last frame: with four frames, 3 + 1 >= 4.
        // Going back, the second turns at frame 0, before the unsigned index can drop below it.
        if (m_Frame + m_Direction >= m_Count || (m_Direction < 0 && m_Frame == 0))
        {
            m_Direction = -m_Direction;
        }
        m_Frame = static_cast<size_t>(static_cast<long>(m_Frame) + m_Direction);
        return m_Frame;
    }

private:
    size_t m_Count;
    size_t m_Frame = 0;
    long m_Direction = 1;
};

// ---- Ours ---------------------------------------------------------------------------------

struct Ours
{
    // Built first, from frame 0; the tree and the sweep and prune are then filled from its
    // colliders.
    BenchWorld world;
    CKdTree tree;
    Physics_::CSweepAndPrune sap;
    // What AddObject returned for each moving box, in frame order; MoveBox takes it to name the
    // box.
    std::vector<uint32_t> slots;
    // Scratch list for one mover's contacts, kept as a member so that its storage is reused from
    // query to query.
    std::vector<CollisionData> contacts;
    // Each moving box's walk hint, kept from step to step as the collision world keeps them.
    std::vector<CKdTree::QueryHint> hints;
    bool withStatics;

    Ours(const Scene& scene, bool statics) : world(scene, 0), withStatics(statics)
    {
        if (withStatics)
        {
            tree.Build(world.Statics());
        }
        // The moving boxes go into the sweep and prune alone and the statics into the tree alone,
        // so mover pairs come from the one and mover-static pairs from the other.
        for (size_t i = 0; i < scene.frames[0].size(); ++i)
        {
            slots.push_back(sap.AddObject(world.Mover(i)));
        }
        hints.resize(scene.frames[0].size());
    }

    // One step: the sweep and prune, then (with statics) each moving box against the tree.
    size_t Step(const std::vector<Box>& frame)
    {
        // All boxes are moved before the pairs are read, so the pairs belong to one whole step and
        // not to a mixture of two.
        for (size_t i = 0; i < frame.size(); ++i)
        {
            sap.MoveBox(slots[i], frame[i].min, frame[i].max);
        }
        size_t found = sap.GetPairs().size();
        if (withStatics)
        {
            for (size_t i = 0; i < frame.size(); ++i)
            {
                // The tree query takes its box from the mover's shape set, which MoveBox did not
                // touch, so the world has to be brought to this frame first. Without statics
                // nothing reads the world's boxes and they stay at frame 0.
                world.MoveMover(i, frame[i]);
                // Emptied for each mover so that the count added below is this mover's contacts
                // alone.
                contacts.clear();
                tree.QueryOverlaps(world.Mover(i), contacts, world, &hints[i]);
                found += contacts.size();
            }
        }
        // The total gives the benchmark a result to keep alive. It includes contacts that merely
        // touch, so it need not equal the count from Bullet's Step; the checks compare Pairs
        // instead.
        return found;
    }

    // Call it after Step with the same frame: the sweep's pairs and the world's boxes are those of
    // the last step, while the strict filter reads the boxes passed in.
    IdPairs Pairs(const Scene& scene, const std::vector<Box>& frame)
    {
        IdPairs pairs;
        // These pairs are taken without a filter, so the sweep and prune itself has to leave out
        // boxes that only touch; such a pair would show up as a difference from Bullet's filtered
        // set.
        for (const auto& pair : sap.GetPairs())
        {
            pairs.insert(Ordered(pair.firstId, pair.secondId));
        }
        if (withStatics)
        {
            for (size_t i = 0; i < frame.size(); ++i)
            {
                contacts.clear();
                // Asked without a walk hint, so collecting the pairs leaves the hints as Step left
                // them.
                tree.QueryOverlaps(world.Mover(i), contacts, world);
                // objectIdB is used as the static's id, hence the minus one to reach its recorded
                // box.
                for (const CollisionData& c : contacts)
                {
                    // Touching boxes are contacts of depth 0; the comparison is strict.
                    if (StrictOverlap(frame[i], scene.statics[c.objectIdB - 1]))
                    {
                        pairs.insert(Ordered(c.objectIdA, c.objectIdB));
                    }
                }
            }
        }
        return pairs;
    }
};

// ---- Bullet -------------------------------------------------------------------------------

enum class BulletKind
{
    AxisSweep3,
    AxisSweep32,
    Dbvt,
};

// The names go into the check keys and the ratio lists. RegisterSize spells the same names out
// when it registers the runs, so a change here has to be made there too, or the ratios would ask
// for runs that do not exist.
const char* KindName(BulletKind kind)
{
    switch (kind)
    {
    case BulletKind::AxisSweep3:
        return "BulletAxisSweep3";
    case BulletKind::AxisSweep32:
        return "Bullet32BitAxisSweep3";
    case BulletKind::Dbvt:
        return "BulletDbvt";
    }
    return "";
}

btVector3 ToBt(const Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}

struct Bullet
{
    // Declared before the dispatcher, which is built from its address, and the broad phase comes
    // after both, so it is destroyed while they still exist.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    std::unique_ptr<btBroadphaseInterface> broadphase;
    // Proxies of the moving boxes in frame order, so that Step can match movers[i] with frame[i].
    // Proxies of statics are not kept.
    std::vector<btBroadphaseProxy*> movers;

    // Static, so that BulletBuild can make a bare broad phase inside its timed loop. The sweeps
    // have a fixed capacity, so handles must cover all proxies that will be added, including those
    // added after construction. For btAxisSweep3 the number plus 2 must also fit in an unsigned
    // short.
    static std::unique_ptr<btBroadphaseInterface> Make(BulletKind kind, size_t handles)
    {
        // The arena with room to spare; no ray accelerator for the sweeps, since nothing
        // casts rays into them.
        const btVector3 worldMin(-210, -10, -210), worldMax(210, 110, 210);
        switch (kind)
        {
        case BulletKind::AxisSweep3:
            return std::make_unique<btAxisSweep3>(
                worldMin, worldMax, static_cast<unsigned short>(handles + 2), nullptr, true);
        case BulletKind::AxisSweep32:
            return std::make_unique<bt32BitAxisSweep3>(
                worldMin, worldMax, static_cast<unsigned>(handles + 2), nullptr, true);
        case BulletKind::Dbvt:
            return std::make_unique<btDbvtBroadphase>();
        }
        return nullptr;
    }

    // The id travels in the client pointer as a plain number and is never dereferenced. The mask
    // takes out the static group, so statics do not pair with each other and the pair list holds
    // only pairs with a moving box in them.
    btBroadphaseProxy* AddStatic(const Box& box, uint32_t id)
    {
        return broadphase->createProxy(
            ToBt(box.min), ToBt(box.max), BOX_SHAPE_PROXYTYPE,
            reinterpret_cast<void*>(static_cast<uintptr_t>(id)), btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher);
    }

    // The statics (when asked) and the moving boxes at their first recorded step.
    Bullet(BulletKind kind, const std::vector<Box>& statics, const std::vector<Box>& moving,
           bool withStatics)
    {
        const Ids ids{static_cast<uint32_t>(statics.size())};
        // Room is reserved for the statics even when they are not added here, because CheckBuild
        // starts without them and adds them afterwards.
        broadphase = Make(kind, statics.size() + moving.size());
        if (withStatics)
        {
            for (size_t i = 0; i < statics.size(); ++i)
            {
                AddStatic(statics[i], ids.Static(i));
            }
        }
        for (size_t i = 0; i < moving.size(); ++i)
        {
            const Box& box = moving[i];
            // The default group with a full mask lets a moving box pair with other moving boxes
            // and with statics. Bullet needs both masks to agree, and the static mask admits this
            // group.
            movers.push_back(broadphase->createProxy(
                ToBt(box.min), ToBt(box.max), BOX_SHAPE_PROXYTYPE,
                reinterpret_cast<void*>(static_cast<uintptr_t>(ids.Mover(i))),
                btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, &dispatcher));
        }
        broadphase->calculateOverlappingPairs(&dispatcher);
    }

    // Returns the raw size of Bullet's pair cache, before any exact filter. It serves to keep the
    // work from being optimised away, not for comparison with our count.
    size_t Step(const std::vector<Box>& frame)
    {
        for (size_t i = 0; i < frame.size(); ++i)
        {
            broadphase->setAabb(movers[i], ToBt(frame[i].min), ToBt(frame[i].max), &dispatcher);
        }
        broadphase->calculateOverlappingPairs(&dispatcher);
        return static_cast<size_t>(broadphase->getOverlappingPairCache()->getNumOverlappingPairs());
    }

    // Frame must be the one given to the last Step. Bullet's sweeps store quantised boxes and its
    // dynamic tree enlarges them, so the cache may hold pairs whose true boxes are apart; the
    // recorded boxes decide which ones count.
    IdPairs Pairs(const Scene& scene, const std::vector<Box>& frame)
    {
        const size_t statics = scene.statics.size();
        // Undoes the id layout of Ids: with 100 statics, id 100 is statics[99] and id 101 is
        // frame[0].
        auto boxOf = [&](uint32_t id) -> const Box&
        { return id <= statics ? scene.statics[id - 1] : frame[id - statics - 1]; };
        IdPairs pairs;
        btBroadphasePairArray& array =
            broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i)
        {
            const uint32_t a = static_cast<uint32_t>(
                reinterpret_cast<uintptr_t>(array[i].m_pProxy0->m_clientObject));
            const uint32_t b = static_cast<uint32_t>(
                reinterpret_cast<uintptr_t>(array[i].m_pProxy1->m_clientObject));
            if (StrictOverlap(boxOf(a), boxOf(b)))
            {
                pairs.insert(Ordered(a, b));
            }
        }
        return pairs;
    }
};

// Bullet's first hit: the same exact segment-box test in the callback, and the ray
// shortened to the best hit so far so that the tree walk can stop early.
struct FirstHitCallback : btBroadphaseRayCallback
{
    const std::vector<AxisAlignedBox>* boxes = nullptr;
    Physics_::LineSegment segment;
    float length = 0.0f;
    // Time of the best hit as a fraction of the segment, comparable with timeOfImpact.
    // CheckFirstHits reads it after the walk.
    float best = 0.0f;
    // Id of the static hit, or 0 for none, which is free because ids start at 1.
    uint32_t bestId = 0;

    // Prepares the callback for one shot and must run before rayTest, which reads the inverse
    // direction, the signs and m_lambda_max from it. The shot's delta must not be zero, since it
    // is divided by its length.
    void Reset(const Segment& shot)
    {
        segment.SetStart(shot.start);
        segment.SetDelta(shot.delta);
        const btVector3 delta = ToBt(shot.delta);
        length = delta.length();
        const btVector3 direction = delta / length;
        for (int i = 0; i < 3; ++i)
        {
            // A ray parallel to an axis has a zero component there; a very large number stands in
            // for its inverse and avoids a division by zero.
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
        }
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = length;
        // Past the end of the segment at 1, so that a hit at the very end still compares as
        // nearer.
        best = 2.0f;
        bestId = 0;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        const uint32_t id =
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject));
        CollisionData record;
        // The id indexes the boxes directly, which works because the broad phase used for rays
        // holds statics only. Of two hits at the same time the first one met is kept; that order
        // does not affect the check, which compares times and not ids.
        if (Physics_::SegmentVsAxisAlignedBox(segment, (*boxes)[id - 1], record, false) &&
            record.timeOfImpact < best)
        {
            best = record.timeOfImpact;
            bestId = id;
            // m_lambda_max is a distance along the unit direction while best is a fraction, so it
            // is scaled back: a hit at 0.25 of a segment 8 long gives 2. A time below 0 is
            // clamped, so the length never turns negative.
            m_lambda_max = std::max(best, 0.0f) * length;
        }
        return true;
    }
};

struct BulletRays
{
    Bullet bullet;
    std::vector<AxisAlignedBox> boxes;
    FirstHitCallback callback;

    // The callback keeps a pointer to this object's own boxes, so the object has to stay where it
    // was built. The boxes are pushed in the order of the statics, which makes boxes[id - 1] the
    // box of that id.
    explicit BulletRays(const Scene& scene) : bullet(BulletKind::Dbvt, scene.statics, {}, true)
    {
        for (const Box& box : scene.statics)
        {
            boxes.push_back(AxisAlignedBox::FromMinMax(box.min, box.max));
        }
        callback.boxes = &boxes;
    }
    // Leaves the time and id of the hit in the callback until the next shot resets them.
    bool FirstHit(const Segment& shot)
    {
        callback.Reset(shot);
        bullet.broadphase->rayTest(ToBt(shot.start), ToBt(shot.start + shot.delta), callback);
        return callback.bestId != 0;
    }
};

// ---- Checks -------------------------------------------------------------------------------

bool CheckPairs(BulletKind kind, int sizeIndex, bool withStatics, std::string& error)
{
    const Scene& scene = SceneFor(sizeIndex);
    // Both sides start from frame 0 and then take the same frames in order, so what they carry
    // over from one step to the next is checked along with the pairs. Step 0 repeats the starting
    // frame and so covers boxes that do not move.
    Ours ours(scene, withStatics);
    Bullet bullet(kind, scene.statics, scene.frames[0], withStatics);
    for (int step = 0; step < kCheckedSteps; ++step)
    {
        const std::vector<Box>& frame = scene.frames[static_cast<size_t>(step)];
        ours.Step(frame);
        bullet.Step(frame);
        const IdPairs a = ours.Pairs(scene, frame);
        const IdPairs b = bullet.Pairs(scene, frame);
        // Sets are compared, so neither the order of pairs nor duplicates matter. The message
        // gives our count first; the two counts can be equal when the members differ.
        if (a != b)
        {
            error = std::string(KindName(kind)) + " pairs differ from ours at step " +
                    std::to_string(step) + ": " + std::to_string(a.size()) + " against " +
                    std::to_string(b.size());
            return false;
        }
    }
    return true;
}

bool CheckFirstHits(int sizeIndex, std::string& error)
{
    const Scene& scene = SceneFor(sizeIndex);
    Ours ours(scene, true);
    BulletRays bullet(scene);
    for (int step = 0; step < kCheckedSteps; ++step)
    {
        for (const Segment& shot : scene.shots[static_cast<size_t>(step)])
        {
            CollisionData hit;
            const bool found = ours.tree.QueryFirstHit(ours.world.Swept(shot), hit, ours.world);
            const bool bulletFound = bullet.FirstHit(shot);
            // The times are compared with no tolerance, as both sides are meant to get them from
            // the same segment-box arithmetic. When both miss they are not compared, since best
            // then still holds its starting 2.
            if (found != bulletFound || (found && hit.timeOfImpact != bullet.callback.best))
            {
                error = "first hits differ from btDbvtBroadphase at step " + std::to_string(step);
                return false;
            }
        }
    }
    return true;
}

// The statics a box meets, by strict overlap, in Bullet's broad phase.
struct StaticsInBox : btBroadphaseAabbCallback
{
    const Scene* scene = nullptr;
    Box box;
    std::set<uint32_t> ids;
    bool process(const btBroadphaseProxy* proxy) override
    {
        const uint32_t id =
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject));
        // The id is tested before it is used as an index. The strict test then drops statics that
        // Bullet reports only because its stored box is larger or because the faces touch.
        if (id >= 1 && id <= scene->statics.size() && StrictOverlap(box, scene->statics[id - 1]))
        {
            ids.insert(id);
        }
        return true;
    }
};

// After a build, a box query of every static's box finds the same statics in our tree as in
// the Bullet broad phase.
bool CheckBuild(BulletKind kind, int sizeIndex, std::string& error)
{
    const Scene& scene = SceneFor(sizeIndex);
    BenchWorld world(scene, 0);
    CKdTree tree;
    tree.Build(world.Statics());
    // Made empty, with capacity for the statics. They are added below one at a time because the
    // proxy of each is needed for setAabb.
    Bullet bullet(kind, scene.statics, {}, false);
    for (size_t i = 0; i < scene.statics.size(); ++i)
    {
        // The sweeps' aabbTest reads the box a proxy keeps, which only setAabb records.
        const Box& box = scene.statics[i];
        btBroadphaseProxy* proxy = bullet.AddStatic(box, static_cast<uint32_t>(i + 1));
        bullet.broadphase->setAabb(proxy, ToBt(box.min), ToBt(box.max), &bullet.dispatcher);
    }
    bullet.broadphase->calculateOverlappingPairs(&bullet.dispatcher);
    std::vector<CollisionData> contacts;
    for (size_t i = 0; i < scene.statics.size(); ++i)
    {
        const Box& box = scene.statics[i];
        // The probe has the same form as the world's colliders, a compound set of one box enclosed
        // by an equal box, so the tree query treats it as it would a moving box.
        std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
        members.push_back(
            std::make_unique<AxisAlignedBox>(AxisAlignedBox::FromMinMax(box.min, box.max)));
        Physics_::ShapeSet shapes = Physics_::ShapeSet::MakeCompound(
            std::make_unique<AxisAlignedBox>(AxisAlignedBox::FromMinMax(box.min, box.max)),
            std::move(members));
        Collider probe;
        // An id far above those handed out by the world, so the probe is not confused with the
        // static whose box it copies.
        probe.id = 0x7FFFFFF0u;
        probe.collisionType = 1;
        probe.collidesWith = 0x7F;
        probe.moving = true;
        // Borrowed from the local set above, which lives until the end of this pass of the loop.
        probe.shapes = &shapes;
        contacts.clear();
        tree.QueryOverlaps(probe, contacts, world);
        std::set<uint32_t> ours;
        for (const CollisionData& c : contacts)
        {
            // The tree also reports touching boxes as contacts; dropping them here leaves the same
            // strict rule as in StaticsInBox.
            if (StrictOverlap(box, scene.statics[c.objectIdB - 1]))
            {
                ours.insert(c.objectIdB);
            }
        }
        StaticsInBox theirs;
        theirs.scene = &scene;
        theirs.box = box;
        bullet.broadphase->aabbTest(ToBt(box.min), ToBt(box.max), theirs);
        if (ours != theirs.ids)
        {
            // Bullet's count comes first here and ours second, the reverse of the message in
            // CheckPairs.
            error = std::string(KindName(kind)) +
                    " holds other statics than our tree around static " + std::to_string(i + 1) +
                    ": " + std::to_string(theirs.ids.size()) + " against " +
                    std::to_string(ours.size());
            return false;
        }
    }
    return true;
}

// Fixes the size and kind as template arguments, which gives a plain function with the signature
// that Checked takes a pointer to. The two other wrappers below do the same.
template <int SizeIndex, BulletKind Kind>
bool CheckBuildOnce(std::string& error)
{
    return CheckBuild(Kind, SizeIndex, error);
}

// Each check runs once per configuration; a failed one stops its benchmarks.
bool Checked(const std::string& key, bool (*check)(std::string&), std::string& error)
{
    // Holds the key and message of each finished check, an empty message meaning that it passed.
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, and this keeps the slow checks from being repeated. Keys must differ between
    // configurations, or one would be given another's result.
    static std::vector<std::pair<std::string, std::string>> done;
    for (const auto& [name, message] : done)
    {
        if (name == key)
        {
            error = message;
            return message.empty();
        }
    }
    // The message alone decides the outcome, so error must be empty on entry and a failing check
    // has to fill it in.
    check(error);
    done.emplace_back(key, error);
    return error.empty();
}

template <int SizeIndex, bool WithStatics, BulletKind Kind>
bool CheckPairsOnce(std::string& error)
{
    return CheckPairs(Kind, SizeIndex, WithStatics, error);
}

template <int SizeIndex>
bool CheckFirstHitsOnce(std::string& error)
{
    return CheckFirstHits(SizeIndex, error);
}

// ---- Benchmarks ---------------------------------------------------------------------------

template <int SizeIndex, bool WithStatics>
void OursUpdate(benchmark::State& state)
{
    const Scene& scene = SceneFor(SizeIndex);
    // Built outside the timed loop, so an iteration is one step and nothing else. The pair checks
    // are run from BulletUpdate.
    Ours ours(scene, WithStatics);
    FramePlayer player(scene.frames.size());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ours.Step(scene.frames[player.Next()]));
    }
}

template <int SizeIndex, bool WithStatics, BulletKind Kind>
void BulletUpdate(benchmark::State& state)
{
    std::string error;
    // For example "pairsBulletDbvt2s" for size 2 with statics and "pairsBulletDbvt2" without them.
    const std::string key = std::string("pairs") + KindName(Kind) + std::to_string(SizeIndex) +
                            (WithStatics ? "s" : "");
    if (!Checked(key, &CheckPairsOnce<SizeIndex, WithStatics, Kind>, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const Scene& scene = SceneFor(SizeIndex);
    Bullet bullet(Kind, scene.statics, scene.frames[0], WithStatics);
    FramePlayer player(scene.frames.size());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bullet.Step(scene.frames[player.Next()]));
    }
}

template <int SizeIndex>
void OursFirstHit(benchmark::State& state)
{
    std::string error;
    if (!Checked("hits" + std::to_string(SizeIndex), &CheckFirstHitsOnce<SizeIndex>, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const Scene& scene = SceneFor(SizeIndex);
    Ours ours(scene, true);
    // Counts the recorded steps of shots, not of boxes. One iteration fires all the shots of one
    // step, so its time grows with their number.
    FramePlayer player(scene.shots.size());
    int64_t hits = 0;
    for (auto _ : state)
    {
        for (const Segment& shot : scene.shots[player.Next()])
        {
            CollisionData hit;
            hits += ours.tree.QueryFirstHit(ours.world.Swept(shot), hit, ours.world) ? 1 : 0;
        }
    }
    // Using the sum after the loop keeps the queries from being removed as dead code.
    benchmark::DoNotOptimize(hits);
}

template <int SizeIndex>
void BulletFirstHit(benchmark::State& state)
{
    const Scene& scene = SceneFor(SizeIndex);
    // The statics are inserted before timing starts; the ray setup in Reset is part of the
    // measured time. The check against our tree runs from OursFirstHit.
    BulletRays bullet(scene);
    FramePlayer player(scene.shots.size());
    int64_t hits = 0;
    for (auto _ : state)
    {
        for (const Segment& shot : scene.shots[player.Next()])
        {
            hits += bullet.FirstHit(shot) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
}

// Both sides of the build comparison call this, so no build is timed until all three of Bullet's
// kinds agree with our tree. The && chain stops at the first failure, which keeps that check's
// message in error and hands each later check an empty string. Checked remembers the results, so
// repeated calls cost little.
template <int SizeIndex>
bool BuildsChecked(benchmark::State& state)
{
    std::string error;
    const std::string size = std::to_string(SizeIndex);
    const bool passed =
        Checked("build" + size + "a", &CheckBuildOnce<SizeIndex, BulletKind::AxisSweep3>, error) &&
        Checked("build" + size + "b", &CheckBuildOnce<SizeIndex, BulletKind::AxisSweep32>, error) &&
        Checked("build" + size + "d", &CheckBuildOnce<SizeIndex, BulletKind::Dbvt>, error);
    if (!passed)
    {
        state.SkipWithError(error.c_str());
    }
    return passed;
}

template <int SizeIndex>
void OursBuild(benchmark::State& state)
{
    if (!BuildsChecked<SizeIndex>(state))
    {
        return;
    }
    const Scene& scene = SceneFor(SizeIndex);
    BenchWorld world(scene, 0);
    // Copied once before the loop so that only the build and the freeing of the tree are timed.
    const std::vector<Collider> statics = world.Statics();
    for (auto _ : state)
    {
        // A new tree each time, freed at the end of the iteration, as Bullet's side is.
        CKdTree tree;
        tree.Build(statics);
        benchmark::DoNotOptimize(tree.GetNodeCount());
    }
    // A further tree, built after timing, supplies the counters, since those in the loop are
    // already gone.
    CKdTree tree;
    tree.Build(statics);
    state.counters["leaves"] = static_cast<double>(tree.GetLeafCount());
    state.counters["depth"] = tree.GetDepth();
}

template <int SizeIndex, BulletKind Kind>
void BulletBuild(benchmark::State& state)
{
    if (!BuildsChecked<SizeIndex>(state))
    {
        return;
    }
    const Scene& scene = SceneFor(SizeIndex);
    // Shared by all iterations, so the cost of setting up the dispatcher is left out of the build
    // time.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    for (auto _ : state)
    {
        auto broadphase = Bullet::Make(Kind, scene.statics.size());
        for (size_t i = 0; i < scene.statics.size(); ++i)
        {
            const Box& box = scene.statics[i];
            // The same client id and filters as in Bullet::AddStatic; the two should be kept alike
            // so that the broad phase that is timed is set up like the one that is checked.
            broadphase->createProxy(ToBt(box.min), ToBt(box.max), BOX_SHAPE_PROXYTYPE,
                                    reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1)),
                                    btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter,
                                    &dispatcher);
        }
        broadphase->calculateOverlappingPairs(&dispatcher);
        benchmark::DoNotOptimize(broadphase.get());
        broadphase.reset(); // freed, as our tree is
    }
}

// Registers the runs of one scene size and then the ratios between them. The ratios refer to runs
// by name, for example "Update/BulletDbvt/" followed by the size's name, so the strings in both
// halves have to match exactly.
template <int SizeIndex>
void RegisterSize()
{
    const std::string size = SceneSizes()[SizeIndex].name;
    auto name = [&](const std::string& what) { return what + "/" + size; };
    // The kinds that bulletRuns lists for the ratios. A new kind needs an entry here as well as
    // its own registrations below.
    const BulletKind kinds[] = {BulletKind::AxisSweep3, BulletKind::AxisSweep32, BulletKind::Dbvt};

    benchmark::RegisterBenchmark(name("Update/Ours").c_str(), &OursUpdate<SizeIndex, true>);
    benchmark::RegisterBenchmark(name("Update/BulletAxisSweep3").c_str(),
                                 &BulletUpdate<SizeIndex, true, BulletKind::AxisSweep3>);
    benchmark::RegisterBenchmark(name("Update/Bullet32BitAxisSweep3").c_str(),
                                 &BulletUpdate<SizeIndex, true, BulletKind::AxisSweep32>);
    benchmark::RegisterBenchmark(name("Update/BulletDbvt").c_str(),
                                 &BulletUpdate<SizeIndex, true, BulletKind::Dbvt>);

    benchmark::RegisterBenchmark(name("SapUpdate/Ours").c_str(), &OursUpdate<SizeIndex, false>);
    benchmark::RegisterBenchmark(name("SapUpdate/BulletAxisSweep3").c_str(),
                                 &BulletUpdate<SizeIndex, false, BulletKind::AxisSweep3>);
    benchmark::RegisterBenchmark(name("SapUpdate/Bullet32BitAxisSweep3").c_str(),
                                 &BulletUpdate<SizeIndex, false, BulletKind::AxisSweep32>);
    benchmark::RegisterBenchmark(name("SapUpdate/BulletDbvt").c_str(),
                                 &BulletUpdate<SizeIndex, false, BulletKind::Dbvt>);

    benchmark::RegisterBenchmark(name("FirstHit/Ours").c_str(), &OursFirstHit<SizeIndex>);
    benchmark::RegisterBenchmark(name("FirstHit/BulletDbvtRayTest").c_str(),
                                 &BulletFirstHit<SizeIndex>);

    benchmark::RegisterBenchmark(name("Build/Ours").c_str(), &OursBuild<SizeIndex>);
    benchmark::RegisterBenchmark(name("Build/BulletAxisSweep3").c_str(),
                                 &BulletBuild<SizeIndex, BulletKind::AxisSweep3>);
    benchmark::RegisterBenchmark(name("Build/Bullet32BitAxisSweep3").c_str(),
                                 &BulletBuild<SizeIndex, BulletKind::AxisSweep32>);
    benchmark::RegisterBenchmark(name("Build/BulletDbvt").c_str(),
                                 &BulletBuild<SizeIndex, BulletKind::Dbvt>);

    auto bulletRuns = [&](const std::string& what)
    {
        std::vector<std::string> runs;
        for (BulletKind kind : kinds)
        {
            runs.push_back(name(what + "/" + KindName(kind)));
        }
        return runs;
    };
    // Our run is set against the fastest of the three Bullet runs. First hits have a single Bullet
    // run and use the plain comparison.
    KovBench::CompareRunsBest("update_" + size, name("Update/Ours"), bulletRuns("Update"));
    KovBench::CompareRunsBest("sap_update_" + size, name("SapUpdate/Ours"),
                              bulletRuns("SapUpdate"));
    KovBench::CompareRuns("kd_first_hit_" + size, name("FirstHit/Ours"),
                          name("FirstHit/BulletDbvtRayTest"));
    KovBench::CompareRunsBest("kd_build_" + size, name("Build/Ours"), bulletRuns("Build"));
}

// The value is not used; its initialiser registers the benchmarks as the program starts, before
// they are run. The size is a template argument, so the indices are written out one by one, and
// SceneSizes() must have at least four entries.
const bool kRegistered = []
{
    RegisterSize<0>();
    RegisterSize<1>();
    RegisterSize<2>();
    RegisterSize<3>();
    return true;
}();
} // namespace
