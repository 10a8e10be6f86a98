// One frame of 2,000 sprites, and one of 2,000 text requests, through the game's layer
// (sprite batch; text manager with its fonts), against the same quads drawn by one
// hand-written OpenGL batch. Each iteration is a whole frame: clear, draw, and wait for the
// GL to finish. "fps" is frames per second on this machine's OpenGL (Mesa's software
// renderer on the build machines).

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/TextManager.h"
#include "platform/graphics/Font.h"
#include "platform/testing/OffscreenWindow.h"
#include "platform/testing/RawQuadBatch.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/SpriteBatch.h"
#include "support/Ratios.h"
#include "tests/support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kCount = 2000;

struct SBench
{
    NPlatform::COffscreenWindow window;
    NPlatform::CRenderDevice device;
    NPlatform::TexturePtr texture;
    bool ready = false;

    SBench()
    {
        if (!KovTest::CVirtualDisplay::Ensure() || !window.Open(kWidth, kHeight))
        {
            return;
        }
        NPlatform::PresentParameters parameters;
        parameters.backBufferWidth = kWidth;
        parameters.backBufferHeight = kHeight;
        if (NPlatform::Failed(device.Create(window.Get(), parameters)))
        {
            return;
        }
        std::vector<std::uint8_t> pixels(32 * 32 * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4)
        {
            pixels[i] = std::uint8_t(i * 7);
            pixels[i + 1] = std::uint8_t(i * 3);
            pixels[i + 2] = 200;
            pixels[i + 3] = (i / 4) % 5 ? 255 : 128;
        }
        texture = device.CreateTextureFromPixels(pixels.data(), 32, 32, 1, false);
        ready = texture != nullptr;
    }
};

SBench& Bench()
{
    static SBench bench;
    return bench;
}

// Where sprite i goes and what it looks like: spread over the screen, a 24 x 24 part of
// the texture, its own colour.
void SpriteOf(int i, float& x, float& y, NPlatform::IntRect& source, std::uint32_t& argb)
{
    x = float((i * 37) % (kWidth - 32));
    y = float((i * 53) % (kHeight - 32));
    source = {i % 8, (i / 8) % 8, i % 8 + 24, (i / 8) % 8 + 24};
    argb = 0xFF000000u | (std::uint32_t(i * 2654435761u) & 0x00FFFFFFu);
}

std::string TextOf(int i)
{
    std::string text = "Score ";
    text += std::to_string(i * 17 % 10000);
    return text;
}

void BM_SpritesThroughLayer(benchmark::State& state)
{
    SBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("no OpenGL window");
        return;
    }
    NPlatform::CSpriteBatch sprite(bench.device);
    for (auto _ : state)
    {
        bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
        sprite.Begin(NPlatform::CSpriteBatch::kAlphaBlend);
        for (int i = 0; i < kCount; ++i)
        {
            float x, y;
            NPlatform::IntRect source;
            std::uint32_t argb;
            SpriteOf(i, x, y, source, argb);
            const NMath::Vector3 position(x, y, 0.0f);
            sprite.Draw(bench.texture, &source, nullptr, &position, argb);
        }
        sprite.End();
        bench.device.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SpritesRawGL(benchmark::State& state)
{
    SBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("no OpenGL window");
        return;
    }
    NPlatform::CRawQuadBatch raw(bench.device);
    std::vector<NPlatform::RawQuad> quads(kCount);
    for (auto _ : state)
    {
        bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
        for (int i = 0; i < kCount; ++i)
        {
            float x, y;
            NPlatform::IntRect s;
            std::uint32_t argb;
            SpriteOf(i, x, y, s, argb);
            quads[std::size_t(i)] = {x,
                                     y,
                                     x + 24.0f,
                                     y + 24.0f,
                                     s.left / 32.0f,
                                     s.top / 32.0f,
                                     s.right / 32.0f,
                                     s.bottom / 32.0f,
                                     argb};
        }
        raw.Draw(quads, *bench.texture);
        bench.device.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextThroughLayer(benchmark::State& state)
{
    SBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("no OpenGL window");
        return;
    }
    NGraphics::CTextManager text;
    text.Init(&bench.device);
    for (auto _ : state)
    {
        bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
        for (int i = 0; i < kCount; ++i)
        {
            NGraphics::TextRequest request;
            request.Left = (i * 37) % (kWidth - 100);
            request.Top = (i * 53) % (kHeight - 20);
            request.Right = request.Left + 200;
            request.Bottom = request.Top + 30;
            request.Text = TextOf(i);
            request.Font = i % 3; // the three fixed fonts, as the baseline lays them out
            request.Color = {1.0f, 1.0f, float(i % 2), 1.0f};
            text.QueueText(request);
        }
        text.DrawAll();
        bench.device.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextRawGL(benchmark::State& state)
{
    SBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("no OpenGL window");
        return;
    }
    // The same glyph quads, laid out once: the baseline only draws them.
    NGraphics::CTextManager text;
    text.Init(&bench.device);
    std::vector<std::vector<NPlatform::RawQuad>> quadsByFont(3);
    for (int i = 0; i < kCount; ++i)
    {
        NPlatform::CFont* font = text.FontFor(i % 3);
        NPlatform::IntRect rect{(i * 37) % (kWidth - 100), (i * 53) % (kHeight - 20), 0, 0};
        rect.right = rect.left + 200;
        rect.bottom = rect.top + 30;
        std::vector<NPlatform::CFont::GlyphQuad> glyphs;
        font->LayoutText(TextOf(i), rect, 0, glyphs);
        const float size = float(font->GetAtlas()->GetWidth());
        const std::uint32_t argb = 0xFFFFFF00u | (i % 2 ? 0xFFu : 0u);
        for (const auto& g : glyphs)
        {
            const float w = float(g.source.right - g.source.left);
            const float h = float(g.source.bottom - g.source.top);
            quadsByFont[std::size_t(i % 3)].push_back(
                {float(g.left), float(g.top), float(g.left) + w, float(g.top) + h,
                 g.source.left / size, g.source.top / size, g.source.right / size,
                 g.source.bottom / size, argb});
        }
    }
    NPlatform::CRawQuadBatch raw(bench.device);
    for (auto _ : state)
    {
        bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
        for (int f = 0; f < 3; ++f)
        {
            raw.Draw(quadsByFont[std::size_t(f)], *text.FontFor(f)->GetAtlas());
        }
        bench.device.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_SpritesThroughLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextThroughLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();
KOV_BENCH_RATIO("sprites_vs_raw_gl", "BM_SpritesThroughLayer/real_time",
                "BM_SpritesRawGL/real_time");
KOV_BENCH_RATIO("text_vs_raw_gl", "BM_TextThroughLayer/real_time", "BM_TextRawGL/real_time");
