// The device's contract: row 0 at the top, z in [0, 1], the cull winding as seen on the
// screen, persistent states, the back buffer readable after Present, render targets with
// the viewport reset and the shared depth buffer, and the matrix convention of effects.

#include "support/DeviceFixture.h"

#include "core/NMath.h"

using namespace NPlatform;

namespace
{
// Position-only flat colour, with the world transform in a matrix.
const char* kFlatEffect = R"(
parameter float4x4 Transform;
parameter float4 Color = 1 1 1 1;
vertex VS <<<
void main() { gl_Position = inPosition * Transform; }
>>>
fragment FS <<<
void main() { FragColor = Color; }
>>>
technique Flat { pass P0 { vertex = VS; fragment = FS; } }
)";

// Three packed floats, matching the single Float3 at offset 0 in kPositionOnly; sizeof(Vertex) is
// passed to the draw calls as the stride.
struct Vertex
{
    float x, y, z;
};

const CVertexDeclaration kPositionOnly({{0, VertexElementType::Float3, VertexUsage::Position}});

// Draws one triangle in clip space with the effect.
void DrawTriangle(CRenderDevice& device, CEffect& effect, const Vertex (&v)[3])
{
    // For an effect without a Moved parameter, such as kFlatEffect, Transform is overwritten on
    // each call. A test that wants its own matrix has to issue the draw itself, as
    // MatricesAreRowMajorWithRowVectors does.
    if (!effect.HasParameter("Moved"))
    {
        effect.SetMatrix("Transform", NMath::Matrix());
    }
    unsigned passes = 0;
    // The ASSERT lines return from this helper only; the calling test goes on and then fails at
    // its pixel checks as well.
    ASSERT_EQ(effect.Begin(&passes), kOk);
    ASSERT_EQ(effect.BeginPass(0), kOk);
    device.SetVertexDeclaration(&kPositionOnly);
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Vertex)), kOk);
    effect.EndPass();
    effect.End();
}

// A triangle over the top-left quarter of the screen; clockwise on the screen (y up in clip
// space: top-left, top-right, bottom-left runs clockwise when seen with row 0 at the top).
constexpr Vertex kClockwise[3] = {{-1, 1, 0.5f}, {0, 1, 0.5f}, {-1, 0, 0.5f}};
// The same three points with the last two swapped: the area is the same and only the winding
// differs.
constexpr Vertex kCounterClockwise[3] = {{-1, 1, 0.5f}, {-1, 0, 0.5f}, {0, 1, 0.5f}};

// Runs each test twice: false opens the device for the ClipControl run, true for the Fallback run.
// Both have to give the same picture.
class WindingTest : public DeviceTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { OpenDevice(GetParam()); }
};
} // namespace

TEST_P(WindingTest, RowZeroIsTopAndDefaultCullKeepsClockwise)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    // In the Fallback run the right side is false, so clip control must be off. In the other run
    // the value is compared with itself, so a driver without clip control also passes.
    EXPECT_EQ(m_Device.UsesClipControl(), !GetParam() && m_Device.UsesClipControl());
    struct Case
    {
        std::uint32_t cull;
        bool clockwise;
        bool drawn;
    };
    const Case cases[] = {
        {kCullCCW, true, true}, {kCullCCW, false, false}, {kCullCW, true, false},
        {kCullCW, false, true}, {kCullNone, true, true},  {kCullNone, false, true},
    };
    for (const Case& c : cases)
    {
        // Depth is cleared too, because the triangle has the same z in each case and the depth
        // left by an earlier one could hide it.
        m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
        m_Device.SetRenderState(RenderState::CullMode, c.cull);
        DrawTriangle(m_Device, *effect, c.clockwise ? kClockwise : kCounterClockwise);
        // Near the top-left corner is inside; the bottom rows are never touched.
        EXPECT_EQ(Pixel(2, 2), c.drawn ? 0xFFFFFFFFu : 0x000000FFu)
            << "cull " << c.cull << (c.clockwise ? " clockwise" : " counter-clockwise");
        // This is the triangle's place mirrored top to bottom, so an upside-down image would light
        // it.
        EXPECT_EQ(Pixel(2, kHeight - 3), 0x000000FFu);
    }
}

