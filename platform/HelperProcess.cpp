/*
 * Forks a helper process that runs mesh import checks and shows error boxes for the game, one
 * request at a time over a socket pair. StartHelperProcess must come first; until then Ask refuses
 * every request. Ask sends a request and waits for the answer, while Serve loops in the child.
 * Both sides share the read and write helpers, and the game's side keeps its state in one static
 * SHelper. A failed exchange stops the helper, and requests then fail until it is started again.
 */
#include "platform/HelperProcess.h"

#include "platform/MeshImportCheck.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace NPlatform
{
namespace
{
// Requests: kind, flags, the lengths of two texts, the texts; answers: one int32.
enum ERequest : std::uint32_t
{
    kImportCheck = 1, // texts: the file; answer: the child's wait status
    kErrorBox = 2,    // texts: caption, text; answer: 0 once dismissed, -1 if not shown
};
// Checked on both sides: Ask refuses longer texts before sending anything, and Serve checks the
// lengths before it allocates.
constexpr std::uint32_t kMaxText = 65536;

struct SHelper
{
    pid_t Pid = -1;
    int Socket = -1; // one end of a socket pair: requests out, answers in
};

SHelper& Helper()
{
    static SHelper helper;
    return helper;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // send may take only part of the data, so the loop goes on from where it stopped. An empty
    // text succeeds without sending.
    while (size > 0)
    {
        // A send, not a write: a helper that died gives an error, not SIGPIPE.
        const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

// Reads exactly size bytes; waitMs < 0 waits for ever.
bool ReadAll(int fd, void* data, std::size_t size, int waitMs)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        if (waitMs >= 0)
        {
            pollfd ready{fd, POLLIN, 0};
            // The limit applies to each wait for data, not to the whole read.
            const int polled = poll(&ready, 1, waitMs);
            if (polled < 0 && errno == EINTR)
            {
                continue;
            }
            if (polled <= 0)
            {
                return false;
            }
        }
        const ssize_t n = read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero means that the other end was closed.
        if (n <= 0)
        {
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

// Never returns, so the child cannot run on into the game's code. _exit also skips the exit
// handlers and stdio buffers inherited from the game.
[[noreturn]] void Serve(int socket)
{
    for (;;)
    {
        std::uint32_t header[4] = {};
        if (!ReadAll(socket, header, sizeof header, -1) || header[2] > kMaxText ||
            header[3] > kMaxText)
        {
            _exit(0); // the game ended or stopped the helper
        }
        std::string first(header[2], '\0'), second(header[3], '\0');
        if (!ReadAll(socket, first.data(), first.size(), -1) ||
            !ReadAll(socket, second.data(), second.size(), -1))
        {
            _exit(0);
        }
        // An unknown kind is still answered, with -1, which keeps requests and answers in step.
        std::int32_t answer = -1;
        if (header[0] == kImportCheck)
        {
            answer = ImportInNewChild(first, header[1]);
        }
        else if (header[0] == kErrorBox)
        {
            answer = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, first.c_str(), second.c_str(),
                                              nullptr) == 0
                         ? 0
                         : -1;
        }
        if (!WriteAll(socket, &answer, sizeof answer))
        {
            _exit(0);
        }
    }
}

// One request and its answer; waitMs < 0 waits for ever. A helper that fails is stopped.
bool Ask(ERequest kind, std::uint32_t flags, const std::string& first, const std::string& second,
         int waitMs, std::int32_t& answer)
{
    SHelper& helper = Helper();
    if (helper.Pid <= 0 || first.size() > kMaxText || second.size() > kMaxText)
    {
        return false;
    }
    const std::uint32_t header[4] = {kind, flags, std::uint32_t(first.size()),
                                     std::uint32_t(second.size())};
    if (!WriteAll(helper.Socket, header, sizeof header) ||
        !WriteAll(helper.Socket, first.data(), first.size()) ||
        !WriteAll(helper.Socket, second.data(), second.size()) ||
        !ReadAll(helper.Socket, &answer, sizeof answer, waitMs))
    {
        // After a timeout a late answer could be taken for that of the next request, so the whole
        // connection is dropped.
        StopHelperProcess();
        return false;
    }
    return true;
}
} // namespace

bool StartHelperProcess()
{
    SHelper& helper = Helper();
    if (helper.Pid > 0)
    {
        return true;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        return false;
    }
    // Taken before the fork, for the child to compare with.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (pid == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal only covers a parent that dies after the prctl call; a changed parent
        // id shows that it died before.
        if (getppid() != parent)
        {
            _exit(0);
        }
        // If the child kept the game's end open, it would never see the end of the stream when the
        // game closes it.
        close(ends[0]);
        Serve(ends[1]);
    }
    close(ends[1]);
    helper = {pid, ends[0]};
    return true;
}

void StopHelperProcess()
{
    SHelper& helper = Helper();
    if (helper.Socket >= 0)
    {
        close(helper.Socket); // the helper ends at the end of its requests
    }
    if (helper.Pid > 0)
    {
        // The kill also ends a helper that is busy with a check or an open box, so waitpid, which
        // reaps it, does not wait for long.
        kill(helper.Pid, SIGKILL);
        waitpid(helper.Pid, nullptr, 0);
    }
    helper = SHelper{};
}

bool IsHelperProcessRunning()
{
    return Helper().Pid > 0;
}

bool HelperImportStatus(const std::string& file, unsigned flags, int& status)
{
    std::int32_t answer = 0;
    // Waits five seconds longer than kMeshImportCheckSeconds, in milliseconds. On failure status
    // is left unchanged.
    if (!Ask(kImportCheck, flags, file, {}, (kMeshImportCheckSeconds + 5) * 1000, answer))
    {
        return false;
    }
    status = answer;
    return true;
}

bool HelperShowErrorBox(const std::string& caption, const std::string& text)
{
    std::int32_t answer = -1;
    // Blocks the caller until the box is dismissed, as -1 sets no time limit.
    return Ask(kErrorBox, 0, caption, text, -1, answer) && answer == 0;
}
} // namespace NPlatform
