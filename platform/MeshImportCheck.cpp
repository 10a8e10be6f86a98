/*
 * Tries a mesh import in a forked child and turns the way the child ended into a verdict, so a
 * fault in the importer ends the child and not the caller. A check first hashes the file's content
 * and looks for a kept verdict; only new content starts an import, through the helper process if
 * that answers, else by a fork from the caller. The wait status, or a negative code for a timeout
 * or a missing child, is then translated into the verdict and its reason. The kept verdicts and
 * the run counter last as long as the process.
 */
#include "platform/MeshImportCheck.h"

#include "platform/HelperProcess.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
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

// The reason is kept with the verdict so that a repeated check reports the same text as the first.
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
    // The last block is usually short: read then fails although bytes arrived, so gcount decides.
    // A file of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
    {
        const std::streamsize n = file.gcount();
        for (std::streamsize i = 0; i < n; ++i)
        {
            // The cast keeps bytes from 0x80 up from being sign-extended into the hash's upper
            // bits where char is signed.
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
        // The importer is destroyed at the end of this block, before the exit, so a crash while it
        // cleans up also shows in the child's status.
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

} // namespace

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
        // WNOHANG returns 0 while the child still runs, which leaves the loop free to watch the
        // deadline.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
        {
            return status;
        }
        // An interrupted wait is simply repeated; after any other error the child's status cannot
        // be had.
        if (done < 0 && errno != EINTR)
        {
            return kStatusNoChild;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            kill(child, SIGKILL);
            // This wait blocks, but the child has just been killed; without it the dead child
            // would stay behind as a zombie.
            waitpid(child, &status, 0);
            return kStatusTimedOut;
        }
        // A short pause avoids spinning at full load while adding little to a quick import.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

namespace
{
// The negative codes must be compared before the wait macros, which would decode them as if they
// were real statuses. The reason is written only for Crashed.
EMeshImportVerdict VerdictOf(int status, std::string& why)
{
    // A check that could not run counts as Crashed, so the file is kept from the importer when
    // nothing is known about it.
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
    // Without WUNTRACED, waitpid reports only children that exited or were killed by a signal, so
    // a status that is not a signal holds an exit code.
    why = WIFSIGNALED(status) ? "the mesh importer crashed on the file (signal " +
                                    std::to_string(WTERMSIG(status)) + ")"
                              : "the mesh importer failed on the file (exit status " +
                                    std::to_string(WEXITSTATUS(status)) + ")";
    return EMeshImportVerdict::Crashed;
}

EMeshImportVerdict RunChild(const std::filesystem::path& path, unsigned flags, std::string& why)
{
    ++ChecksRun();
    // The path is made absolute because the helper is a separate process, whose working directory
    // need not match the caller's.
    const std::string file = std::filesystem::absolute(path).string();
    int status = 0;
    // A false result means the helper gave no status, and the child is then forked from this
    // process.
    if (!HelperImportStatus(file, flags, status))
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
    // The same content checked with other flags gets its own entry, since post-processing can
    // change the outcome.
    key.second = (key.second ^ flags) * 1099511628211ull; // the verdict is for these flags
    auto& kept = Kept();
    if (const auto found = kept.find(key); found != kept.end())
    {
        why = found->second.Why;
        return found->second.Verdict;
    }
    const EMeshImportVerdict verdict = RunChild(path, flags, why);
    // The whole map is dropped when full; a lost verdict costs only another child import.
    if (kept.size() >= kMaxKeptVerdicts)
    {
        kept.clear();
    }
    // Every verdict that came from a run is kept, a timeout included, so a hanging file costs its
    // full wait once while its entry lasts.
    kept[key] = {verdict, why};
    return verdict;
}

int MeshImportChecksRun()
{
    return ChecksRun();
}

} // namespace NPlatform