TEST_P(WindingTest, DepthRunsFromZeroToOne)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    // A fragment passes only if its z is smaller than the stored one. If clip z were mapped from
    // the range -1 to 1, 0.5 would become 0.75 and fail against 0.6 too.
    m_Device.SetRenderState(RenderState::ZFunc, kCmpLess);
    // The triangle sits at z 0.5: a depth buffer cleared to 0.6 lets it through, 0.4 not.
    for (float clearZ : {0.6f, 0.4f})
    {
        m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, clearZ, 0);
        DrawTriangle(m_Device, *effect, kClockwise);
        EXPECT_EQ(Pixel(2, 2), clearZ > 0.5f ? 0xFFFFFFFFu : 0x000000FFu) << clearZ;
    }
}

INSTANTIATE_TEST_SUITE_P(ClipPaths, WindingTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fallback" : "ClipControl"; });

TEST_F(DeviceTest, MatricesAreRowMajorWithRowVectors)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    // Translation sits in row 3: the top-left triangle moves to the top-right quarter.
    ASSERT_EQ(effect->SetMatrix("Transform", NMath::Translation(1.0f, 0.0f, 0.0f)), kOk);
    // Drawn step by step rather than with DrawTriangle, which would set Transform again and lose
    // the translation.
    unsigned passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    m_Device.SetVertexDeclaration(&kPositionOnly);
    m_Device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, kClockwise, sizeof(Vertex));
    effect->EndPass();
    effect->End();
    // The shift by 1 in x takes the triangle from -1..0 to 0..1, so its old quarter must be empty
    // and the one beside it filled.
    EXPECT_EQ(Pixel(2, 2), 0x000000FFu);
    EXPECT_EQ(Pixel(kWidth / 2 + 2, 2), 0xFFFFFFFFu);
}

TEST_F(DeviceTest, StatesPersistAndEffectEndRestoresThem)
{
    auto effect = Compile(R"(
parameter float4 Color;
vertex VS <<< void main() { gl_Position = inPosition; } >>>
fragment FS <<< void main() { FragColor = Color; } >>>
technique T { pass P { vertex = VS; fragment = FS; ZEnable = FALSE; CullMode = NONE; } }
)");
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::ZEnable, 1);
    // Set before a whole frame, to show that BeginScene, EndScene and Present leave it alone.
    m_Device.SetRenderState(RenderState::ZFunc, kCmpGreater);
    m_Device.BeginScene();
    m_Device.EndScene();
    m_Device.Present();
    EXPECT_EQ(m_Device.GetRenderState(RenderState::ZFunc), std::uint32_t(kCmpGreater));
    unsigned passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    // The pass's states can be read from the device as soon as BeginPass returns; nothing has to
    // be drawn.
    EXPECT_EQ(m_Device.GetRenderState(RenderState::ZEnable), 0u);
    EXPECT_EQ(m_Device.GetRenderState(RenderState::CullMode), std::uint32_t(kCullNone));
    effect->EndPass();
    effect->End();
    EXPECT_EQ(m_Device.GetRenderState(RenderState::ZEnable), 1u);
    // This test does not set CullMode itself, so the value coming back is the one the device
    // started with.
    EXPECT_EQ(m_Device.GetRenderState(RenderState::CullMode), std::uint32_t(kCullCCW));
}

TEST_F(DeviceTest, BackBufferStaysReadableAfterPresent)
{
    m_Device.BeginScene();
    m_Device.Clear(kClearTarget, 0xFF336699, 1.0f, 0);
    m_Device.EndScene();
    ASSERT_EQ(m_Device.Present(), kOk);
    // Clear takes the alpha in the top byte, while Pixel returns it in the lowest: 0xFF336699 is
    // read back as 0x336699FF.
    EXPECT_EQ(Pixel(0, 0), 0x336699FFu);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0x336699FFu);
}

TEST_F(DeviceTest, ClearHonoursTheViewport)
{
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    // The viewport covers rows 0 to 9 only, so the red clear must not reach row 20.
    ASSERT_EQ(m_Device.SetViewport({0, 0, kWidth, 10, 0.0f, 1.0f}), kOk);
    m_Device.Clear(kClearTarget, 0xFFFF0000, 1.0f, 0);
    EXPECT_EQ(Pixel(5, 0), 0xFF0000FFu); // the top rows
    EXPECT_EQ(Pixel(5, 20), 0x000000FFu);
}

