// The OpenAL Soft sound system with its silent output (ALSOFT_DRIVERS=null), which mixes in
// real time as a sound card would: channel handles and their generations, sounds that end
// or loop, streams with their own decoder per play, a stream that ran dry, and the files it
// refuses. Timing checks poll with generous timeouts.

#include "platform/audio/SoundSystem.h"
#include "platform/audio/DeviceSpace.h"
#include "support/SoundFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace std::chrono_literals;
using namespace NPlatform;

namespace
{
constexpr unsigned kEffect3D = kSoundSoftware | kSound3D | kSoundLoopNormal;

class SoundSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Before the first OpenAL call of the process: the silent output.
        setenv("ALSOFT_DRIVERS", "null", 1);
        ASSERT_TRUE(KovTest::WriteTone(folder.Path() / "beep.wav", 880.0, 0.15));
        ASSERT_TRUE(KovTest::WriteTone(folder.Path() / "stereo.wav", 440.0, 0.3, 2));
        ASSERT_TRUE(KovTest::WriteTone(folder.Path() / "long.wav", 440.0, 5.0));
        ASSERT_TRUE(KovTest::WriteTone(folder.Path() / "song.mp3", 330.0, 2.0, 2));
        folder.Write("broken.wav", "RIFF\x10\0\0\0WAVEfmt garbage that is no sound");
    }

    // A system with the given number of channels; streams keep `queue` decoded ahead.
    void Start(int channels = 8, SStreamQueue queue = {})
    {
        system = CreateOpenAlSoundSystem(queue);
        ASSERT_EQ(system->Init(channels), kOk);
        ASSERT_EQ(system->Set3DSettings(0.0f, 20.0f, 1.0f), kOk);
    }

    ISound* Load(const std::string& name, unsigned mode = kEffect3D)
    {
        ISound* sound = nullptr;
        EXPECT_EQ(system->CreateSound(Path(name), mode, &sound), kOk) << name;
        return sound;
    }

    ISound* Stream(const std::string& name)
    {
        ISound* sound = nullptr;
        EXPECT_EQ(system->CreateStream(Path(name), kSoundLoopNormal | kSound2D, &sound), kOk);
        return sound;
    }

    CChannel Play(ISound* sound, bool paused = false)
    {
        CChannel channel;
        EXPECT_EQ(system->PlaySound(kFreeChannel, sound, paused, &channel), kOk);
        return channel;
    }

    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    // Updates the system every 10 ms until the condition holds (or the timeout passes).
    template <class Condition>
    bool UpdateUntil(Condition condition, std::chrono::milliseconds timeout)
    {
        return KovTest::WaitFor(
            [&]
            {
                system->Update();
                return condition();
            },
            timeout);
    }

    KovTest::CTempFolder folder;
    std::unique_ptr<ISoundSystem> system;
};

void ExpectStale(CChannel& channel)
{
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.GetLoopCount(), 0);
    EXPECT_EQ(channel.GetPosition(), 0u);
    EXPECT_EQ(channel.GetCurrentSound(), nullptr);
    EXPECT_EQ(channel.GetVolume(), 0.0f);
    SSoundVector position{1, 2, 3}, velocity{4, 5, 6};
    EXPECT_EQ(channel.Get3DAttributes(position, velocity), kErrInvalidHandle);
    EXPECT_EQ(position.X, 0.0f);
    EXPECT_EQ(channel.SetVolume(0.5f), kErrInvalidHandle);
    EXPECT_EQ(channel.SetLoopCount(-1), kErrInvalidHandle);
    EXPECT_EQ(channel.SetPaused(false), kErrInvalidHandle);
    EXPECT_EQ(channel.Set3DAttributes({}, {}), kErrInvalidHandle);
    EXPECT_EQ(channel.Stop(), kErrInvalidHandle);
}

TEST_F(SoundSystemTest, ANullChannelIsHarmless)
{
    CChannel channel;
    EXPECT_FALSE(channel);
    ExpectStale(channel);
}

