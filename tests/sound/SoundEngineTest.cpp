// The sound system's rules on the fake sound system, whose clock the tests move frame by
// frame: the effect cache, looping, StopSound, ducking, the playlist with its cross-fades,
// sound and music switched off, component requests and ambient sounds, the listener, and
// the failures (missing files logged, refused names, no free channel).

#include "sound/SoundEngine.h"
#include "core/GameSettings.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "platform/Paths.h"
#include "sound/SoundComponent.h"
#include "support/FakeSoundSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using NSound::CChannel;

namespace
{
constexpr float kFrame = 0.1f;

// Each test drives a real CSoundEngine on top of the fake and checks both sides: what the engine
// reports, and what the fake was asked to do. The engine takes ownership of the fake, and the
// fixture keeps a plain pointer to it that is good only as long as the engine lives. AddEffect and
// AddSong must name a file before the engine tries to load it, and time passes only through Frame.
// The global settings and g_pSound are replaced for the test and put back afterwards.
class SoundEngineTest : public testing::Test
{
protected:
    SoundEngineTest()
    {
        auto system = std::make_unique<KovTest::CFakeSoundSystem>();
        // The pointer has to be taken before the move, which leaves system empty.
        fake = system.get();
        engine = std::make_unique<CSoundEngine>(std::move(system));
        saved = g_Settings;
        g_Settings.bSound = true;
        g_Settings.bMusic = true;
        // Code that reaches the sound system through the global has to find this test's engine;
        // the old value is kept for the destructor.
        previousSound = g_pSound;
        g_pSound = engine.get();
    }
    ~SoundEngineTest() override
    {
        // The objects go first, while the engine and g_pSound are both still in place, so their
        // components are destroyed in the same surroundings they were used in. Left to the member
        // destructors, this would happen after g_pSound had been put back.
        objects.clear();
        g_pSound = previousSound;
        g_Settings = saved;
        // The frame step is global too, and a later test that sets none of its own would otherwise
        // inherit the last one used here.
        g_FrameDelta = 0.0f;
    }

    // The check sits in SetUp because a fatal failure here keeps the test body from running on an
    // engine that did not open. ASSERT macros return from the function, which a constructor does
    // not allow.
    void SetUp() override { ASSERT_TRUE(engine->Init()); }

    // The fake finds files and counts loads by exact path string, so this has to build the same
    // string the engine opens. Log messages are compared with the unresolved ./assets/... form
    // instead.
    static std::string EffectPath(const std::string& name)
    {
        return NPlatform::ResolvePath(std::string(CSoundEngine::kEffectsFolder) + name).string();
    }
    static std::string SongPath(const std::string& name)
    {
        return NPlatform::ResolvePath(std::string(CSoundEngine::kMusicFolder) + name).string();
    }
    void AddEffect(const std::string& name, unsigned ms) { fake->AddFile(EffectPath(name), ms); }
    void AddSong(const std::string& name, unsigned ms) { fake->AddFile(SongPath(name), ms); }

    // One frame of dt seconds: the clock moves, then the sound stage runs.
    void Frame(float dt = kFrame)
    {
        // The clock moves before the update, so a song started by the first Frame starts at 0.1 s
        // on the fake's clock with nothing played yet. Giving the same dt to the clock and to
        // g_FrameDelta keeps the channel positions in step with the engine's fade and duck timers.
        fake->Advance(dt);
        g_FrameDelta = dt;
        engine->Update();
    }
    void Frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(dt);
        }
    }

    // A registered object with a transform at position and a sound component.
    NObject::CGameObject& AddObject(const NMath::Vector3& position)
    {
        // Components are handed over as clones, so the locals here are only templates. The Z
        // velocity of 5 is what QueuedRequestsStartAtTheirObjectWithTheirVolumeAndLoop later reads
        // back from a channel.
        auto object = std::make_unique<NObject::CGameObject>();
        NObject::TransformComponent transform;
        transform.SetPosition(position);
        object->SetComponent(transform.Clone());
        NObject::MotionComponent motion(1.0f, 0.0f);
        motion.SetVelocity({0, 0, 5});
        object->SetComponent(motion.Clone());
        object->SetComponent(NObject::CSoundComponent().Clone());
        // The vector holds pointers, so a reference returned earlier stays valid when a second
        // object is added and the vector grows.
        objects.push_back(std::move(object));
        GameObjectList list{objects.back().get()};
        engine->RegisterComponents(list);
        return *objects.back();
    }

    static NObject::CSoundComponent& SoundOf(NObject::CGameObject& object)
    {
        // There is no null check: the object must have a sound component, as the ones from
        // AddObject do.
        return *object.Get<NObject::CSoundComponent>();
    }

    static NPlatform::SSoundVector PositionOf(const CChannel& channel)
    {
        NPlatform::SSoundVector position, velocity;
        channel.Get3DAttributes(position, velocity);
        return position;
    }

    // Declared first and so destroyed last: messages logged while the engine closes are still
    // captured.
    LogCapture logs;
    KovTest::CFakeSoundSystem* fake = nullptr;
    std::unique_ptr<CSoundEngine> engine;
    std::vector<std::unique_ptr<NObject::CGameObject>> objects;
    SGameSettings saved;
    CSoundEngine* previousSound = nullptr;
};

