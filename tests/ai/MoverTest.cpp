// Movers over simulated frames: arriving on each waypoint on schedule, the leftover time,
// the pause, the sounds, and paths a level file may get wrong.

#include "ai/AITestSupport.h"
#include "ai/kinds/MoverFSM.h"
#include "sound/SoundComponent.h"
#include "support/FakeSoundSystem.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NAI::NStateMachine;
using KovTest::ExpectNear;
using NObject::CGameObject;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// The fixture turns level text into a running mover: Waypoint writes the path, SpawnMover puts it
// into a behavior, and StateOf and DataOf read the result back from the object.
class MoverTest : public KovTest::AITest
{
protected:
    MoverTest()
    {
        // SetUp of the prototype comes before any spawn, and it must carry a motion component: the
        // tests read the mover's velocity from it without a null check.
        const NObject::MotionComponent motion(0.0f, 0.0f);
        AddThing("platform", {&motion});
    }

    // One waypoint as level XML. Several are joined by adding the strings, and next counts from
    // zero in that order: with two waypoints, 1 then 0 makes a round trip. The sounds are inserted
    // as raw XML, so they must be complete elements.
    static std::string Waypoint(const NMath::Vector3& position, float time, float pause, int next,
                                const std::string& sounds = {})
    {
        return "<Path>" + Vector("Position", position) + Value("Time", time) +
               Value("Pause", pause) + "<Next value=\"" + std::to_string(next) + "\"/>" + sounds +
               "</Path>";
    }
    CGameObject* SpawnMover(const std::string& path, const std::string& state = "Move",
                            const NMath::Vector3& at = {})
    {
        return SpawnWithBehavior("platform", Behavior(Machine("MoverFSM", state, path)), at);
    }
    // Cuts the text after the last "Current State: ", whose length is 15. Everything up to the end
    // is kept, including the slash that closes the state's name, so a caller has to compare with
    // the slash added.
    std::string StateOf(const CGameObject* object)
    {
        std::string text;
        object->Get<NObject::CAIComponent>()->GetDebugText(text);
        return text.substr(text.rfind("Current State: ") + 15);
    }
    // Gives a reference to the data the machine itself works on, not a copy, so it is good only
    // while the mover keeps its behavior. The static cast holds because the entry is looked up
    // under the name of the same machine.
    static MoverFSMClientData& DataOf(CGameObject* object)
    {
        const auto* behavior = dynamic_cast<const NAI::NBehavior::StateMachineBehavior*>(
            object->Get<NObject::CAIComponent>()->GetBehavior());
        return *static_cast<MoverFSM::ClientData*>(
                    behavior->GetEntries().at("MoverFSM").ClientData.get())
                    ->Value;
    }
    // Frames until the mover enters the state; the frame count.
    int FramesUntil(CGameObject* object, const std::string& state, float dt = kFrame)
    {
        // A frame runs before each check, so the count starts at 1 even if the mover was in the
        // state already. The limit, some 33 s at 60 frames a second, keeps a mover that got stuck
        // from hanging the test.
        for (int frame = 1; frame <= 2000; ++frame)
        {
            Frame(dt);
            if (StateOf(object) == state + "/")
            {
                return frame;
            }
        }
        // This failure does not end the test: the caller goes on with -1, which no expected count
        // matches.
        ADD_FAILURE() << "never reached " << state;
        return -1;
    }
};

