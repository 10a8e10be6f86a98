// bench_ai: one AI step of 2,000 clients spread over five behaviour kinds (orbiting rotators,
// hovers, auto-orienting objects, movers under way and fireworks waiting for their health
// to go), against a baseline that does the same per-client arithmetic on its own copies of
// the same objects in a plain loop over a vector of objects with a virtual step each.
//
// Ours is the whole AI stage with the debug overlay off: every kind's machine steps its
// clients in id order (the state's Update through its stored callback, then its
// transitions' conditions). The hover clock is held still so that
// both sides compute the same poses; before timing, both run the same steps from the same
// start and every pose is compared (a mismatch exits non-zero). Ratio ai_step.

#include "ai/AIComponent.h"
#include "ai/AIEngine.h"
#include "ai/BehaviorClock.h"
#include "ai/BehaviorReader.h"
#include "ai/StateMachine.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "object/HealthComponent.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using NMath::Matrix;
using NMath::Vector3;
using NObject::CGameObject;

namespace
{
// Kinds are dealt out by i % kKinds, so each of the five gets 400 clients.
constexpr int kClients = 2000;
constexpr int kKinds = 5;
constexpr float kFrame = 1.0f / 60.0f;

// The same reading on every call. With the frequency of 1000000 given to SetCounterSource it
// stands at 5 seconds, and a hover leg begun at this reading has an elapsed time of 0.
std::int64_t StillCounter()
{
    return 5000000;
}

std::string Vec(const char* name, const Vector3& v)
{
    char text[200];
    // %g keeps six significant digits, enough for the small whole numbers and the 0.2 written
    // here. A value needing more would reach the AI side rounded, while the baseline uses the full
    // float, and the exact comparison could fail.
    std::snprintf(text, sizeof text, "<%s><x value=\"%g\"/><y value=\"%g\"/><z value=\"%g\"/></%s>",
                  name, double(v.x), double(v.y), double(v.z), name);
    return text;
}

// A grid 50 wide and 40 deep with a spacing of 3 and heights from 0 to 6: client 123 stands at
// (69, 4, 6).
Vector3 StartOf(int i)
{
    return {float(i % 50) * 3.0f, float(i % 7), float(i / 50) * 3.0f};
}
Vector3 PivotOf(int i)
{
    return StartOf(i) + Vector3(2.0f, 0.0f, 1.0f);
}
// Rotators have an i divisible by 5, so their speeds are 0.5 or 1.0, which std::to_string writes
// without loss.
float SpeedOf(int i)
{
    return 0.5f + float(i % 10) * 0.1f;
}
Vector3 GoalOf(int i)
{
    return StartOf(i) + Vector3(100.0f, 10.0f, 0.0f);
}
// x is at least 1, so the velocity is never zero or vertical and the orienting objects have a
// usable heading.
Vector3 VelocityOf(int i)
{
    return {1.0f + float(i % 3), 0.5f, float(i % 5) - 2.0f};
}

// The kind numbers must mean the same here, in the switch of SWorld's constructor and in Make,
// where 3 is the mover. The values written here must also equal those the baseline steps hold,
// such as the rotator's axis and the mover's time.
std::string BehaviorOf(int kind, int i)
{
    auto machine = [](const char* name, const char* state, const std::string& parameters)
    {
        return std::string("<StateMachine><Name>") + name + "</Name><StartingState>" + state +
               "</StartingState>" + parameters + "</StateMachine>";
    };
    switch (kind)
    {
    case 0:
        return machine("ConstantRotatorFSM", "ConstantRotate",
                       Vec("Pivot", PivotOf(i)) + Vec("Axis", {0, 1, 0.2f}) + "<Speed value=\"" +
                           std::to_string(SpeedOf(i)) + "\"/>");
    case 1:
        return machine("HoverFSM", "Move", "");
    case 2:
        return machine("AutoOrientFSM", "AutoOrient", "");
    case 3:
        // Under way for far longer than the bench runs.
        return machine(
            "MoverFSM", "Move",
            "<Path>" + Vec("Position", GoalOf(i)) +
                "<Time value=\"1000000\"/><Pause value=\"1\"/><Next value=\"0\"/></Path>");
    default:
        return machine("FireworkFSM", "Idle", "");
    }
}

// ---- The baseline: the same arithmetic, one virtual step per object. -------------------

class IBaselineStep
{
public:
    // The steps are owned and destroyed through pointers to this interface, so the destructor has
    // to be virtual.
    virtual ~IBaselineStep() = default;
    virtual void Step() = 0;
};

class CRotatorStep final : public IBaselineStep
{
public:
    CRotatorStep(CGameObject* object, const Vector3& pivot, float speed)
        : Object_(object), Pivot_(pivot), Speed_(speed)
    {
    }
    void Step() override
    {
        auto* transform = Object_->Get<NObject::TransformComponent>();
        // The angle for one frame: at speed 0.5 and a frame of 1/60 second it is about 0.0083
        // radians.
        const Matrix turn = NMath::RotationAxis(Axis_, Speed_ * g_FrameDelta);
        // Only the offset from the pivot is turned, then the pivot is added back, so the object
        // circles the pivot rather than the world's origin.
        transform->SetPosition(Pivot_ +
                               NMath::TransformNormal(transform->GetPosition() - Pivot_, turn));
        transform->SetRotationMatrix(NMath::Multiply(transform->GetMatrix(), turn));
    }

private:
    CGameObject* Object_;
    Vector3 Pivot_;
    Vector3 Axis_{0, 1, 0.2f};
    float Speed_;
};

// Moves the object between its place at construction and a point 2 units below, changing direction
// after each leg of 2 seconds. The object must be placed before this is built, since the
// constructor reads its position.
class CHoverStep final : public IBaselineStep
{
public:
    CHoverStep(CGameObject* object, std::int64_t legStart) : Object_(object), LegStart_(legStart)
    {
        Start_ = object->Get<NObject::TransformComponent>()->GetPosition();
        End_ = Start_ + Vector3(0.0f, -2.0f, 0.0f);
    }
    void Step() override
    {
        const std::int64_t now = NAI::ReadCounter();
        // The share of the 2-second leg gone by: 1000000 ticks at a frequency of 1000000 give 0.5.
        // It can pass 1 before the ends are swapped, hence the clamp below.
        const float t = float(double(now - LegStart_) / double(NAI::CounterFrequency())) / 2.0f;
        const Vector3 d = End_ - Start_;
        const float s = Profile_.Evaluate(std::clamp(t, 0.0f, 1.0f)) * NMath::Length(d);
        Object_->Get<NObject::TransformComponent>()->SetPosition(Start_ + NMath::Normalize(d) * s);
        const double elapsed =
            double(NAI::ReadCounter() - LegStart_) / double(NAI::CounterFrequency());
        // With the counter held still the elapsed time stays 0, so this branch is tested in each
        // step but not entered.
        if (elapsed > 2.0)
        {
            std::swap(Start_, End_);
            LegStart_ = NAI::ReadCounter();
        }
    }

private:
    CGameObject* Object_;
    Vector3 Start_, End_;
    std::int64_t LegStart_;
    EaseProfile Profile_{0.2f, 0.8f, 10.0f, 1.25f};
};

class COrientStep final : public IBaselineStep
{
public:
    explicit COrientStep(CGameObject* object) : Object_(object) {}
    void Step() override
    {
        auto* transform = Object_->Get<NObject::TransformComponent>();
        const Vector3 forward =
            NMath::Normalize(Object_->Get<NObject::MotionComponent>()->GetVelocity());
        // Up comes from the object's present rotation, not from the world, so each step builds on
        // the orientation left by the one before.
        const Vector3 up = NMath::TransformNormal({0.0f, 1.0f, 0.0f}, transform->GetMatrix());
        // Without a heading, or with up and forward almost parallel, no sideways axis can be
        // found, so the old rotation stays. The cross product of two unit vectors is as long as
        // the sine of their angle, so the limit of 1e-8 on its square means about 0.0001 radians.
        if (NMath::LengthSq(forward) == 0.0f ||
            NMath::LengthSq(NMath::Cross(NMath::Normalize(up), forward)) < 1e-8f)
        {
            return;
        }
        transform->SetRotationMatrix(NMath::BuildOrientationMatrix(forward, {}, up));
    }

private:
    CGameObject* Object_;
};

// Adds up the physics time and stops the object once the waypoint's time is reached. The 30
// checked steps of 1/60 second come to half a second of the 1000000, so the usual step is one
// addition and one comparison.
class CMoverStep final : public IBaselineStep
{
public:
    explicit CMoverStep(CGameObject* object) : Object_(object) {}
    void Step() override
    {
        Elapsed_ += NAI::PhysicsTimeThisFrame();
        if (Time_ <= Elapsed_)
        {
            Object_->Get<NObject::MotionComponent>()->SetVelocity({});
        }
    }

private:
    CGameObject* Object_;
    float Elapsed_ = 0.0f;
    float Time_ = 1000000.0f;
};

// Nothing in this bench takes health away, so while some is left a step costs the component lookup
// and the comparison.
class CFireworkStep final : public IBaselineStep
{
public:
    explicit CFireworkStep(CGameObject* object) : Object_(object) {}
    void Step() override
    {
        const auto* health = Object_->Get<NObject::CHealthComponent>();
        if (health && health->GetHealth() == 0)
        {
            Object_->Get<NObject::MotionComponent>()->SetVelocity({0, 80, 0});
        }
    }

private:
    CGameObject* Object_;
};

// ---- The two worlds. ---------------------------------------------------------------------

// The end-of-frame purge hands the AI engine its new objects, as the game's consumers do.
struct SAIConsumers final : IPurgeConsumers
{
    explicit SAIConsumers(CAIEngine& engine) : Engine(engine) {}
    void RemoveDeadSoundObjects() override {}
    void RegisterSoundObjects(const GameObjectList&) override {}
    void RemoveDeadAIObjects() override { Engine.RemoveFlaggedObjects(); }
    void AddAIObjects(const GameObjectList& objects) override { Engine.RebuildObjectList(objects); }
    void UpdateGameLogicLists(const GameObjectList&, const GameObjectList&) override {}
    void UpdateParticles() override {}
    void UpdateWeaponObjects(const GameObjectList&) override {}
    void UpdateRenderLists(const GameObjectList&) override {}
    // Not owned. SWorld declares its engine before its consumers, so the engine is there first and
    // goes last.
    CAIEngine& Engine;
};

// Holds both sets of objects in one factory, with the engine stepping one set and the baseline
// steps the other. The constructor sets the globals, clock and frame time before it makes objects,
// because the behaviours and steps read them.
struct SWorld
{
    SWorld()
    {
        InitGlobalSettings();
        g_pObjectFactory = &Factory;
        Physics.Init();
        g_pPhysics = &Physics;
        Physics.Update(kFrame); // one step: the movers' clock advances by it every frame
        Engine.Init();
        g_pAIEngine = &Engine;
        Factory.SetPurgeConsumers(&Consumers);
        NAI::SetCounterSource(&StillCounter, 1000000);
        g_FrameDelta = kFrame;

        NObject::CGameObject prototype;
        prototype.SetName("body");
        prototype.SetComponent(NObject::TransformComponent().Clone());
        prototype.SetComponent(NObject::MotionComponent(0.0f, 0.0f).Clone());
        prototype.SetComponent(NObject::CBasicHealthComponent(10).Clone());
        Factory.AddPrototype(NObject::CGameObject::Clone(prototype));

        // Both copies of client i are made from the same i and stored at the same index, which is
        // what lets CheckSameResults compare them pairwise.
        for (int i = 0; i < kClients; ++i)
        {
            const int kind = i % kKinds;
            ClientObjects.push_back(Make(kind, i, true));
            CGameObject* plain = Make(kind, i, false);
            BaselineObjects.push_back(plain);
            switch (kind)
            {
            case 0:
                Baseline.push_back(std::make_unique<CRotatorStep>(plain, PivotOf(i), SpeedOf(i)));
                break;
            case 1:
                // The leg starts at the very reading the counter source returns, so the elapsed
                // time is exactly 0.
                Baseline.push_back(std::make_unique<CHoverStep>(plain, StillCounter()));
                break;
            case 2:
                Baseline.push_back(std::make_unique<COrientStep>(plain));
                break;
            case 3:
                Baseline.push_back(std::make_unique<CMoverStep>(plain));
                break;
            default:
                Baseline.push_back(std::make_unique<CFireworkStep>(plain));
                break;
            }
        }
        // The AI objects' behaviours are initialised here (their starting states entered).
        Factory.PurgeDeadObjects();
    }
    ~SWorld()
    {
        Engine.Shutdown();
        NAI::SetCounterSource(nullptr, 0);
    }