// The fake starts the three 3D values at -1, so the 0, 20 and 1 found here can only have come from
// the engine's call during Init.
TEST_F(SoundEngineTest, InitOpensAHundredChannelsWithTheGames3DRules)
{
    EXPECT_EQ(fake->Slots.Count(), 100);
    EXPECT_EQ(fake->Doppler, 0.0f);
    EXPECT_EQ(fake->DistanceFactor, 20.0f);
    EXPECT_EQ(fake->Rolloff, 1.0f);
}

// A plain TEST, because the fixture's SetUp insists on a successful Init. It therefore saves and
// restores the settings itself.
TEST(SoundEngineInit, AFailedInitIsLoggedAndLeavesEveryCallHarmless)
{
    LogCapture logs;
    auto system = std::make_unique<KovTest::CFakeSoundSystem>();
    system->FailInit = true;
    CSoundEngine engine(std::move(system));
    EXPECT_FALSE(engine.Init());
    EXPECT_TRUE(logs.Contains("Failed to initialize FMOD"));
    const SGameSettings saved = g_Settings;
    // Both are switched on so that the calls below are not turned away merely by the settings.
    g_Settings.bSound = g_Settings.bMusic = true;
    engine.PlaySound("click.mp3", false, true);
    engine.QueueSong("song1.mp3");
    engine.Update();
    engine.StopMusic();
    EXPECT_EQ(engine.LoadSound("click.mp3"), nullptr);
    g_Settings = saved;
}

TEST_F(SoundEngineTest, TwoPlaysOfOneFileLoadItOnce)
{
    AddEffect("click.mp3", 100);
    engine->PlaySound("click.mp3", false, false);
    engine->PlaySound("click.mp3", false, false);
    // One load, two channels and one cached sound: the plays share the sound, but each gets a
    // channel of its own.
    EXPECT_EQ(fake->LoadsOf(EffectPath("click.mp3")), 1);
    EXPECT_EQ(engine->GetEffectChannels().size(), 2u);
    EXPECT_EQ(fake->ChannelsOf("click.mp3").size(), 2u);
    EXPECT_EQ(engine->GetEffectSoundCount(), 1u);
}

// The name is 84 characters long. CFakeSound::GetName cuts a name to the caller's buffer, so
// through 64 bytes only 63 characters would come back and would not equal the full name; a cache
// relying on that would load the file five times.
TEST_F(SoundEngineTest, TheCacheIsKeyedByTheWholeName)
{
    // Longer than a 64-byte name buffer: still one load for many plays.
    const std::string name = std::string(80, 'x') + ".wav";
    AddEffect(name, 100);
    for (int i = 0; i < 5; ++i)
    {
        engine->PlaySound(name, false, false);
    }
    EXPECT_EQ(fake->LoadsOf(EffectPath(name)), 1);
    EXPECT_EQ(engine->GetEffectSoundCount(), 1u);
}

