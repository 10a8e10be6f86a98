// The title sequence and the pause menu on a real renderer with the game's definitions: the
// logos' fade in, hold and fade out with the default times, the black background that lets
// the menu show through during the last logo, the pointer at the end, the logo placed for a
// narrow screen; the pause menu's layout, its sensitivity bar, the invert button, the three
// buttons' requests of the application, and Close letting every picture go once.

#include "support/UITestSupport.h"

#include "interface/ButtonControl.h"
#include "interface/MenuHost.h"
#include "interface/PauseMenuWindow.h"
#include "interface/ScrollBarControl.h"

#include <gtest/gtest.h>

namespace
{
class CRecordingHost final : public NInterface::IMenuHost
{
public:
    void ToggleFullscreen() override { Calls.push_back("fullscreen"); }
    void Quit() override { Calls.push_back("quit"); }
    std::uint32_t GetOwnAddress() const override { return 0x7F000001u; }
    void TogglePause() override { Calls.push_back("pause"); }
    void RestartLevel() override { Calls.push_back("restart"); }
    void ReturnToMainMenu() override { Calls.push_back("main menu"); }
    std::vector<std::string> Calls;
};

std::uint8_t AlphaOf(const NInterface::CWindowControl* window)
{
    return std::uint8_t(window->Color >> 24);
}

class TitleSequenceTest : public KovTest::UIRendererTest
{
protected:
    void SetUp() override
    {
        UIRendererTest::SetUp();
        if (Manager)
        {
            Manager->CurrentLogo = 0;
        }
        // The settings file's times.
        g_Settings.fTitleFadeIn = 0.5f;
        g_Settings.fTitleHold = 2.5f;
        g_Settings.fTitleFadeOut = 0.75f;
    }

    void TearDown() override
    {
        g_LogoCount = 2;
        UIRendererTest::TearDown();
    }

    // Frames of the UI stage until the time has passed (60 a second).
    void Run(float seconds)
    {
        for (int frame = 0; frame < int(seconds * 60.0f + 0.5f); ++frame)
        {
            Input.Next(0, 0, false);
            Manager->Update();
            Factory->PurgeDeadObjects();
        }
    }
};

TEST_F(TitleSequenceTest, OneLogoFadesInHoldsAndIsGoneAfterItsTimes)
{
    g_LogoCount = 1;
    Manager->TwoLogos = false;
    Manager->StartTitle();
    EXPECT_TRUE(g_Settings.bTitlePlaying);
    NInterface::CWindowControl* logo = Manager->SecondLogo;
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->SpriteObject, nullptr);
    EXPECT_EQ(Manager->FirstLogo, nullptr);
    ASSERT_NE(Manager->TitleBackground, nullptr);
    Run(0.25f);
    EXPECT_NEAR(AlphaOf(logo), 128, 3);
    Run(0.3f); // 0.55 s
    EXPECT_EQ(AlphaOf(logo), 255);
    // The one logo is the last: the menu's scene shows behind it from its hold on.
    EXPECT_EQ(Manager->TitleBackground, nullptr);
    Run(2.4f); // 2.95 s
    EXPECT_EQ(AlphaOf(logo), 255);
    EXPECT_TRUE(g_Settings.bTitlePlaying);
    Run(0.4f); // 3.35 s: fading out, the AI runs again
    EXPECT_LT(AlphaOf(logo), 255);
    EXPECT_GT(AlphaOf(logo), 0);
    EXPECT_FALSE(g_Settings.bTitlePlaying);
    EXPECT_FALSE(Manager->InputActive);
    Run(0.45f); // 3.8 s
    EXPECT_FALSE(logo->Visible);
    // Let go through the control: nothing marks the picture dead a second time.
    EXPECT_EQ(logo->SpriteObject, nullptr);
    EXPECT_EQ(Manager->CurrentLogo, 1);
    EXPECT_TRUE(Manager->InputActive);
}

TEST_F(TitleSequenceTest, TwoLogosTakeTheirTurnsAndTheSecondUncoversTheMenu)
{
    Manager->StartTitle();
    ASSERT_NE(Manager->FirstLogo, nullptr);
    ASSERT_NE(Manager->SecondLogo, nullptr);
    Run(3.0f);
    EXPECT_EQ(AlphaOf(Manager->FirstLogo), 255);
    EXPECT_EQ(Manager->CurrentLogo, 0);
    // The black background stays through the whole first logo.
    EXPECT_NE(Manager->TitleBackground, nullptr);
    Run(0.8f); // 3.8 s: the second logo fades in
    EXPECT_EQ(Manager->CurrentLogo, 1);
    EXPECT_FALSE(Manager->FirstLogo->Visible);
    EXPECT_NE(Manager->TitleBackground, nullptr);
    Run(0.5f); // 4.3 s: its hold
    EXPECT_EQ(Manager->TitleBackground, nullptr);
    EXPECT_TRUE(g_Settings.bTitlePlaying);
    Run(3.25f); // 7.55 s
    EXPECT_EQ(Manager->CurrentLogo, 2);
    EXPECT_FALSE(g_Settings.bTitlePlaying);
    EXPECT_TRUE(Manager->InputActive);
    // Back at the main menu later: no logos again, only the pointer.
    Manager->InputActive = false;
    const std::size_t controls = Manager->GetControls().size();
    Manager->StartTitle();
    EXPECT_EQ(Manager->GetControls().size(), controls);
    EXPECT_TRUE(Manager->InputActive);
    EXPECT_EQ(Manager->CurrentLogo, 2);
}

