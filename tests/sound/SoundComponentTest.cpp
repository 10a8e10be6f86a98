// The sound component: its channels on the fake sound system (finished channels leave the
// list in order, loops stop while one-shots play out, destruction stops loops and the
// ambient sound, a copy starts with nothing playing), random picks, and its definition
// reader.

#include "sound/SoundComponent.h"
#include "sound/SoundComponentReader.h"
#include "support/DefinitionTestSupport.h"
#include "support/FakeSoundSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace NObject;
using NSound::CChannel;

namespace
{
// Drives the sound component without audio hardware. The fixture opens the fake system, then hands
// out channels that are already playing; a test gives these to a component, acts on it, and asks
// its own handles what became of them. Those handles stay usable after the component drops its
// copies, which is how a released channel is told from a stopped one. Further down, random picks
// are checked through the queued play requests alone, and a second fixture reads components from
// XML definitions.
class SoundComponentTest : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a system that
    // did not open.
    void SetUp() override { ASSERT_EQ(fake.Init(16), NPlatform::kOk); }

    // A playing channel of a new sound of that length: loop -1 or 0.
    CChannel Channel(int loopCount, unsigned lengthMs = 1000)
    {
        // The counter gives every call its own file name (sound1.wav, sound2.wav), so sounds of
        // different lengths never share an entry.
        const std::string name = "sound" + std::to_string(++made) + ".wav";
        fake.AddFile(name, lengthMs);
        NPlatform::ISound* sound = nullptr;
        EXPECT_EQ(fake.CreateSound(name, NPlatform::kSound3D | NPlatform::kSoundLoopNormal, &sound),
                  NPlatform::kOk);
        CChannel channel;
        EXPECT_EQ(fake.PlaySound(NPlatform::kFreeChannel, sound, false, &channel), NPlatform::kOk);
        // The sound is created in loop mode, so this count decides when it ends: 0 plays it
        // through once, -1 repeats it without end.
        channel.SetLoopCount(loopCount);
        return channel;
    }

    static NPlatform::SSoundVector PositionOf(const CChannel& channel)
    {
        NPlatform::SSoundVector position, velocity;
        // The call fills in both values; the velocity is fetched only to be dropped.
        channel.Get3DAttributes(position, velocity);
        return position;
    }

    KovTest::CFakeSoundSystem fake;
    int made = 0;
};

TEST_F(SoundComponentTest, Update3DDropsFinishedChannelsAndKeepsTheOrder)
{
    CSoundComponent sound;
    // After 0.2 s only b, 100 ms long, is over: a has 800 ms left and c loops. With b in the
    // middle, its removal also shows whether the remaining two keep their order.
    CChannel a = Channel(0), b = Channel(0, 100), c = Channel(-1);
    sound.AddChannel(a);
    sound.AddChannel(b);
    sound.AddChannel(c);
    fake.Advance(0.2); // b has played its 0.1 s
    // Taken just before the update, so the difference below counts only what Update3D itself did.
    const int updatesBefore = fake.AttributeUpdates;
    sound.Update3D({1, 2, 3}, {});
    ASSERT_EQ(sound.GetChannels().size(), 2u);
    EXPECT_EQ(sound.GetChannels()[0], a);
    EXPECT_EQ(sound.GetChannels()[1], c);
    EXPECT_EQ(PositionOf(a).Z, 3.0f);
    EXPECT_EQ(PositionOf(c).X, 1.0f);
    EXPECT_EQ(fake.AttributeUpdates - updatesBefore, 2) << "the finished channel was updated";
}

TEST_F(SoundComponentTest, StopLoopingLetsOneShotsPlayOut)
{
    CSoundComponent sound;
    CChannel once = Channel(0), looping = Channel(-1), ambient = Channel(-1);
    sound.AddChannel(once);
    sound.AddChannel(looping);
    sound.SetAmbientChannel(ambient);
    sound.StopLooping();
    // The list is emptied although the one-shot plays on: the component lets go of that channel
    // without stopping it.
    EXPECT_TRUE(sound.GetChannels().empty());
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_FALSE(ambient.IsPlaying());
}

TEST_F(SoundComponentTest, StopAllStopsEveryChannelAndNullOnesAreHarmless)
{
    CSoundComponent sound;
    CChannel once = Channel(0), looping = Channel(-1);
    sound.AddChannel(once);
    sound.AddChannel(looping);
    // A default channel refers to no playing sound, and StopAll has to pass over it and still
    // clear the list.
    sound.AddChannel(CChannel());
    sound.StopAll();
    EXPECT_TRUE(sound.GetChannels().empty());
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FALSE(looping.IsPlaying());
    // Nothing held any more: stopping again and updating do nothing.
    sound.StopAll();
    sound.Update3D({}, {});
}

