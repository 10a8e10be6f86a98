#pragma once
// The AI tests' world with the renderer started on a hidden window, in a temporary working
// folder that sees the repository's Assets: the behaviours that take textures from the
// texture cache (emitters, tooltips, the credits) find them there. Needs a display (a
// private Xvfb when DISPLAY is not set).

#include "ai/AITestSupport.h"
#include "support/RendererOnWindow.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace KovTest
{
class AIRendererTest : public AITest
{
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        std::filesystem::create_directory_symlink(
            std::filesystem::path(KOV_SOURCE_DIR) / "data" / "Assets", Folder.Path() / "Assets");
        // The object definitions are the game's; the rest of "Game Data" is the test's own.
        const std::filesystem::path data = std::filesystem::path(KOV_SOURCE_DIR) / "data";
        std::filesystem::create_directories(Folder.Path() / "Game Data");
        std::filesystem::create_directory_symlink(data / "Game Data" / "Object Definitions",
                                                  Folder.Path() / "Game Data" /
                                                      "Object Definitions");
        std::string error;
        const RendererStart started = Renderer.Start("ai test", kWidth, kHeight, error);
        if (started == RendererStart::NoDisplay)
        {
            GTEST_SKIP() << "no display: " << error;
        }
        ASSERT_EQ(started, RendererStart::Ok) << error;
        g_Settings.uScreenWidth = kWidth;
        g_Settings.uScreenHeight = kHeight;
    }
    void TearDown() override
    {
        // The behaviours' data hold textures: they go before the renderer.
        Engine.Shutdown();
        Factory.Shutdown();
        Renderer.Stop();
    }

    CTempFolder Folder{true};
    CRendererOnWindow Renderer;
};
} // namespace KovTest
