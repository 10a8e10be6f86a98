// bench_objects: the life of the stream hose's bullets and one physics step.
//
// - Components: the five components of a bullet (transform, motion, collision, physical
//   properties, particle data) cloned from their prototypes into the pools and freed, against
//   plain new/delete copies of the same components (ratio pool_clone_free;
//   pool_clone_free_burst makes and frees a second's worth at once). Checked first: after the
//   same frames both sides hold as many bullets, each component equal to its prototype.
// - Bullets: their whole life through the factory (creation by name, registration in every
//   index, destruction and the end-of-frame purge) against the same objects made with
//   new/delete and kept in a plain map by id (ratio bullet_life_factory). Checked first: after
//   the same frames both sides hold the same bullets (ids, names, component slots).
// Both run one frame per iteration at 60 frames a second: 175 bullets are made per simulated
// second, and each lives one second, so about 175 are alive at any time.
// - One whole physics step on the recorded scene of bench_physics with 300 live bullets.
//   Before it is timed, 900 frames of the scene are traced (every body's position,
//   orientation, velocity and angular velocity after every frame, and the frame's contact
//   count, hashed) and compared with the trace the step gave when it was last changed on
//   purpose: a faster step must compute the same thing.

#include "bench/physics/PhysicsScene.h"
#include "core/Globals.h"
#include "object/ComponentAlloc.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/AxisAlignedBox.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionWorld.h"
#include "physics/LineSegment.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicalProperties.h"
#include "physics/PhysicsEngine.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace NObject;
using NMath::Vector3;

namespace
{
constexpr float kBulletsPerSecond = 175.0f;
constexpr float kFrame = 1.0f / 60.0f;
// One second of bullets.
constexpr int kLiveBullets = 175;

// The particle data of a hose bullet (the particle components come with the particle
// system; this stands in with the same fields).
class CBulletParticleData : public IComponent
{
public:
    KOV_COMPONENT(CBulletParticleData, COMPONENT_PARTICLE)

    float Age = 0.0f;
    float DropRate = 0.05f;
    float DropTimer = 0.0f;
    uint32_t Colour = 0xFFFFFFFFu;
};

// The prototypes of one bullet's components, with a collision world for its bundle.
struct SBulletParts
{
    SBulletParts()
    {
        Physics.Init();
        const int32_t bundle = Physics.GetWorld()->AddShapeSet(
            Physics_::ShapeSet::MakeSingle(std::make_unique<Physics_::LineSegment>(BULLET)));
        CollisionComponent::CategorySet categories;
        categories.set(ENVIRONMENT);
        categories.set(ENEMY);
        Collision = std::make_unique<CollisionComponent>(PROJECTILE, categories, bundle,
                                                         BoundingTransformProperties{}, false);
    }