    // Places the object and sets its velocity before a behaviour is applied, and registers it
    // last. The factory takes ownership there, so the returned pointer only refers to the object.
    CGameObject* Make(int kind, int i, bool withBehavior)
    {
        NObject::ObjectPtr object = Factory.CreateUnregisteredObject("body");
        object->Get<NObject::TransformComponent>()->SetPosition(StartOf(i));
        object->Get<NObject::MotionComponent>()->SetVelocity(VelocityOf(i));
        // A baseline mover has no state to set it going, so it gets its velocity here: goal minus
        // start is (100, 10, 0), which over 1000000 seconds gives (0.0001, 0.00001, 0).
        if (withBehavior)
        {
            TiXmlDocument document;
            document.Parse(("<Behavior>" + BehaviorOf(kind, i) + "</Behavior>").c_str());
            NAI::NBehavior::ApplyLevelBehavior(*object, *document.FirstChildElement(), "bench");
        }
        else if (kind == 3)
        {
            // The mover's start: heading for its waypoint.
            object->Get<NObject::MotionComponent>()->SetVelocity((GoalOf(i) - StartOf(i)) *
                                                                 (1.0f / 1000000.0f));
        }
        return Factory.RegisterObject(std::move(object));
    }

    void StepOurs() { Engine.Update(); }
    // Like StepOurs, this does not call Physics.Update, which runs once in the constructor.
    void StepBaseline()
    {
        for (const auto& step : Baseline)
        {
            step->Step();
        }
    }

