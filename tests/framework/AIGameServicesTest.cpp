// The game services the behaviours call up through, answered from the session, the game
// logic and the application's frame timer.

#include "framework/AIGameServices.h"
#include "ai/GameServices.h"
#include "core/Globals.h"
#include "game/BuffComponent.h"
#include "game/GameLogic.h"
#include "game/Session.h"
#include "object/GameObject.h"
#include "platform/IntervalTimer.h"
#include "platform/Timer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Checks that the service interface used by the AI code reads and writes the live session, buff
// component and frame timer. The constructor publishes a session and game logic and installs the
// services with the fixture's timer, so each test changes those objects directly and asks through
// Services(), or the reverse. The destructor undoes this before the members go away, which keeps
// tests independent.
class AIGameServicesTest : public ::testing::Test
{
protected:
    AIGameServicesTest()
    {
        g_pSession = &Session;
        g_pGameLogic = &GameLogic;
        InstallAIGameServices(&Timer);
    }
    ~AIGameServicesTest() override
    {
        // The services were given the address of Timer, which is destroyed right after this body,
        // so they are removed here.
        InstallAIGameServices(nullptr);
        g_pSession = nullptr;
        g_pGameLogic = nullptr;
    }
    // Dereferences the installed services, so it is valid only between the constructor and the
    // destructor.
    static NAI::IGameServices& Services() { return *NAI::GetGameServices(); }

    LogCapture Logs;
    CSession Session;
    CGameLogic GameLogic;
    CTimer Timer;
};

TEST_F(AIGameServicesTest, WithoutALocalPlayerEverythingAnswersNone)
{
    ASSERT_NE(NAI::GetGameServices(), nullptr);
    EXPECT_FALSE(Services().HasLocalPlayer());
    EXPECT_EQ(Services().GetLocalPlayerObject(), nullptr);
    EXPECT_FALSE(Services().LocalPlayerHasGun());
    EXPECT_EQ(Services().GetLocalPlayerUnlockedPaints(), 0u);
    Services().SetLocalPlayerHasGun(true); // nothing to set
    Services().SetLocalPlayerColor(0xFF112233u);
}

TEST_F(AIGameServicesTest, TheLocalPlayersRecordIsReadAndWritten)
{
    auto record = std::make_unique<SPlayerInfo>();
    record->Local = true;
    record->UnlockedPaints = 5;
    // Taken before the move: moving the unique_ptr leaves the record where it is, so the pointer
    // stays good.
    SPlayerInfo* player = record.get();
    Session.Players.push_back(std::move(record));
    Session.HasLocalPlayer = true;
    Session.LocalPlayer = player;
    EXPECT_TRUE(Services().HasLocalPlayer());
    EXPECT_EQ(Services().GetLocalPlayerUnlockedPaints(), 5u);
    Services().SetLocalPlayerHasGun(true);
    Services().SetLocalPlayerGunReady(true);
    Services().SetLocalPlayerCurrentPaint(2);
    Services().SetLocalPlayerColor(0x80FF0000u);
    EXPECT_TRUE(player->HasGun);
    EXPECT_TRUE(player->GunReady);
    EXPECT_EQ(player->CurrentPaint, 2);
    EXPECT_EQ(player->Color, 0x80FF0000u);
    EXPECT_EQ(Services().GetLocalPlayerColor(), 0x80FF0000u);
}

TEST_F(AIGameServicesTest, RestampingStartsTheFrameTimerAgain)
{
    NPlatform::SleepMilliseconds(30);
    // The sleep of 30 ms against a limit of 20 ms proves the timer was running before the restart.
    ASSERT_GT(Timer.GetElapsedSeconds(), 0.02f);
    Services().RestampFrameTimer();
    EXPECT_LT(Timer.GetElapsedSeconds(), 0.02f);
}
TEST_F(AIGameServicesTest, TheStickStateIsTheBuffComponentsBlue)
{
    NObject::CGameObject plain;
    NAI::SStickState state;
    EXPECT_FALSE(Services().GetStickState(plain, state));

    NObject::CGameObject player;
    player.SetComponent(NObject::CPlayerBuffComponent().Clone());
    // Stored as the player's variant but found through the base type, as the services may ask for
    // it.
    auto* buff = player.Get<NObject::CBuffComponent>();
    ASSERT_NE(buff, nullptr);
    ASSERT_TRUE(Services().GetStickState(player, state));
    EXPECT_FALSE(state.Sticking);
    EXPECT_FLOAT_EQ(state.SecondsSinceStuck, 5.0f);

    buff->Blue = true;
    buff->ContactObjectId = 42;
    // UnstickTimer comes back as SecondsSinceStuck: 0 here, against 5 for a fresh component.
    buff->UnstickTimer = 0.0f;
    ASSERT_TRUE(Services().GetStickState(player, state));
    EXPECT_TRUE(state.Sticking);
    EXPECT_EQ(state.StuckObjectId, 42);
    EXPECT_FLOAT_EQ(state.SecondsSinceStuck, 0.0f);
}
} // namespace
