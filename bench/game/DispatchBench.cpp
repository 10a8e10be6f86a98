// bench_game: one frame's game messages through the game logic.
//
// - Dispatch: 10,000 records of mixed kinds (movement, look, wheel, paint keys, fire, an
//   ignored id, a remote bullet from an unknown player, the shooting sound) are built,
//   posted into the game logic's queue and drained through its handler table (each record
//   pooled, handed to its handler by id and deleted), against the same records built in
//   place in a std::deque of std::variant and handed to the same handlers with std::visit
//   (ratio dispatch). Both sides run the same handlers on the same local player; before
//   timing, one frame of each from the same start must leave the player in the same state
//   (velocity, rotation, paint, colour), or the bench exits with an error.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "game/GameHost.h"
#include "game/GameLogic.h"
#include "game/GameMessages.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"
#include "support/Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <variant>

namespace
{
constexpr int kMessagesPerFrame = 10000;
constexpr int kKinds = 8;

using NObject::CGameObject;

// The application as far as the handlers ask: playing, nothing open.
class CPlayingHost final : public IGameHost
{
public:
    int GetGameState() const override { return 3; }
    void TogglePause() override {}
    void EndProgram() override {}
    void EnterPlayingState() override {}
    bool IsConsoleOpen() const override { return false; }
    bool IsModalWindowShown() const override { return false; }
    bool IsLevelTransitionRunning() const override { return false; }
    const NPlatform::CInputState& GetInputState() const override { return Input; }
    NMath::Vector2 GetMouseLookDelta() const override { return {}; }
    void SetControlledObject(CGameObject* /*object*/) override {}
    IGameNetwork* GetGameNetwork() override { return nullptr; }

    NPlatform::CInputState Input;
};

// The game's managers with a local player to act on.
class CWorld
{
public:
    CWorld()
    {
        g_FrameDelta = 1.0f / 60.0f;
        g_Settings.bPlayCamera = true;
        g_Settings.PaintColors[0] = {0.0f, 1.0f, 0.0f, 0.5f};
        g_Settings.PaintColors[1] = {1.0f, 0.0f, 0.0f, 0.5f};
        g_Settings.PaintColors[2] = {0.0f, 0.0f, 1.0f, 0.5f};
        Physics.Init();
        g_pPhysics = &Physics;
        g_pObjectFactory = &Factory;
        g_pGraphics = &Graphics;
        g_pGameLogic = &Logic;
        g_pSession = &Session;
        Logic.SetHost(&Host);
        Session.SetHost(&Host);
        Logic.Init();

        CGameObject player;
        player.SetName("LocalPlayer");
        player.SetComponent(NObject::TransformComponent().Clone());
        player.SetComponent(NObject::MotionComponent(1.0f, 0.0f).Clone());
        Factory.AddPrototype(CGameObject::Clone(player));
        Body = Factory.CreateObject("LocalPlayer");
        auto record = std::make_unique<SPlayerInfo>();
        record->Id = CSession::kLocalPlayerId;
        record->Local = true;
        record->PlayerObject = Body;
        record->UnlockedPaints = 0x5;
        Session.Players.push_back(std::move(record));
        Session.LocalPlayer = Session.Players.back().get();
        Session.HasLocalPlayer = true;
    }
    ~CWorld()
    {
        Session.Players.clear();
        Session.LocalPlayer = nullptr;
        Graphics.ReleaseObjectReferences();
        g_pSession = nullptr;
        g_pGameLogic = nullptr;
        g_pGraphics = nullptr;
        g_pObjectFactory = nullptr;
        g_pPhysics = nullptr;
    }

    // The player as it starts every comparison.
    void Reset()
    {
        Body->Get<NObject::TransformComponent>()->SetRotationMatrix(NMath::Matrix::Identity());
        Body->Get<NObject::MotionComponent>()->SetVelocity({0, 0, 0});
        Session.LocalPlayer->CurrentPaint = 0;
        Session.LocalPlayer->Color = 0xFFFFFFFFu;
    }

    // What the frame's messages changed.
    bool SameStateAs(const NMath::Vector3& velocity, const NMath::Matrix& rotation,
                     std::int32_t paint, std::uint32_t color) const
    {
        const NMath::Matrix m = Body->Get<NObject::TransformComponent>()->GetMatrix();
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                if (m.m[r][c] != rotation.m[r][c])
                {
                    return false;
                }
            }
        }
        return Body->Get<NObject::MotionComponent>()->GetVelocity() == velocity &&
               Session.LocalPlayer->CurrentPaint == paint && Session.LocalPlayer->Color == color;
    }

    CPlayingHost Host;
    CPhysicsEngine Physics;
    CObjectFactory Factory;
    NGraphics::CGraphics Graphics;
    CGameLogic Logic;
    CSession Session;
    CGameObject* Body = nullptr;
};

