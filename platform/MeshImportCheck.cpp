#include "platform/MeshImportCheck.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace NPlatform
{
namespace
{
// The child's exit codes; anything else (a sanitizer's exit, a signal) is a crash.
constexpr int kChildImported = 0;
constexpr int kChildRefused = 3;
// Verdicts kept at most; the fuzzer feeds endless new contents.
constexpr std::size_t kMaxKeptVerdicts = 4096;

using ContentKey = std::pair<std::size_t, std::uint64_t>;

struct SKept
{
    EMeshImportVerdict Verdict;
    std::string Why;
};

std::map<ContentKey, SKept>& Kept()
{
    static std::map<ContentKey, SKept> kept;
    return kept;
}

int& ChecksRun()
{
    static int run = 0;
    return run;
}

// Size and FNV-1a hash of the file's bytes; false when it cannot be read.
bool ContentOf(const std::filesystem::path& path, ContentKey& key)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return false;
    }
    std::uint64_t hash = 1469598103934665603ull;
    std::size_t size = 0;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
    {
        const std::streamsize n = file.gcount();
        for (std::streamsize i = 0; i < n; ++i)
        {
            hash = (hash ^ std::uint8_t(buffer[i])) * 1099511628211ull;
        }
        size += std::size_t(n);
    }
    key = {size, hash};
    return true;
}

[[noreturn]] void ImportInChild(const std::string& path, unsigned flags)
{
    // Quiet, and a fault ends the child at once instead of running anyone's handler.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
    {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    {
        std::signal(signal, SIG_DFL);
    }
    int status = kChildRefused;
    try
    {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, flags);
        status = scene && scene->mRootNode ? kChildImported : kChildRefused;
    }
    catch (...)
    {
        status = kChildRefused;
    }
    // No exit handlers: they belong to the parent (and a leak check would only add noise).
    _exit(status);
}

// What a child's import came to: its wait status, or one of these.
constexpr int kStatusTimedOut = -1;
constexpr int kStatusNoChild = -2;

// Imports the file in a child of this process and waits for it (killed after the time
// allowed); the child's wait status or kStatusTimedOut / kStatusNoChild.
int ImportInNewChild(const std::string& file, unsigned flags)
{
    const pid_t child = fork();
    if (child < 0)
    {
        return kStatusNoChild;
    }
    if (child == 0)
    {
        ImportInChild(file, flags);
    }
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(kMeshImportCheckSeconds);
    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
        {
            return status;
        }
        if (done < 0 && errno != EINTR)
        {
            return kStatusNoChild;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return kStatusTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

EMeshImportVerdict VerdictOf(int status, std::string& why)
{
    if (status == kStatusNoChild)
    {
        why = "the import check could not run";
        return EMeshImportVerdict::Crashed;
    }
    if (status == kStatusTimedOut)
    {
        why = "the mesh importer did not finish within " + std::to_string(kMeshImportCheckSeconds) +
              " s";
        return EMeshImportVerdict::Crashed;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kChildImported)
    {
        return EMeshImportVerdict::Importable;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kChildRefused)
    {
        return EMeshImportVerdict::Refused;
    }
    why = WIFSIGNALED(status) ? "the mesh importer crashed on the file (signal " +
                                    std::to_string(WTERMSIG(status)) + ")"
                              : "the mesh importer failed on the file (exit status " +
                                    std::to_string(WEXITSTATUS(status)) + ")";
    return EMeshImportVerdict::Crashed;
}

// ---- The checker process ------------------------------------------------------------------
// Forking a game with its window and graphics driver open costs milliseconds per file (the
// page tables are copied); a checker forked at start-up, while the process is small and has
// one thread, forks its children cheaply. Requests: flags, path length, path; answers: the
// child's status.

struct SChecker
{
    pid_t Pid = -1;
    int Socket = -1; // one end of a socket pair: requests out, answers in
};

SChecker& Checker()
{
    static SChecker checker;
    return checker;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // A send, not a write: a checker that died gives an error, not SIGPIPE.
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
        if (n <= 0)
        {
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

[[noreturn]] void ServeChecks(int socket)
{
    for (;;)
    {
        std::uint32_t header[2] = {};
        if (!ReadAll(socket, header, sizeof header, -1) || header[1] > 65536)
        {
            _exit(0); // the game ended or shut the checker down
        }
        std::string file(header[1], '\0');
        if (!ReadAll(socket, file.data(), file.size(), -1))
        {
            _exit(0);
        }
        const std::int32_t status = ImportInNewChild(file, header[0]);
        if (!WriteAll(socket, &status, sizeof status))
        {
            _exit(0);
        }
    }
}

void StopChecker(SChecker& checker)
{
    if (checker.Socket >= 0)
    {
        close(checker.Socket); // the checker ends at the end of its requests
    }
    if (checker.Pid > 0)
    {
        kill(checker.Pid, SIGKILL);
        waitpid(checker.Pid, nullptr, 0);
    }
    checker = SChecker{};
}

// The child's status through the checker; false when there is none or it failed (it is
// then stopped, and the caller forks the child itself).
bool AskChecker(const std::string& file, unsigned flags, int& status)
{
    SChecker& checker = Checker();
    if (checker.Pid <= 0)
    {
        return false;
    }
    const std::uint32_t header[2] = {flags, std::uint32_t(file.size())};
    std::int32_t answer = 0;
    const int waitMs = (kMeshImportCheckSeconds + 5) * 1000;
    if (file.size() > 65536 || !WriteAll(checker.Socket, header, sizeof header) ||
        !WriteAll(checker.Socket, file.data(), file.size()) ||
        !ReadAll(checker.Socket, &answer, sizeof answer, waitMs))
    {
        StopChecker(checker);
        return false;
    }
    status = answer;
    return true;
}

EMeshImportVerdict RunChild(const std::filesystem::path& path, unsigned flags, std::string& why)
{
    ++ChecksRun();
    const std::string file = std::filesystem::absolute(path).string();
    int status = 0;
    if (!AskChecker(file, flags, status))
    {
        status = ImportInNewChild(file, flags);
    }
    return VerdictOf(status, why);
}
} // namespace

EMeshImportVerdict CheckMeshImport(const std::filesystem::path& path, unsigned flags,
                                   std::string& why)
{
    ContentKey key;
    if (!ContentOf(path, key))
    {
        // Nothing to import: the importer says so itself, safely.
        return EMeshImportVerdict::Refused;
    }
    key.second = (key.second ^ flags) * 1099511628211ull; // the verdict is for these flags
    auto& kept = Kept();
    if (const auto found = kept.find(key); found != kept.end())
    {
        why = found->second.Why;
        return found->second.Verdict;
    }
    const EMeshImportVerdict verdict = RunChild(path, flags, why);
    if (kept.size() >= kMaxKeptVerdicts)
    {
        kept.clear();
    }
    kept[key] = {verdict, why};
    return verdict;
}

int MeshImportChecksRun()
{
    return ChecksRun();
}

bool StartMeshImportChecker()
{
    SChecker& checker = Checker();
    if (checker.Pid > 0)
    {
        return true;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        return false;
    }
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
        if (getppid() != parent)
        {
            _exit(0);
        }
        close(ends[0]);
        ServeChecks(ends[1]);
    }
    close(ends[1]);
    checker = {pid, ends[0]};
    return true;
}

void StopMeshImportChecker()
{
    StopChecker(Checker());
}
} // namespace NPlatform