    // Declared first and so destroyed last: the baseline steps and the object lists hold plain
    // pointers to objects the factory owns.
    CObjectFactory Factory;
    CPhysicsEngine Physics;
    CAIEngine Engine;
    SAIConsumers Consumers{Engine};
    std::vector<CGameObject*> ClientObjects;
    std::vector<CGameObject*> BaselineObjects;
    std::vector<std::unique_ptr<IBaselineStep>> Baseline;
};

// Built on the first call, not at program start, and shared by both benchmarks, so the objects
// carry on from wherever earlier steps left them.
SWorld& World()
{
    static SWorld world;
    return world;
}

void CheckSameResults();

// The world, checked once before the first timing.
SWorld& CheckedWorld()
{
    // The static's initialiser runs the check once per process, however often the library calls a
    // benchmark. CheckSameResults must therefore use World, since calling back here would re-enter
    // an initialisation still under way.
    static const bool checked = (CheckSameResults(), true);
    (void)checked;
    return World();
}

bool SamePose(const CGameObject* a, const CGameObject* b)
{
    const auto* ta = a->Get<NObject::TransformComponent>();
    const auto* tb = b->Get<NObject::TransformComponent>();
    const auto* ma = a->Get<NObject::MotionComponent>();
    const auto* mb = b->Get<NObject::MotionComponent>();
    // Exact equality with no tolerance, so the baseline has to do its float arithmetic in the same
    // order as the behaviours. A reordered sum may already differ in the last bit.
    return ta->GetPosition() == tb->GetPosition() && ta->GetMatrix() == tb->GetMatrix() &&
           ma->GetVelocity() == mb->GetVelocity();
}

// Both sides from the same start, the same steps, the same poses.
void CheckSameResults()
{
    SWorld& world = World();
    // Thirty frames are half a second, in which the rotators turn by 0.25 or 0.5 radians, so
    // rounding differences have steps to build up in.
    for (int step = 0; step < 30; ++step)
    {
        world.StepOurs();
        world.StepBaseline();
    }
    // The poses alone would not prove that the machines ran: an idle firework looks the same
    // whether or not it is stepped. The count shows that each client has reached some machine.
    std::size_t clients = 0;
    for (const auto& [name, entry] : world.Engine.GetRegistry())
    {
        clients += entry.Getter()->GetClientCount();
    }
    if (clients != std::size_t(kClients))
    {
        std::fprintf(stderr, "bench_ai: %zu clients instead of %d\n", clients, kClients);
        std::exit(1);
    }
    for (int i = 0; i < kClients; ++i)
    {
        if (!SamePose(world.ClientObjects[std::size_t(i)], world.BaselineObjects[std::size_t(i)]))
        {
            std::fprintf(stderr, "bench_ai: object %d (kind %d) differs from the baseline\n", i,
                         i % kKinds);
            std::exit(1);
        }
    }
}

void BM_AIStep(benchmark::State& state)
{
    // Fetched before the loop, so neither building the world nor checking it is timed.
    SWorld& world = CheckedWorld();
    for (auto _ : state)
    {
        world.StepOurs();
        // Makes the compiler treat memory as read here, so it can't drop or merge the writes of
        // successive steps.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kClients);
}

void BM_BaselineStep(benchmark::State& state)
{
    SWorld& world = CheckedWorld();
    for (auto _ : state)
    {
        world.StepBaseline();
        benchmark::ClobberMemory();
    }
    // Counts client steps, 2000 per iteration as in BM_AIStep, so the two items-per-second figures
    // can be compared directly.
    state.SetItemsProcessed(state.iterations() * kClients);
}

} // namespace

BENCHMARK(BM_AIStep);
BENCHMARK(BM_BaselineStep);
// The two strings repeat the names the benchmarks are registered under just above, so renaming a
// function means changing its string too.
KOV_BENCH_RATIO("ai_step", "BM_AIStep", "BM_BaselineStep");
