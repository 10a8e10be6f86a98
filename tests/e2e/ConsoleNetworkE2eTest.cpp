// Two real game instances, each in its own network namespace (joined by a virtual Ethernet
// pair) and with its own host name, on one X display, driven through their consoles with
// real key events: the client takes its role, lists the host's address it was given, the
// other instance becomes the host, the client connects, and chat goes both ways. Both
// consoles show it, in their lines and in screenshots. Needs root (CI runs as root);
// skipped, saying why, only where namespaces cannot be made. The namespaces and both games
// are removed on every path out of the test.

#include "support/ConsoleE2e.h"
#include "support/KovE2e.h"
#include "support/NetNamespaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
constexpr const char* kTitle = "Pallidor";
constexpr int kWidth = 1280, kHeight = 800;

// A viewable game window other than the one given.
std::optional<KovE2e::SWindowInfo> WaitForOtherWindow(const KovE2e::CVirtualDisplay& display,
                                                      unsigned long other, KovE2e::Seconds timeout)
{
    std::optional<KovE2e::SWindowInfo> found;
    KovE2e::WaitUntil(
        [&]
        {
            for (const KovE2e::SWindowInfo& window : KovE2e::ListTopLevelWindows(display))
            {
                if (window.name != kTitle || window.id == other)
                {
                    continue;
                }
                const auto info = KovE2e::GetWindowInfo(display, window.id);
                if (info && info->viewable)
                {
                    found = info;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// The console's dark background across the top of a screenshot, over most of its width.
bool ShowsConsole(const KovE2e::SImage& image)
{
    int dark = 0, pixels = 0;
    for (int y = 10; y < 270; y += 2)
    {
        for (int x = kWidth - 300; x < kWidth; x += 2)
        {
            const std::uint8_t* p = image.At(x, y);
            dark += p[0] < 80 && p[1] < 90 && p[2] < 110 && p[2] > p[0] + 8;
            ++pixels;
        }
    }
    return dark > pixels * 9 / 10;
}

KovE2e::SImage Screenshot(const KovE2e::CVirtualDisplay& display, unsigned long window,
                          const KovE2e::CGameFolder& folder)
{
    if (!KovE2e::SendKeys(display, window, {"Print"}))
    {
        return {};
    }
    return KovE2e::ReadScreenshot(display, folder / "Screenshots/Kov_Screenshot_1.png", kWidth);
}
} // namespace

TEST(ConsoleNetworkE2eTest, TwoGamesConnectThroughTheirConsolesAndChat)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "network namespaces need root; this test runs as root in CI";
    }
    KovE2e::CNamespacePair spaces;
    const std::string failed = spaces.Make();
    if (failed == "ip netns add")
    {
        GTEST_SKIP() << "network namespaces cannot be made here (" << failed << " failed)";
    }
    ASSERT_EQ(failed, "") << "setting up the namespaces failed at: " << failed;

    KovE2e::CVirtualDisplay display;
    ASSERT_TRUE(display.Start(kWidth, kHeight));
    KovE2e::CGameFolder hostFolder, clientFolder;
    const std::string hostLog = (hostFolder / "console.txt").string();
    const std::string clientLog = (clientFolder / "console.txt").string();

    KovE2e::CGameProcess hostGame;
    hostGame.SetNetworkNamespace(spaces.A, "kovhost");
    ASSERT_TRUE(hostGame.Start(display, hostFolder, {"KOV_CONSOLE_LOG=" + hostLog}));
    const auto hostWindow = KovE2e::WaitForWindow(display, kTitle, 60s);
    ASSERT_TRUE(hostWindow) << hostGame.Stderr();
    KovE2e::CGameProcess clientGame;
    clientGame.SetNetworkNamespace(spaces.B, "kovclient");
    ASSERT_TRUE(clientGame.Start(display, clientFolder, {"KOV_CONSOLE_LOG=" + clientLog}));
    const auto clientWindow = WaitForOtherWindow(display, hostWindow->id, 60s);
    ASSERT_TRUE(clientWindow) << clientGame.Stderr();

    KovE2e::CConsoleDriver host(display, hostWindow->id, hostLog);
    KovE2e::CConsoleDriver client(display, clientWindow->id, clientLog);
    const std::string greeting = "1: Type \"help\" to get a listing of all valid console commands.";
    ASSERT_TRUE(host.WaitFor(greeting, 60s)) << hostGame.Stderr();
    ASSERT_TRUE(client.WaitFor(greeting, 60s)) << clientGame.Stderr();
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(hostGame.IsRunning());
    ASSERT_TRUE(clientGame.IsRunning());

    // The client first, given the host's address: it lists it and keeps asking it.
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.Enter("setnetmode client"));
    ASSERT_TRUE(client.WaitFor(": Looking for hosts as kovclient (10.77.0.2)\n", 30s))
        << client.Text() << clientFolder.ReadFile("Errors.txt");
    ASSERT_TRUE(client.Enter("connecthostip 10.77.0.1"));
    ASSERT_TRUE(client.Enter("listnethosts"));
    EXPECT_TRUE(client.WaitFor(": 0 Remote host: 10.77.0.1\n", 30s)) << client.Text();

    // Then the host: the client's request is answered.
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.Enter("setnetmode host"));
    ASSERT_TRUE(host.WaitFor(": Hosting as kovhost (10.77.0.1)\n", 30s))
        << host.Text() << hostFolder.ReadFile("Errors.txt");
    EXPECT_TRUE(host.WaitFor(": Accepted incoming connection from kovclient\n", 60s))
        << host.Text();
    ASSERT_TRUE(client.WaitFor(": Connection established with kovhost\n", 60s)) << client.Text();

    // Connected: the client lists the host it talks to, and refuses a second host. The host
    // keeps the name it was listed under (a typed address is a "Remote host").
    ASSERT_TRUE(client.Enter("listnethosts"));
    EXPECT_TRUE(client.WaitFor(": Connected to Remote host: 10.77.0.1\n", 30s)) << client.Text();
    ASSERT_TRUE(client.Enter("connecthostindex 0"));
    EXPECT_TRUE(client.WaitFor(": Already connected to Remote host\n", 30s)) << client.Text();
    ASSERT_TRUE(host.Enter("listnethosts"));
    EXPECT_TRUE(host.WaitFor(": Peer kovclient: 10.77.0.2\n", 30s)) << host.Text();

    // Chat both ways; each line shows on both consoles.
    ASSERT_TRUE(client.Enter("chat hello"));
    EXPECT_TRUE(client.WaitFor(": kovclient: hello\n", 30s)) << client.Text();
    EXPECT_TRUE(host.WaitFor(": kovclient: hello\n", 30s)) << host.Text();
    ASSERT_TRUE(host.Enter("chat welcome"));
    EXPECT_TRUE(client.WaitFor(": kovhost: welcome\n", 30s)) << client.Text();

    // Both consoles are open over their games.
    const KovE2e::SImage hostShot = Screenshot(display, hostWindow->id, hostFolder);
    ASSERT_EQ(hostShot.width, kWidth) << hostGame.Stderr();
    EXPECT_TRUE(ShowsConsole(hostShot));
    const KovE2e::SImage clientShot = Screenshot(display, clientWindow->id, clientFolder);
    ASSERT_EQ(clientShot.width, kWidth) << clientGame.Stderr();
    EXPECT_TRUE(ShowsConsole(clientShot));

    ASSERT_TRUE(KovE2e::SendCloseRequest(display, clientWindow->id));
    EXPECT_EQ(clientGame.WaitForExit(60s), 0) << clientGame.Stderr();
    ASSERT_TRUE(KovE2e::SendCloseRequest(display, hostWindow->id));
    EXPECT_EQ(hostGame.WaitForExit(60s), 0) << hostGame.Stderr();
}
