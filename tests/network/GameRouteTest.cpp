// The game's route for what the network receives: records go into the game logic's queue as
// the game's own records, the game logic hands the handshake back to the network object, and
// chat from the peer reaches the console.

#include "NetworkRig.h"
#include "core/Globals.h"
#include "game/GameHost.h"
#include "game/GameLogic.h"
#include "network/GameMessageRoute.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace NNetwork;
using namespace NetworkTest;

// The layers above gameplay: only the network object is there.
class CNetworkOnlyHost final : public IGameHost
{
public:
    int GetGameState() const override { return 1; }
    void TogglePause() override {}
    void EndProgram() override {}
    void EnterPlayingState() override {}
    bool IsConsoleOpen() const override { return false; }
    bool IsModalWindowShown() const override { return false; }
    bool IsLevelTransitionRunning() const override { return false; }
    const NPlatform::CInputState& GetInputState() const override { return Input; }
    NMath::Vector2 GetMouseLookDelta() const override { return {}; }
    void SetControlledObject(NObject::CGameObject*) override {}
    IGameNetwork* GetGameNetwork() override { return Network; }

    NPlatform::CInputState Input;
    IGameNetwork* Network = nullptr;
};

TEST(GameRouteTest, TheGameLogicCompletesTheHandshakeAndShowsChat)
{
    const LogCapture log;
    CNetworkRig rig;
    SMachine& host = rig.Add("kovhost", kHostAddress, true);

    CGameLogic logic;
    logic.Init();
    CNetworkOnlyHost layers;
    logic.SetHost(&layers);
    CGameLogic* const saved = g_pGameLogic;
    g_pGameLogic = &logic;

    SNetworkIdentity identity;
    identity.HostName = "kovclient";
    identity.OwnAddress = kClientAddress;
    identity.LocalAddresses = {kClientAddress};
    CClient client(rig.Wire.MakeEndpoint(kClientAddress), identity, GameMessageRoute());
    ASSERT_TRUE(client.Init());
    layers.Network = &client;

    bool connected = false;
    for (int frame = 0; frame < 120 && !connected; ++frame)
    {
        rig.Run(1);
        client.Update(kFrame);
        logic.DrainQueue();
        connected = client.GetConnectedHostAddress() == kHostAddress;
    }
    EXPECT_TRUE(connected);
    EXPECT_EQ(log.Count("Recieved game broadcast from kovhost"), 1);
    EXPECT_EQ(log.Count("Connection established with kovhost"), 1);

    host.Network->SendChat("over the wire");
    for (int frame = 0; frame < 60; ++frame)
    {
        rig.Run(1);
        client.Update(kFrame);
        logic.DrainQueue();
    }
    // Shown by the host as it sends, and by the client's game logic as it arrives.
    EXPECT_EQ(log.Count("kovhost: over the wire"), 2);
    g_pGameLogic = saved;
}
} // namespace
