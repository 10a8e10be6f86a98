// One frame of 2,000 sprites, and one of 2,000 text requests, through the game's layer
// (sprite batch; text manager with its fonts), against the same quads drawn by one
// hand-written OpenGL batch; the text baseline lays its texts out every frame and draws them
// in request order, as the text manager does. Before anything is timed, one frame of each side is
// drawn and read back: the pictures must match. Each iteration is a whole frame: clear, draw, and
// wait for the GL to finish. "fps" is frames per second on this machine's OpenGL (Mesa's software
// renderer on the build machines).

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "graphics/TextManager.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/SpriteBatch.h"
#include "platform/testing/OffscreenWindow.h"
#include "platform/testing/RawQuadBatch.h"
#include "support/Ratios.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kCount = 2000;

// Members are destroyed in reverse order: the texture goes before the device, and the device
// before the window it was created on. Keep this order when adding members. A failure at any step
// of the constructor leaves ready false, which Checked() turns into a skipped benchmark.
struct SBench
{
    NPlatform::COffscreenWindow window;
    NPlatform::CRenderDevice device;
    NPlatform::TexturePtr texture;
    bool ready = false;

    SBench()
    {
        // The display has to be there before a window can open on it, and the short circuit keeps
        // Open from running when Ensure fails.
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
            // The casts keep the low eight bits, so red and green vary from pixel to pixel and a
            // wrongly placed source rectangle shows up in the comparison. Every fifth pixel has
            // alpha 128, which makes blending part of the picture.
            pixels[i] = std::uint8_t(i * 7);
            pixels[i + 1] = std::uint8_t(i * 3);
            pixels[i + 2] = 200;
            pixels[i + 3] = (i / 4) % 5 ? 255 : 128;
        }
        texture = device.CreateTextureFromPixels(pixels.data(), 32, 32, 1, false);
        ready = texture != nullptr;
    }
};

// One window, device and texture serve all four benchmarks; they are created on the first call.
SBench& Bench()
{
    static SBench bench;
    return bench;
}

// Where sprite i goes and what it looks like: spread over the screen, a 24 x 24 part of
// the texture, its own colour.
void SpriteOf(int i, float& x, float& y, NPlatform::IntRect& source, std::uint32_t& argb)
{
    // The remainder keeps the whole 24-pixel sprite on the screen: x is at most 1247. Sprite 40
    // lands at 1480 % 1248 = 232 and 2120 % 768 = 584.
    x = float((i * 37) % (kWidth - 32));
    y = float((i * 53) % (kHeight - 32));
    // The part shifts by 0 to 7 pixels each way, so its far edge is at most 31, inside the
    // 32-pixel texture.
    source = {i % 8, (i / 8) % 8, i % 8 + 24, (i / 8) % 8 + 24};
    // The unsigned constant makes the product wrap instead of overflowing an int. The low 24 bits
    // become the colour and alpha is forced to opaque: sprite 1 gets 0xFF3779B1.
    argb = 0xFF000000u | (std::uint32_t(i * 2654435761u) & 0x00FFFFFFu);
}

// The number has one to four digits, so the texts differ in length: text 600 gives 10200 % 10000,
// which is "Score 200".
std::string TextOf(int i)
{
    std::string text = "Score ";
    text += std::to_string(i * 17 % 10000);
    return text;
}

// ---- The four frames ---------------------------------------------------------------------

void SpritesThroughLayerFrame(SBench& bench, NPlatform::CSpriteBatch& sprite)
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

