#pragma once
// The renderer object started on a hidden window of its own, in a temporary working folder
// that sees the repository's Assets (the loading screen). Needs a display (a private Xvfb
// when DISPLAY is not set).

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "support/DisplayRequirement.h"
#include "support/LogCapture.h"
#include "support/RendererOnWindow.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

class GraphicsTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        InitGlobalSettings();
        std::filesystem::create_directory_symlink(
            std::filesystem::path(KOV_SOURCE_DIR) / "data" / "Assets", m_Folder.Path() / "Assets");
        g_Settings.bWidescreen = false;
        std::string error;
        const KovTest::RendererStart started =
            m_Renderer.Start("graphics test", kWidth, kHeight, error);
        if (started == KovTest::RendererStart::NoDisplay)
        {
            KOV_END_TEST_WITHOUT_DISPLAY(error);
        }
        ASSERT_EQ(started, KovTest::RendererStart::Ok) << error;
        m_Graphics = m_Renderer.Graphics();
    }

    void TearDown() override
    {
        m_Renderer.Stop();
        m_Graphics = nullptr;
    }

    NPlatform::CRenderDevice& Device() { return m_Graphics->GetDevice(); }

    // RGBA of one back-buffer pixel, (0, 0) the top-left.
    std::uint32_t Pixel(int x, int y) { return KovTest::BackBufferPixel(Device(), x, y); }

    // Pixels of the back buffer inside [x0, x1) x [y0, y1) that are not black.
    int LitPixels(int x0, int y0, int x1, int y1)
    {
        const KovTest::SBackBuffer buffer(Device());
        int lit = 0;
        for (int y = std::max(0, y0); y < std::min(buffer.height, y1); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(buffer.width, x1); ++x)
            {
                const std::uint8_t* p = buffer.At(x, y);
                lit += (p[0] | p[1] | p[2]) != 0;
            }
        }
        return lit;
    }

    bool ConsoleHas(const std::string& text) const { return m_Log.Count(text) > 0; }

    KovTest::CTempFolder m_Folder{true};
    LogCapture m_Log;
    KovTest::CRendererOnWindow m_Renderer;
    NGraphics::CGraphics* m_Graphics = nullptr;
};
