#pragma once
// Support for the end-to-end tests: the real game under a virtual X display of a chosen
// size, in a throw-away copy of data/, driven with real input and read back from X and from
// the files it writes. Every helper waits with a timeout and never hangs a test.
//
//   KovE2e::CVirtualDisplay display;           // Xvfb on a free display number
//   ASSERT_TRUE(display.Start(1280, 800));
//   KovE2e::CGameFolder folder;                // copy of data/ in a temp folder
//   folder.SetSetting("bWindowed", "1");
//   KovE2e::CGameProcess game;
//   ASSERT_TRUE(game.Start(display, folder));
//   auto window = KovE2e::WaitForWindow(display, "Pallidor", 20s);
//   ASSERT_TRUE(KovE2e::WaitForStartup(game, 60s));   // before reading Errors.txt
//   KovE2e::SendCloseRequest(display, window->id);
//   EXPECT_EQ(game.WaitForExit(20s), 0);

#include "support/VirtualDisplay.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace KovE2e
{
using Seconds = std::chrono::duration<double>;

// Polls the condition every 50 ms until it holds (true) or the timeout passes (false).
bool WaitUntil(const std::function<bool()>& condition, Seconds timeout);

// A virtual X screen; Xvfb picks a free display number itself. Start(width, height), Stop()
// and Name() (":N", empty before Start).
using CVirtualDisplay = KovTest::CXvfbServer;

// A copy of the repository's data/ folder (the game's working folder) in a fresh temporary
// folder, removed at destruction unless KOV_E2E_KEEP is set in the environment.
class CGameFolder
{
public:
    CGameFolder();
    ~CGameFolder();
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    std::filesystem::path operator/(const std::string& relative) const { return Path_ / relative; }

    // Sets key=value in "Game Data/KOV.ini": replaces the key's lines, or appends one.
    void SetSetting(const std::string& key, const std::string& value);
    void WriteFile(const std::string& relative, const std::string& content) const;
    // The file's content; empty when it does not exist.
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::filesystem::path Path_;
};

// The game process ("kov", the build's binary) with the folder as working directory and the
// display as DISPLAY. Its stdout and stderr go to files beside the folder.
class CGameProcess
{
public:
    CGameProcess() = default;
    ~CGameProcess();
    CGameProcess(const CGameProcess&) = delete;
    CGameProcess& operator=(const CGameProcess&) = delete;

    // The next Start runs the game inside that network namespace (a name under
    // /run/netns, as "ip netns add" makes it) with its own host name; needs root.
    void SetNetworkNamespace(const std::string& name, const std::string& hostName)
    {
        Namespace_ = name;
        HostName_ = hostName;
    }
    // extraEnvironment entries are "NAME=value".
    bool Start(const CVirtualDisplay& display, const CGameFolder& folder,
               const std::vector<std::string>& extraEnvironment = {});
    bool IsRunning();
    // The exit status (0..255) once the process ended within the timeout; -1 for a signal,
    // nullopt when it is still running.
    std::optional<int> WaitForExit(Seconds timeout);
    void Kill();
    pid_t Pid() const { return Pid_; }
    // What the game wrote to stderr so far (for failure messages).
    std::string Stderr() const;
    // Whether the game has said on stderr that its start-up finished (kStartupFinished).
    bool StartupFinished() const;

private:
    pid_t Pid_ = -1;
    std::optional<int> Status_;
    std::string Namespace_, HostName_;
    std::filesystem::path StderrPath_;
};

// The line the game writes to stderr once every start-up step has run: from then on
// Errors.txt holds every start-up report.
inline constexpr const char* kStartupFinished = "Start-up finished";

// Waits until the game's start-up has finished (true), or it ended or the timeout passed.
// The window appears seven steps before the object definitions are read: a test that
// reads Errors.txt for start-up reports waits for this first.
bool WaitForStartup(CGameProcess& game, Seconds timeout);

struct SWindowInfo
{
    unsigned long id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
};

// Runs a shell command with DISPLAY set to the display; returns its stdout, and its exit
// status in status when given.
std::string RunOnDisplay(const CVirtualDisplay& display, const std::string& command,
                         int* status = nullptr);

// The root window's direct children (the top-level windows, mapped or not): ids, names and
// geometry; viewable stays false (GetWindowInfo reads the map state).
std::vector<SWindowInfo> ListTopLevelWindows(const CVirtualDisplay& display);
// The geometry and map state of one window.
std::optional<SWindowInfo> GetWindowInfo(const CVirtualDisplay& display, unsigned long id);
// The first top-level window with exactly this name (and viewable, when asked).
std::optional<SWindowInfo> WaitForWindow(const CVirtualDisplay& display, const std::string& name,
                                         Seconds timeout, bool viewableOnly = true);

// Gives the window the keyboard focus and types xdotool key names ("Return", "Print",
// "grave", "a") as real input.
bool SendKeys(const CVirtualDisplay& display, unsigned long window,
              const std::vector<std::string>& keys);
// Sends the key as an event addressed to the window (works for SDL's message boxes, which
// take no focus without a window manager).
bool SendKeyToWindow(const CVirtualDisplay& display, unsigned long window, const std::string& key);
// Closes an SDL message box with Return, sent again every two seconds until the box is gone
// (a key that comes before the box reads its events is lost on a loaded machine); false
// when it is still there after the timeout.
bool DismissBox(const CVirtualDisplay& display, unsigned long box, Seconds timeout);
// The window manager's close request (WM_DELETE_WINDOW), which SDL turns into its quit event.
bool SendCloseRequest(const CVirtualDisplay& display, unsigned long window);

// Holds the key down (xdotool keydown) until the condition holds or the timeout passes,
// then lets it go; true when the condition held. A tap can fall between two frames of a
// slow game; a key held until its effect shows cannot, and it is pressed only once.
bool HoldKeyUntil(const CVirtualDisplay& display, unsigned long window, const std::string& key,
                  const std::function<bool()>& condition, Seconds timeout);

// Waits until the file exists and the predicate (if any) holds for its content.
bool WaitForFile(const std::filesystem::path& path, Seconds timeout,
                 const std::function<bool(const std::string&)>& predicate = {});
// Whether the bytes are a whole PNG file: the signature first and the IEND chunk last (a
// file still being written has neither its end nor, at first, its start).
bool IsCompletePng(const std::string& bytes);
// Waits until the file is a complete PNG.
bool WaitForCompletePng(const std::filesystem::path& path, Seconds timeout);
// Holds Print Screen until the screenshot is a complete PNG at path.
bool TakeScreenshot(const CVirtualDisplay& display, unsigned long window,
                    const std::filesystem::path& path, Seconds timeout);

// A picture as 8-bit RGB, rows from the top. Tests check the size before reading pixels;
// a pixel outside the picture (or of an empty one) reads as black all the same, never
// outside the buffer.
struct SImage
{
    int width = 0, height = 0;
    std::string rgb;
    bool HasSize(int w, int h) const { return width == w && height == h; }
    const std::uint8_t* At(int x, int y) const
    {
        static const std::uint8_t kOutside[3] = {0, 0, 0};
        if (x < 0 || y < 0 || x >= width || y >= height ||
            rgb.size() < std::size_t(width) * std::size_t(height) * 3)
        {
            return kOutside;
        }
        return reinterpret_cast<const std::uint8_t*>(rgb.data()) +
               (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    }
};

// ImageMagick's reading of a picture as RGB bytes. source is its argument as the shell takes
// it: a quoted file name, or "x:" and a window id. 0 x 0 when it cannot be read.
SImage ReadImage(const CVirtualDisplay& display, const std::string& source);

// The game's numbered screenshot ("Screenshots/Kov_Screenshot_<number>.png" in the folder)
// taken by holding Print Screen until it is whole, then read; 0 x 0 when none came within
// the timeout.
SImage ShootNumbered(const CVirtualDisplay& display, const CGameFolder& folder,
                     unsigned long window, int number, Seconds timeout);
} // namespace KovE2e
