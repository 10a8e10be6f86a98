/*
 * Builds a throw-away game folder, runs the game in it as a child process on a virtual X display,
 * feeds it input and reads back windows, pictures and files. A folder must outlive the game
 * started in it, because the game's working directory and output files lie under the folder's
 * temporary root. The waiting goes through WaitUntil, which polls a condition until a deadline.
 * Apart from the close request, which speaks Xlib directly, the X helpers build command lines for
 * xwininfo, xdotool and ImageMagick, run them through RunOnDisplay and judge them by exit status
 * or parsed output.
 */
#include "KovE2e.h"

#include "core/StringHelpers.h"
#include "support/TempFolder.h"

#include <X11/Xlib.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace KovE2e
{
namespace
{
// Waits for a child with a timeout; the status once it ended.
std::optional<int> WaitChild(pid_t pid, Seconds timeout)
{
    // Stays empty in two cases: the child is still running at the timeout, or waitpid fails
    // because there is no such child to wait for.
    std::optional<int> result;
    WaitUntil(
        [&]
        {
            int status = 0;
            // WNOHANG makes each poll return at once, so a timeout of 0 is a single look at the
            // child. A successful call also reaps it, after which its status cannot be asked for
            // again; CGameProcess therefore stores it.
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
            {
                // exit(3) gives 3; a child ended by a signal has no exit status and gives -1.
                result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
            return done < 0; // not our child any more
        },
        timeout);
    return result;
}

void StopChild(pid_t pid)
{
    // kill() with 0 would signal our whole process group, and with -1 every process we may signal.
    if (pid <= 0)
    {
        return;
    }
    // SIGTERM gives the game five seconds to end by itself. SIGKILL cannot be ignored, and the
    // second wait reaps the child so that no zombie stays behind.
    kill(pid, SIGTERM);
    if (!WaitChild(pid, Seconds(5)))
    {
        kill(pid, SIGKILL);
        WaitChild(pid, Seconds(5));
    }
}

// Makes the text one literal shell word. An apostrophe cannot stand inside single quotes, so the
// quotes are closed, an escaped one is added and they are opened again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
    {
        if (c == '\'')
        {
            quoted += "'\\''";
        }
        else
        {
            quoted += c;
        }
    }
    return quoted + "'";
}

// "DISPLAY=:5" gives "DISPLAY"; an entry without '=' is returned whole.
std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}
} // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. A condition that itself takes long can overrun the timeout by
// its own duration.
bool WaitUntil(const std::function<bool()>& condition, Seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        if (condition())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// ---- Game folder --------------------------------------------------------------------------

CGameFolder::CGameFolder()
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kov-e2e-XXXXXX";
    const char* made = mkdtemp(pattern);
    const fs::path root = made ? fs::path(made) : fs::temp_directory_path() / "kov-e2e";
    // The game gets a subfolder, which leaves room beside it for the stdout and stderr files. The
    // destructor removes the parent and so takes both along.
    Path_ = root / "game";
    fs::create_directories(Path_);
    const fs::path source = fs::path(KOV_SOURCE_DIR) / "data";
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
    {
        const std::string name = entry.path().filename().string();
        // Outputs of earlier runs in the repository's data/ are not part of the game.
        if (name == "Errors.txt" || name == "Screenshots")
        {
            continue;
        }
        fs::copy(entry.path(), Path_ / name,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
}

CGameFolder::~CGameFolder()
{
    // Only the variable's presence counts; an empty value keeps the folder too.
    if (!std::getenv("KOV_E2E_KEEP"))
    {
        // With an error_code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code error;
        fs::remove_all(Path_.parent_path(), error);
    }
}

void CGameFolder::SetSetting(const std::string& key, const std::string& value)
{
    const std::string relative = "Game Data/KOV.ini";
    std::istringstream in(ReadFile(relative));
    std::string out, line;
    bool replaced = false;
    while (std::getline(in, line))
    {
        std::string compact = line;
        RemoveSpaces(compact);
        // A prefix test on the line without its spaces: for the key bWindowed, "bWindowed = 0"
        // matches, while "bWindowedX=0" does not, because the '=' is part of the prefix.
        if (compact.rfind(key + "=", 0) == 0)
        {
            // The new value takes the place of the key's first line, and further lines with the
            // same key are dropped, so exactly one remains.
            if (!replaced)
            {
                out += key + "=" + value + "\n";
                replaced = true;
            }
            continue;
        }
        out += line + "\n";
    }
    if (!replaced)
    {
        out += key + "=" + value + "\n";
    }
    WriteFile(relative, out);
}

void CGameFolder::WriteFile(const std::string& relative, const std::string& content) const
{
    const fs::path path = Path_ / relative;
    // Lets a caller write into a subfolder that does not exist yet.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string CGameFolder::ReadFile(const std::string& relative) const
{
    return KovTest::ReadFile(Path_ / relative);
}

bool CGameFolder::Exists(const std::string& relative) const
{
    std::error_code error;
    return fs::exists(Path_ / relative, error);
}

// ---- Game process -------------------------------------------------------------------------

CGameProcess::~CGameProcess()
{
    Kill();
}

bool CGameProcess::Start(const CVirtualDisplay& display, const CGameFolder& folder,
                         const std::vector<std::string>& extraEnvironment)
{
    // One object can start the game several times: a game still running is stopped first. Kill
    // leaves a status behind, which has to be cleared or IsRunning would report the new process as
    // ended.
    Kill();
    Status_.reset();
    StderrPath_ = folder.Path().parent_path() / "kov-stderr.txt";
    const fs::path stdoutPath = folder.Path().parent_path() / "kov-stdout.txt";

    // Defaults first, then the caller's entries, each name once (the last one wins).
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        environment.emplace_back(*entry);
    }
    std::vector<std::string> overrides = {
        "DISPLAY=" + display.Name(),
        // System libraries (D-Bus, Mesa) keep allocations until exit; leaks are the unit
        // tests' business, and a leak report would change the exit status under test.
        "ASAN_OPTIONS=detect_leaks=0",
        "ALSOFT_DRIVERS=null",
    };
    overrides.insert(overrides.end(), extraEnvironment.begin(), extraEnvironment.end());
    for (const std::string& entry : overrides)
    {
        const std::string name = NameOf(entry);
        // Removing earlier entries of the same name lets the later one win: a caller's
        // "ALSOFT_DRIVERS=pulse" replaces the inherited value and the null driver set above.
        std::erase_if(environment, [&](const std::string& e) { return NameOf(e) == name; });
        environment.push_back(entry);
    }
    // These pointers lead into the strings of environment, which must not be changed or destroyed
    // before execve.
    std::vector<char*> envp;
    for (std::string& entry : environment)
    {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    // All strings are built before fork. In the child of a threaded process another thread's lock,
    // such as the allocator's, may stay held for ever, so the child should keep to plain system
    // calls.
    const std::string binary = KOV_GAME_BINARY;
    const std::string namespacePath = Namespace_.empty() ? "" : "/run/netns/" + Namespace_;
    const std::string hostName = HostName_;
    const std::string workingFolder = folder.Path().string();
    const std::string errPath = StderrPath_.string();
    const std::string outPath = stdoutPath.string();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        return false;
    }
    if (pid == 0)
    {
        // The game ends with the test that started it, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died between fork and prctl, the death signal would never come; a changed
        // parent id reveals that. Linux sends the signal when the thread that forked ends, so
        // Start belongs on a thread that outlives the game.
        if (getppid() != parent)
        {
            _exit(126);
        }
        if (!namespacePath.empty())
        {
            const int space = open(namespacePath.c_str(), O_RDONLY | O_CLOEXEC);
            // The separate UTS namespace comes before sethostname, so that the new name applies to
            // the game alone and not to the whole machine.
            if (space < 0 || setns(space, CLONE_NEWNET) != 0 || unshare(CLONE_NEWUTS) != 0 ||
                sethostname(hostName.c_str(), hostName.size()) != 0)
            {
                _exit(125);
            }
            close(space);
        }
        if (chdir(workingFolder.c_str()) != 0)
        {
            _exit(126);
        }
        // O_TRUNC empties the files of an earlier run in the same folder.
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
        execve(binary.c_str(), argv, envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the test program. 127 means
        // the binary could not be executed, 126 a lost parent or a failed chdir, 125 a failed
        // namespace set-up.
        _exit(127);
    }
    // True means only that the fork worked. A failure in the child before or at execve shows up
    // later, as its exit status in WaitForExit.
    Pid_ = pid;
    return true;
}

bool CGameProcess::IsRunning()
{
    if (Pid_ <= 0 || Status_)
    {
        return false;
    }
    // A finished game is reaped here and its status kept, so a later WaitForExit still returns it.
    Status_ = WaitChild(Pid_, Seconds(0));
    return !Status_;
}

std::optional<int> CGameProcess::WaitForExit(Seconds timeout)
{
    // After Kill there is no process left to wait for, but the last status is still handed out; it
    // is empty if no game was started.
    if (Pid_ <= 0)
    {
        return Status_;
    }
    if (!Status_)
    {
        Status_ = WaitChild(Pid_, timeout);
    }
    return Status_;
}

void CGameProcess::Kill()
{
    // A game that has already been reaped is not signalled, since the system may have given its
    // process id to another process. Its real exit status is kept, while one stopped here counts
    // as -1.
    if (Pid_ > 0 && !Status_)
    {
        StopChild(Pid_);
        Status_ = -1;
    }
    Pid_ = -1;
}

std::string CGameProcess::Stderr() const
{
    return KovTest::ReadFile(StderrPath_);
}

bool CGameProcess::StartupFinished() const
{
    return Stderr().find(kStartupFinished) != std::string::npos;
}

bool WaitForStartup(CGameProcess& game, Seconds timeout)
{
    bool finished = false;
    WaitUntil(
        [&]
        {
            finished = game.StartupFinished();
            // A game that ends early stops the wait at once instead of using up the timeout.
            return finished || !game.IsRunning();
        },
        timeout);
    // The line may have come just before the process ended.
    return finished || game.StartupFinished();
}

// ---- X helpers ----------------------------------------------------------------------------

std::string RunOnDisplay(const CVirtualDisplay& display, const std::string& command, int* status)
{
    // The shell applies the DISPLAY prefix and the redirection to one simple command, so command
    // should not be a list or a pipeline.
    const std::string full = "DISPLAY=" + display.Name() + " " + command + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
    {
        if (status)
        {
            *status = -1;
        }
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t n = 0;
    // Appending by count keeps zero bytes, which ReadImage needs for raw pixels. Reading to the
    // end before pclose also keeps the command from blocking on a full pipe.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    {
        output.append(buffer.data(), n);
    }
    const int result = pclose(pipe);
    if (status)
    {
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }
    return output;
}

std::vector<SWindowInfo> ListTopLevelWindows(const CVirtualDisplay& display)
{
    // Lines like:  0x200002 "Pallidor": ("Pallidor" "Pallidor")  1280x800+0+0  +0+0
    //         or:  0x200001 (has no name): ()  1x1+-1+-1  +-1+-1
    std::vector<SWindowInfo> windows;
    std::istringstream in(RunOnDisplay(display, "xwininfo -root -children"));
    std::string text;
    while (std::getline(in, text))
    {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos || text.compare(start, 2, "0x") != 0)
        {
            continue;
        }
        SWindowInfo info;
        char* end = nullptr;
        // Base 16 accepts the 0x prefix, and end is left on the blank after the id, so a name's
        // opening quote stands at at + 1.
        info.id = std::strtoul(text.c_str() + start, &end, 16);
        std::size_t at = std::size_t(end - text.c_str());
        if (at + 1 < text.size() && text[at + 1] == '"')
        {
            // Looking for the quote together with the colon and blank lets a name contain quotes
            // itself.
            const std::size_t close = text.find("\": ", at + 2);
            if (close == std::string::npos)
            {
                continue;
            }
            info.name = text.substr(at + 2, close - at - 2);
            at = close;
        }
        // The geometry follows the class list in parentheses.
        const std::size_t classes = text.find("): (", at);
        // The class list ends with a parenthesis and two blanks, so the geometry begins three
        // characters later, at "1280x800+0+0" in the first example. For a nameless window the
        // search starts at the class list, behind "(has no name)".
        const std::size_t geometryAt =
            text.find(")  ", classes == std::string::npos ? at : classes + 3);
        // %d takes a sign, so "1x1+-1+-1" gives the position -1, -1. A line without all four
        // numbers is skipped.
        if (geometryAt == std::string::npos ||
            std::sscanf(text.c_str() + geometryAt + 3, "%dx%d+%d+%d", &info.width, &info.height,
                        &info.x, &info.y) != 4)
        {
            continue;
        }
        windows.push_back(info);
    }
    return windows;
}

std::optional<SWindowInfo> GetWindowInfo(const CVirtualDisplay& display, unsigned long id)
{
    int status = 0;
    const std::string text = RunOnDisplay(display, "xwininfo -id " + std::to_string(id), &status);
    // A window that no longer exists makes xwininfo fail; DismissBox takes the empty result as the
    // box being gone.
    if (status != 0)
    {
        return std::nullopt;
    }
    SWindowInfo info;
    info.id = id;
    // atoi skips the blanks after the label, so "Width: 1280" gives 1280; a missing label gives 0.
    auto number = [&](const std::string& label)
    {
        const std::size_t at = text.find(label);
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
    };
    info.x = number("Absolute upper-left X:");
    info.y = number("Absolute upper-left Y:");
    info.width = number("Width:");
    info.height = number("Height:");
    info.viewable = text.find("Map State: IsViewable") != std::string::npos;
    const std::size_t quote = text.find('"');
    if (quote != std::string::npos)
    {
        info.name = text.substr(quote + 1, text.find('"', quote + 1) - quote - 1);
    }
    return info;
}

std::optional<SWindowInfo> WaitForWindow(const CVirtualDisplay& display, const std::string& name,
                                         Seconds timeout, bool viewableOnly)
{
    std::optional<SWindowInfo> found;
    WaitUntil(
        [&]
        {
            for (SWindowInfo& window : ListTopLevelWindows(display))
            {
                if (window.name != name)
                {
                    continue;
                }
                // The map state costs an xwininfo run: only for the window asked for.
                const std::optional<SWindowInfo> detail = GetWindowInfo(display, window.id);
                // The window can vanish between the listing and this query; it then counts as not
                // viewable.
                window.viewable = detail && detail->viewable;
                if (window.viewable || !viewableOnly)
                {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

bool SendKeys(const CVirtualDisplay& display, unsigned long window,
              const std::vector<std::string>& keys)
{
    int status = 0;
    // xdotool key without a window sends its input to whichever window has the focus, so the focus
    // has to be set first.
    RunOnDisplay(display, "xdotool windowfocus " + std::to_string(window), &status);
    if (status != 0)
    {
        return false;
    }
    std::string command = "xdotool key --delay 60";
    for (const std::string& key : keys)
    {
        command += " " + ShellQuote(key);
    }
    RunOnDisplay(display, command, &status);
    return status == 0;
}

bool HoldKeyUntil(const CVirtualDisplay& display, unsigned long window, const std::string& key,
                  const std::function<bool()>& condition, Seconds timeout)
{
    int status = 0;
    RunOnDisplay(display, "xdotool windowfocus " + std::to_string(window), &status);
    if (status != 0)
    {
        return false;
    }
    RunOnDisplay(display, "xdotool keydown " + ShellQuote(key), &status);
    if (status != 0)
    {
        return false;
    }
    const bool held = WaitUntil(condition, timeout);
    // Sent after a timeout as well, otherwise the key would stay down on the display and disturb
    // whatever input follows.
    RunOnDisplay(display, "xdotool keyup " + ShellQuote(key), &status);
    return held && status == 0;
}

bool SendKeyToWindow(const CVirtualDisplay& display, unsigned long window, const std::string& key)
{
    int status = 0;
    RunOnDisplay(display, "xdotool key --window " + std::to_string(window) + " " + ShellQuote(key),
                 &status);
    // Tells that xdotool ran well, not that the window acted on the key.
    return status == 0;
}

bool DismissBox(const CVirtualDisplay& display, unsigned long box, Seconds timeout)
{
    auto gone = [&]
    {
        const std::optional<SWindowInfo> info = GetWindowInfo(display, box);
        return !info || !info->viewable;
    };
    // Each round sends one Return and watches for up to two seconds, so the call can outlast its
    // timeout by about one round: with 3 s, rounds start near 0 and 2 s and false comes near 4 s.
    return WaitUntil(
        [&]
        {
            if (gone())
            {
                return true;
            }
            SendKeyToWindow(display, box, "Return");
            return WaitUntil(gone, Seconds(2));
        },
        timeout);
}

bool SendCloseRequest(const CVirtualDisplay& display, unsigned long window)
{
    Display* x = XOpenDisplay(display.Name().c_str());
    if (!x)
    {
        return false;
    }
    // XEvent is a union; zeroing it leaves no stray bytes in the fields not set below.
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The window must still exist, because Xlib's default error handler ends the program
    // on a bad window id.
    const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
    XSync(x, False);
    XCloseDisplay(x);
    // Nonzero means the request was sent; whether the game obeys is for WaitForExit to show.
    return sent != 0;
}

bool WaitForFile(const fs::path& path, Seconds timeout,
                 const std::function<bool(const std::string&)>& predicate)
{
    return WaitUntil(
        [&]
        {
            std::error_code error;
            if (!fs::exists(path, error))
            {
                return false;
            }
            // Without a predicate the file's existence is enough. With one, the whole file is read
            // again at each poll.
            return !predicate || predicate(KovTest::ReadFile(path));
        },
        timeout);
}

bool IsCompletePng(const std::string& bytes)
{
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The last chunk: length 0, "IEND", its CRC.
    static const char kEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
    // sizeof less the closing zero gives 8 and 12 bytes; strlen would stop at once at the zeros
    // that begin kEnd.
    const std::size_t signatureSize = sizeof kSignature - 1;
    const std::size_t endSize = sizeof kEnd - 1;
    // The length test comes first: below 20 bytes the subtraction further down could wrap around
    // and compare would throw. The bytes between both ends are not examined.
    return bytes.size() >= signatureSize + endSize &&
           bytes.compare(0, signatureSize, kSignature, signatureSize) == 0 &&
           bytes.compare(bytes.size() - endSize, endSize, kEnd, endSize) == 0;
}

bool WaitForCompletePng(const fs::path& path, Seconds timeout)
{
    return WaitForFile(path, timeout, IsCompletePng);
}

bool TakeScreenshot(const CVirtualDisplay& display, unsigned long window, const fs::path& path,
                    Seconds timeout)
{
    // A complete PNG already at path satisfies the first check, before the game has drawn a new
    // one, so the path should be unused.
    return HoldKeyUntil(
        display, window, "Print",
        [&]
        {
            std::error_code error;
            return fs::exists(path, error) && IsCompletePng(KovTest::ReadFile(path));
        },
        timeout);
}

SImage ShootNumbered(const CVirtualDisplay& display, const CGameFolder& folder,
                     unsigned long window, int number, Seconds timeout)
{
    const fs::path file =
        folder / ("Screenshots/Kov_Screenshot_" + std::to_string(number) + ".png");
    if (!TakeScreenshot(display, window, file, timeout))
    {
        return {};
    }
    return ReadImage(display, "'" + file.string() + "'");
}

SImage ReadImage(const CVirtualDisplay& display, const std::string& source)
{
    SImage image;
    std::istringstream size(RunOnDisplay(display, "identify -format '%w %h' " + source));
    size >> image.width >> image.height;
    image.rgb = RunOnDisplay(display, "convert " + source + " -depth 8 rgb:-");
    // Three bytes a pixel: 1280 x 800 needs 3072000. A failed run, or a live window resized
    // between the two commands, misses this and is reported as 0 x 0.
    if (image.rgb.size() != std::size_t(image.width) * std::size_t(image.height) * 3)
    {
        image.width = image.height = 0;
    }
    return image;
}
} // namespace KovE2e
