// Two real game instances, each in its own network namespace (joined by a virtual Ethernet
// pair) and with its own host name, on one X display, driven through their consoles with
// real key events. In one test the client is given the host's address before the host
// exists; in the other it finds the host by the host's broadcast alone. Either way the
// client connects, and chat goes both ways; both consoles show it, in their lines and in
// screenshots. Needs root (CI runs as root); skipped, saying why, only where namespaces
// cannot be made. The namespaces and both games are removed on every path out of a test.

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

class ConsoleNetworkE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
        {
            GTEST_SKIP() << "network namespaces need root; this test runs as root in CI";
        }
        const std::string failed = Spaces.Make();
        if (failed == "ip netns add")
        {
            GTEST_SKIP() << "network namespaces cannot be made here (" << failed << " failed)";
        }
        ASSERT_EQ(failed, "") << "setting up the namespaces failed at: " << failed;

        ASSERT_TRUE(Display.Start(kWidth, kHeight));
        const std::string hostLog = (HostFolder / "console.txt").string();
        const std::string clientLog = (ClientFolder / "console.txt").string();
        HostGame.SetNetworkNamespace(Spaces.A, "kovhost");
        ASSERT_TRUE(HostGame.Start(Display, HostFolder, {"KOV_CONSOLE_LOG=" + hostLog}));
        const auto hostWindow = KovE2e::WaitForWindow(Display, kTitle, 60s);
        ASSERT_TRUE(hostWindow) << HostGame.Stderr();
        ClientGame.SetNetworkNamespace(Spaces.B, "kovclient");
        ASSERT_TRUE(ClientGame.Start(Display, ClientFolder, {"KOV_CONSOLE_LOG=" + clientLog}));
        const auto clientWindow = WaitForOtherWindow(Display, hostWindow->id, 60s);
        ASSERT_TRUE(clientWindow) << ClientGame.Stderr();
        HostWindow = hostWindow->id;
        ClientWindow = clientWindow->id;

        Host.emplace(Display, HostWindow, hostLog);
        Client.emplace(Display, ClientWindow, clientLog);
        const std::string greeting =
            "1: Type \"help\" to get a listing of all valid console commands.";
        ASSERT_TRUE(Host->WaitFor(greeting, 60s)) << HostGame.Stderr();
        ASSERT_TRUE(Client->WaitFor(greeting, 60s)) << ClientGame.Stderr();
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(HostGame.IsRunning());
        ASSERT_TRUE(ClientGame.IsRunning());
        ASSERT_TRUE(Client->Open());
        ASSERT_TRUE(Host->Open());
    }

    // Chat both ways; each line shows on both consoles. Then both consoles are open over
    // their games in screenshots, and both games close cleanly.
    void ChatAndClose()
    {
        ASSERT_TRUE(Client->Enter("chat hello"));
        EXPECT_TRUE(Client->WaitFor(": kovclient: hello\n", 30s)) << Client->Text();
        EXPECT_TRUE(Host->WaitFor(": kovclient: hello\n", 30s)) << Host->Text();
        ASSERT_TRUE(Host->Enter("chat welcome"));
        EXPECT_TRUE(Host->WaitFor(": kovhost: welcome\n", 30s)) << Host->Text();
        EXPECT_TRUE(Client->WaitFor(": kovhost: welcome\n", 30s)) << Client->Text();

        const KovE2e::SImage hostShot = Screenshot(Display, HostWindow, HostFolder);
        ASSERT_EQ(hostShot.width, kWidth) << HostGame.Stderr();
        EXPECT_TRUE(ShowsConsole(hostShot));
        const KovE2e::SImage clientShot = Screenshot(Display, ClientWindow, ClientFolder);
        ASSERT_EQ(clientShot.width, kWidth) << ClientGame.Stderr();
        EXPECT_TRUE(ShowsConsole(clientShot));

        ASSERT_TRUE(KovE2e::SendCloseRequest(Display, ClientWindow));
        EXPECT_EQ(ClientGame.WaitForExit(60s), 0) << ClientGame.Stderr();
        ASSERT_TRUE(KovE2e::SendCloseRequest(Display, HostWindow));
        EXPECT_EQ(HostGame.WaitForExit(60s), 0) << HostGame.Stderr();
    }

    // Destroyed in reverse: the games end before the display and the namespaces go.
    KovE2e::CNamespacePair Spaces;
    KovE2e::CVirtualDisplay Display;
    KovE2e::CGameFolder HostFolder, ClientFolder;
    KovE2e::CGameProcess HostGame, ClientGame;
    unsigned long HostWindow = 0, ClientWindow = 0;
    std::optional<KovE2e::CConsoleDriver> Host, Client;
};
} // namespace