// The caller owns quads, so its storage is allocated once and reused by later frames.
void SpritesRawFrame(SBench& bench, NPlatform::CRawQuadBatch& raw,
                     std::vector<NPlatform::RawQuad>& quads)
{
    bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
    quads.resize(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        float x, y;
        NPlatform::IntRect s;
        std::uint32_t argb;
        SpriteOf(i, x, y, s, argb);
        // Screen corners come first, then texture coordinates as fractions of the 32-pixel
        // texture. Sprite 9 has the source 1 to 25 on both axes, so 0.03125 to 0.78125. The 24
        // added to x and y equals the source size, so nothing is scaled.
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

// TextRawFrame repeats the position, size, font and colour rules given here; change both together
// or the picture check fails.
NGraphics::TextRequest TextRequestOf(int i)
{
    NGraphics::TextRequest request;
    request.Left = (i * 37) % (kWidth - 100);
    request.Top = (i * 53) % (kHeight - 20);
    request.Right = request.Left + 200;
    request.Bottom = request.Top + 30;
    request.Text = TextOf(i);
    request.Font = i % 3; // the three fixed fonts, as the baseline lays them out
    request.Color = {1.0f, 1.0f, float(i % 2), 1.0f};
    return request;
}

void TextThroughLayerFrame(SBench& bench, NGraphics::CTextManager& text)
{
    bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
    for (int i = 0; i < kCount; ++i)
    {
        text.QueueText(TextRequestOf(i));
    }
    text.DrawAll();
    bench.device.Finish();
}

// The baseline lays the texts out every frame, as the text manager does, and draws them in
// the same order (where texts overlap, the order shows), one batch per run of texts in one
// font.
void TextRawFrame(SBench& bench, NGraphics::CTextManager& fonts, NPlatform::CRawQuadBatch& raw,
                  std::vector<NPlatform::RawQuad>& quads,
                  std::vector<NPlatform::CFont::GlyphQuad>& glyphs)
{
    bench.device.Clear(NPlatform::kClearTarget | NPlatform::kClearZBuffer, 0xFF000000, 1, 0);
    quads.clear();
    // No font yet, so the first call of drawRun draws nothing.
    int runFont = -1;
    // Captures by reference and draws with the current runFont, so it must be called before
    // runFont moves on to the next font; otherwise the collected quads would be drawn with the
    // wrong atlas.
    auto drawRun = [&]
    {
        if (runFont >= 0 && !quads.empty())
        {
            raw.Draw(quads, *fonts.FontFor(runFont)->GetAtlas());
        }
        quads.clear();
    };
    for (int i = 0; i < kCount; ++i)
    {
        const int fontKind = i % 3;
        // With i % 3 the font changes at every text, so each run here holds a single text and the
        // frame makes up to 2,000 draws.
        if (fontKind != runFont)
        {
            drawRun();
            runFont = fontKind;
        }
        NPlatform::CFont* font = fonts.FontFor(fontKind);
        NPlatform::IntRect rect{(i * 37) % (kWidth - 100), (i * 53) % (kHeight - 20), 0, 0};
        rect.right = rect.left + 200;
        rect.bottom = rect.top + 30;
        glyphs.clear();
        font->LayoutText(TextOf(i), rect, 0, glyphs);
        // The width divides both coordinates, so this relies on a square atlas.
        const float size = float(font->GetAtlas()->GetWidth());
        // The same colours as in TextRequestOf: odd texts are white, even ones have no blue and
        // are yellow.
        const std::uint32_t argb = 0xFFFFFF00u | (i % 2 ? 0xFFu : 0u);
        for (const auto& g : glyphs)
        {
            const float w = float(g.source.right - g.source.left);
            const float h = float(g.source.bottom - g.source.top);
            quads.push_back({float(g.left), float(g.top), float(g.left) + w, float(g.top) + h,
                             g.source.left / size, g.source.top / size, g.source.right / size,
                             g.source.bottom / size, argb});
        }
    }
    // No font change follows the last run, so it has to be drawn here.
    drawRun();
    bench.device.Finish();
}

// ---- Checks: both sides draw the same picture -----------------------------------------------

// Every pixel within one step of a channel, and at most one in a thousand off by more.
bool SamePicture(const KovTest::SBackBuffer& a, const KovTest::SBackBuffer& b, const char* what,
                 std::string& error)
{
    // The loop below indexes b with a's size, so frames of different dimensions must be turned
    // away first.
    if (a.width != b.width || a.height != b.height || a.rgba.empty())
    {
        error = std::string(what) + ": the two frames were not read back alike";
        return false;
    }
    std::size_t off = 0, lit = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
    {
        // The largest difference among red, green and blue decides for the pixel; alpha is not
        // compared.
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
        {
            worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        }
        off += worst > 1 ? 1 : 0;
        lit += a.rgba[i] != 0 || a.rgba[i + 1] != 0 || a.rgba[i + 2] != 0 ? 1 : 0;
    }
    const std::size_t pixels = a.rgba.size() / 4;
    // Two blank frames would agree perfectly, so a picture with nothing drawn fails as well. At
    // 1280 x 800 there are 1,024,000 pixels, so 1,024 may be off and 1,025 fail.
    if (lit == 0 || off * 1000 > pixels)
    {
        error = std::string(what) + ": the baseline's picture differs from the layer's in " +
                std::to_string(off) + " of " + std::to_string(pixels) + " pixels (" +
                std::to_string(lit) + " drawn)";
        return false;
    }
    return true;
}

bool CheckSprites(SBench& bench, std::string& error)
{
    NPlatform::CSpriteBatch sprite(bench.device);
    SpritesThroughLayerFrame(bench, sprite);
    // Has to be read before the raw frame is drawn, because that frame clears the same back
    // buffer.
    const KovTest::SBackBuffer ours(bench.device);
    NPlatform::CRawQuadBatch raw(bench.device);
    std::vector<NPlatform::RawQuad> quads;
    SpritesRawFrame(bench, raw, quads);
    const KovTest::SBackBuffer theirs(bench.device);
    return SamePicture(ours, theirs, "sprites", error);
}

bool CheckText(SBench& bench, std::string& error)
{
    NGraphics::CTextManager text;
    text.Init(&bench.device);
    TextThroughLayerFrame(bench, text);
    const KovTest::SBackBuffer ours(bench.device);
    NPlatform::CRawQuadBatch raw(bench.device);
    std::vector<NPlatform::RawQuad> quads;
    std::vector<NPlatform::CFont::GlyphQuad> glyphs;
    // The baseline borrows the fonts of the manager just tested, so both sides draw from the same
    // glyph atlases.
    TextRawFrame(bench, text, raw, quads, glyphs);
    const KovTest::SBackBuffer theirs(bench.device);
    return SamePicture(ours, theirs, "text", error);
}

// Runs the check once; false (the run marked failed) when there is no window or the two
// sides differ.
bool Checked(benchmark::State& state, bool (*check)(SBench&, std::string&), bool& done,
             bool& passed, std::string& error)
{
    SBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("no OpenGL window");
        return false;
    }
    // The library may call a benchmark function several times while it settles on an iteration
    // count. The caller keeps done, passed and error between calls, so the two frames are compared
    // once and a failure is reported again on each later call.
    if (!done)
    {
        done = true;
        passed = check(bench, error);
    }
    if (!passed)
    {
        state.SkipWithError(error.c_str());
    }
    return passed;
}

bool SpritesChecked(benchmark::State& state)
{
    // Statics, so both sprite benchmarks share one result; TextChecked keeps its own set for the
    // text pair.
    static bool done = false, passed = false;
    static std::string error;
    return Checked(state, &CheckSprites, done, passed, error);
}

bool TextChecked(benchmark::State& state)
{
    static bool done = false, passed = false;
    static std::string error;
    return Checked(state, &CheckText, done, passed, error);
}

// ---- Benchmarks --------------------------------------------------------------------------

void BM_SpritesThroughLayer(benchmark::State& state)
{
    // Runs before the timed loop, so the check costs no measured time.
    if (!SpritesChecked(state))
    {
        return;
    }
    SBench& bench = Bench();
    // Created outside the loop, so that only the frames are timed and not the setup.
    NPlatform::CSpriteBatch sprite(bench.device);
    for (auto _ : state)
    {
        SpritesThroughLayerFrame(bench, sprite);
    }
    // kIsRate divides the count by the elapsed time: 120 frames in two seconds show as 60.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SpritesRawGL(benchmark::State& state)
{
    if (!SpritesChecked(state))
    {
        return;
    }
    SBench& bench = Bench();
    NPlatform::CRawQuadBatch raw(bench.device);
    std::vector<NPlatform::RawQuad> quads;
    for (auto _ : state)
    {
        SpritesRawFrame(bench, raw, quads);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextThroughLayer(benchmark::State& state)
{
    if (!TextChecked(state))
    {
        return;
    }
    SBench& bench = Bench();
    NGraphics::CTextManager text;
    text.Init(&bench.device);
    for (auto _ : state)
    {
        TextThroughLayerFrame(bench, text);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextRawGL(benchmark::State& state)
{
    if (!TextChecked(state))
    {
        return;
    }
    SBench& bench = Bench();
    // Only its fonts are used here; nothing is queued in it.
    NGraphics::CTextManager fonts;
    fonts.Init(&bench.device);
    NPlatform::CRawQuadBatch raw(bench.device);
    // Both vectors outlive the loop, so frames after the first can reuse their memory.
    std::vector<NPlatform::RawQuad> quads;
    std::vector<NPlatform::CFont::GlyphQuad> glyphs;
    for (auto _ : state)
    {
        TextRawFrame(bench, fonts, raw, quads, glyphs);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

// Wall-clock time is used because CPU time would leave out drawing done outside this thread.
// UseRealTime also adds "/real_time" to the benchmark's name, which is why the ratios below carry
// that suffix.
BENCHMARK(BM_SpritesThroughLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextThroughLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();
KOV_BENCH_RATIO("sprites_vs_raw_gl", "BM_SpritesThroughLayer/real_time",
                "BM_SpritesRawGL/real_time");
KOV_BENCH_RATIO("text_vs_raw_gl", "BM_TextThroughLayer/real_time", "BM_TextRawGL/real_time");