TEST_F(SoundEngineTest, AMissingEffectIsLoggedOnEveryPlayAndPlaysNothingNorDucks)
{
    // The song runs first so that there is a volume to watch: still 0.4 at the end means that the
    // failed plays, which asked for ducking, did not lower it.
    AddSong("song1.mp3", 60000);
    engine->QueueSong("song1.mp3");
    Frame();
    engine->PlaySound("none.wav", false, true);
    engine->PlaySound("none.wav", false, true);
    EXPECT_EQ(logs.ErrorCount("Failed to load sound: ./assets/sounds/effects/none.wav"), 2);
    // LoadsOf counts attempts, failed ones included, so 2 means that each play tried the file
    // again.
    EXPECT_EQ(fake->LoadsOf(EffectPath("none.wav")), 2) << "a failed load is not cached";
    EXPECT_TRUE(engine->GetEffectChannels().empty());
    EXPECT_FALSE(engine->IsDucking());
    EXPECT_FLOAT_EQ(engine->GetCurrentMusic().GetVolume(), 0.4f);
}

TEST_F(SoundEngineTest, NamesWithSeparatorsOrDotsAreRefusedUnopened)
{
    for (const char* name : {"../KOV.ini", "..\\secret.wav", "sub/x.wav", "..", ""})
    {
        engine->PlaySound(name, false, false);
        // Zero attempts, not merely zero successes: the name has to be turned away before the
        // sound system is asked to open anything.
        EXPECT_EQ(fake->LoadsOf(EffectPath(name)), 0) << name;
    }
    // Counted before the bad song is queued, so the five belong to the five effect names alone.
    EXPECT_EQ(logs.ErrorCount("not a plain file name"), 5);
    engine->QueueSong("../../song.mp3");
    // Three frames but one message: a song that cannot be loaded must not be tried again on each
    // update.
    Frames(3);
    EXPECT_EQ(logs.ErrorCount("Failed to load BGM: ./assets/sounds/music/../../song.mp3"), 1);
    EXPECT_EQ(fake->Plays, 0);
}

TEST_F(SoundEngineTest, AOneShotLeavesTheEffectChannelsWhenItEndsAndALoopStays)
{
    AddEffect("click.mp3", 150);
    AddEffect("shooting.wav", 500);
    engine->PlaySound("click.mp3", false, false);
    engine->PlaySound("shooting.wav", true, false);
    ASSERT_EQ(engine->GetEffectChannels().size(), 2u);
    EXPECT_EQ(engine->GetEffectChannels()[0].GetLoopCount(), 0);
    // A loop count of -1 repeats without end, and 0 plays the sound once.
    EXPECT_EQ(engine->GetEffectChannels()[1].GetLoopCount(), -1);
    EXPECT_FALSE(engine->GetEffectChannels()[0].GetPaused()) << "left paused";
    Frame();
    // At 0.1 s the 150 ms click is still sounding. After the next 20 frames it is long over, while
    // the 500 ms loop has gone round several times and must still be listed.
    EXPECT_EQ(engine->GetEffectChannels().size(), 2u);
    Frames(20);
    ASSERT_EQ(engine->GetEffectChannels().size(), 1u);
    EXPECT_EQ(fake->ChannelsOf("shooting.wav").size(), 1u);
    EXPECT_EQ(engine->GetEffectChannels()[0].GetCurrentSound()->IsStream(), false);
}

// This sound is not cut off by StopSound: its loop count drops to 0 and the current pass plays
// out. The fake then reduces the 2.3 s played to 0.3 s of a 1 s pass, leaving 0.7 s. Six frames
// reach 0.9 s, still playing, and two more pass the end.
TEST_F(SoundEngineTest, StopSoundOfSpeedLetsTheLoopFinishItsPass)
{
    AddEffect("speed.wav", 1000);
    engine->PlaySound("speed.wav", true, false);
    Frames(23); // 2.3 s: 0.3 s into the third pass
    engine->StopSound("speed.wav");
    std::vector<CChannel> speed = fake->ChannelsOf("speed.wav");
    ASSERT_EQ(speed.size(), 1u) << "cut instead of finishing its pass";
    EXPECT_EQ(speed[0].GetLoopCount(), 0);
    Frames(6); // 0.9 s into the pass
    EXPECT_TRUE(speed[0].IsPlaying());
    Frames(2);
    EXPECT_FALSE(speed[0].IsPlaying());
    EXPECT_TRUE(engine->GetEffectChannels().empty());
}