TEST_F(ConsoleNetworkE2eTest, TwoGamesConnectThroughTheirConsolesAndChat)
{
    // The client first, given the host's address: it lists it and keeps asking it.
    ASSERT_TRUE(Client->Enter("setnetmode client"));
    ASSERT_TRUE(Client->WaitFor(": Looking for hosts as kovclient (10.77.0.2)\n", 30s))
        << Client->Text() << ClientFolder.ReadFile("Errors.txt");
    ASSERT_TRUE(Client->Enter("connecthostip 10.77.0.1"));
    ASSERT_TRUE(Client->Enter("listnethosts"));
    EXPECT_TRUE(Client->WaitFor(": 0 Remote host: 10.77.0.1\n", 30s)) << Client->Text();

    // Then the host: the client's request is answered.
    ASSERT_TRUE(Host->Enter("setnetmode host"));
    ASSERT_TRUE(Host->WaitFor(": Hosting as kovhost (10.77.0.1)\n", 30s))
        << Host->Text() << HostFolder.ReadFile("Errors.txt");
    EXPECT_TRUE(Host->WaitFor(": Accepted incoming connection from kovclient\n", 60s))
        << Host->Text();
    ASSERT_TRUE(Client->WaitFor(": Connection established with kovhost\n", 60s)) << Client->Text();

    // Connected: the client lists the host it talks to, and refuses a second host. The host
    // keeps the name it was listed under (a typed address is a "Remote host").
    ASSERT_TRUE(Client->Enter("listnethosts"));
    EXPECT_TRUE(Client->WaitFor(": Connected to Remote host: 10.77.0.1\n", 30s)) << Client->Text();
    ASSERT_TRUE(Client->Enter("connecthostindex 0"));
    EXPECT_TRUE(Client->WaitFor(": Already connected to Remote host\n", 30s)) << Client->Text();
    ASSERT_TRUE(Host->Enter("listnethosts"));
    EXPECT_TRUE(Host->WaitFor(": Peer kovclient: 10.77.0.2\n", 30s)) << Host->Text();

    ChatAndClose();
}

TEST_F(ConsoleNetworkE2eTest, TheClientFindsTheHostByItsBroadcastAndJoins)
{
    // The host first; it announces itself on its network every few seconds.
    ASSERT_TRUE(Host->Enter("setnetmode host"));
    ASSERT_TRUE(Host->WaitFor(": Hosting as kovhost (10.77.0.1)\n", 30s))
        << Host->Text() << HostFolder.ReadFile("Errors.txt");

    // The client, told nothing, hears a later announcement, lists the host under its own
    // name and asks the first host it found.
    ASSERT_TRUE(Client->Enter("setnetmode client"));
    ASSERT_TRUE(Client->WaitFor(": Looking for hosts as kovclient (10.77.0.2)\n", 30s))
        << Client->Text() << ClientFolder.ReadFile("Errors.txt");
    EXPECT_TRUE(Client->WaitFor(": Recieved game broadcast from kovhost\n", 60s))
        << Client->Text() << ClientFolder.ReadFile("Errors.txt");
    EXPECT_TRUE(Host->WaitFor(": Accepted incoming connection from kovclient\n", 60s))
        << Host->Text();
    ASSERT_TRUE(Client->WaitFor(": Connection established with kovhost\n", 60s)) << Client->Text();

    // Connected to the host by the name it announced.
    ASSERT_TRUE(Client->Enter("listnethosts"));
    EXPECT_TRUE(Client->WaitFor(": Connected to kovhost: 10.77.0.1\n", 30s)) << Client->Text();
    ASSERT_TRUE(Host->Enter("listnethosts"));
    EXPECT_TRUE(Host->WaitFor(": Peer kovclient: 10.77.0.2\n", 30s)) << Host->Text();

    ChatAndClose();
}