    CPhysicsEngine Physics;
    TransformComponent Transform;
    MotionComponent Motion{1.0f, 0.01f};
    std::unique_ptr<CollisionComponent> Collision;
    PhysicalProperties Properties{{0.2f, 0.2f, 0.2f}, 0.05f, 0.2f, 0.1f, 0.6f};
    CBulletParticleData Particle;
};

// Bullets due in this frame: 175 a second, the fractions carried over.
class CBulletClock
{
public:
    int Due()
    {
        Owed_ += kBulletsPerSecond * kFrame;
        const int due = static_cast<int>(Owed_);
        Owed_ -= static_cast<float>(due);
        return due;
    }

private:
    float Owed_ = 0.0f;
};

// ---- Components: pools against the heap -------------------------------------------------------

// A bullet's five components, as one side of the comparison holds them.
template <typename Pointer>
using BulletComponents = std::array<Pointer, 5>;

BulletComponents<ComponentPtr> PoolClones(const SBulletParts& parts)
{
    return {parts.Transform.Clone(), parts.Motion.Clone(), parts.Collision->Clone(),
            parts.Properties.Clone(), parts.Particle.Clone()};
}

BulletComponents<std::unique_ptr<IComponent>> HeapCopies(const SBulletParts& parts)
{
    return {std::make_unique<TransformComponent>(parts.Transform),
            std::make_unique<MotionComponent>(parts.Motion),
            std::make_unique<CollisionComponent>(*parts.Collision),
            std::make_unique<PhysicalProperties>(parts.Properties),
            std::make_unique<CBulletParticleData>(parts.Particle)};
}

// What a copy must carry over from its prototype, in the fields the bullet's life reads.
template <typename Pointer>
bool CopiesPrototypes(const BulletComponents<Pointer>& copies, const SBulletParts& parts)
{
    const auto* transform = dynamic_cast<const TransformComponent*>(copies[0].get());
    const auto* motion = dynamic_cast<const MotionComponent*>(copies[1].get());
    const auto* collision = dynamic_cast<const CollisionComponent*>(copies[2].get());
    const auto* properties = dynamic_cast<const PhysicalProperties*>(copies[3].get());
    const auto* particle = dynamic_cast<const CBulletParticleData*>(copies[4].get());
    return transform && motion && collision && properties && particle &&
           transform->GetPosition() == parts.Transform.GetPosition() &&
           motion->GetVelocity() == parts.Motion.GetVelocity() &&
           motion->GetFlag() == parts.Motion.GetFlag() &&
           collision->GetCollisionType() == parts.Collision->GetCollisionType() &&
           collision->GetBundleId() == parts.Collision->GetBundleId() &&
           properties->GetMass() == parts.Properties.GetMass() &&
           properties->GetRestitution() == parts.Properties.GetRestitution() &&
           particle->DropRate == parts.Particle.DropRate &&
           particle->Colour == parts.Particle.Colour;
}

// One frame of the steady state: the bullets due are made, the oldest beyond a second's worth
// freed.
template <typename Pointer, typename Make>
void SteadyFrame(std::deque<BulletComponents<Pointer>>& live, CBulletClock& clock, Make make)
{
    for (int due = clock.Due(); due > 0; --due)
    {
        live.push_back(make());
    }
    while (live.size() > static_cast<std::size_t>(kLiveBullets))
    {
        live.pop_front();
    }
}

// Both sides run the same frames, then hold the same number of copies, each equal to the
// prototypes; a side that got a copy wrong fails the run.
bool CheckComponentCopies(const SBulletParts& parts, std::string& error)
{
    std::deque<BulletComponents<ComponentPtr>> pooled;
    std::deque<BulletComponents<std::unique_ptr<IComponent>>> heap;
    CBulletClock pooledClock, heapClock;
    for (int frame = 0; frame < 120; ++frame)
    {
        SteadyFrame(pooled, pooledClock, [&] { return PoolClones(parts); });
        SteadyFrame(heap, heapClock, [&] { return HeapCopies(parts); });
    }
    if (pooled.size() != heap.size())
    {
        error = "the pools hold " + std::to_string(pooled.size()) + " bullets, the heap " +
                std::to_string(heap.size());
        return false;
    }
    for (std::size_t i = 0; i < pooled.size(); ++i)
    {
        if (!CopiesPrototypes(pooled[i], parts) || !CopiesPrototypes(heap[i], parts))
        {
            error = "bullet " + std::to_string(i) + "'s components differ from their prototypes";
            return false;
        }
    }
    return true;
}

bool ComponentsChecked(benchmark::State& state, const SBulletParts& parts)
{
    static std::string error;
    static const bool passed = CheckComponentCopies(parts, error);
    if (!passed)
    {
        state.SkipWithError(error.c_str());
    }
    return passed;
}

void BM_PoolCloneFree(benchmark::State& state)
{
    const SBulletParts parts;
    if (!ComponentsChecked(state, parts))
    {
        return;
    }
    std::deque<BulletComponents<ComponentPtr>> live;
    CBulletClock clock;
    for (auto _ : state)
    {
        SteadyFrame(live, clock, [&] { return PoolClones(parts); });
        benchmark::DoNotOptimize(live.back()[0].get());
    }
}
BENCHMARK(BM_PoolCloneFree);

void BM_HeapNewDelete(benchmark::State& state)
{
    const SBulletParts parts;
    if (!ComponentsChecked(state, parts))
    {
        return;
    }
    std::deque<BulletComponents<std::unique_ptr<IComponent>>> live;
    CBulletClock clock;
    for (auto _ : state)
    {
        SteadyFrame(live, clock, [&] { return HeapCopies(parts); });
        benchmark::DoNotOptimize(live.back()[0].get());
    }
}
BENCHMARK(BM_HeapNewDelete);
KOV_BENCH_RATIO("pool_clone_free", "BM_PoolCloneFree", "BM_HeapNewDelete");

// The same with a second's worth of bullets made at once and freed at once: far more blocks
// than the heap keeps in its per-thread caches.
void BM_PoolCloneFreeBurst(benchmark::State& state)
{
    const SBulletParts parts;
    if (!ComponentsChecked(state, parts))
    {
        return;
    }
    std::vector<BulletComponents<ComponentPtr>> live;
    live.reserve(kLiveBullets);
    for (auto _ : state)
    {
        for (int i = 0; i < kLiveBullets; ++i)
        {
            live.push_back(PoolClones(parts));
        }
        live.clear();
    }
}
BENCHMARK(BM_PoolCloneFreeBurst);

void BM_HeapNewDeleteBurst(benchmark::State& state)
{
    const SBulletParts parts;
    if (!ComponentsChecked(state, parts))
    {
        return;
    }
    std::vector<BulletComponents<std::unique_ptr<IComponent>>> live;
    live.reserve(kLiveBullets);
    for (auto _ : state)
    {
        for (int i = 0; i < kLiveBullets; ++i)
        {
            live.push_back(HeapCopies(parts));
        }
        live.clear();
    }
}
BENCHMARK(BM_HeapNewDeleteBurst);
KOV_BENCH_RATIO("pool_clone_free_burst", "BM_PoolCloneFreeBurst", "BM_HeapNewDeleteBurst");

// ---- Bullets: the factory against a plain map -------------------------------------------------

// Our side: the factory with the bullet's prototype.
class CFactoryBullets
{
public:
    explicit CFactoryBullets(SBulletParts& parts)
    {
        g_pPhysics = &parts.Physics;
        g_pObjectFactory = &Factory;
        CGameObject assembled;
        assembled.SetName("HoseBullet");
        for (const IComponent* c : std::initializer_list<const IComponent*>{
                 &parts.Transform, &parts.Motion, parts.Collision.get(), &parts.Properties,
                 &parts.Particle})
        {
            assembled.SetComponent(c->Clone());
        }
        Factory.AddPrototype(CGameObject::Clone(assembled));
    }
    ~CFactoryBullets()
    {
        Factory.Shutdown();
        g_pObjectFactory = nullptr;
        g_pPhysics = nullptr;
    }