TEST_F(SoundSystemTest, AStoppedChannelIsStaleAndItsReusedSlotDoesNotAnswerTheOldHandle)
{
    Start(1);
    ISound* sound = Load("long.wav");
    CChannel first = Play(sound);
    ASSERT_TRUE(first.IsPlaying());
    EXPECT_EQ(first.GetCurrentSound(), sound);
    EXPECT_EQ(first.Stop(), kOk);
    ExpectStale(first);

    // The one slot plays again, under a new generation.
    CChannel second = Play(sound);
    ASSERT_TRUE(second.IsPlaying());
    EXPECT_EQ(second.GetId().Slot, first.GetId().Slot);
    EXPECT_NE(second.GetId(), first.GetId());
    ExpectStale(first);
    EXPECT_TRUE(second.IsPlaying()) << "the old handle's calls reached the new channel";
}

TEST_F(SoundSystemTest, WithEveryChannelInUsePlaySoundFailsAndLeavesTheChannelNull)
{
    Start(2);
    ISound* sound = Load("long.wav");
    Play(sound);
    Play(sound);
    CChannel third(system.get(), {7, 7});
    EXPECT_NE(system->PlaySound(kFreeChannel, sound, false, &third), kOk);
    EXPECT_FALSE(third);
    CChannel none;
    EXPECT_NE(system->PlaySound(kFreeChannel, nullptr, false, &none), kOk);
    EXPECT_FALSE(none);
}

TEST_F(SoundSystemTest, APausedChannelPlaysOnceUnpausedAndAOneShotEndsByItself)
{
    Start();
    ISound* sound = Load("beep.wav");
    CChannel channel = Play(sound, true);
    ASSERT_EQ(channel.SetLoopCount(0), kOk);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(channel.IsPlaying()) << "a paused channel counts as playing";
    EXPECT_TRUE(channel.GetPaused());
    EXPECT_EQ(channel.GetPosition(), 0u);

    ASSERT_EQ(channel.SetPaused(false), kOk);
    EXPECT_TRUE(UpdateUntil([&] { return !channel.IsPlaying(); }, 3000ms));
    ExpectStale(channel);
}

TEST_F(SoundSystemTest, LoopCountZeroOnALoopLetsThePassThatPlaysFinish)
{
    Start();
    ISound* sound = Load("beep.wav");
    EXPECT_EQ(sound->GetLoopCount(), -1);
    CChannel channel = Play(sound);
    EXPECT_EQ(channel.GetLoopCount(), -1);
    // Several passes of 0.15 s.
    std::this_thread::sleep_for(400ms);
    system->Update();
    ASSERT_TRUE(channel.IsPlaying());
    ASSERT_EQ(channel.SetLoopCount(0), kOk);
    EXPECT_TRUE(channel.IsPlaying()) << "cut instead of finishing its pass";
    EXPECT_TRUE(UpdateUntil([&] { return !channel.IsPlaying(); }, 3000ms));
}

TEST_F(SoundSystemTest, SoundsKnowTheirBaseNameAndLength)
{
    Start();
    const std::string longName(70, 'n');
    ASSERT_TRUE(KovTest::WriteTone(folder.Path() / (longName + ".wav"), 500.0, 0.25));
    ISound* beep = Load("beep.wav");
    ISound* stereo = Load("stereo.wav");
    ISound* named = Load(longName + ".wav");
    char name[64];
    ASSERT_EQ(beep->GetName(name, sizeof(name)), kOk);
    EXPECT_STREQ(name, "beep.wav");
    ASSERT_EQ(named->GetName(name, sizeof(name)), kOk);
    EXPECT_EQ(std::string(name), std::string(63, 'n'));
    unsigned ms = 0;
    ASSERT_EQ(stereo->GetLength(ms), kOk);
    EXPECT_EQ(ms, 300u);
    EXPECT_EQ(stereo->GetLengthFrames(), 13230u);
}