// The i-th record of a frame, filled the same way on both sides.
template <typename Sink>
void BuildRecord(int i, Sink&& sink)
{
    switch (i % kKinds)
    {
    case 0:
    {
        SMoveMessage& m = sink.template Make<SMoveMessage>();
        m.PlayerId = 1;
        m.Input = {float(i % 3) - 1.0f, 0.0f, 1.0f};
        break;
    }
    case 1:
    {
        SLookMessage& m = sink.template Make<SLookMessage>();
        m.PlayerId = 1;
        m.DeltaX = 0.5f;
        break;
    }
    case 2:
        sink.template Make<SWheelMessage>().Up = (i / kKinds) % 2;
        break;
    case 3:
        sink.template Make<SPaintKeysMessage>().Keys = 1u << ((i / kKinds) % 3);
        break;
    case 4:
    {
        SFireMessage& m = sink.template Make<SFireMessage>();
        m.PlayerId = 1;
        m.Left = true;
        break;
    }
    case 5:
        sink.MakePlain(MSG_NONE);
        break;
    case 6:
        sink.template Make<SFireBulletMessage>().PlayerId = 9;
        break;
    default:
        sink.MakePlain(MSG_SHOOTING_SOUND);
        break;
    }
}

// Ours: pooled records posted into the game logic's queue.
struct SQueueSink
{
    CGameLogic& Logic;
    template <typename T>
    T& Make()
    {
        auto record = MakeGameMessage<T>();
        T& fields = *record;
        Logic.PostGameMessage(std::move(record));
        return fields;
    }
    void MakePlain(std::int32_t id) { Logic.PostGameMessage(std::make_unique<SPlainMessage>(id)); }
};

void RunOurFrame(CWorld& world)
{
    for (int i = 0; i < kMessagesPerFrame; ++i)
    {
        BuildRecord(i, SQueueSink{world.Logic});
    }
    world.Logic.DrainQueue();
}

// The baseline: the same records by value in a deque of variants, visited.
struct SPlain
{
    std::int32_t Id;
};
using Record = std::variant<SMoveMessage, SLookMessage, SWheelMessage, SPaintKeysMessage,
                            SFireMessage, SFireBulletMessage, SPlain>;

struct SVariantSink
{
    std::deque<Record>& Queue;
    template <typename T>
    T& Make()
    {
        return std::get<T>(Queue.emplace_back(std::in_place_type<T>));
    }
    void MakePlain(std::int32_t id) { Queue.emplace_back(SPlain{id}); }
};

struct SVisitor
{
    CGameLogic& Logic;
    void operator()(const SMoveMessage& m) const { Logic.OnPlayerMove(m); }
    void operator()(const SLookMessage& m) const { Logic.OnPlayerLook(m); }
    void operator()(const SWheelMessage& m) const { Logic.OnWheel(m); }
    void operator()(const SPaintKeysMessage& m) const { Logic.OnPaintKeys(m); }
    void operator()(const SFireMessage& m) const { Logic.OnFire(m); }
    void operator()(const SFireBulletMessage& m) const { Logic.OnFireBullet(m); }
    void operator()(const SPlain& m) const
    {
        const SPlainMessage record(m.Id);
        if (m.Id == MSG_SHOOTING_SOUND)
        {
            Logic.OnShootingSound(record);
        }
        else
        {
            Logic.OnIgnoredMessage(record);
        }
    }
};

void RunVariantFrame(CWorld& world, std::deque<Record>& queue)
{
    for (int i = 0; i < kMessagesPerFrame; ++i)
    {
        BuildRecord(i, SVariantSink{queue});
    }
    const SVisitor visit{world.Logic};
    while (!queue.empty())
    {
        std::visit(visit, queue.front());
        queue.pop_front();
    }
}

// Both sides from the same start must leave the player alike.
void CheckSidesAgree(CWorld& world)
{
    world.Reset();
    RunOurFrame(world);
    const NMath::Vector3 velocity = world.Body->Get<NObject::MotionComponent>()->GetVelocity();
    const NMath::Matrix rotation = world.Body->Get<NObject::TransformComponent>()->GetMatrix();
    const std::int32_t paint = world.Session.LocalPlayer->CurrentPaint;
    const std::uint32_t color = world.Session.LocalPlayer->Color;
    world.Reset();
    std::deque<Record> queue;
    RunVariantFrame(world, queue);
    if (!world.SameStateAs(velocity, rotation, paint, color))
    {
        std::fprintf(stderr, "bench_game: the queue and the variant baseline disagree\n");
        std::exit(1);
    }
    world.Reset();
}

void BM_DispatchThroughTheGameLogic(benchmark::State& state)
{
    CWorld world;
    CheckSidesAgree(world);
    for (auto _ : state)
    {
        RunOurFrame(world);
        benchmark::DoNotOptimize(world.Body);
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_DispatchThroughTheGameLogic)->Unit(benchmark::kMicrosecond);

void BM_DispatchVariantDeque(benchmark::State& state)
{
    CWorld world;
    CheckSidesAgree(world);
    std::deque<Record> queue;
    for (auto _ : state)
    {
        RunVariantFrame(world, queue);
        benchmark::DoNotOptimize(world.Body);
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_DispatchVariantDeque)->Unit(benchmark::kMicrosecond);
KOV_BENCH_RATIO("dispatch", "BM_DispatchThroughTheGameLogic", "BM_DispatchVariantDeque");
} // namespace