    // One frame: the bullets due made by name, the oldest destroyed, the purge.
    void Frame()
    {
        for (int due = Clock_.Due(); due > 0; --due)
        {
            Live_.push_back(Factory.CreateDynamicObject("HoseBullet"));
        }
        while (Live_.size() > static_cast<std::size_t>(kLiveBullets))
        {
            Factory.DestroyObject(Live_.front());
            Live_.pop_front();
        }
        Factory.PurgeDeadObjects();
    }

    // Id, name and the slots that hold a component, of every live bullet.
    std::map<int32_t, std::pair<std::string, uint32_t>> Describe() const
    {
        std::map<int32_t, std::pair<std::string, uint32_t>> out;
        for (const CGameObject* object : Live_)
        {
            uint32_t slots = 0;
            for (int slot = 0; slot < COMPONENT_COUNT; ++slot)
            {
                slots |= object->HasComponent(slot) ? 1u << slot : 0u;
            }
            out[object->GetId()] = {object->GetName(), slots};
        }
        return out;
    }

    CObjectFactory Factory;

private:
    std::deque<CGameObject*> Live_;
    CBulletClock Clock_;
};

// The baseline: the same objects without the factory: heap records, heap components, one map
// by id, the same names.
struct SPlainObject
{
    std::array<std::unique_ptr<IComponent>, COMPONENT_COUNT> Components;
    int32_t Id = 0;
    std::string Name;
};

class CPlainBullets
{
public:
    explicit CPlainBullets(const SBulletParts& parts) : Parts_(parts) {}

