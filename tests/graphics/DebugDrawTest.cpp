// Debug drawing: lines over the scene (5 pixels wide, dropped after the frame that drew
// them), line strips, and the collision shapes drawn through the renderer as unit meshes
// with the debug effect, only while debug drawing is on.

#include "support/SceneFixture.h"

#include "core/NMath.h"
#include "physics/AxisAlignedBox.h"
#include "physics/Sphere.h"

namespace
{
int CountLit(NPlatform::CRenderDevice& device, int x0, int y0, int x1, int y1)
{
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    device.ReadBackBuffer(rgba, w, h);
    int lit = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            lit += p[1] > 150 && p[0] < 80; // green
        }
    }
    return lit;
}
} // namespace

TEST_F(SceneTest, DebugLinesAreDrawnWideOnceAndDropped)
{
    // A horizontal green line across the view at z = 10.
    m_Graphics->AddDebugLine({-20, 0, 10}, {20, 0, 10}, 0xFF00FF00);
    NMath::Vector3 strip[20];
    for (int i = 0; i < 20; ++i)
    {
        strip[i] = NMath::Vector3(-5.0f + 0.5f * float(i), 3.0f, 10.0f);
    }
    m_Graphics->AddDebugLineStrip(strip, 0xFF00FF00);
    EXPECT_EQ(m_Graphics->GetDebugLines().size(), 1u);
    EXPECT_EQ(m_Graphics->GetDebugStripCount(), 1u);
    Frame();
    EXPECT_TRUE(m_Graphics->GetDebugLines().empty());
    EXPECT_EQ(m_Graphics->GetDebugStripCount(), 0u);
    // Five pixels wide across the whole middle column band.
    const int column = CountLit(Device(), kWidth / 2, 0, kWidth / 2 + 1, kHeight);
    EXPECT_GE(column, 8); // the line and the strip above it, about 5 each
    EXPECT_LE(column, 12);
    EXPECT_GT(CountLit(Device(), 0, kHeight / 2 - 4, kWidth, kHeight / 2 + 4), kWidth * 3);
    Frame();
    EXPECT_EQ(CountLit(Device(), 0, 0, kWidth, kHeight), 0);
}

TEST_F(SceneTest, ShapesDrawThroughTheRendererWhileDebugDrawingIsOn)
{
    const Physics_::Sphere sphere({0, 0, 10}, 2.0f);
    const Physics_::AxisAlignedBox box({5, 0, 10}, {1, 1, 1});
    sphere.DebugDraw(*m_Graphics, 0xFF00FF00);
    box.DebugDraw(*m_Graphics, 0xFF00FF00);
    EXPECT_EQ(Shaders().DebugRecords().size(), 1u);
    EXPECT_EQ(m_Graphics->GetDebugLines().size(), 16u); // the box's outline
    g_Settings.bDebugdraw = true;
    Frame();
    EXPECT_TRUE(Shaders().DebugRecords().empty());
    // The sphere: green in the middle of the picture.
    EXPECT_GT(CountLit(Device(), kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3),
              30);
    // With debug drawing off the shapes of a frame are not drawn, and not kept either.
    g_Settings.bDebugdraw = false;
    sphere.DebugDraw(*m_Graphics, 0xFF00FF00);
    Frame();
    EXPECT_TRUE(Shaders().DebugRecords().empty());
    g_Settings.bDebugdraw = true;
    Frame();
    EXPECT_EQ(CountLit(Device(), kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3),
              0);
}
