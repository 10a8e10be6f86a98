// The 3D main menu's entries on a real renderer with the game's definitions, picked through
// the pointer's ray and clicked with the left button: the entry lights up under the pointer,
// the full-screen and quit entries act at once without a paint ball or a transition, the
// start entry makes the local player and sends its ball, and the ball (held by id) that the
// game logic destroys on the way, or that was never made, still completes the start.

#include "support/UITestSupport.h"

#include "core/NMath.h"
#include "game/Session.h"
#include "interface/Hud.h"
#include "interface/MenuHost.h"
#include "object/PaintComponent.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"

#include <gtest/gtest.h>

namespace
{
class CRecordingHost final : public NInterface::IMenuHost
{
public:
    void ToggleFullscreen() override { Calls.push_back("fullscreen"); }
    void Quit() override { Calls.push_back("quit"); }
    std::uint32_t GetOwnAddress() const override { return 0x0A000002u; }
    void TogglePause() override { Calls.push_back("pause"); }
    void RestartLevel() override { Calls.push_back("restart"); }
    void ReturnToMainMenu() override { Calls.push_back("main menu"); }
    std::vector<std::string> Calls;
};

class MainMenuTest : public KovTest::UIRendererTest
{
protected:
    void SetUp() override
    {
        UIRendererTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        Hud = std::make_unique<CHud>();
        g_pHud = Hud.get();
        g_pSession = &Session;
        Manager->SetMenuHost(&Host);
        // The title is over: the menu runs.
        Manager->CurrentLogo = g_LogoCount;
        Manager->InputActive = true;
        NGraphics::CCamera& camera = Graphics->GetCamera();
        camera.SetPosition({10.0f, 2.0f, -5.0f});
        camera.Yaw = 0.0f;
        camera.Pitch = 0.0f;
        camera.UpdateView();
    }

    void TearDown() override
    {
        g_pSession = nullptr;
        g_pHud = nullptr;
        Hud.reset();
        UIRendererTest::TearDown();
    }

    // The entry object, 30 units ahead of the camera through the screen point.
    NObject::CGameObject* PlaceEntry(const char* definition, float x, float y)
    {
        NObject::CGameObject* entry = Factory->CreateObject(definition);
        EXPECT_NE(entry, nullptr);
        if (!entry)
        {
            return nullptr;
        }
        const NMath::Vector2 pointer = Manager->MousePosition;
        Manager->MousePosition = {x, y};
        NMath::Vector3 origin, direction;
        EXPECT_TRUE(Manager->PointerRay(origin, direction));
        Manager->MousePosition = pointer;
        entry->Get<NObject::TransformComponent>()->SetPosition(origin + direction * 30.0f);
        Manager->MenuObjects.push_back(entry);
        Manager->MenuColours.push_back(0xFF8040C0);
        return entry;
    }

    static std::string TextureAnimation(const NObject::CGameObject& object)
    {
        const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object);
        const NObject::TextureAnimation* current =
            mesh ? mesh->GetCurrentTextureAnimation() : nullptr;
        return current ? current->GetName() : std::string();
    }

    CRecordingHost Host;
    CSession Session;
    std::unique_ptr<CHud> Hud;
};

TEST_F(MainMenuTest, AnEntryLightsUpUnderThePointerAndGoesIdleAfter)
{
    NObject::CGameObject* start = PlaceEntry("menustartgame", 160.0f, 120.0f);
    ASSERT_NE(start, nullptr);
    Manager->MenuStartGame = start;
    NObject::CMeshComponent::Of(*start)->SetTextureAnimation("Idle");
    PointAt(20.0f, 20.0f);
    EXPECT_EQ(TextureAnimation(*start), "Idle");
    PointAt(160.0f, 120.0f);
    EXPECT_EQ(TextureAnimation(*start), "MouseOver");
    EXPECT_NE(NObject::CMeshComponent::Of(*start)->GetColor(), 0xFF8040C0u);
    PointAt(20.0f, 20.0f);
    EXPECT_EQ(TextureAnimation(*start), "Idle");
    EXPECT_EQ(NObject::CMeshComponent::Of(*start)->GetColor(), 0xFF8040C0u);
    EXPECT_EQ(Manager->PendingMenuAction, CUIManager::MENU_ACTION_NONE);
}