    void Frame()
    {
        for (int due = Clock_.Due(); due > 0; --due)
        {
            auto object = std::make_unique<SPlainObject>();
            object->Id = NextId_++;
            object->Name = "hosebullet" + std::to_string(object->Id);
            object->Components[COMPONENT_TRANSFORM] =
                std::make_unique<TransformComponent>(Parts_.Transform);
            object->Components[COMPONENT_MOTION] = std::make_unique<MotionComponent>(Parts_.Motion);
            object->Components[COMPONENT_COLLISION] =
                std::make_unique<CollisionComponent>(*Parts_.Collision);
            object->Components[COMPONENT_PHYSICAL_PROPERTIES] =
                std::make_unique<PhysicalProperties>(Parts_.Properties);
            object->Components[COMPONENT_PARTICLE] =
                std::make_unique<CBulletParticleData>(Parts_.Particle);
            Live_.push_back(object->Id);
            Objects_.emplace(object->Id, std::move(object));
        }
        while (Live_.size() > static_cast<std::size_t>(kLiveBullets))
        {
            Objects_.erase(Live_.front());
            Live_.pop_front();
        }
    }

    std::map<int32_t, std::pair<std::string, uint32_t>> Describe() const
    {
        std::map<int32_t, std::pair<std::string, uint32_t>> out;
        for (const auto& [id, object] : Objects_)
        {
            uint32_t slots = 0;
            for (int slot = 0; slot < COMPONENT_COUNT; ++slot)
            {
                slots |= object->Components[static_cast<std::size_t>(slot)] ? 1u << slot : 0u;
            }
            out[id] = {object->Name, slots};
        }
        return out;
    }