TEST_F(TitleSequenceTest, TheLogoIsLaidOutForANarrowOrAWideScreen)
{
    Manager->StartTitle();
    NInterface::CWindowControl* logo = Manager->SecondLogo;
    ASSERT_NE(logo, nullptr);
    g_Settings.uScreenWidth = 1024;
    g_Settings.uScreenHeight = 768;
    g_Settings.bWidescreen = false;
    Manager->FitLogoToScreen(logo);
    EXPECT_FLOAT_EQ(logo->AbsolutePosition.x, -128.0f);
    EXPECT_FLOAT_EQ(logo->AbsolutePosition.y, 0.0f);
    EXPECT_FLOAT_EQ(logo->AbsoluteSize.x, 1280.0f);
    EXPECT_FLOAT_EQ(logo->AbsoluteSize.y, 800.0f);
    g_Settings.uScreenWidth = 1280;
    g_Settings.uScreenHeight = 800;
    g_Settings.bWidescreen = true;
    Manager->FitLogoToScreen(logo);
    EXPECT_FLOAT_EQ(logo->AbsolutePosition.x, 0.0f);
    EXPECT_FLOAT_EQ(logo->AbsoluteSize.x, 1280.0f);
    EXPECT_FLOAT_EQ(logo->AbsoluteSize.y, 800.0f);
}

class PauseMenuTest : public KovTest::UIRendererTest
{
protected:
    void SetUp() override
    {
        UIRendererTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        Manager->SetMenuHost(&Host);
        // The panel (283 x 453) needs a screen taller than the test's window: the layout and
        // the pointer follow the settings' back-buffer size.
        g_Settings.uScreenWidth = 1280;
        g_Settings.uScreenHeight = 800;
        Manager->OnResetDevice();
        g_Settings.fLookSensitivity = 5.0f;
        g_Settings.fLookScaleY = 1.0f;
        // Paused while playing.
        App.State = 3;
        g_Settings.bPaused = true;
        g_Settings.bPlayCamera = false;
        auto menu = std::make_unique<NInterface::CPauseMenuWindow>();
        Menu = menu.get();
        ASSERT_TRUE(Menu->Create());
        Manager->SetModalWindow(std::move(menu));
        Manager->ShowMousePointer(true);
    }

    void TearDown() override
    {
        g_Settings.bPaused = false;
        UIRendererTest::TearDown();
    }

    // A real click at the control's centre through the pointer and the UI manager.
    void ClickOn(const NInterface::CUIControl* control)
    {
        PointAt(control->AbsolutePosition.x + control->AbsoluteSize.x * 0.5f,
                control->AbsolutePosition.y + control->AbsoluteSize.y * 0.5f);
        Click();
    }

    static std::string PictureOf(const NInterface::CUIControl* control)
    {
        const NObject::CSpriteComponent* sprite =
            control->SpriteObject ? NObject::CSpriteComponent::Of(*control->SpriteObject) : nullptr;
        return sprite && sprite->GetCurrentAnimation() ? sprite->GetCurrentAnimation()->GetName()
                                                       : std::string();
    }

    CRecordingHost Host;
    NInterface::CPauseMenuWindow* Menu = nullptr;
};

TEST_F(PauseMenuTest, ThePanelIsCentredAndEachPictureIsItsOwnAnimation)
{
    // On a 1280 x 800 back buffer.
    EXPECT_FLOAT_EQ(Menu->Panel->AbsolutePosition.x, 498.5f);
    EXPECT_FLOAT_EQ(Menu->Panel->AbsolutePosition.y, 173.5f);
    EXPECT_FLOAT_EQ(Menu->Panel->AbsoluteSize.x, 283.0f);
    EXPECT_FLOAT_EQ(Menu->Panel->AbsoluteSize.y, 453.0f);
    EXPECT_EQ(PictureOf(Menu->Panel), "Background");
    EXPECT_EQ(PictureOf(Menu->ReturnButton), "Return");
    EXPECT_EQ(PictureOf(Menu->RestartButton), "Restart");
    EXPECT_EQ(PictureOf(Menu->QuitButton), "Quit");
    EXPECT_EQ(PictureOf(Menu->MousePanel), "Mouse");
    EXPECT_EQ(PictureOf(Menu->InvertButton), "Invert_NotChecked");
    EXPECT_EQ(Menu->QuitButton->HoverColor, 0xFFFF0000u);
    EXPECT_EQ(Menu->QuitButton->PressedColor, 0xFFFF0000u);
    EXPECT_EQ(Menu->ReturnButton->HoverColor, NInterface::CButtonControl().HoverColor);
    // The bar shows the start value 5 at position 4 of 0 .. 19, along the mouse panel's foot.
    NInterface::CScrollBarControl* bar = Menu->SensitivityBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position, 4);
    EXPECT_EQ(bar->Minimum, 0);
    EXPECT_EQ(bar->Maximum, 20);
    EXPECT_FLOAT_EQ(bar->AbsoluteSize.x, Menu->MousePanel->AbsoluteSize.x);
    EXPECT_FLOAT_EQ(bar->AbsolutePosition.y + 15.0f,
                    Menu->MousePanel->AbsolutePosition.y + Menu->MousePanel->AbsoluteSize.y);
}

