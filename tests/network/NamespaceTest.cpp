// Two real network objects on real sockets, each in its own network namespace, joined by a
// virtual Ethernet pair: the client hears the host's broadcast, lists it, connects, and the
// two exchange chat; malformed datagrams sprayed at the host first are dropped and logged.
// Needs root (CI runs as root); skipped, saying why, where namespaces cannot be made. The
// namespaces and the probes are removed on every path out of the test.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr const char* kPrefix = "kovtest";

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Namespaces left by a run that was killed before it could clean up (its pid is gone).
void RemoveStaleNamespaces()
{
    DIR* folder = opendir("/run/netns");
    if (!folder)
    {
        return;
    }
    std::vector<std::string> stale;
    while (dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name.rfind(kPrefix, 0) != 0)
        {
            continue;
        }
        const int pid = std::atoi(name.c_str() + std::string(kPrefix).size() + 1);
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

// Two namespaces joined by a veth pair, 10.77.0.1 and 10.77.0.2, with a route for the
// limited broadcast (without it a send to 255.255.255.255 fails with ENETUNREACH).
class CNamespacePair
{
public:
    CNamespacePair()
    {
        // kovtest-<pid>-A: the stale check reads the pid back.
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

    // Empty when made; otherwise the command that failed.
    std::string Make()
    {
        if (!Run("ip netns add " + A))
        {
            return "ip netns add";
        }
        const std::vector<std::string> steps = {
            "ip netns add " + B,
            "ip link add vA netns " + A + " type veth peer name vB netns " + B,
            "ip -n " + A + " addr add 10.77.0.1/24 dev vA",
            "ip -n " + A + " link set vA up",
            "ip -n " + A + " link set lo up",
            "ip -n " + B + " addr add 10.77.0.2/24 dev vB",
            "ip -n " + B + " link set vB up",
            "ip -n " + B + " link set lo up",
            "ip -n " + A + " route add 255.255.255.255 dev vA",
            "ip -n " + B + " route add 255.255.255.255 dev vB",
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
};

// A probe started in a namespace under its own host name; killed if still running at the end.
class CProbe
{
public:
    CProbe(const std::string& space, const std::string& hostName, const std::string& arguments,
           const std::string& output)
        : Output(output)
    {
        const std::string script =
            "hostname " + hostName + " && exec '" KOV_NETPROBE "' " + arguments;
        std::vector<std::string> words = {"ip",    "netns", "exec", space, "unshare",
                                          "--uts", "sh",    "-c",   script};
        std::vector<char*> argv;
        for (std::string& word : words)
        {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&Pid, "ip", &actions, nullptr, argv.data(), environ) != 0)
        {
            Pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CProbe()
    {
        if (Pid > 0 && !Done)
        {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    CProbe(const CProbe&) = delete;
    CProbe& operator=(const CProbe&) = delete;

    // Waits until the probe ends or the deadline passes; its exit code, or -1.
    int Wait(std::chrono::steady_clock::time_point deadline)
    {
        while (Pid > 0 && !Done && std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid)
            {
                Done = true;
                Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Done ? Code : -1;
    }

    std::string Text() const
    {
        std::ifstream file(Output);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    pid_t Pid = -1;
    bool Done = false;
    int Code = -1;
    std::string Output;
};

TEST(NamespaceTest, TwoMachinesDiscoverConnectAndChatOverRealSockets)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "network namespaces need root; this test runs as root in CI";
    }
    RemoveStaleNamespaces();
    CNamespacePair spaces;
    const std::string failed = spaces.Make();
    if (failed == "ip netns add")
    {
        GTEST_SKIP() << "network namespaces cannot be made here (" << failed << " failed)";
    }
    ASSERT_EQ(failed, "") << "setting up the namespaces failed at: " << failed;

    const KovTest::CTempFolder folder;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    CProbe host(spaces.A, "kovhost",
                "host --frames 3600 --chat 'hello client' --until 'kovclient: hello host'",
                (folder.Path() / "host.txt").string());
    ASSERT_GT(host.Pid, 0);
    // The client starts once the host listens, so that the host receives what it sprays.
    while (host.Text().find("netprobe: host") == std::string::npos &&
           host.Wait(std::chrono::steady_clock::now()) == -1 &&
           std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(host.Text().find("netprobe: host"), std::string::npos) << host.Text();
    // A second instance on the same machine finds the port taken and stops at once, saying so.
    {
        CProbe second(spaces.A, "kovhost", "host --frames 60",
                      (folder.Path() / "second.txt").string());
        EXPECT_EQ(second.Wait(deadline), 1);
        const std::string text = second.Text();
        EXPECT_NE(text.find("ERROR: Failed binding socket in network initialization"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("The network is off (socket error 98)"), std::string::npos) << text;
    }
    // The client sprays bad datagrams first, then lists and asks the host by itself.
    CProbe client(spaces.B, "kovclient",
                  "client --spray --frames 3600 --chat 'hello host' --until 'kovhost: hello "
                  "client'",
                  (folder.Path() / "client.txt").string());
    ASSERT_GT(client.Pid, 0);
    const int clientCode = client.Wait(deadline);
    const int hostCode = host.Wait(deadline);
    const std::string hostText = host.Text();
    const std::string clientText = client.Text();
    EXPECT_EQ(clientCode, 0) << clientText;
    EXPECT_EQ(hostCode, 0) << hostText;

    EXPECT_NE(hostText.find("netprobe: host kovhost at 10.77.0.1"), std::string::npos);
    EXPECT_NE(hostText.find("Accepted incoming connection from kovclient"), std::string::npos);
    EXPECT_NE(hostText.find("kovclient: hello host"), std::string::npos);
    EXPECT_NE(clientText.find("Recieved game broadcast from kovhost"), std::string::npos);
    EXPECT_NE(clientText.find("0 kovhost: 10.77.0.1"), std::string::npos) << clientText;
    EXPECT_NE(clientText.find("Connection established with kovhost"), std::string::npos);
    EXPECT_NE(clientText.find("kovhost: hello client"), std::string::npos);

    // The sprayed datagrams arrived over the real socket and were each refused.
    for (const char* why : {"shorter than 84 bytes", "longer than 595 bytes", "no \"!KOV!\" marker",
                            "payload length above 511", "message count above 15",
                            "a message shorter than its 12-byte header"})
    {
        EXPECT_NE(hostText.find(std::string("dropped a datagram from 10.77.0.2: ") + why),
                  std::string::npos)
            << why << "\n"
            << hostText;
    }
}
} // namespace