TEST_F(DeviceTest, AlphaTestDiscardsFragments)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    // An alpha of 0.25 is about 64 on the 0 to 255 scale of AlphaRef: not greater than 128, but
    // greater than 0 and less than 128.
    effect->SetVector("Color", {1, 1, 1, 0.25f});
    struct Case
    {
        std::uint32_t enable, func, ref;
        bool drawn;
    };
    const Case cases[] = {{0, kCmpGreater, 128, true},
                          {1, kCmpGreater, 128, false},
                          {1, kCmpGreater, 0, true},
                          {1, kCmpLess, 128, true},
                          {1, kCmpAlways, 255, true}};
    for (const Case& c : cases)
    {
        m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
        m_Device.SetRenderState(RenderState::AlphaTestEnable, c.enable);
        m_Device.SetRenderState(RenderState::AlphaFunc, c.func);
        m_Device.SetRenderState(RenderState::AlphaRef, c.ref);
        DrawTriangle(m_Device, *effect, kClockwise);
        // The shift drops the alpha byte. The background is black, so any colour left means that
        // the triangle was drawn.
        EXPECT_EQ((Pixel(2, 2) >> 8) != 0, c.drawn) << c.enable << " " << c.func << " " << c.ref;
    }
}

TEST_F(DeviceTest, RenderTargetResetsViewportAndSharesDepth)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    m_Device.SetRenderState(RenderState::ZFunc, kCmpLess);
    TexturePtr small = m_Device.CreateTexture(16, 8, 1, TextureFormat::A8R8G8B8, true);
    TexturePtr same = m_Device.CreateTexture(kWidth, kHeight, 1, TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(small && same);

    ASSERT_EQ(m_Device.SetRenderTarget(small), kOk);
    EXPECT_EQ(m_Device.GetViewport().width, 16);
    EXPECT_EQ(m_Device.GetViewport().height, 8);
    EXPECT_EQ(m_Device.GetRenderTarget(), small);
    ASSERT_EQ(m_Device.SetRenderTarget(nullptr), kOk);
    // Going back to the back buffer sets the viewport again as well, so the 16 x 8 of the small
    // target does not stay behind.
    EXPECT_EQ(m_Device.GetViewport().width, kWidth);
    EXPECT_EQ(m_Device.GetRenderTarget(), nullptr);

    // Depth written while drawing the back buffer hides the same triangle in the target.
    m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    DrawTriangle(m_Device, *effect, kClockwise);
    ASSERT_EQ(m_Device.SetRenderTarget(same), kOk);
    // Only the colour is cleared. The depth of 0.5 from the back buffer has to stay, and since 0.5
    // is not less than 0.5, the second triangle is rejected.
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    effect->SetVector("Color", {1, 0, 0, 1});
    DrawTriangle(m_Device, *effect, kClockwise);
    m_Device.SetRenderTarget(nullptr);
    std::vector<std::uint8_t> bgra;
    ASSERT_EQ(same->ReadLevel0(bgra), kOk);
    // ReadLevel0 gives four bytes per texel in the order blue, green, red, alpha, so + 2 picks the
    // red of texel (2, 2).
    EXPECT_EQ(bgra[(2 * kWidth + 2) * 4 + 2], 0) << "the shared depth buffer hid it";

    // A target of another size draws without the depth buffer: row 0 is its top.
    ASSERT_EQ(m_Device.SetRenderTarget(small), kOk);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    // In a 16 x 8 target the triangle covers the top-left 8 x 4 texels at most. The colour is
    // still the red set above.
    DrawTriangle(m_Device, *effect, kClockwise);
    m_Device.SetRenderTarget(nullptr);
    ASSERT_EQ(small->ReadLevel0(bgra), kOk);
    EXPECT_EQ(bgra[(0 * 16 + 0) * 4 + 2], 255); // red in the top-left texel
    EXPECT_EQ(bgra[(7 * 16 + 0) * 4 + 2], 0);   // not in the bottom row
}