TEST_F(SoundSystemTest, MissingAndBrokenFilesAreRefused)
{
    Start();
    ISound* sound = nullptr;
    EXPECT_EQ(system->CreateSound(Path("none.wav"), kEffect3D, &sound), kErrNotFound);
    EXPECT_EQ(system->CreateSound(Path("broken.wav"), kEffect3D, &sound), kErrInvalidData);
    EXPECT_EQ(system->CreateStream(Path("none.mp3"), kSoundLoopNormal, &sound), kErrNotFound);
    EXPECT_EQ(system->CreateStream(Path("broken.wav"), kSoundLoopNormal, &sound), kErrInvalidData);
    EXPECT_EQ(sound, nullptr);
}

TEST_F(SoundSystemTest, PositionsAreGivenAndReadInTheGamesWorld)
{
    // The device's world is right-handed: only z changes sign, and back again.
    const SSoundVector v = ToDeviceSpace({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(v.X, 1.0f);
    EXPECT_EQ(v.Y, 2.0f);
    EXPECT_EQ(v.Z, -3.0f);
    EXPECT_EQ(ToDeviceSpace(v).Z, 3.0f);

    Start();
    CChannel channel = Play(Load("long.wav"));
    ASSERT_EQ(channel.Set3DAttributes({1, 2, 3}, {4, 5, 6}), kOk);
    SSoundVector position, velocity;
    ASSERT_EQ(channel.Get3DAttributes(position, velocity), kOk);
    EXPECT_EQ(position.Z, 3.0f);
    EXPECT_EQ(velocity.Z, 6.0f);
    const SSoundVector forward{0, 0, 1}, up{0, 1, 0};
    EXPECT_EQ(system->Set3DListenerAttributes(0, &position, &velocity, &forward, &up), kOk);
    EXPECT_NE(system->Set3DListenerAttributes(1, &position, nullptr, nullptr, nullptr), kOk);
    // Music is not placed in the world.
    CChannel song = Play(Stream("song.mp3"));
    EXPECT_NE(song.Set3DAttributes({1, 2, 3}, {}), kOk);
}

TEST_F(SoundSystemTest, EachPlayOfAStreamHasItsOwnDecoderAndItsPositionCountsWhatPlayed)
{
    // A short queue, so that buffers come off it while the test watches.
    Start(8, {4, 0.05f});
    ISound* song = Stream("song.mp3");
    ASSERT_EQ(song->SetLoopCount(0), kOk);
    CChannel first = Play(song);
    ASSERT_TRUE(UpdateUntil([&] { return first.GetPosition() >= 500; }, 3000ms));
    CChannel second = Play(song);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    // The second play starts from the beginning, the first goes on from where it was.
    EXPECT_LT(second.GetPosition(), 200u);
    EXPECT_GE(first.GetPosition(), 500u);

    // Played once, each ends by itself at the end of the file.
    ASSERT_EQ(first.Stop(), kOk);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(UpdateUntil([&] { return second.GetPosition() >= 1500; }, 4000ms));
    EXPECT_TRUE(UpdateUntil([&] { return !second.IsPlaying(); }, 4000ms));
}

TEST_F(SoundSystemTest, AStreamThatRanDryIsRestartedByTheNextUpdate)
{
    // 0.1 s queued, then no update for longer than that.
    Start(8, {2, 0.05f});
    ISound* song = Stream("song.mp3");
    CChannel channel = Play(song);
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(channel.IsPlaying()) << "running dry is not the end of the song";
    // Playing again, in real time: half a second of updates plays about half a second (a
    // stopped source would only count its refilled buffers as done, far faster).
    const unsigned before = channel.GetPosition();
    const auto start = std::chrono::steady_clock::now();
    UpdateUntil([&] { return std::chrono::steady_clock::now() - start > 500ms; }, 2000ms);
    const unsigned played = channel.GetPosition() - before;
    EXPECT_GT(played, 300u);
    EXPECT_LT(played, 750u);
    EXPECT_TRUE(channel.IsPlaying());
}

TEST_F(SoundSystemTest, AReleasedSoundStopsItsChannels)
{
    Start();
    ISound* sound = Load("long.wav");
    CChannel channel = Play(sound);
    ASSERT_EQ(system->ReleaseSound(sound), kOk);
    ExpectStale(channel);
    EXPECT_NE(system->ReleaseSound(sound), kOk);
}
} // namespace