// A loop that is finishing is still playing and still listed under the same name. StopSound has to
// pass over it and pick the one that still loops, or the second call would change nothing and the
// new loop would run on.
TEST_F(SoundEngineTest, ASpeedLoopStartedAgainWhileTheLastOneFinishesIsTheOneStoppedNext)
{
    AddEffect("speed.wav", 1000);
    engine->PlaySound("speed.wav", true, false);
    Frames(3);
    engine->StopSound("speed.wav");
    // The buff comes back before the first pass is over, and goes again.
    engine->PlaySound("speed.wav", true, false);
    Frame();
    engine->StopSound("speed.wav");
    const std::vector<CChannel> speed = fake->ChannelsOf("speed.wav");
    ASSERT_EQ(speed.size(), 2u);
    EXPECT_EQ(speed[0].GetLoopCount(), 0);
    EXPECT_EQ(speed[1].GetLoopCount(), 0) << "the second loop never stops";
    // The first loop had 0.6 s left and the second 0.9 s, so 1.2 s is enough for both to end.
    Frames(12);
    EXPECT_TRUE(fake->ChannelsOf("speed.wav").empty());
}

TEST_F(SoundEngineTest, StopSoundStopsTheFirstLiveChannelOfThatSoundOnly)
{
    AddEffect("shooting.wav", 500);
    AddEffect("click.mp3", 500);
    engine->PlaySound("click.mp3", true, false);
    engine->PlaySound("shooting.wav", true, false);
    // The click loop was started earlier and stands ahead in the list; it must be passed over
    // because its name differs.
    engine->StopSound("shooting.wav");
    EXPECT_TRUE(fake->ChannelsOf("shooting.wav").empty());
    // The stopped channel is still listed until the next update; a new loop of the same
    // sound is found and stopped ahead of it.
    engine->PlaySound("shooting.wav", true, false);
    engine->PlaySound("shooting.wav", true, false);
    // Two loops of one sound are running, and one call ends just one of them; the second call
    // takes the other.
    engine->StopSound("shooting.wav");
    EXPECT_EQ(fake->ChannelsOf("shooting.wav").size(), 1u);
    engine->StopSound("shooting.wav");
    EXPECT_TRUE(fake->ChannelsOf("shooting.wav").empty()) << "the gun loop never stops";
    EXPECT_EQ(fake->ChannelsOf("click.mp3").size(), 1u);
    Frame();
    // The update drops the three stopped channels from the list and leaves the click loop.
    EXPECT_EQ(engine->GetEffectChannels().size(), 1u);
    // A name that was never loaded has nothing to stop, and the call simply has to return.
    engine->StopSound("never-played.wav");
}

TEST_F(SoundEngineTest, DuckingDropsTheMusicAtOnceHoldsItAndBringsItBackOverTheLastSecond)
{
    AddSong("song1.mp3", 60000);
    AddEffect("goal_enter.mp3", 2500);
    engine->QueueSong("song1.mp3");
    Frame();
    // This is a handle, so later reads through it show the channel's present volume, not the one
    // at the time of the copy.
    const CChannel music = engine->GetCurrentMusic();
    ASSERT_FLOAT_EQ(music.GetVolume(), 0.4f);

    engine->PlaySound("goal_enter.mp3", false, true);
    EXPECT_TRUE(engine->IsDucking());
    // The duck lasts 1.5 s. With the timer above 1 the music stays at half of 0.4; below 1 the
    // volume is 0.4 - 0.2 * timer. The sixth frame leaves 0.9 on the timer and gives 0.22.
    EXPECT_FLOAT_EQ(engine->GetDuckTimer(), 1.5f);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.2f);
    // 0.5 s held at 0.2 ...
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        EXPECT_FLOAT_EQ(music.GetVolume(), 0.2f) << i;
    }
    // ... then linearly back to 0.4 over the last second.
    const float expected[] = {0.22f, 0.24f, 0.26f, 0.28f, 0.30f, 0.32f, 0.34f, 0.36f, 0.38f};
    for (float volume : expected)
    {
        Frame();
        EXPECT_NEAR(music.GetVolume(), volume, 1e-4f);
    }
    // The first of these two frames brings the total to 1.5 s; the second leaves room for rounding
    // in the timer.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.4f);
    EXPECT_FALSE(engine->IsDucking());
}