TEST_F(MoverTest, AMoverTravelsWaitsAndComesBackArrivingExactlyOnSchedule)
{
    CGameObject* mover = SpawnMover(Waypoint({10, 0, 0}, 2, 1, 1) + Waypoint({0, 0, 0}, 2, 1, 0));
    // 2 s of travel at 60 frames a second, give or take the rounding of the summed steps.
    EXPECT_NEAR(FramesUntil(mover, "Pause"), 120, 1);
    // Compared exactly on purpose: the arrival has to put the mover on the waypoint itself, or the
    // errors of the summed steps would grow with each round.
    EXPECT_EQ(PositionOf(mover), NMath::Vector3(10, 0, 0));
    EXPECT_EQ(mover->Get<NObject::MotionComponent>()->GetVelocity(), NMath::Vector3());
    EXPECT_NEAR(FramesUntil(mover, "Move"), 60, 1);
    EXPECT_NEAR(FramesUntil(mover, "Pause"), 120, 1);
    EXPECT_EQ(PositionOf(mover), NMath::Vector3(0, 0, 0));
    // Round and round: the third arrival is back at the first waypoint.
    FramesUntil(mover, "Move");
    FramesUntil(mover, "Pause");
    EXPECT_EQ(PositionOf(mover), NMath::Vector3(10, 0, 0));
}

TEST_F(MoverTest, HalfWayInTimeIsHalfWayThere)
{
    // 6 units in 2 s make 3 units per second, so 60 frames bring it to 3 and one step is 3/60 of a
    // unit, the tolerance below.
    CGameObject* mover = SpawnMover(Waypoint({0, 6, 0}, 2, 0, 0));
    for (int i = 0; i < 60; ++i)
    {
        Frame(kFrame);
    }
    // The pose read between frames is the one drawn, interpolated up to one step behind.
    ExpectNear(PositionOf(mover), {0, 3, 0}, 3.0f / 60.0f + 1e-3f);
}

TEST_F(MoverTest, LeftoverTimeCountsTowardsThePauseAndShortensTheNextMove)
{
    CGameObject* mover =
        SpawnMover(Waypoint({5, 0, 0}, 0.5f, 0.3f, 1) + Waypoint({5, 6, 0}, 0.5f, 0.3f, 0));
    // Frames of 0.2 s: the move is done after 0.6 s with 0.1 s over.
    EXPECT_EQ(FramesUntil(mover, "Pause", 0.2f), 3);
    EXPECT_NEAR(DataOf(mover).Elapsed, 0.1f, 1e-5f);
    // The pause is over once 0.3 s are strictly behind it: 0.1 + 0.2 is not enough.
    EXPECT_EQ(FramesUntil(mover, "Move", 0.2f), 2);
    // 0.2 s of the next move's 0.5 s have gone already: 6 units in 0.3 s.
    ExpectNear(mover->Get<NObject::MotionComponent>()->GetVelocity(), {0, 20, 0}, 1e-3f);
}

TEST_F(MoverTest, AMoverStopsWhileTheGameIsPausedAndKeepsItsSchedule)
{
    CGameObject* mover = SpawnMover(Waypoint({0, 0, 6}, 1, 0, 0));
    for (int i = 0; i < 30; ++i)
    {
        Frame(kFrame);
    }
    const NMath::Vector3 halfWay = PositionOf(mover);
    for (int i = 0; i < 100; ++i)
    {
        // A paused game still updates, with a frame time of zero. None of these 100 updates may
        // move the platform or use up its time.
        Frame(0.0f);
    }
    EXPECT_EQ(PositionOf(mover), halfWay);
    // 30 of the move's 60 frames were spent before the break, so 30 remain.
    EXPECT_NEAR(FramesUntil(mover, "Pause"), 30, 1);
    EXPECT_EQ(PositionOf(mover), NMath::Vector3(0, 0, 6));
}

TEST_F(MoverTest, AMoverStartedInIdleNeverMoves)
{
    // The waypoint is 1 s away and the loop below runs for 2 s, long enough for a moving platform
    // to have arrived.
    CGameObject* mover = SpawnMover(Waypoint({0, 0, 6}, 1, 0, 0), "Idle", {1, 2, 3});
    for (int i = 0; i < 120; ++i)
    {
        Frame(kFrame);
    }
    EXPECT_EQ(PositionOf(mover), NMath::Vector3(1, 2, 3));
}