TEST_F(DeviceTest, ATargetSetWithoutDepthIgnoresTheSharedDepthAndPlainTexturesAreRefused)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    m_Device.SetRenderState(RenderState::ZFunc, kCmpLess);
    TexturePtr same = m_Device.CreateTexture(kWidth, kHeight, 1, TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(same);
    // The scene's depth in front of the triangle, as a paint pass finds it.
    m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 0.0f, 0);
    // With depth cleared to 0, a triangle at 0.5 fails the less-than test wherever the shared
    // buffer is used, so green in the target can only come from drawing without it.
    ASSERT_EQ(m_Device.SetRenderTarget(same, CRenderDevice::ETargetDepth::kNone), kOk);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    effect->SetVector("Color", {0, 1, 0, 1});
    DrawTriangle(m_Device, *effect, kClockwise);
    ASSERT_EQ(m_Device.SetRenderTarget(nullptr), kOk);
    std::vector<std::uint8_t> bgra;
    ASSERT_EQ(same->ReadLevel0(bgra), kOk);
    EXPECT_EQ(bgra[(2 * kWidth + 2) * 4 + 1], 255) << "drawn without the depth buffer";

    // A texture that is not a render target cannot become one; nothing changes.
    TexturePtr plain = m_Device.CreateTexture(16, 16, 1, TextureFormat::A8R8G8B8, false);
    ASSERT_TRUE(plain);
    // The back buffer was current before the refused call, so it must still be current afterwards,
    // with its full viewport.
    EXPECT_EQ(m_Device.SetRenderTarget(plain), kErrInvalidCall);
    EXPECT_EQ(m_Device.GetRenderTarget(), nullptr);
    EXPECT_EQ(m_Device.GetViewport().width, kWidth);
}

TEST_F(DeviceTest, ResetResizesTheBackBuffer)
{
    // Starts from the present settings, so that only the size changes.
    PresentParameters parameters = m_Device.GetPresentParameters();
    parameters.backBufferWidth = 40;
    parameters.backBufferHeight = 30;
    ASSERT_EQ(m_Device.Reset(parameters), kOk);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    m_Device.Clear(kClearTarget, 0xFF00FF00, 1.0f, 0);
    ASSERT_EQ(m_Device.ReadBackBuffer(rgba, w, h), kOk);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // The viewport has to follow the new size, or later drawing would still be laid out for the
    // old one.
    EXPECT_EQ(m_Device.GetViewport().width, 40);
    EXPECT_EQ(rgba[1], 255);
}

TEST_F(DeviceTest, IndexedRangesDrawSubsets)
{
    auto effect = Compile(kFlatEffect);
    ASSERT_TRUE(effect);
    m_Device.SetRenderState(RenderState::CullMode, kCullNone);
    // Two triangles: the top-left quarter and the bottom-right quarter.
    const Vertex vertices[6] = {{-1, 1, 0.5f}, {0, 1, 0.5f}, {-1, 0, 0.5f},
                                {0, 0, 0.5f},  {1, 0, 0.5f}, {1, -1, 0.5f}};
    // Both triples are the same. The second one reaches vertices 3 to 5 only through the base of 3
    // passed to the draw; without it, the top-left triangle would appear.
    const std::uint16_t indices[6] = {0, 1, 2, 0, 1, 2};
    CVertexBuffer vb;
    CIndexBuffer ib;
    // The vertex buffer's size is given in bytes, the index buffer's as a number of indices.
    ASSERT_EQ(vb.Create(sizeof(vertices), vertices), kOk);
    ASSERT_EQ(ib.Create(6, false, indices), kOk);
    m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    effect->SetMatrix("Transform", NMath::Matrix());
    unsigned passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    m_Device.SetVertexDeclaration(&kPositionOnly);
    // Subset 1: indices 3..5 on vertices from 3.
    ASSERT_EQ(m_Device.DrawIndexedPrimitive(PrimitiveType::TriangleList, vb, ib, 3, 3, 1), kOk);
    // A triangle starting at entry 4 would need entries 4, 5 and 6, one past the end of six, so
    // the call has to be refused.
    EXPECT_NE(m_Device.DrawIndexedPrimitive(PrimitiveType::TriangleList, vb, ib, 0, 4, 1), kOk);
    effect->EndPass();
    effect->End();
    EXPECT_EQ(Pixel(2, 2), 0x000000FFu);
    // A point near the top right of the lower-right quarter, inside the second triangle.
    EXPECT_EQ(Pixel(kWidth - 3, kHeight / 2 + 2), 0xFFFFFFFFu);
}
