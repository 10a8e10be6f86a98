// The application's game-state switches, starting state, pause menu, restart and return to
// the main menu, on the application object with its (placeholder) managers.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "framework/Application.h"
#include "network/Client.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Runs the real application object without its main loop and checks what its state, pause and
// restart calls do to the globals it publishes. Each test starts from default settings and a new
// CApplication; PublishGlobals must come before the tests reach the managers through the g_p
// pointers. TearDown destroys the application first and then resets the settings, so nothing
// carries over to the next test. The pause menu is shared state: the UI manager holds it as its
// modal window while the application keeps a pointer to it.
class ApplicationStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobalSettings();
        // The size fixes where the pointer is centred: 1280 by 800 gives 640, 400.
        g_Settings.uScreenWidth = 1280;
        g_Settings.uScreenHeight = 800;
        app = std::make_unique<CApplication>();
        app->PublishGlobals();
    }
    void TearDown() override
    {
        app.reset();
        InitGlobalSettings();
    }

    std::unique_ptr<CApplication> app;
};

TEST_F(ApplicationStateTest, MainMenuStateResetsTheCameraPointerAndDragLock)
{
    const LogCapture log;
    // Set to the opposite of the expected value, so the reset shows.
    g_Settings.bPlayCamera = true;
    app->SetGameState(1);
    EXPECT_EQ(app->GetState(), 1);
    EXPECT_FALSE(g_Settings.bPlayCamera);
    EXPECT_TRUE(g_pUIManager->DragLock);
    EXPECT_FALSE(g_pUIManager->InputActive);
    EXPECT_EQ(g_pUIManager->MousePosition.x, 640.0f);
    EXPECT_EQ(g_pUIManager->MousePosition.y, 400.0f);
    // No pointer object exists yet: the switch says so and goes on.
    EXPECT_GE(log.Count("ERROR: Unable to get the sprite of the mouse pointer"), 1);
}

TEST_F(ApplicationStateTest, StartingStatesOtherThanInGameGiveTheMainMenu)
{
    // Only the exact text IN_GAME starts a game: an empty value, other case and a longer word that
    // begins the same all give state 1 and add no player.
    for (const char* state : {"", "MAIN_MENU", "in_game", "IN_GAME2", "whatever"})
    {
        g_Settings.sStartingState = state;
        app->ApplyStartingState();
        EXPECT_EQ(app->GetState(), 1) << state;
        EXPECT_TRUE(g_pSession->Players.empty()) << state;
    }
}

TEST_F(ApplicationStateTest, InGameAddsTheLocalPlayerOnce)
{
    const LogCapture log;
    g_Settings.sStartingState = "IN_GAME";
    app->ApplyStartingState();
    EXPECT_EQ(app->GetState(), 2);
    ASSERT_EQ(g_pSession->Players.size(), 1u);
    const SPlayerInfo& player = *g_pSession->Players.front();
    EXPECT_EQ(player.Id, 1u);
    EXPECT_EQ(player.Name, "ThisGameIsAwesome");
    EXPECT_TRUE(player.Local);
    EXPECT_EQ(player.Address, 0u); // no network object
    // The shift leaves the top byte, the alpha: half opaque at 128. The other three bytes are not
    // checked.
    EXPECT_EQ(player.Color >> 24, 128u);
    EXPECT_TRUE(g_pSession->HasLocalPlayer);

    // A second call must not add another local player; it logs an error and leaves the state at 2.
    app->ApplyStartingState();
    EXPECT_EQ(g_pSession->Players.size(), 1u);
    EXPECT_GE(log.Count("ERROR: Local player already exists"), 1);
    EXPECT_EQ(app->GetState(), 2);
}

// The client needs a sink to refer to, and this one drops whatever it is given.
class CNoSink : public NNetwork::IReceivedMessageSink
{
public:
    void PostReceivedMessage(NNetwork::SDeliveredMessage) override {}
};

TEST_F(ApplicationStateTest, InGameWithANetworkObjectTakesItsAddress)
{
    // Static because the application, and the client it owns, is destroyed in TearDown, after the
    // test body has returned. A local sink would already be gone by then.
    static CNoSink sink;
    NNetwork::SNetworkIdentity identity;
    identity.OwnAddress = 0x0100007F;
    app->GetNetwork() = std::make_unique<NNetwork::CClient>(nullptr, identity, sink);
    // The global points at the application's unique_ptr itself, so a client assigned after
    // PublishGlobals is seen without publishing again.
    EXPECT_EQ(g_ppNetwork->get(), app->GetNetwork().get());
    g_Settings.sStartingState = "IN_GAME";
    app->ApplyStartingState();
    ASSERT_EQ(g_pSession->Players.size(), 1u);
    EXPECT_EQ(g_pSession->Players.front()->Address, 0x0100007Fu);
}