TEST_F(MoverTest, TheMoverIsMadeImmovableWithShapesThatFollowIt)
{
    KovTest::SBodySpec spec;
    spec.GravityScale = 0.0f;
    CGameObject* body = Box(spec);
    // The behavior is applied to an unregistered object and no frame runs, so the checks below see
    // only what applying it changed.
    NObject::ObjectPtr object = Factory.CreateUnregisteredObject(CGameObject::GetBaseName(*body));
    TiXmlDocument document;
    document.Parse(Behavior(Machine("MoverFSM", "Move", Waypoint({0, 0, 0}, 1, 0, 0))).c_str());
    NAI::NBehavior::ApplyLevelBehavior(*object, *document.FirstChildElement(), "test");
    // An inverse mass of zero stands for infinite mass: no contact can push the mover off its
    // path.
    EXPECT_FLOAT_EQ(object->Get<NObject::PhysicalProperties>()->GetInverseMass(), 0.0f);
    const auto& properties = object->Get<NObject::CollisionComponent>()->GetTransformProperties();
    EXPECT_TRUE(properties.RewrapAABB);
    EXPECT_TRUE(properties.Swept);
    EXPECT_TRUE(properties.ForceUpdate);
    EXPECT_NE(object->Get<NObject::CSoundComponent>(), nullptr);
}

TEST_F(MoverTest, TheWaypointsSoundsPlayAndOnlyTheMovesLoopStops)
{
    const std::string sounds = "<DepartSound volume=\"0.5\">depart.wav</DepartSound>"
                               "<LoopingSound volume=\"0.7\">loop.wav</LoopingSound>"
                               "<ArriveSound>arrive.wav</ArriveSound>";
    CGameObject* mover = SpawnMover(Waypoint({0, 1, 0}, 0.5f, 10, 0, sounds));
    auto* sound = mover->Get<NObject::CSoundComponent>();
    ASSERT_NE(sound, nullptr);
    // A reference to the live queue, so the checks after the arrival see what was added since.
    auto& requests = sound->GetRequests();
    // Both are queued by the spawn alone, as the machine starts in Move: the departure first, then
    // the loop. The arrival sound has to wait.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].Loop);
    EXPECT_FLOAT_EQ(requests[0].Volume, 0.5f);
    EXPECT_TRUE(requests[1].Loop);
    EXPECT_FLOAT_EQ(requests[1].Volume, 0.7f);
    // The sound system started the loop; the level gave the mover an ambient sound.
    requests.pop_back();
    KovTest::CFakeSoundSystem system;
    ASSERT_EQ(system.Init(8), NPlatform::kOk);
    // All three sounds are created with the looping flag, so the loop count is what tells them
    // apart: -1 repeats without end, 0 plays once.
    auto play = [&system](const char* name, int loops)
    {
        system.AddFile(name, 10000);
        NPlatform::ISound* played = nullptr;
        system.CreateSound(name, NPlatform::kSound3D | NPlatform::kSoundLoopNormal, &played);
        NSound::CChannel channel;
        system.PlaySound(NPlatform::kFreeChannel, played, false, &channel);
        channel.SetLoopCount(loops);
        return channel;
    };
    const NSound::CChannel loop = play("loop.wav", -1);
    const NSound::CChannel once = play("depart.wav", 0);
    const NSound::CChannel ambient = play("hum.wav", -1);
    // The component gets copies of the channels, yet the originals can be asked later, since both
    // refer to the same playing sound.
    sound->AddChannel(loop);
    sound->AddChannel(once);
    sound->SetAmbientChannel(ambient);
    FramesUntil(mover, "Pause");
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_TRUE(once.IsPlaying());
    // The hum repeats just like the move's loop, but it was handed over as the ambient channel,
    // and the arrival must spare it.
    EXPECT_TRUE(ambient.IsPlaying());
    // The channels go before the sound system that made them.
    sound->StopAll();
    sound->SetAmbientChannel({});
    // The departure request was left in the queue, so the arrival's request is the second.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].Loop);
    EXPECT_FLOAT_EQ(requests[1].Volume, 1.0f); // no "volume": full
}

