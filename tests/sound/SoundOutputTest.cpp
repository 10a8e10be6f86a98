// The sound system on the real OpenAL Soft, with its wave-file output (what a sound card
// would have played, written to a file): an effect and then a song are played through the
// engine from the game's folders, and both are found in the written file at their own
// frequencies, in that order.

#include "core/GameSettings.h"
#include "sound/SoundEngine.h"
#include "support/LogCapture.h"
#include "support/SoundFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace std::chrono_literals;

namespace
{
// Runs the sound stage every 10 ms, as frames would, for the given time.
void RunFrames(CSoundEngine& engine, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(10ms);
        const auto now = std::chrono::steady_clock::now();
        g_FrameDelta = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Update();
    }
}

TEST(SoundOutputTest, AnEffectAndThenASongAreInTheWrittenOutput)
{
    KovTest::CTempFolder folder(true);
    const auto output = folder.Path() / "output.wav";
    folder.Write("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + output.string() + "\n");
    // Before the first OpenAL call of the process.
    setenv("ALSOFT_CONF", (folder.Path() / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    ASSERT_TRUE(KovTest::WriteTone(folder.Path() / "Assets/Sounds/Effects/beep.wav", 880.0, 0.4));
    ASSERT_TRUE(KovTest::WriteTone(folder.Path() / "Assets/Sounds/Music/tune.mp3", 330.0, 5.0, 2));

    const SGameSettings saved = g_Settings;
    g_Settings.bSound = g_Settings.bMusic = true;
    LogCapture logs;
    {
        CSoundEngine engine;
        ASSERT_TRUE(engine.Init());
        RunFrames(engine, 200ms);
        engine.PlaySound("beep.wav", false, false);
        RunFrames(engine, 700ms);
        engine.QueueSong("tune.mp3");
        RunFrames(engine, 1200ms);
    } // closing the output completes the file
    g_Settings = saved;
    EXPECT_EQ(logs.ErrorCount(), 0);

    NPlatform::SDecodedSound written;
    std::string error;
    ASSERT_TRUE(NPlatform::ReadSoundFile(output.string(), written, &error)) << error;
    ASSERT_GT(written.Frames(), std::size_t(written.SampleRate)) << "less than a second written";
    // In 50 ms windows: where the beep is, and where the song is.
    const std::size_t window = std::size_t(written.SampleRate) / 20;
    std::size_t firstBeep = 0, firstSong = 0;
    double loudestBeep = 0.0, loudestSong = 0.0;
    for (std::size_t start = 0; start + window <= written.Frames(); start += window)
    {
        const double beep = KovTest::ToneLevel(written, 880.0, start, window);
        const double song = KovTest::ToneLevel(written, 330.0, start, window);
        if (beep > 0.05 && !firstBeep)
        {
            firstBeep = start / window + 1;
        }
        if (song > 0.03 && !firstSong)
        {
            firstSong = start / window + 1;
        }
        loudestBeep = std::max(loudestBeep, beep);
        loudestSong = std::max(loudestSong, song);
    }
    EXPECT_GT(firstBeep, 0u) << "no effect in the output; loudest " << loudestBeep;
    EXPECT_GT(firstSong, 0u) << "no song in the output; loudest " << loudestSong;
    EXPECT_LT(firstBeep, firstSong);
}
} // namespace