TEST_F(SoundEngineTest, QueueSongWithNothingPlayingStartsAtFullVolumeWithoutAFade)
{
    AddSong("titlescreen.mp3", 60000);
    engine->QueueSong("titlescreen.mp3");
    // Queuing only adds to the playlist. The song is loaded and started by the next Update.
    EXPECT_FALSE(engine->GetCurrentMusic());
    Frame();
    const CChannel music = engine->GetCurrentMusic();
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_FALSE(music.GetPaused());
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.4f);
    EXPECT_FALSE(engine->GetNextMusic());
    EXPECT_EQ(music.GetCurrentSound()->GetLoopCount(), 0) << "a song plays once per start";
    // The playlist repeats: the song moved to the back.
    EXPECT_EQ(engine->Playlist, std::deque<std::string>{"titlescreen.mp3"});
}

TEST_F(SoundEngineTest, ASongCrossFadesIntoTheNextThreeSecondsBeforeItsEnd)
{
    AddSong("a.mp3", 10000);
    AddSong("b.mp3", 10000);
    engine->QueueSong("a.mp3");
    engine->QueueSong("b.mp3");
    Frame();
    const CChannel a = engine->GetCurrentMusic();
    // The song started during the first Frame, so these 69 frames are the whole of its playing
    // time.
    Frames(69); // 6.9 s played: 3.1 s remain
    EXPECT_FALSE(engine->GetNextMusic());
    Frame(); // 7.0 s: less than 3 s remain
    Frame();
    // Looked for at 7.1 s and not exactly at the 7.0 s cue, so it does not matter which of the two
    // frames began the fade.
    const CChannel b = engine->GetNextMusic();
    ASSERT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.GetCurrentSound(), fake->ChannelsOf("b.mp3")[0].GetCurrentSound());
    // The expected volumes come from the engine's own fade timer and not from the frame number,
    // for the same reason. The two always add up to 0.4: halfway, with the timer at 1.5, both
    // stand at 0.2.
    for (int i = 1; i < 30; ++i)
    {
        const float t = engine->GetFadeTimer() / 3.0f;
        EXPECT_NEAR(a.GetVolume(), (1.0f - t) * 0.4f, 1e-4f);
        EXPECT_NEAR(b.GetVolume(), t * 0.4f, 1e-4f);
        Frame();
    }
    Frame();
    EXPECT_FALSE(a.IsPlaying());
    // The handle that was the next song becomes the current one; the song is not started a second
    // time.
    EXPECT_EQ(engine->GetCurrentMusic(), b);
    EXPECT_FLOAT_EQ(b.GetVolume(), 0.4f);
    EXPECT_FALSE(engine->GetNextMusic());
}

TEST_F(SoundEngineTest, APlaylistOfOneSongRestartsItThreeSecondsBeforeItsEndFadingFromItsOwnEnd)
{
    AddSong("song1.mp3", 8000);
    engine->QueueSong("song1.mp3");
    Frame();
    const CChannel first = engine->GetCurrentMusic();
    // The cue falls at 5.0 s of the eight, so at 5.2 s the new play is no more than a few frames
    // old. That is why its position must be under 300 ms while the old play is past 5000.
    Frames(52); // 5.2 s: 2.8 s remain
    const CChannel second = engine->GetNextMusic();
    ASSERT_TRUE(second.IsPlaying());
    EXPECT_NE(second, first);
    EXPECT_TRUE(first.IsPlaying());
    // The two plays overlap on a single sound, so each channel has to keep its own position and
    // volume. Loading the file only once depends on this.
    EXPECT_EQ(second.GetCurrentSound(), first.GetCurrentSound()) << "one stream, two plays";
    EXPECT_LT(second.GetPosition(), 300u);
    EXPECT_GT(first.GetPosition(), 5000u);
    EXPECT_EQ(fake->LoadsOf(SongPath("song1.mp3")), 1);
    Frames(30);
    EXPECT_EQ(engine->GetCurrentMusic(), second);
    EXPECT_FALSE(first.IsPlaying());
}