    std::size_t Size() const { return Objects_.size(); }

private:
    const SBulletParts& Parts_;
    std::map<int32_t, std::unique_ptr<SPlainObject>> Objects_;
    std::deque<int32_t> Live_;
    int32_t NextId_ = 1;
    CBulletClock Clock_;
};

// After the same frames both sides hold the same bullets: ids, names and components.
bool CheckBulletLives(std::string& error)
{
    SBulletParts ourParts;
    const SBulletParts plainParts;
    CFactoryBullets ours(ourParts);
    CPlainBullets plain(plainParts);
    for (int frame = 0; frame < 180; ++frame)
    {
        ours.Frame();
        plain.Frame();
    }
    if (ours.Describe() != plain.Describe())
    {
        error = "the factory's live bullets differ from the plain map's (" +
                std::to_string(ours.Describe().size()) + " against " +
                std::to_string(plain.Describe().size()) + ")";
        return false;
    }
    return true;
}

bool BulletsChecked(benchmark::State& state)
{
    static std::string error;
    static const bool passed = CheckBulletLives(error);
    if (!passed)
    {
        state.SkipWithError(error.c_str());
    }
    return passed;
}

void BM_BulletLifeFactory(benchmark::State& state)
{
    if (!BulletsChecked(state))
    {
        return;
    }
    SBulletParts parts;
    CFactoryBullets bullets(parts);
    for (auto _ : state)
    {
        bullets.Frame();
    }
}
BENCHMARK(BM_BulletLifeFactory);

void BM_BulletLifePlainMap(benchmark::State& state)
{
    if (!BulletsChecked(state))
    {
        return;
    }
    const SBulletParts parts;
    CPlainBullets bullets(parts);
    for (auto _ : state)
    {
        bullets.Frame();
        benchmark::DoNotOptimize(bullets.Size());
    }
}
BENCHMARK(BM_BulletLifePlainMap);
KOV_BENCH_RATIO("bullet_life_factory", "BM_BulletLifeFactory", "BM_BulletLifePlainMap");

// ---- One physics step on the recorded scene ---------------------------------------------------

// The recorded scene as game objects: its static boxes inside a closed arena, its movers as
// player bodies, and 300 bullets bouncing about for ever (no gravity, restitution 1).
class CSceneWorld
{
public:
    explicit CSceneWorld(int sizeIndex)
    {
        Physics.Init();
        g_pPhysics = &Physics;
        g_pObjectFactory = &Factory;
        const PhysicsBench::Scene& scene = PhysicsBench::SceneFor(sizeIndex);

        for (const PhysicsBench::Box& box : scene.statics)
        {
            AddStatic(box.min, box.max);
        }
        // The arena: floor, ceiling and four sides.
        AddStatic({-201, -1, -201}, {201, 0, 201});
        AddStatic({-201, 100, -201}, {201, 101, 201});
        AddStatic({-201, 0, -201}, {-200, 100, 201});
        AddStatic({200, 0, -201}, {201, 100, 201});
        AddStatic({-200, 0, -201}, {200, 100, -200});
        AddStatic({-200, 0, 200}, {200, 100, 201});

        // Movers start where the recording starts, player-sized (the recorded boxes include
        // the 0.4 margin).
        const Vector3 half(0.6f, 1.8f, 0.6f);
        const int32_t playerBundle = BoxBundle(half, 0.4f, UPPER_TORSO);
        const std::vector<PhysicsBench::Box>& first = scene.frames.front();
        const std::vector<PhysicsBench::Box>& second = scene.frames[1];
        for (std::size_t i = 0; i < first.size(); ++i)
        {
            const Vector3 centre = (first[i].min + first[i].max) * 0.5f;
            const Vector3 next = (second[i].min + second[i].max) * 0.5f;
            CGameObject* player = Make("player", playerBundle, PLAYER, {ENVIRONMENT, PLAYER}, true,
                                       80.0f, 0.0f, 1.0f);
            Bodies.push_back(player);
            player->Get<TransformComponent>()->SetPosition(centre);
            player->Get<MotionComponent>()->SetVelocity((next - centre) * 60.0f);
        }

        const int32_t bulletBundle = Physics.GetWorld()->AddShapeSet(
            Physics_::ShapeSet::MakeSingle(std::make_unique<Physics_::LineSegment>(BULLET)));
        const std::vector<PhysicsBench::Segment>& shots = scene.shots.front();
        for (int i = 0; i < 300; ++i)
        {
            const PhysicsBench::Segment& shot = shots[static_cast<std::size_t>(i) % shots.size()];
            CGameObject* bullet = Make("bullet", bulletBundle, PROJECTILE, {ENVIRONMENT, ENEMY},
                                       true, 0.05f, 1.0f, 0.0f);
            Bodies.push_back(bullet);
            bullet->Get<TransformComponent>()->SetPosition(shot.start);
            bullet->Get<MotionComponent>()->SetVelocity(shot.delta * 60.0f);
        }
        // Let the movers settle before measuring.
        for (int i = 0; i < 60; ++i)
        {
            Physics.Update(CPhysicsEngine::kStep);
        }
    }
    ~CSceneWorld()
    {
        Factory.Shutdown();
        g_pObjectFactory = nullptr;
        g_pPhysics = nullptr;
    }

    CPhysicsEngine Physics;
    CObjectFactory Factory;
    // The players, then the bullets.
    std::vector<CGameObject*> Bodies;

private:
    int32_t BoxBundle(const Vector3& half, float margin, int32_t boundingId)
    {
        std::vector<std::unique_ptr<Physics_::IBoundingData>> members;
        members.push_back(
            std::make_unique<Physics_::AxisAlignedBox>(Vector3(), half, margin, boundingId));
        return Physics.GetWorld()->AddShapeSet(
            Physics_::ShapeSet::MakeCompound(std::make_unique<Physics_::AxisAlignedBox>(
                                                 Vector3(), half + Vector3(margin, margin, margin)),
                                             std::move(members)));
    }

    void AddStatic(const Vector3& min, const Vector3& max)
    {
        CGameObject* object = Make("static", BoxBundle((max - min) * 0.5f, 0.0f, WALL), ENVIRONMENT,
                                   {PLAYER, PROJECTILE, ENEMY}, false, 0.0f, 1.0f, 0.0f);
        object->Get<TransformComponent>()->SetPosition((min + max) * 0.5f);
    }

