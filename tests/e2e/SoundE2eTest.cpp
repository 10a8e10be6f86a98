// The real game with sound on, its output written to a wave file by OpenAL Soft's wave
// backend (what a sound card would have played): the title song plays at the main menu,
// and the screenshot's shutter click is heard when Print Screen is pressed, against
// silence before it with the music off. Errors.txt reports no sound errors.
//
// The gun's firing sounds ("start_shooting.mp3", "shooting.wav") will be checked the same
// way once firing and the gun exist; today the click stands in for a played effect.

#include "support/KovE2e.h"

#include "platform/audio/SoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
constexpr const char* kTitle = "Pallidor";

// The game's output goes to this file of the folder's parent (outside the game's data).
struct SWaveOutput
{
    explicit SWaveOutput(const KovE2e::CGameFolder& folder)
        : File(folder.Path().parent_path() / "sound-output.wav"),
          Config(folder.Path().parent_path() / "alsoft.conf")
    {
        std::ofstream(Config) << "[general]\ndrivers=wave\n[wave]\nfile=" << File.string() << "\n";
    }
    ~SWaveOutput()
    {
        std::error_code error;
        fs::remove(File, error);
        fs::remove(Config, error);
    }
    std::vector<std::string> Environment() const
    {
        return {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + Config.string()};
    }
    std::uintmax_t Size() const
    {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(File, error);
        return error ? 0 : size;
    }
    // Waits until at least `seconds` more of output than `from` bytes are written (the
    // wave backend writes 44100 stereo float frames a second, in real time).
    bool WaitForMore(std::uintmax_t from, double seconds, KovE2e::Seconds timeout) const
    {
        const auto bytes = static_cast<std::uintmax_t>(seconds * 44100 * 2 * 4);
        return KovE2e::WaitUntil([&] { return Size() >= from + bytes; }, timeout);
    }

    fs::path File, Config;
};

// The peak and the RMS of channel 0 over frames [first, last).
struct SLevel
{
    double Peak = 0.0, Rms = 0.0;
};

SLevel LevelOf(const NPlatform::SDecodedSound& sound, std::size_t first, std::size_t last)
{
    SLevel level;
    last = std::min(last, sound.Frames());
    for (std::size_t f = first; f < last; ++f)
    {
        const double s = sound.Samples[f * std::size_t(sound.Channels)];
        level.Peak = std::max(level.Peak, std::abs(s));
        level.Rms += s * s;
    }
    level.Rms = last > first ? std::sqrt(level.Rms / double(last - first)) : 0.0;
    return level;
}

// The byte offset where the samples of a RIFF wave file start, and the bytes of one frame.
bool DataLayout(const fs::path& file, std::uintmax_t& dataStart, unsigned& frameBytes)
{
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12))
    {
        return false;
    }
    char header[8];
    while (in.read(header, 8))
    {
        const std::uint32_t size = std::uint8_t(header[4]) | std::uint8_t(header[5]) << 8 |
                                   std::uint8_t(header[6]) << 16 |
                                   std::uint32_t(std::uint8_t(header[7])) << 24;
        if (std::string(header, 4) == "fmt ")
        {
            char fmt[16];
            in.read(fmt, 16);
            frameBytes = std::uint8_t(fmt[12]) | std::uint8_t(fmt[13]) << 8;
            in.seekg(size - 16, std::ios::cur);
        }
        else if (std::string(header, 4) == "data")
        {
            dataStart = static_cast<std::uintmax_t>(in.tellg());
            return frameBytes > 0;
        }
        else
        {
            in.seekg(size, std::ios::cur);
        }
    }
    return false;
}

// Sound errors the log may hold: none of these should be there.
void ExpectNoSoundErrors(const KovE2e::CGameFolder& folder)
{
    const std::string log = folder.ReadFile("Errors.txt");
    for (const char* text : {"sound", "BGM", "FMOD"})
    {
        EXPECT_EQ(log.find(text), std::string::npos) << log;
    }
}

TEST(SoundE2eTest, TheTitleSongPlaysAtTheMainMenu)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    folder.SetSetting("bSound", "1");
    folder.SetSetting("bMusic", "1");
    const SWaveOutput output(folder);
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder, output.Environment()));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    // Three seconds of the main menu, counted once start-up has finished (the output runs
    // from the sound step on, and a slow start-up would fill it with silence).
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();
    ASSERT_TRUE(output.WaitForMore(output.Size(), 3.0, 60s)) << game.Stderr();
    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    ASSERT_EQ(game.WaitForExit(60s), 0) << game.Stderr();

    NPlatform::SDecodedSound written;
    std::string error;
    ASSERT_TRUE(NPlatform::ReadSoundFile(output.File.string(), written, &error)) << error;
    ASSERT_GT(written.Frames(), std::size_t(written.SampleRate) * 2);
    // The song plays at 0.4 from its first update; its last two seconds here are music (the
    // quiet pads of its introduction: an RMS near 0.02, where silence is 0).
    const std::size_t end = written.Frames();
    const SLevel music = LevelOf(written, end - std::size_t(written.SampleRate) * 2, end);
    EXPECT_GT(music.Rms, 0.004) << "silent where the title song was expected";
    EXPECT_GT(music.Peak, 0.02);
    ExpectNoSoundErrors(folder);
}

TEST(SoundE2eTest, PrintScreenIsHeardAsTheShutterClick)
{
    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(1280, 800));
    KovE2e::CGameFolder folder;
    folder.SetSetting("bSound", "1");
    // The music off, so that the click is the only sound.
    folder.SetSetting("bMusic", "0");
    const SWaveOutput output(folder);
    KovE2e::CGameProcess game;
    ASSERT_TRUE(game.Start(display, folder, output.Environment()));
    const auto window = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(window) << game.Stderr();
    ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s)) << game.Stderr();
    ASSERT_TRUE(output.WaitForMore(output.Size(), 1.0, 60s)) << game.Stderr();

    const std::uintmax_t beforePress = output.Size();
    // Held until the picture is written: a tap can fall between two frames.
    ASSERT_TRUE(KovE2e::TakeScreenshot(display, window->id,
                                       folder / "Screenshots/Kov_Screenshot_1.png", 60s))
        << game.Stderr();
    ASSERT_TRUE(output.WaitForMore(output.Size(), 1.0, 60s)) << game.Stderr();
    ASSERT_TRUE(KovE2e::SendCloseRequest(display, window->id));
    ASSERT_EQ(game.WaitForExit(60s), 0) << game.Stderr();

    NPlatform::SDecodedSound written;
    std::string error;
    ASSERT_TRUE(NPlatform::ReadSoundFile(output.File.string(), written, &error)) << error;
    std::uintmax_t dataStart = 0;
    unsigned frameBytes = 0;
    ASSERT_TRUE(DataLayout(output.File, dataStart, frameBytes));
    const std::size_t pressFrame =
        beforePress > dataStart ? std::size_t((beforePress - dataStart) / frameBytes) : 0;
    ASSERT_GT(pressFrame, std::size_t(written.SampleRate) / 2);
    ASSERT_GT(written.Frames(), pressFrame);

    const SLevel before = LevelOf(written, 0, pressFrame);
    const SLevel after = LevelOf(written, pressFrame, written.Frames());
    EXPECT_LT(before.Peak, 0.001) << "sound before anything was played";
    EXPECT_GT(after.Peak, 0.05) << "the click was not heard";
    ExpectNoSoundErrors(folder);
}
} // namespace