TEST_F(SoundComponentTest, ANewAmbientChannelStopsThePreviousOne)
{
    CSoundComponent sound;
    CChannel first = Channel(-1), second = Channel(-1);
    sound.SetAmbientChannel(first);
    // The same channel must be recognised as the current one. Stopping the previous channel
    // without comparing would silence the sound that was just set.
    sound.SetAmbientChannel(first);
    EXPECT_TRUE(first.IsPlaying()) << "setting the same channel again stopped it";
    sound.SetAmbientChannel(second);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(SoundComponentTest, DestructionStopsLoopsAndAmbientOnly)
{
    CChannel once = Channel(0), looping = Channel(-1), ambient = Channel(-1);
    {
        // The inner scope ends the component's life while the three handles outside it remain to
        // be asked.
        CSoundComponent sound;
        sound.AddChannel(once);
        sound.AddChannel(looping);
        sound.SetAmbientChannel(ambient);
    }
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_FALSE(ambient.IsPlaying());
}

TEST_F(SoundComponentTest, CopyKeepsSoundsButNothingPlaying)
{
    CSoundComponent sound;
    sound.SetAmbient("hum.wav", 0.5f);
    sound.AddSound("a.wav", 1);
    // Leaves a play request waiting, which the copy must not take over; otherwise the sound would
    // be asked for twice.
    sound.PlayFile("b.wav", true, 0.7f);
    sound.AddChannel(Channel(0));
    NObject::ComponentPtr clone = sound.Clone();
    const auto& copy = static_cast<CSoundComponent&>(*clone);
    EXPECT_EQ(copy.GetAmbientName(), "hum.wav");
    EXPECT_EQ(copy.GetAmbientVolume(), 0.5f);
    EXPECT_EQ(copy.GetSounds().at(1).size(), 1u);
    EXPECT_TRUE(copy.GetChannels().empty());
    EXPECT_FALSE(copy.GetAmbientChannel());
    EXPECT_TRUE(static_cast<CSoundComponent&>(*clone).GetRequests().empty());
}
} // namespace

TEST(SoundComponent, PlayRandomSplitsTheDrawRangeEvenly)
{
    CSoundComponent sound;
    sound.PlayRandomWith(3, 1.0f, 100); // an id without sounds does nothing
    EXPECT_TRUE(sound.GetRequests().empty());
    // Stand-ins for loaded sounds: only their addresses are compared.
    char storage[3] = {};
    NSound::CSound* sounds[3];
    for (int i = 0; i < 3; ++i)
    {
        sounds[i] = reinterpret_cast<NSound::CSound*>(&storage[i]);
        sound.AddLoadedSound(sounds[i], 3);
    }
    // The draws run from 0 to 32767, so each of three sounds gets a third of 32768 values, about
    // 10922.67. The pairs sit on both sides of each border: 10922 * 3 = 32766 is still below 32768
    // and picks 0, while 10923 * 3 = 32769 picks 1. Likewise 21845 * 3 = 65535 picks 1 and 21846 *
    // 3 = 65538 picks 2. The top draw must stay at index 2 and not run past the end.
    const std::pair<int, int> draws[] = {{0, 0},     {10922, 0}, {10923, 1},
                                         {21845, 1}, {21846, 2}, {32767, 2}};
    for (const auto& [draw, index] : draws)
    {
        sound.PlayRandomWith(3, 0.25f, draw);
        // Nothing takes requests off the queue here, so they pile up and the newest is at the
        // back.
        const CSoundComponent::PlayRequest& request = sound.GetRequests().back();
        EXPECT_EQ(request.Sound, sounds[index]) << draw;
        EXPECT_EQ(request.Volume, 0.25f);
        EXPECT_FALSE(request.Loop);
    }
}

// ---- The "SoundComponent" element ----------------------------------------------------------

namespace
{
class SoundReaderTest : public KovTest::DefinitionTest
{
protected:
    SoundReaderTest()
    {
        // GoogleTest builds a new fixture for each test, so the reader is registered before every
        // test body; the definitions below rely on it for their SoundComponent element.
        NObjectReaders::RegisterSoundComponentReader(Factory.GetDefinitionReader());
    }
};
} // namespace

TEST_F(SoundReaderTest, EachDocumentYieldsItsComponentAndLogsItsProblems)
{
    using KovTest::Definition;
    // The three faulty definitions expect a message and an empty component list: a sound lacking
    // its file or a readable type leaves no sound component behind.
    ExpectCases({
        {"ambient and one sound",
         Definition("Crate", "<SoundComponent><Ambient volume=\"0.3\">hum.wav</Ambient>"
                             "<Sound><File>a.wav</File><Type type=\"2\"/></Sound>"
                             "</SoundComponent>"),
         true,
         {COMPONENT_SOUND},
         nullptr},
        {"sound without file",
         Definition("x", "<SoundComponent><Sound><Type type=\"1\"/></Sound></SoundComponent>"),
         true,
         {},
         "Missing filename in sound component definition"},
        {"sound without type",
         Definition("x", "<SoundComponent><Sound><File>a.wav</File></Sound></SoundComponent>"),
         true,
         {},
         "Missing sound type in sound component definition"},
        {"sound type in letters",
         Definition("x", "<SoundComponent><Sound><File>a.wav</File><Type type=\"two\"/>"
                         "</Sound></SoundComponent>"),
         true,
         {},
         "Failed reading sound type in sound component definition"},
    });
}

TEST_F(SoundReaderTest, ValuesReachTheComponent)
{
    // Both sounds carry type 2, so they must gather under one id instead of the second replacing
    // the first.
    ObjectPtr prototype = Read(KovTest::Definition(
        "GunObject", "<SoundComponent><Ambient volume=\"0.3\">hum.wav</Ambient>"
                     "<Sound><File>a.wav</File><Type type=\"2\"/></Sound>"
                     "<Sound><File>b.wav</File><Type type=\"2\"/></Sound></SoundComponent>"));
    ASSERT_NE(prototype, nullptr);
    const auto* sound = prototype->Get<CSoundComponent>();
    EXPECT_EQ(sound->GetAmbientName(), "hum.wav");
    // 0.3 has no exact binary form, so the comparison allows a few units in the last place, unlike
    // the exact checks on 0.5 and 0.25 above.
    EXPECT_FLOAT_EQ(sound->GetAmbientVolume(), 0.3f);
    EXPECT_EQ(sound->GetSounds().at(2).size(), 2u);
}
