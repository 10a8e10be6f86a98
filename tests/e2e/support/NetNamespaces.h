#pragma once
// Two network namespaces joined by a virtual Ethernet pair, so that two game instances on
// one machine each have their own address (10.77.0.1 and 10.77.0.2) and UDP port 8008, and
// hear each other's broadcasts. Needs root. Removed by the destructor; namespaces left by a
// run that was killed first are removed by the next one (their names carry the pid).
//
//   KovE2e::CNamespacePair spaces;
//   const std::string failed = spaces.Make();   // empty when made
//   game.SetNetworkNamespace(spaces.A, "kovhost");

#include <cstdlib>
#include <dirent.h>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace KovE2e
{
class CNamespacePair
{
public:
    static constexpr const char* kPrefix = "kove2e";

    CNamespacePair()
    {
        RemoveStale();
        const std::string id = std::to_string(getpid());
        A = std::string(kPrefix) + "-" + id + "-A";
        B = std::string(kPrefix) + "-" + id + "-B";
    }
    ~CNamespacePair()
    {
        Run("ip netns del " + A);
        Run("ip netns del " + B);
    }
    CNamespacePair(const CNamespacePair&) = delete;
    CNamespacePair& operator=(const CNamespacePair&) = delete;

    // Empty when made; otherwise the command that failed ("ip netns add" when namespaces
    // cannot be made here at all).
    std::string Make()
    {
        if (!Run("ip netns add " + A))
        {
            return "ip netns add";
        }
        // Without the route a send to 255.255.255.255 fails with ENETUNREACH.
        const std::vector<std::string> steps = {
            "ip netns add " + B,
            "ip link add kA netns " + A + " type veth peer name kB netns " + B,
            "ip -n " + A + " addr add 10.77.0.1/24 dev kA",
            "ip -n " + A + " link set kA up",
            "ip -n " + A + " link set lo up",
            "ip -n " + B + " addr add 10.77.0.2/24 dev kB",
            "ip -n " + B + " link set kB up",
            "ip -n " + B + " link set lo up",
            "ip -n " + A + " route add 255.255.255.255 dev kA",
            "ip -n " + B + " route add 255.255.255.255 dev kB",
        };
        for (const std::string& step : steps)
        {
            if (!Run(step))
            {
                return step;
            }
        }
        return {};
    }

    std::string A, B;

private:
    static bool Run(const std::string& command)
    {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    static void RemoveStale()
    {
        DIR* folder = opendir("/run/netns");
        if (!folder)
        {
            return;
        }
        std::vector<std::string> stale;
        const std::string prefix = std::string(kPrefix) + "-";
        while (const dirent* entry = readdir(folder))
        {
            const std::string name = entry->d_name;
            if (name.rfind(prefix, 0) != 0)
            {
                continue;
            }
            const int pid = std::atoi(name.c_str() + prefix.size());
            if (pid > 0 && kill(pid, 0) != 0)
            {
                stale.push_back(name);
            }
        }
        closedir(folder);
        for (const std::string& name : stale)
        {
            Run("ip netns del " + name);
        }
    }
};
} // namespace KovE2e
