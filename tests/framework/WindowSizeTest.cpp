// The window size a desktop calls for.

#include "core/GameSettings.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

namespace
{
struct SDesktopCase
{
    int width, height;
    bool forceWidescreen;
    unsigned expectedWidth, expectedHeight;
    int expectedX, expectedY;
    bool widescreen;
};

TEST(WindowSizeTest, DesktopsGiveNormalOrWidescreenSizesCentred)
{
    const SDesktopCase cases[] = {
        {1920, 1200, false, 1280, 800, 320, 200, true}, // aspect 1.6 exactly: widescreen
        {1280, 1024, false, 1024, 768, 128, 128, false},
        {1280, 1024, true, 1280, 800, 0, 112, true},
        {1280, 800, false, 1280, 800, 0, 0, true},
        {1024, 768, false, 1024, 768, 0, 0, false},
        {1920, 1080, false, 1280, 800, 320, 140, true},
        {800, 600, false, 1024, 768, -112, -84, false},  // passes the check, larger than it
        {1025, 769, false, 1024, 768, 0, 0, false},      // halves truncate toward zero
        {2560, 1601, false, 1024, 768, 768, 416, false}, // just below 1.6
    };
    for (const SDesktopCase& c : cases)
    {
        InitGlobalSettings();
        g_Settings.bForceWidescreen = c.forceWidescreen;
        NWindow::CWindow::ChooseResolution(c.width, c.height);
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(g_Settings.uWindowWidth, c.expectedWidth) << at;
        EXPECT_EQ(g_Settings.uWindowHeight, c.expectedHeight) << at;
        EXPECT_EQ(g_Settings.uScreenWidth, c.expectedWidth) << at;
        EXPECT_EQ(g_Settings.uScreenHeight, c.expectedHeight) << at;
        EXPECT_EQ(g_Settings.iWindowX, c.expectedX) << at;
        EXPECT_EQ(g_Settings.iWindowY, c.expectedY) << at;
        EXPECT_EQ(g_Settings.bWidescreen, c.widescreen) << at;
        EXPECT_FLOAT_EQ(g_Settings.fAspectRatio, float(c.expectedWidth) / float(c.expectedHeight))
            << at;
    }
    InitGlobalSettings();
}

// Closing needs an open window: the end-to-end window test covers it.
TEST(WindowEventTest, FocusEventsSetTheFlag)
{
    NWindow::CWindow window;
    EXPECT_FALSE(window.HasFocus());
    window.HandleMessage({NPlatform::EWindowEvent::FocusGained, 0});
    EXPECT_TRUE(window.HasFocus());
    window.HandleMessage({NPlatform::EWindowEvent::FocusLost, 0});
    EXPECT_FALSE(window.HasFocus());
    // Characters without a console or UI manager go nowhere, harmlessly.
    window.HandleMessage({NPlatform::EWindowEvent::Char, 'a'});
}
} // namespace