TEST_F(MoverTest, AWaypointWithoutSoundsPlaysNothing)
{
    // Short and without a pause, so that the two waits below cover an arrival and a new departure.
    CGameObject* mover = SpawnMover(Waypoint({0, 1, 0}, 0.1f, 0, 0));
    FramesUntil(mover, "Pause");
    FramesUntil(mover, "Move");
    EXPECT_TRUE(mover->Get<NObject::CSoundComponent>()->GetRequests().empty());
}

TEST_F(MoverTest, AMoveWithNoTimeLeftSnapsOntoItsWaypoint)
{
    // 4 units in 0 s would be a division by zero. The checks before the first frame show that
    // entering Move already places the mover.
    CGameObject* mover = SpawnMover(Waypoint({4, 0, 0}, 0, 1, 0));
    const NMath::Vector3 velocity = mover->Get<NObject::MotionComponent>()->GetVelocity();
    EXPECT_TRUE(std::isfinite(velocity.x));
    EXPECT_EQ(velocity, NMath::Vector3());
    EXPECT_EQ(PositionOf(mover), NMath::Vector3(4, 0, 0));
    EXPECT_EQ(FramesUntil(mover, "Pause"), 1);
}

struct BadPathCase
{
    const char* Name;
    std::string Path;
    const char* Logged;
};

class MoverPathTest : public MoverTest, public ::testing::WithParamInterface<BadPathCase>
{
};

TEST_P(MoverPathTest, AMoverWithABadPathIsLeftOut)
{
    const CGameObject* mover = SpawnMover(GetParam().Path);
    ASSERT_NE(mover, nullptr);
    // Exactly one error: the path is judged once, at the spawn, and not again in the frames below.
    EXPECT_EQ(Logs.ErrorCount(GetParam().Logged), 1);
    EXPECT_TRUE(Logs.Contains(mover->GetName()));
    // The object exists but the machine has no client for it. The instance is shared, so the count
    // covers all movers, not just this one.
    EXPECT_EQ(MoverFSM::GetInstance()->GetClientCount(), 0u);
    for (int i = 0; i < 10; ++i)
    {
        Frame(kFrame);
    }
}

// Two waypoints have the indices 0 and 1, so 2 is the first one past the end. The names become
// part of the test names and may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Paths, MoverPathTest,
    ::testing::Values(
        BadPathCase{"NoPath", "", "has no \"Path\""},
        BadPathCase{"NextPastTheEnd", "<Path><Next value=\"2\"/></Path><Path/>",
                    "names \"Next\" 2"},
        BadPathCase{"NegativeNext", "<Path><Next value=\"-1\"/></Path>", "names \"Next\" -1"}),
    [](const ::testing::TestParamInfo<BadPathCase>& info) { return std::string(info.param.Name); });

// The XML reader takes "nan" and "inf" as missing numbers (0) and says so, so the mover moves
// on finite waypoints only.
TEST_F(MoverTest, ANumberThatIsNoFiniteNumberIsLoggedAndReadAsZero)
{
    for (const char* path : {"<Path/><Path><Position><x value=\"nan\"/></Position></Path>",
                             "<Path><Time value=\"inf\"/></Path><Path/>"})
    {
        // The count below is per path, so the error of the previous path has to go first.
        Logs.Clear();
        const CGameObject* mover = SpawnMover(path);
        ASSERT_NE(mover, nullptr) << path;
        EXPECT_EQ(Logs.ErrorCount("which is no finite number"), 1) << path;
        for (int i = 0; i < 10; ++i)
        {
            Frame(kFrame);
            EXPECT_TRUE(std::isfinite(PositionOf(mover).x)) << path;
        }
    }
}
} // namespace
