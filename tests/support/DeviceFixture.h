#pragma once
// A graphics device on a hidden window for tests. Needs a display (Xvfb on the build
// machines); without one the test is skipped, or fails under the test script.

#include "platform/graphics/Effect.h"
#include "platform/testing/OffscreenWindow.h"
#include "platform/graphics/RenderDevice.h"
#include "support/BackBuffer.h"
#include "support/DisplayRequirement.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class DeviceTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void OpenDevice(bool forceClipFallback = false, int width = kWidth, int height = kHeight)
    {
        if (!KovTest::CVirtualDisplay::Ensure() || !m_Window.Open(width, height))
        {
            KOV_END_TEST_WITHOUT_DISPLAY("nothing to open an OpenGL window on");
        }
        NPlatform::PresentParameters parameters;
        parameters.backBufferWidth = width;
        parameters.backBufferHeight = height;
        parameters.forceClipFallback = forceClipFallback;
        ASSERT_EQ(m_Device.Create(m_Window.Get(), parameters), NPlatform::kOk);
    }

    void SetUp() override { OpenDevice(); }

    void TearDown() override
    {
        m_Device.Destroy();
        m_Window.Close();
    }

    // RGBA of one back-buffer pixel, (0, 0) the top-left.
    std::uint32_t Pixel(int x, int y) { return KovTest::BackBufferPixel(m_Device, x, y); }

    std::unique_ptr<NPlatform::CEffect> Compile(const std::string& text)
    {
        std::string errors;
        auto effect = NPlatform::CEffect::CreateFromText(m_Device, text, "test.fx", errors);
        EXPECT_TRUE(effect) << errors;
        return effect;
    }

    NPlatform::COffscreenWindow m_Window;
    NPlatform::CRenderDevice m_Device;
};