TEST_F(SoundEngineTest, ASongQueuedAfterTheLastOneEndedStartsAtOnceWithoutAFade)
{
    AddSong("short.mp3", 2000);
    AddSong("song1.mp3", 60000);
    engine->QueueSong("short.mp3");
    Frame();
    // Shorter than the three-second cue: it restarts itself with a fade, until the playlist
    // is emptied and it simply ends.
    engine->ClearPlaylist();
    // Six seconds cover the song's own two and a whole three-second fade as well, so nothing can
    // be left playing.
    Frames(60);
    EXPECT_FALSE(engine->GetCurrentMusic().IsPlaying());
    EXPECT_FALSE(engine->GetNextMusic().IsPlaying());
    engine->QueueSong("song1.mp3");
    Frame();
    const CChannel music = engine->GetCurrentMusic();
    ASSERT_EQ(fake->ChannelsOf("song1.mp3").size(), 1u);
    EXPECT_EQ(music, fake->ChannelsOf("song1.mp3")[0]);
    // The ended song must not count as something to fade from: the new one is the current song at
    // full volume straight away.
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.4f);
    EXPECT_FALSE(engine->GetNextMusic());
}

TEST_F(SoundEngineTest, AMissingSongIsLoggedOnceNotStoredAndTheNextSongPlays)
{
    AddSong("song1.mp3", 60000);
    engine->QueueSong("missing.mp3");
    Frames(5);
    EXPECT_FALSE(engine->GetCurrentMusic());
    engine->QueueSong("song1.mp3");
    Frames(5);
    EXPECT_EQ(logs.ErrorCount("Failed to load BGM: ./assets/sounds/music/missing.mp3"), 1);
    EXPECT_EQ(fake->LoadsOf(SongPath("missing.mp3")), 1);
    ASSERT_TRUE(engine->GetCurrentMusic().IsPlaying());
    EXPECT_EQ(fake->ChannelsOf("song1.mp3").size(), 1u);
    // A file that cannot be opened is a load failure only; the engine must not go on to play a
    // song it does not have.
    EXPECT_EQ(logs.ErrorCount("Failed to play BGM"), 0);
}

TEST_F(SoundEngineTest, WithSoundOffNothingPlaysNothingIsUpdatedAndQueuesAreDropped)
{
    AddEffect("click.mp3", 100);
    AddSong("song1.mp3", 60000);
    NObject::CGameObject& object = AddObject({1, 2, 3});
    // Music stays switched on here, so the silence below shows that bSound alone holds back songs
    // as well as effects.
    g_Settings.bSound = false;
    engine->PlaySound("click.mp3", false, false);
    engine->QueueSong("song1.mp3");
    for (int i = 0; i < 10; ++i)
    {
        SoundOf(object).PlayFile("click.mp3", false, 1.0f);
        Frame();
    }
    EXPECT_EQ(fake->Plays, 0);
    // The engine must not even call the sound system's own Update or move the listener while sound
    // is off.
    EXPECT_EQ(fake->Updates, 0);
    EXPECT_EQ(fake->ListenerUpdates, 0);
    EXPECT_FALSE(engine->GetCurrentMusic());
    EXPECT_TRUE(SoundOf(object).GetRequests().empty()) << "the queue grows while sound is off";
    // The ambient sound does not start either.
    SoundOf(object).SetAmbient("click.mp3", 1.0f);
    engine->PlayAmbientSound(&object);
    EXPECT_EQ(fake->Plays, 0);
}

TEST_F(SoundEngineTest, WithMusicOffEffectsStillPlay)
{
    AddEffect("click.mp3", 100);
    AddSong("song1.mp3", 60000);
    g_Settings.bMusic = false;
    engine->QueueSong("song1.mp3");
    engine->PlaySound("click.mp3", false, false);
    Frames(3);
    EXPECT_FALSE(engine->GetCurrentMusic());
    // The single play is the click; the song was never started, yet the sound system is still
    // updated once per frame.
    EXPECT_EQ(fake->Plays, 1);
    EXPECT_EQ(fake->Updates, 3);
}