TEST_F(PauseMenuTest, TheBarSetsTheSensitivityAndInvertFlipsTheVerticalAxis)
{
    // The right end is 20.
    Menu->SensitivityBar->SetPosition(25);
    Frame();
    EXPECT_EQ(Menu->SensitivityBar->Position, 19);
    EXPECT_FLOAT_EQ(g_Settings.fLookSensitivity, 20.0f);
    Menu->SensitivityBar->SetPosition(0);
    Frame();
    EXPECT_FLOAT_EQ(g_Settings.fLookSensitivity, 1.0f);

    ClickOn(Menu->InvertButton);
    Frame();
    EXPECT_FLOAT_EQ(g_Settings.fLookScaleY, -1.0f);
    EXPECT_EQ(PictureOf(Menu->InvertButton), "Invert_Checked");
    EXPECT_FALSE(Menu->InvertButton->Clicked);
    ClickOn(Menu->InvertButton);
    Frame();
    EXPECT_FLOAT_EQ(g_Settings.fLookScaleY, 1.0f);
    EXPECT_EQ(PictureOf(Menu->InvertButton), "Invert_NotChecked");
    EXPECT_TRUE(Host.Calls.empty());
    // The mouse panel lights up under the pointer.
    PointAt(Menu->MousePanel->AbsolutePosition.x + 2.0f,
            Menu->MousePanel->AbsolutePosition.y + 2.0f);
    Frame();
    EXPECT_EQ(Menu->MousePanel->Color, NInterface::CPauseMenuWindow::kMouseHighlight);
}

TEST_F(PauseMenuTest, EachButtonAsksTheApplication)
{
    struct SCase
    {
        NInterface::CButtonControl* NInterface::CPauseMenuWindow::*button;
        const char* call;
    };
    const SCase cases[] = {{&NInterface::CPauseMenuWindow::ReturnButton, "pause"},
                           {&NInterface::CPauseMenuWindow::RestartButton, "restart"},
                           {&NInterface::CPauseMenuWindow::QuitButton, "main menu"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.call);
        Host.Calls.clear();
        ClickOn(Menu->*c.button);
        Frame();
        ASSERT_FALSE(Host.Calls.empty());
        EXPECT_EQ(Host.Calls.front(), c.call);
        (Menu->*c.button)->Clicked = false;
    }
}

TEST_F(PauseMenuTest, CloseHidesEveryControlAndLetsEachPictureGoOnce)
{
    std::vector<NInterface::CUIControl*> controls = {
        Menu->Panel,      Menu->ReturnButton, Menu->RestartButton, Menu->QuitButton,
        Menu->MousePanel, Menu->InvertButton, Menu->SensitivityBar};
    NInterface::CScrollBarControl* bar = Menu->SensitivityBar;
    std::vector<NObject::CGameObject*> pictures;
    for (NInterface::CUIControl* control : controls)
    {
        ASSERT_NE(control, nullptr);
        pictures.push_back(control->SpriteObject);
    }
    Manager->CloseModalWindow();
    EXPECT_FALSE(Manager->Modal);
    EXPECT_EQ(Manager->ModalWindow, nullptr);
    for (NInterface::CUIControl* control : controls)
    {
        EXPECT_FALSE(control->Visible);
        EXPECT_EQ(control->SpriteObject, nullptr);
    }
    for (NObject::CGameObject* picture : pictures)
    {
        if (picture)
        {
            EXPECT_TRUE(picture->IsDead());
        }
    }
    // The bar's arrows and thumb go with it.
    for (NInterface::CUIControl* part : {static_cast<NInterface::CUIControl*>(bar->StartArrow),
                                         static_cast<NInterface::CUIControl*>(bar->EndArrow),
                                         static_cast<NInterface::CUIControl*>(bar->Thumb)})
    {
        if (part)
        {
            EXPECT_FALSE(part->Visible);
        }
    }
    // The pictures are freed at the purge; the controls, destroyed with the manager at the
    // end of the test, must not touch them again (the sanitizer would see it).
    Frame();
}
} // namespace
