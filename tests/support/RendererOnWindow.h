#pragma once
// The renderer started on a hidden window of its own, for tests and benchmarks: a display (a
// private Xvfb when DISPLAY is not set), SDL's video, the window, windowed settings of its size
// and a CGraphics published as g_pGraphics. Settings that InitOnWindow reads are set before
// Start; Stop (or the destructor) takes it all down again. No test framework in here: the
// fixtures turn the outcome into a skip or a failure, the benchmarks into an error.

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "platform/Window.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/VirtualDisplay.h"

#include <memory>
#include <string>

namespace KovTest
{
enum class RendererStart
{
    Ok,
    NoDisplay, // nothing to open a window on: skip (fail where a display is required)
    Failed,    // the window or the renderer did not start (error says why)
};

class CRendererOnWindow
{
public:
    CRendererOnWindow() = default;
    ~CRendererOnWindow() { Stop(); }
    CRendererOnWindow(const CRendererOnWindow&) = delete;
    CRendererOnWindow& operator=(const CRendererOnWindow&) = delete;

    RendererStart Start(const std::string& title, int width, int height, std::string& error)
    {
        if (!CVirtualDisplay::Ensure() || !NPlatform::InitVideo(error))
        {
            return RendererStart::NoDisplay;
        }
        NPlatform::SWindowDesc desc;
        desc.title = title;
        desc.width = width;
        desc.height = height;
        desc.visible = false;
        m_Window = NPlatform::CreateGameWindow(desc, error);
        if (!m_Window)
        {
            return RendererStart::Failed;
        }
        g_Settings.bWindowed = true;
        g_Settings.uWindowWidth = std::uint32_t(width);
        g_Settings.uWindowHeight = std::uint32_t(height);
        m_Graphics = std::make_unique<NGraphics::CGraphics>();
        m_Graphics->ResetPauseMilliseconds = 0;
        g_pGraphics = m_Graphics.get();
        if (!m_Graphics->InitOnWindow(m_Window))
        {
            error = "the renderer did not start on the window";
            return RendererStart::Failed;
        }
        return RendererStart::Ok;
    }

    // The renderer (it clears g_pTextManager itself), then the window.
    void Stop()
    {
        if (g_pGraphics == m_Graphics.get())
        {
            g_pGraphics = nullptr;
        }
        m_Graphics.reset();
        if (m_Window)
        {
            NPlatform::DestroyGameWindow(m_Window);
            m_Window = nullptr;
        }
    }

    NGraphics::CGraphics* Graphics() const { return m_Graphics.get(); }
    NPlatform::WindowHandle Window() const { return m_Window; }

private:
    NPlatform::WindowHandle m_Window = nullptr;
    std::unique_ptr<NGraphics::CGraphics> m_Graphics;
};
} // namespace KovTest