TEST_F(SoundEngineTest, QueuedRequestsStartAtTheirObjectWithTheirVolumeAndLoop)
{
    AddEffect("stick_move1.mp3", 200);
    AddEffect("speed.wav", 1000);
    NObject::CGameObject& object = AddObject({4, 5, 6});
    SoundOf(object).PlayFile("stick_move1.mp3", false, 0.3f);
    SoundOf(object).PlayFile("speed.wav", true, 0.6f);
    SoundOf(object).PlayFile("missing.wav", false, 1.0f);
    Frame();
    // The queue is emptied whether or not a request succeeded. The missing file leaves a log
    // message and no channel, so three requests give two channels.
    EXPECT_TRUE(SoundOf(object).GetRequests().empty());
    ASSERT_EQ(SoundOf(object).GetChannels().size(), 2u);
    // Copies of the handles are kept because the component's own list shrinks below, once the 200
    // ms sound has ended.
    const CChannel once = SoundOf(object).GetChannels()[0];
    const CChannel loop = SoundOf(object).GetChannels()[1];
    EXPECT_FLOAT_EQ(once.GetVolume(), 0.3f);
    EXPECT_EQ(once.GetLoopCount(), 0);
    EXPECT_FLOAT_EQ(loop.GetVolume(), 0.6f);
    EXPECT_EQ(loop.GetLoopCount(), -1);
    EXPECT_FALSE(once.GetPaused());
    EXPECT_EQ(PositionOf(once).X, 4.0f);
    EXPECT_EQ(PositionOf(loop).Z, 6.0f);
    EXPECT_EQ(logs.ErrorCount("Could not play queued sound in sound engine update"), 1);

    // They follow the object; the finished one is dropped.
    object.Get<NObject::TransformComponent>()->SetPosition({7, 8, 9});
    Frames(3);
    ASSERT_EQ(SoundOf(object).GetChannels().size(), 1u);
    EXPECT_EQ(PositionOf(loop).X, 7.0f);
    NPlatform::SSoundVector position, velocity;
    loop.Get3DAttributes(position, velocity);
    // The velocity is the object's own, set in AddObject, and reaches the channel together with
    // the position.
    EXPECT_EQ(velocity.Z, 5.0f);
}

TEST_F(SoundEngineTest, AnAmbientSoundLoopsAtItsObjectAndANewOneReplacesIt)
{
    AddEffect("hum.wav", 2000);
    NObject::CGameObject& object = AddObject({1, 0, -4});
    SoundOf(object).SetAmbient("hum.wav", 0.25f);
    engine->PlayAmbientSound(&object);
    const CChannel first = SoundOf(object).GetAmbientChannel();
    ASSERT_TRUE(first.IsPlaying());
    EXPECT_EQ(first.GetLoopCount(), -1);
    EXPECT_FLOAT_EQ(first.GetVolume(), 0.25f);
    EXPECT_EQ(PositionOf(first).Z, -4.0f);
    EXPECT_FALSE(first.GetPaused());
    // The component holds the ambient channel, so StopSound and the engine's effect list have no
    // part in it.
    EXPECT_TRUE(engine->GetEffectChannels().empty());
    engine->PlayAmbientSound(&object);
    // The old channel must be stopped before its handle is replaced, or a loop nobody can reach
    // would go on playing.
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(SoundOf(object).GetAmbientChannel().IsPlaying());
    EXPECT_EQ(fake->ChannelsOf("hum.wav").size(), 1u);
    // Nothing for an object without an ambient name or without a sound component.
    NObject::CGameObject& quiet = AddObject({});
    engine->PlayAmbientSound(&quiet);
    NObject::CGameObject bare;
    engine->PlayAmbientSound(&bare);
    engine->PlayAmbientSound(nullptr);
    // Both plays are the two starts of the hum; the object without a name, the bare one and the
    // null pointer added none.
    EXPECT_EQ(fake->Plays, 2);
}

// A listener the test can move between frames: GetListener returns a copy of the public field as
// it stands at that moment.
class CFixedListener : public NSound::IListenerSource
{
public:
    NSound::SListener GetListener() const override { return Listener; }
    NSound::SListener Listener;
};

