#pragma once
// The renderer object started on a hidden window of its own, in a temporary working folder
// that sees the repository's Assets (the loading screen). Needs a display (a private Xvfb
// when DISPLAY is not set).

#include "framework/Console.h"
#include "framework/GameSettings.h"
#include "framework/Globals.h"
#include "graphics/Graphics.h"
#include "platform/Window.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GraphicsTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        InitGlobalSettings();
        g_pConsole = &m_Console;
        std::filesystem::create_directory_symlink(
            std::filesystem::path(KOV_SOURCE_DIR) / "data" / "Assets", m_Folder.Path() / "Assets");
        std::string error;
        if (!KovTest::CVirtualDisplay::Ensure() || !NPlatform::InitVideo(error))
        {
            GTEST_SKIP() << "no display: " << error;
        }
        NPlatform::SWindowDesc desc;
        desc.title = "graphics test";
        desc.width = kWidth;
        desc.height = kHeight;
        desc.visible = false;
        m_Window = NPlatform::CreateGameWindow(desc, error);
        ASSERT_TRUE(m_Window) << error;
        g_Settings.bWindowed = true;
        g_Settings.uWindowWidth = kWidth;
        g_Settings.uWindowHeight = kHeight;
        g_Settings.bWidescreen = false;
        m_Graphics = std::make_unique<NGraphics::CGraphics>();
        m_Graphics->ResetPauseMilliseconds = 0;
        ASSERT_TRUE(m_Graphics->InitOnWindow(m_Window));
        g_pGraphics = m_Graphics.get();
    }

    void TearDown() override
    {
        g_pGraphics = nullptr;
        m_Graphics.reset();
        if (m_Window)
        {
            NPlatform::DestroyGameWindow(m_Window);
        }
        g_pConsole = nullptr;
        g_pTextManager = nullptr;
    }

    NPlatform::CRenderDevice& Device() { return m_Graphics->GetDevice(); }

    // RGBA of one back-buffer pixel, (0, 0) the top-left.
    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        Device().ReadBackBuffer(rgba, w, h);
        const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
               (std::uint32_t(p[2]) << 8) | p[3];
    }

    // Pixels of the back buffer inside [x0, x1) x [y0, y1) that are not black.
    int LitPixels(int x0, int y0, int x1, int y1)
    {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        Device().ReadBackBuffer(rgba, w, h);
        int lit = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            {
                const std::uint8_t* p =
                    &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                lit += (p[0] | p[1] | p[2]) != 0;
            }
        }
        return lit;
    }

    bool ConsoleHas(const std::string& text) const
    {
        for (const std::string& line : m_Console.Output())
        {
            if (line.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    KovTest::CTempFolder m_Folder{true};
    CConsole m_Console;
    NPlatform::WindowHandle m_Window = nullptr;
    std::unique_ptr<NGraphics::CGraphics> m_Graphics;
};