TEST_F(ApplicationStateTest, PausingTwiceLeavesNoPauseMenu)
{
    app->TogglePause();
    EXPECT_TRUE(g_Settings.bPaused);
    ASSERT_NE(app->GetPauseMenu(), nullptr);
    // Both pointers name one menu. The UI manager's ModalWindow is the owner, so the application
    // must not delete it as well.
    EXPECT_EQ(g_pUIManager->ModalWindow.get(), app->GetPauseMenu());
    EXPECT_TRUE(g_pUIManager->Modal);

    app->TogglePause();
    EXPECT_FALSE(g_Settings.bPaused);
    EXPECT_EQ(app->GetPauseMenu(), nullptr);
    EXPECT_EQ(g_pUIManager->ModalWindow, nullptr);
    EXPECT_FALSE(g_pUIManager->Modal);
    EXPECT_FALSE(g_pUIManager->InputActive);
}

TEST_F(ApplicationStateTest, OpeningTwiceKeepsOneMenuAndClosingWhilePausedDoesNothing)
{
    app->TogglePause();
    NInterface::CPauseMenuWindow* menu = app->GetPauseMenu();
    // Opening again while a menu is up must return the same one; a second would replace the window
    // the application points at.
    app->OpenPauseMenu();
    EXPECT_EQ(app->GetPauseMenu(), menu);
    app->ClosePauseMenu(); // still paused
    EXPECT_EQ(app->GetPauseMenu(), menu);
}

TEST_F(ApplicationStateTest, AMenuTheUIManagerAlreadyDroppedIsNotTouched)
{
    app->TogglePause();
    g_pUIManager->CloseModalWindow(); // e.g. the dialog closed itself
    app->TogglePause();               // must not use the deleted menu
    EXPECT_EQ(app->GetPauseMenu(), nullptr);
}

TEST_F(ApplicationStateTest, ShuttingDownWhilePausedFreesTheMenuOnce)
{
    app->TogglePause();
    app.reset(); // the sanitizer build catches a second delete
    EXPECT_EQ(g_pUIManager, nullptr);
    EXPECT_EQ(g_pDebug, nullptr);
    EXPECT_EQ(g_pConsole, nullptr);
}

TEST_F(ApplicationStateTest, ReturnToMainMenuWhilePausedClosesTheMenuThenQueuesTheTitleSong)
{
    g_Settings.sStartingState = "IN_GAME";
    app->ApplyStartingState();
    // The song, the level index and the pause are set so that each has something to be undone.
    g_pSound->QueueSong("level.mp3");
    g_pLevelManager->LevelIndex = 2;
    app->TogglePause();

    app->ReturnToMainMenu();
    EXPECT_FALSE(g_Settings.bPaused);
    EXPECT_EQ(app->GetPauseMenu(), nullptr);
    EXPECT_EQ(g_pUIManager->ModalWindow, nullptr);
    EXPECT_TRUE(g_pSession->Players.empty());
    EXPECT_EQ(g_pLevelManager->LevelIndex, 0);
    EXPECT_EQ(app->GetState(), 1);
    // The playlist is replaced and not added to: level.mp3 is gone and the title song stands
    // alone.
    EXPECT_EQ(g_pSound->Playlist, std::deque<std::string>{"song1.mp3"});
    EXPECT_TRUE(g_pSound->AdvanceSong);
}

TEST_F(ApplicationStateTest, RestartWithoutALevelOrALocalPlayerOnlyRequestsTheChange)
{
    app->TogglePause();
    app->RestartLevel();
    EXPECT_FALSE(g_Settings.bPaused);
    EXPECT_EQ(app->GetPauseMenu(), nullptr);
    // Even with no level loaded the request is recorded, and the pause is lifted on the way.
    EXPECT_TRUE(g_pLevelManager->ChangeRequested);

    g_Settings.sStartingState = "IN_GAME";
    app->ApplyStartingState();
    // The test sets the session's LocalPlayer itself, so that the second restart runs with a
    // player but without a level. HasGun must then survive.
    g_pSession->LocalPlayer = g_pSession->Players.front().get();
    g_pSession->LocalPlayer->HasGun = true;
    app->RestartLevel(); // no level loaded: nothing to compare
    EXPECT_TRUE(g_pSession->LocalPlayer->HasGun);
}

TEST_F(ApplicationStateTest, PausedFramesHaveAZeroDeltaButKeepTheirPace)
{
    g_Settings.bPaused = true;
    // The returned time and g_FrameDelta differ while paused: the global is held at 0 so that the
    // game stands still, and the return value is still a usable time. Once unpaused, the two are
    // equal again.
    const float dt = app->UpdateFrameTime();
    EXPECT_EQ(g_FrameDelta, 0.0f);
    EXPECT_GE(dt, 0.0f);
    g_Settings.bPaused = false;
    const float later = app->UpdateFrameTime();
    EXPECT_EQ(g_FrameDelta, later);
    EXPECT_GE(later, dt);
}

TEST_F(ApplicationStateTest, PlayingStateHidesThePointerAndLocksDragging)
{
    app->SetGameState(3);
    EXPECT_EQ(app->GetState(), 3);
    EXPECT_TRUE(g_pUIManager->DragLock);
    // The number is stored as given, even beyond the states tested above.
    app->SetGameState(7);
    EXPECT_EQ(app->GetState(), 7);
}
} // namespace