TEST_F(MainMenuTest, FullScreenAndQuitActAtOnceWithoutABallOrATransition)
{
    NObject::CGameObject* fullscreen = PlaceEntry("menufullscreen", 100.0f, 120.0f);
    NObject::CGameObject* quit = PlaceEntry("menuquitgame", 220.0f, 120.0f);
    ASSERT_TRUE(fullscreen && quit);
    Manager->MenuFullscreen = fullscreen;
    Manager->MenuQuit = quit;
    PointAt(100.0f, 120.0f);
    Click();
    EXPECT_EQ(Host.Calls, std::vector<std::string>{"fullscreen"});
    EXPECT_EQ(Manager->PendingMenuAction, CUIManager::MENU_ACTION_NONE);
    PointAt(220.0f, 120.0f);
    Click();
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"fullscreen", "quit"}));
    EXPECT_EQ(Manager->PendingMenuAction, CUIManager::MENU_ACTION_QUIT);
    // Nothing flies, nothing fades, and play does not begin.
    Frame();
    EXPECT_EQ(Manager->MenuProjectileId, 0);
    EXPECT_FALSE(Hud->IsTransitionRunning());
    EXPECT_TRUE(App.States.empty());
    EXPECT_FALSE(Session.HasLocalPlayer);
}

TEST_F(MainMenuTest, TheStartBallDestroyedOnTheWayStillStartsThePlay)
{
    NObject::CGameObject* start = PlaceEntry("menustartgame", 160.0f, 120.0f);
    ASSERT_NE(start, nullptr);
    Manager->MenuStartGame = start;
    PointAt(160.0f, 120.0f);
    Click();
    EXPECT_EQ(Manager->PendingMenuAction, CUIManager::MENU_ACTION_START);
    // The local player's record, with the machine's own address (its objects come with play).
    EXPECT_TRUE(Session.HasLocalPlayer);
    ASSERT_EQ(Session.Players.size(), 1u);
    EXPECT_EQ(Session.Players.front()->Address, 0x0A000002u);
    EXPECT_EQ(Session.Players.front()->Id, CSession::kLocalPlayerId);
    // The ball flies from the entry towards the camera.
    NObject::CGameObject* ball = Factory->GetObjectByID(Manager->MenuProjectileId);
    ASSERT_NE(ball, nullptr);
    const NMath::Vector3 velocity = ball->Get<NObject::MotionComponent>()->GetVelocity();
    EXPECT_NEAR(NMath::Length(velocity), 200.0f, 0.01f);
    EXPECT_LT(velocity.z, 0.0f);
    EXPECT_FALSE(Hud->IsTransitionRunning());
    // A second click while the ball flies does nothing.
    Click();
    EXPECT_EQ(Host.Calls, std::vector<std::string>{});
    // The game logic destroys it (it left the level): the next frame counts it as arrived.
    Factory->DestroyObject(ball);
    Frame();
    EXPECT_TRUE(Hud->IsTransitionRunning());
    EXPECT_TRUE(Hud->GetShowLoading());
    EXPECT_EQ(Hud->GetTransitionColour(), Manager->MenuProjectileColour);
    EXPECT_EQ(App.States, std::vector<int>{2});
}

TEST_F(MainMenuTest, ABallNeverMadeCountsAsArrived)
{
    Manager->PendingMenuAction = CUIManager::MENU_ACTION_CREDITS;
    Manager->MenuProjectileId = 0;
    Frame();
    EXPECT_TRUE(Hud->IsTransitionRunning());
    EXPECT_EQ(App.States, std::vector<int>{2});
    // The joined state hands over to play; nothing more comes of the menu.
    Frame();
    Frame();
    EXPECT_EQ(App.States, (std::vector<int>{2, 3}));
}

TEST_F(MainMenuTest, ThePointerPaintsPaintableMeshesOnlyAndWithTheWorldRay)
{
    // The pointer's paint: one splat picture, scale 2.
    ASSERT_NE(Manager->MousePointer, nullptr);
    NObject::CPaintComponent paint(2.0f, 2.0f, {"paintsplat_dense_1.png"});
    Manager->MousePointer->SetComponent(paint.Clone());
    // An entry well away from the world's origin (the splat takes the ray into the object's
    // space itself; a ray taken there twice would miss it).
    NObject::CGameObject* entry = PlaceEntry("menustartgame", 160.0f, 120.0f);
    // The ball's mesh is not paintable: its texture is shared by every ball.
    NObject::CGameObject* ball = PlaceEntry("LargeProjectile", 160.0f, 120.0f);
    ASSERT_TRUE(entry && ball);
    // The renderer takes the new objects in (and makes the entry's paint target).
    Frame();
    Frame();
    Manager->MousePosition = {160.0f, 120.0f};
    Graphics->DropPendingSplats();
    Manager->SplatMenuObject(ball, 0xFFFF0000);
    EXPECT_TRUE(Graphics->GetPendingSplats().empty());
    Manager->SplatMenuObject(entry, 0xFFFF0000);
    EXPECT_EQ(Graphics->GetPendingSplats().size(), 1u);
    EXPECT_EQ(Log.ErrorCount(), 0) << ::testing::PrintToString(Log.Lines());
}
} // namespace