    CGameObject* Make(const std::string& kind, int32_t bundle, int32_t category,
                      std::initializer_list<int32_t> collidesWith, bool moves, float mass,
                      float restitution, float gravityScale)
    {
        CollisionComponent::CategorySet categories;
        for (int32_t c : collidesWith)
        {
            categories.set(static_cast<std::size_t>(c));
        }
        CGameObject assembled;
        assembled.SetName(kind + std::to_string(++Prototypes_));
        assembled.SetComponent(TransformComponent().Clone());
        assembled.SetComponent(CollisionComponent(category, categories, bundle, {}, false).Clone());
        assembled.SetComponent(
            PhysicalProperties({1.2f, 3.6f, 1.2f}, mass, 0.5f, 0.3f, restitution).Clone());
        if (moves)
        {
            assembled.SetComponent(MotionComponent(gravityScale, 0.0f).Clone());
        }
        const int32_t index = Factory.AddPrototype(CGameObject::Clone(assembled));
        return Factory.RegisterObject(Factory.InstantiateDefinition(*Factory.GetDefinition(index)));
    }

    int Prototypes_ = 0;
};

// FNV-1a over the bytes of the values.
class CTraceHash
{
public:
    template <typename T>
    void Add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
        {
            Hash_ = (Hash_ ^ bytes[i]) * 0x100000001B3ull;
        }
    }
    uint64_t Get() const { return Hash_; }

private:
    uint64_t Hash_ = 0xCBF29CE484222325ull;
};

constexpr int kTracedFrames = 900;

uint64_t TraceScene(int sizeIndex)
{
    CSceneWorld world(sizeIndex);
    CTraceHash hash;
    for (int frame = 0; frame < kTracedFrames; ++frame)
    {
        world.Physics.Update(CPhysicsEngine::kStep);
        for (const CGameObject* body : world.Bodies)
        {
            const auto* transform = body->Get<TransformComponent>();
            const auto* motion = body->Get<MotionComponent>();
            hash.Add(transform->GetPosition());
            hash.Add(transform->GetOrientation());
            hash.Add(motion->GetVelocity());
            hash.Add(motion->GetVector2());
        }
        hash.Add(world.Physics.GetWorld()->GetContacts().size());
    }
    return hash.Get();
}

// The traces of the four scene sizes as the step computes them.
constexpr uint64_t kExpectedTraces[] = {0x700f558b45b447bfull, 0x53c4b2c1a2a09660ull,
                                        0xd6a3bb4992541bdeull, 0x9648d5e8d22d1f23ull};

void BM_PhysicsStep(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const uint64_t trace = TraceScene(size);
    if (trace != kExpectedTraces[size])
    {
        char message[96];
        std::snprintf(message, sizeof(message), "the 900-frame trace is %016llx, not %016llx",
                      static_cast<unsigned long long>(trace),
                      static_cast<unsigned long long>(kExpectedTraces[size]));
        state.SkipWithError(message);
        return;
    }
    CSceneWorld world(size);
    for (auto _ : state)
    {
        world.Physics.Update(CPhysicsEngine::kStep);
        benchmark::DoNotOptimize(world.Physics.GetWorld()->GetContacts().size());
    }
    const PhysicsBench::SceneSize& scene =
        PhysicsBench::SceneSizes()[static_cast<std::size_t>(size)];
    state.SetLabel(std::string(scene.name) + ": " + std::to_string(scene.statics) + " static, " +
                   std::to_string(scene.movers) + " moving, 300 bullets");
    state.counters["contacts"] =
        static_cast<double>(world.Physics.GetWorld()->GetContacts().size());
}
// A fixed window of steps (frames 60 to 300 of the scene: the movers fall and crowd onto the
// floors), so the time does not depend on how long the benchmark is asked to run.
BENCHMARK(BM_PhysicsStep)->DenseRange(0, 3)->Iterations(240)->Unit(benchmark::kMicrosecond);
} // namespace