TEST_F(SoundEngineTest, TheListenerFollowsItsSourceAndEffectsPlayAtIt)
{
    CFixedListener source;
    source.Listener.Position = {10, 20, 30};
    source.Listener.Velocity = {1, 0, 0};
    source.Listener.Forward = {0, 0, -1};
    source.Listener.Up = {0, 1, 0};
    engine->SetListenerSource(&source);
    AddEffect("shooting.wav", 1000);
    // Started before the first frame, when the listener has not been read yet; the update that
    // follows has to bring the channel to it.
    engine->PlaySound("shooting.wav", true, false);
    Frame();
    EXPECT_EQ(fake->ListenerPosition.Z, 30.0f);
    EXPECT_EQ(fake->ListenerVelocity.X, 1.0f);
    EXPECT_EQ(fake->ListenerForward.Z, -1.0f);
    EXPECT_EQ(fake->ListenerUp.Y, 1.0f);
    const CChannel channel = engine->GetEffectChannels()[0];
    EXPECT_EQ(PositionOf(channel).Y, 20.0f);
    source.Listener.Position = {-5, 0, 0};
    Frame();
    EXPECT_EQ(PositionOf(channel).X, -5.0f);
    // A new effect starts where the listener was last heard.
    engine->PlaySound("shooting.wav", false, false);
    // No frame has run since the play, so the position must have been set when the sound started.
    EXPECT_EQ(PositionOf(engine->GetEffectChannels()[1]).X, -5.0f);
    // The source is a local and the engine outlives it, so the engine's pointer to it is withdrawn
    // before the test ends.
    engine->SetListenerSource(nullptr);
}

TEST_F(SoundEngineTest, StopMusicSilencesTheSongUntilTheNextSongChange)
{
    AddSong("song1.mp3", 60000);
    engine->QueueSong("song1.mp3");
    Frame();
    const CChannel music = engine->GetCurrentMusic();
    engine->StopMusic();
    EXPECT_FALSE(music.IsPlaying());
    // The song is still in the playlist, since a started song moves to its back. Ten quiet frames
    // show that a stopped song is not taken for one that has reached its cue.
    Frames(10);
    EXPECT_TRUE(fake->ChannelsOf("song1.mp3").empty()) << "the music came back by itself";
    // The return to the main menu asks for the next song at once; with nothing to fade
    // from, it starts at full volume.
    engine->AdvanceSong = true;
    Frame();
    EXPECT_TRUE(engine->GetCurrentMusic().IsPlaying());
    EXPECT_FLOAT_EQ(engine->GetCurrentMusic().GetVolume(), 0.4f);
    EXPECT_FALSE(engine->GetNextMusic());
}

TEST_F(SoundEngineTest, WithoutAFreeChannelPlaysAreLoggedAndNothingIsKept)
{
    AddEffect("loop.wav", 1000);
    AddSong("song1.mp3", 60000);
    // Loops do not end by themselves, so these take all hundred channels for good.
    for (int i = 0; i < 100; ++i)
    {
        engine->PlaySound("loop.wav", true, false);
    }
    EXPECT_EQ(logs.ErrorCount(), 0);
    // This play asks for ducking. As it gets no channel, the music must not be lowered for a sound
    // nobody hears.
    engine->PlaySound("loop.wav", true, true);
    EXPECT_EQ(logs.ErrorCount("Could not play sound in sound engine PlaySound call"), 1);
    EXPECT_EQ(engine->GetEffectChannels().size(), 100u);
    EXPECT_FALSE(engine->IsDucking());
    engine->QueueSong("song1.mp3");
    Frames(10);
    // Ten frames and one message: a song that finds no channel is not tried again on every update.
    EXPECT_EQ(logs.ErrorCount("Failed to play BGM: ./assets/sounds/music/song1.mp3"), 1);
}

TEST_F(SoundEngineTest, TheSoundsAndSongsAreReleasedWithTheEngine)
{
    AddEffect("click.mp3", 100);
    AddSong("song1.mp3", 60000);
    engine->PlaySound("click.mp3", false, false);
    engine->QueueSong("song1.mp3");
    Frame();
    int released = 0;
    // The count goes to a local because the fake is destroyed together with the engine, and fake
    // must not be used after the reset. Two is one effect and one song.
    fake->ReleaseCounter = &released;
    engine.reset();
    EXPECT_EQ(released, 2);
}
} // namespace
