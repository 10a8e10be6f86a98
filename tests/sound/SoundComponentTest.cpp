// The sound component: its channels, one-shots and loops, copies and random picks; and its
// definition reader.

#include "sound/SoundComponent.h"
#include "sound/SoundComponentReader.h"
#include "support/DefinitionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace NObject;

namespace
{
class CFakeChannel : public NSound::ISoundChannel
{
public:
    CFakeChannel(int loopCount, bool playing) : Loop(loopCount), Playing(playing) {}
    bool IsPlaying() const override { return Playing; }
    int GetLoopCount() const override { return Loop; }
    void Set3DAttributes(const NMath::Vector3& position, const NMath::Vector3&) override
    {
        Position = position;
        ++Updates;
    }
    void Stop() override
    {
        Playing = false;
        ++Stops;
    }

    int Loop;
    bool Playing;
    NMath::Vector3 Position;
    int Updates = 0;
    int Stops = 0;
};

std::shared_ptr<CFakeChannel> Channel(int loopCount, bool playing = true)
{
    return std::make_shared<CFakeChannel>(loopCount, playing);
}
} // namespace

TEST(SoundComponent, Update3DDropsFinishedChannelsAndKeepsTheOrder)
{
    CSoundComponent sound;
    auto a = Channel(0), b = Channel(0, false), c = Channel(-1);
    sound.AddChannel(a);
    sound.AddChannel(b);
    sound.AddChannel(c);
    sound.Update3D({1, 2, 3}, {});
    ASSERT_EQ(sound.GetChannels().size(), 2u);
    EXPECT_EQ(sound.GetChannels()[0], a);
    EXPECT_EQ(sound.GetChannels()[1], c);
    EXPECT_EQ(a->Position, NMath::Vector3(1, 2, 3));
    EXPECT_EQ(b->Updates, 0);
}

TEST(SoundComponent, StopLoopingLetsOneShotsPlayOut)
{
    CSoundComponent sound;
    auto once = Channel(0), looping = Channel(-1), ambient = Channel(-1);
    sound.AddChannel(once);
    sound.AddChannel(looping);
    sound.SetAmbientChannel(ambient);
    sound.StopLooping();
    EXPECT_TRUE(sound.GetChannels().empty());
    EXPECT_TRUE(once->Playing);
    EXPECT_FALSE(looping->Playing);
    EXPECT_FALSE(ambient->Playing);
}

TEST(SoundComponent, DestructionStopsLoopsAndAmbientOnly)
{
    auto once = Channel(0), looping = Channel(-1), ambient = Channel(-1);
    {
        CSoundComponent sound;
        sound.AddChannel(once);
        sound.AddChannel(looping);
        sound.SetAmbientChannel(ambient);
    }
    EXPECT_TRUE(once->Playing);
    EXPECT_FALSE(looping->Playing);
    EXPECT_FALSE(ambient->Playing);
}

TEST(SoundComponent, CopyKeepsSoundsButNothingPlaying)
{
    CSoundComponent sound;
    sound.SetAmbient("hum.wav", 0.5f);
    sound.AddSound("a.wav", 1);
    sound.PlayFile("b.wav", true, 0.7f);
    sound.AddChannel(Channel(0));
    ComponentPtr clone = sound.Clone();
    const auto& copy = static_cast<CSoundComponent&>(*clone);
    EXPECT_EQ(copy.GetAmbientName(), "hum.wav");
    EXPECT_EQ(copy.GetAmbientVolume(), 0.5f);
    EXPECT_EQ(copy.GetSounds().at(1).size(), 1u);
    EXPECT_TRUE(copy.GetChannels().empty());
    EXPECT_TRUE(static_cast<CSoundComponent&>(*clone).GetRequests().empty());
}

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
    const std::pair<int, int> draws[] = {{0, 0},     {10922, 0}, {10923, 1},
                                         {21845, 1}, {21846, 2}, {32767, 2}};
    for (const auto& [draw, index] : draws)
    {
        sound.PlayRandomWith(3, 0.25f, draw);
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
        NObjectReaders::RegisterSoundComponentReader(Factory.GetDefinitionReader());
    }
};
} // namespace

TEST_F(SoundReaderTest, EachDocumentYieldsItsComponentAndLogsItsProblems)
{
    using KovTest::Definition;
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
    ObjectPtr prototype = Read(KovTest::Definition(
        "GunObject", "<SoundComponent><Ambient volume=\"0.3\">hum.wav</Ambient>"
                     "<Sound><File>a.wav</File><Type type=\"2\"/></Sound>"
                     "<Sound><File>b.wav</File><Type type=\"2\"/></Sound></SoundComponent>"));
    ASSERT_NE(prototype, nullptr);
    const auto* sound = prototype->Get<CSoundComponent>();
    EXPECT_EQ(sound->GetAmbientName(), "hum.wav");
    EXPECT_FLOAT_EQ(sound->GetAmbientVolume(), 0.3f);
    EXPECT_EQ(sound->GetSounds().at(2).size(), 2u);
}
