// Sprites (placement, source rectangles, centre, transform, colour, order, the states of
// Begin/End), wide lines, textures (files, resampling, read-back, PNG) and the DDS reader.

#include "support/DeviceFixture.h"

#include "core/NMath.h"
#include "platform/graphics/DdsReader.h"
#include "platform/graphics/Line.h"
#include "platform/graphics/SpriteBatch.h"
#include "platform/graphics/VideoMemory.h"
#include "support/TempFolder.h"

#include <cstring>

using namespace NPlatform;

namespace
{
// A 4 x 2 texture: top row red, green, blue, white; bottom row black with alpha 0.
TexturePtr MakeTestTexture(CRenderDevice& device)
{
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                 0,   0, 0, 0,   0, 0,   0, 0,   0, 0, 0,   0,   0,   0,   0,   0};
    return device.CreateTextureFromPixels(rgba, 4, 2, 1, false);
}

std::uint32_t Rgb(std::uint32_t rgba)
{
    return rgba >> 8;
}

// Mostly the colour: sprites filter linearly, so a magnified texel's edges blend with its
// neighbours; its middle is the colour within a little.
bool Near(std::uint32_t rgba, std::uint32_t rgb)
{
    for (int shift : {24, 16, 8})
    {
        const int a = int((rgba >> shift) & 0xFF), b = int((rgb >> (shift - 8)) & 0xFF);
        if (std::abs(a - b) > 60)
        {
            return false;
        }
    }
    return true;
}
} // namespace

TEST_F(DeviceTest, SpriteQuadLandsAtPositionMinusCentreWithItsSourceRect)
{
    TexturePtr texture = MakeTestTexture(m_Device);
    CSpriteBatch sprite(m_Device);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(sprite.Begin(CSpriteBatch::kAlphaBlend), kOk);
    // The green texel alone, scaled 8x by the transform, at (16, 8) - centre (0, 0).
    const IntRect green{1, 0, 2, 1};
    const NMath::Vector3 position(2.0f, 1.0f, 0.0f);
    sprite.SetTransform(NMath::Scaling(8.0f, 8.0f, 1.0f));
    ASSERT_EQ(sprite.Draw(texture, &green, nullptr, &position, 0xFFFFFFFF), kOk);
    sprite.SetTransform(NMath::Matrix());
    // The whole texture at (40, 30) with centre (2, 1): top-left at (38, 29).
    const NMath::Vector3 centre(2.0f, 1.0f, 0.0f);
    const NMath::Vector3 at(40.0f, 30.0f, 0.0f);
    ASSERT_EQ(sprite.Draw(texture, nullptr, &centre, &at, 0xFFFFFFFF), kOk);
    ASSERT_EQ(sprite.End(), kOk);

    EXPECT_TRUE(Near(Pixel(20, 12), 0x00FF00u)) << std::hex << Pixel(20, 12);
    EXPECT_EQ(Rgb(Pixel(24, 16)), 0u);
    EXPECT_EQ(Rgb(Pixel(15, 8)), 0u);
    EXPECT_EQ(Rgb(Pixel(38, 29)), 0xFF0000u);
    EXPECT_EQ(Rgb(Pixel(41, 29)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(Pixel(38, 30)), 0u); // the transparent row is dropped by the alpha test
}

TEST_F(DeviceTest, SpriteColourModulatesAndOrderIsKept)
{
    TexturePtr texture = MakeTestTexture(m_Device);
    TexturePtr other = MakeTestTexture(m_Device);
    CSpriteBatch sprite(m_Device);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    const IntRect white{3, 0, 4, 1};
    sprite.Begin(CSpriteBatch::kAlphaBlend);
    sprite.SetTransform(NMath::Scaling(10.0f, 10.0f, 1.0f));
    const NMath::Vector3 p(1.0f, 1.0f, 0.0f);
    // Three quads on one spot, changing textures between them: the last one wins.
    sprite.Draw(texture, &white, nullptr, &p, 0xFFFF0000);
    sprite.Draw(other, &white, nullptr, &p, 0xFF00FF00);
    sprite.Draw(texture, &white, nullptr, &p, 0xFF0000FF);
    sprite.End();
    EXPECT_TRUE(Near(Pixel(14, 12), 0x0000FFu));
}

TEST_F(DeviceTest, SpriteBatchesFlushAtEndAndOnATextureChangeOnly)
{
    TexturePtr texture = MakeTestTexture(m_Device);
    TexturePtr other = MakeTestTexture(m_Device);
    CSpriteBatch sprite(m_Device);
    const IntRect white{3, 0, 4, 1};
    const NMath::Vector3 p(1.0f, 1.0f, 0.0f);
    const std::uint64_t before = sprite.GetDrawCount();
    sprite.Begin(CSpriteBatch::kAlphaBlend);
    for (int i = 0; i < 3; ++i)
    {
        sprite.Draw(texture, &white, nullptr, &p, 0xFFFFFFFF);
    }
    EXPECT_EQ(sprite.GetDrawCount(), before); // queued
    sprite.Draw(other, &white, nullptr, &p, 0xFFFFFFFF);
    EXPECT_EQ(sprite.GetDrawCount(), before + 1); // the first texture's three quads
    sprite.Draw(other, &white, nullptr, &p, 0xFFFFFFFF);
    EXPECT_EQ(sprite.GetDrawCount(), before + 1);
    sprite.End();
    EXPECT_EQ(sprite.GetDrawCount(), before + 2);
    // Nothing queued: End draws nothing.
    sprite.Begin(CSpriteBatch::kAlphaBlend);
    sprite.End();
    EXPECT_EQ(sprite.GetDrawCount(), before + 2);
}

TEST_F(DeviceTest, ClipSpaceQuadsKeepTheirPlaceInTheDrawOrder)
{
    TexturePtr texture = MakeTestTexture(m_Device);
    CSpriteBatch sprite(m_Device);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    sprite.Begin(CSpriteBatch::kObjectSpace | CSpriteBatch::kAlphaBlend);
    const IntRect white{3, 0, 4, 1};
    // The left half of clip space (x -1..0, y 1..-1) in red, then a quad over the whole
    // screen from Draw in green, then the top-left corner (x -1..-0.5, y 1..0) from DrawQuad
    // in blue. (The texel's lower edge blends with the transparent row below it, so the
    // colours are read in the upper half.)
    sprite.DrawQuad(texture, white, {-1, 1, 0, 1}, {1, 0, 0, 0}, {0, -2, 0, 0}, 0xFFFF0000);
    sprite.SetTransform(NMath::Matrix(2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1));
    sprite.Draw(texture, &white, nullptr, nullptr, 0xFF00FF00); // the 1 x 1 quad at 0
    sprite.DrawQuad(texture, white, {-1, 1, 0, 1}, {0.5f, 0, 0, 0}, {0, -1, 0, 0}, 0xFF0000FF);
    sprite.End();
    EXPECT_TRUE(Near(Pixel(2, 2), 0x0000FFu));
    EXPECT_TRUE(Near(Pixel(kWidth / 4 + 2, 2), 0x00FF00u));
    EXPECT_TRUE(Near(Pixel(kWidth - 3, 2), 0x00FF00u));
    EXPECT_EQ(sprite.DrawQuad(texture, white, {}, {}, {}, 0), kErrInvalidCall); // not begun
}

TEST_F(DeviceTest, SpriteBeginSetsBlendingAndEndRestores)
{
    CSpriteBatch sprite(m_Device);
    m_Device.SetRenderState(RenderState::ZFunc, kCmpLessEqual);
    m_Device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    m_Device.SetRenderState(RenderState::AlphaTestEnable, 1);
    m_Device.SetRenderState(RenderState::AlphaFunc, kCmpAlways);
    ASSERT_EQ(sprite.Begin(CSpriteBatch::kAlphaBlend), kOk);
    EXPECT_EQ(sprite.Begin(CSpriteBatch::kAlphaBlend), kErrInvalidCall);
    EXPECT_EQ(m_Device.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(m_Device.GetRenderState(RenderState::SrcBlend), std::uint32_t(kBlendSrcAlpha));
    EXPECT_EQ(m_Device.GetRenderState(RenderState::DestBlend), std::uint32_t(kBlendInvSrcAlpha));
    EXPECT_EQ(m_Device.GetRenderState(RenderState::AlphaFunc), std::uint32_t(kCmpGreater));
    EXPECT_EQ(m_Device.GetRenderState(RenderState::CullMode), std::uint32_t(kCullNone));
    EXPECT_EQ(m_Device.GetRenderState(RenderState::ZFunc), std::uint32_t(kCmpLessEqual));
    EXPECT_EQ(m_Device.GetRenderState(RenderState::ZEnable), 1u); // depth left alone
    sprite.End();
    EXPECT_EQ(m_Device.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(m_Device.GetRenderState(RenderState::AlphaFunc), std::uint32_t(kCmpAlways));
    EXPECT_EQ(m_Device.GetRenderState(RenderState::CullMode), std::uint32_t(kCullCCW));
    EXPECT_EQ(sprite.End(), kErrInvalidCall);
    EXPECT_EQ(sprite.Draw(nullptr, nullptr, nullptr, nullptr, 0), kErrInvalidCall);
}

TEST_F(DeviceTest, SpriteInObjectSpaceTakesTheTransformAsClipSpace)
{
    TexturePtr texture = MakeTestTexture(m_Device);
    CSpriteBatch sprite(m_Device);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    sprite.Begin(CSpriteBatch::kObjectSpace | CSpriteBatch::kAlphaBlend);
    // The red texel (a 1 x 1 quad) stretched over the left half of clip space: x -1..0,
    // y 1..-1 (row 0 at the top).
    sprite.SetTransform(NMath::Matrix(1, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1));
    const IntRect red{0, 0, 1, 1};
    sprite.Draw(texture, &red, nullptr, nullptr, 0xFFFFFFFF);
    sprite.End();
    EXPECT_EQ(Rgb(Pixel(2, 2)), 0xFF0000u);
    EXPECT_TRUE(Near(Pixel(2, kHeight / 2), 0xFF0000u));
    EXPECT_EQ(Rgb(Pixel(kWidth - 3, 2)), 0u);
}

TEST_F(DeviceTest, WideLinesHaveTheirWidthAndSkipWhatIsBehindTheEye)
{
    CLine line(m_Device);
    m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    line.SetWidth(5.0f);
    ASSERT_EQ(line.Begin(), kOk);
    // A horizontal line through the middle, in clip space.
    const NMath::Vector3 points[2] = {{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}};
    ASSERT_EQ(line.DrawTransform(points, 2, NMath::Matrix(), 0xFFFFFF00), kOk);
    // Wholly behind the eye (w < 0): nothing.
    NMath::Matrix flip;
    flip.m[3][3] = -1.0f;
    const NMath::Vector3 behind[2] = {{-0.9f, 0.8f, 0.5f}, {0.9f, 0.8f, 0.5f}};
    ASSERT_EQ(line.DrawTransform(behind, 2, flip, 0xFFFF0000), kOk);
    ASSERT_EQ(line.End(), kOk);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        lit += Rgb(Pixel(kWidth / 2, y)) == 0xFFFF00u;
    }
    EXPECT_GE(lit, 4);
    EXPECT_LE(lit, 6);
    EXPECT_EQ(Rgb(Pixel(2, kHeight / 2)), 0u); // beyond the ends
    EXPECT_EQ(Rgb(Pixel(kWidth / 2, 4)), 0u);
}

TEST_F(DeviceTest, TexturesFromFilesResampleReadBackAndWritePng)
{
    KovTest::CTempFolder folder;
    TexturePtr source = MakeTestTexture(m_Device);
    const std::string png = (folder.Path() / "Four.png").string();
    ASSERT_EQ(CRenderDevice::SaveTextureToPNG(*source, png), kOk);
    int w = 0, h = 0;
    ASSERT_EQ(CRenderDevice::GetImageInfo(png, w, h), kOk);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);

    TexturePtr loaded = m_Device.LoadTextureFromFile(png);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLevelCount(), 3); // 4x2, 2x1, 1x1
    std::vector<std::uint8_t> bgra;
    ASSERT_EQ(loaded->ReadLevel0(bgra), kOk);
    ASSERT_EQ(bgra.size(), 32u);
    // B, G, R, A, rows from the top: red first, then green.
    EXPECT_EQ(bgra[0], 0);
    EXPECT_EQ(bgra[2], 255);
    EXPECT_EQ(bgra[5], 255);
    EXPECT_EQ(bgra[16 + 3], 0);

    TexturePtr resized = m_Device.LoadTextureFromFile(png, 8, 4, 5, true);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->GetLevelDesc(0).width, 8);
    EXPECT_EQ(resized->GetLevelDesc(2).width, 2);
    EXPECT_TRUE(resized->GetLevelDesc(0).renderTarget);

    Result result = kOk;
    EXPECT_FALSE(m_Device.LoadTextureFromFile((folder.Path() / "missing.png").string(), 0, 0, 0,
                                              false, &result));
    EXPECT_EQ(result, kErrNotFound);
    const auto junk = folder.Write("junk.png", "not a picture");
    std::string why;
    EXPECT_FALSE(m_Device.LoadTextureFromFile(junk.string(), 0, 0, 0, false, &result, &why));
    EXPECT_EQ(result, kErrInvalidData);
    EXPECT_NE(why.find("not a picture"), std::string::npos) << why;
}

TEST_F(DeviceTest, APictureBeyondTheLimitsIsRefusedBeforeDecoding)
{
    // 32 KB of PNG declaring 16384 x 16384: refused from its header, not decoded into 1 GiB.
    const std::string huge =
        std::string(KOV_SOURCE_DIR) + "/tests/fixtures/images/declares-16384x16384.png";
    Result result = kOk;
    std::string why;
    EXPECT_FALSE(m_Device.LoadTextureFromFile(huge, 0, 0, 1, false, &result, &why));
    EXPECT_EQ(result, kErrInvalidData);
    EXPECT_NE(why.find("16384x16384"), std::string::npos) << why;
    int w = 0, h = 0;
    EXPECT_EQ(CRenderDevice::GetImageInfo(huge, w, h), kErrInvalidData);
    // Nor may a small picture be resampled to such a size.
    KovTest::CTempFolder folder;
    const std::string small = (folder.Path() / "small.png").string();
    ASSERT_EQ(CRenderDevice::SaveTextureToPNG(*MakeTestTexture(m_Device), small), kOk);
    EXPECT_FALSE(m_Device.LoadTextureFromFile(small, 16384, 16384, 1, false, &result, &why));
    EXPECT_NE(why.find("16384x16384"), std::string::npos) << why;
}

TEST_F(DeviceTest, EveryLevelReadsBackAtItsSize)
{
    std::vector<std::uint8_t> rgba(16 * 8 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
    {
        rgba[i] = std::uint8_t(i * 37 % 251);
    }
    TexturePtr source = m_Device.CreateTextureFromPixels(rgba.data(), 16, 8, 5, true);
    ASSERT_TRUE(source);
    std::vector<std::vector<std::uint8_t>> levels;
    ASSERT_EQ(source->ReadLevels(levels), kOk);
    ASSERT_EQ(levels.size(), 5u); // 16x8 down to 1x1
    EXPECT_TRUE(levels[0] == rgba);
    EXPECT_EQ(levels[1].size(), 8u * 4u * 4u);
    EXPECT_EQ(levels[4].size(), 4u);
    TexturePtr single = m_Device.CreateTexture(4, 4, 1, TextureFormat::R32F, false);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->ReadLevels(levels), kErrInvalidCall);
}

TEST_F(DeviceTest, FloatTargetsReadOneChannel)
{
    TexturePtr target = m_Device.CreateTexture(8, 8, 1, TextureFormat::R32F, true);
    ASSERT_TRUE(target);
    ASSERT_EQ(m_Device.SetRenderTarget(target), kOk);
    m_Device.Clear(kClearTarget, 0xFF800000, 1.0f, 0);
    m_Device.SetRenderTarget(nullptr);
    std::vector<float> values;
    ASSERT_EQ(target->ReadLevel0Float(values), kOk);
    EXPECT_NEAR(values[0], 128.0f / 255.0f, 1e-6f);
    std::vector<std::uint8_t> bgra;
    EXPECT_EQ(target->ReadLevel0(bgra), kErrInvalidCall);
}

namespace
{
std::vector<std::uint8_t> DdsFile(int size, bool cube, std::uint32_t fourCC, int bits,
                                  std::size_t dataBytes)
{
    std::vector<std::uint8_t> file(128 + dataBytes, 0);
    const auto put = [&file](std::size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
    put(0, 0x20534444);
    put(4, 124);
    put(12, std::uint32_t(size));
    put(16, std::uint32_t(size));
    put(28, 1);
    put(76, 32);
    if (fourCC)
    {
        put(80, 0x4);
        put(84, fourCC);
    }
    else
    {
        put(80, 0x41);
        put(88, std::uint32_t(bits));
        put(92, 0x00FF0000);
        put(96, 0x0000FF00);
        put(100, 0x000000FF);
        put(104, 0xFF000000);
    }
    put(108, 0x1000 | (cube ? 0x8 : 0));
    put(112, cube ? 0xFE00 : 0);
    return file;
}
} // namespace

TEST(DdsReaderTest, ReadsCubesAndRefusesBadFiles)
{
    // A 2 x 2 cube of A8R8G8B8 texels: each face a colour of its own.
    std::vector<std::uint8_t> file = DdsFile(2, true, 0, 32, 6 * 16);
    for (int face = 0; face < 6; ++face)
    {
        for (int t = 0; t < 4; ++t)
        {
            std::uint8_t* p = &file[128 + std::size_t(face) * 16 + std::size_t(t) * 4];
            p[0] = std::uint8_t(face * 10); // blue
            p[1] = 0;
            p[2] = 200; // red
            p[3] = 255;
        }
    }
    DdsImage image;
    std::string error;
    ASSERT_TRUE(ReadDds(file, image, error)) << error;
    EXPECT_TRUE(image.cube);
    ASSERT_EQ(image.faces.size(), 6u);
    EXPECT_EQ(image.faces[3][0], 200);
    EXPECT_EQ(image.faces[3][2], 30);
    EXPECT_EQ(image.faces[3][3], 255);

    // DXT1: one block of colour 0 = pure red (565) with all indices 0.
    std::vector<std::uint8_t> dxt = DdsFile(4, false, 0x31545844, 0, 8);
    dxt[128] = 0x00;
    dxt[129] = 0xF8;
    DdsImage decoded;
    ASSERT_TRUE(ReadDds(dxt, decoded, error)) << error;
    EXPECT_EQ(decoded.faces[0][0], 255);
    EXPECT_EQ(decoded.faces[0][1], 0);

    struct Bad
    {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<std::uint8_t> truncated = file;
    truncated.resize(truncated.size() - 1);
    std::vector<std::uint8_t> fiveFaces = file;
    fiveFaces[113] = 0xDE; // one face flag missing
    const Bad bad[] = {{{}, "not a DDS file"},
                       {std::vector<std::uint8_t>(200, 7), "not a DDS file"},
                       {truncated, "truncated"},
                       {fiveFaces, "six faces"},
                       {DdsFile(4, false, 0x30315844, 0, 16), "compression"},
                       {DdsFile(4, false, 0, 16, 32), "pixel format"}};
    for (const Bad& b : bad)
    {
        DdsImage ignored;
        EXPECT_FALSE(ReadDds(b.bytes, ignored, error));
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
}

TEST_F(DeviceTest, CubeTexturesLoadFromDds)
{
    KovTest::CTempFolder folder;
    std::vector<std::uint8_t> file = DdsFile(2, true, 0, 32, 6 * 16);
    const auto path = folder.Write("cube.dds", std::string(file.begin(), file.end()));
    TexturePtr cube = m_Device.LoadCubeTextureFromFile(path.string());
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->GetKind(), CTexture::Kind::Cube);
    const auto flat = folder.Write("flat.dds", std::string(file.begin(), file.begin() + 200));
    Result result = kOk;
    EXPECT_FALSE(m_Device.LoadCubeTextureFromFile(flat.string(), &result));
    EXPECT_EQ(result, kErrInvalidData);
}

TEST_F(DeviceTest, VideoMemoryQueryAnswersOnThisMachine)
{
    const VideoMemoryAnswer answer = QueryVideoMemory();
    // Mesa's renderers answer through GLX_MESA_query_renderer.
    EXPECT_TRUE(answer.found);
    EXPECT_GT(answer.bytes, 0u);
    EXPECT_FALSE(answer.method.empty());
}

TEST_F(DeviceTest, TargetWithMipsIsSampledAfterDrawingIntoIt)
{
    // A paint-target-like texture: drawn into, then sampled; its mips are rebuilt first.
    TexturePtr target = m_Device.CreateTexture(16, 16, 5, TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetLevelCount(), 5);
    ASSERT_EQ(m_Device.SetRenderTarget(target), kOk);
    m_Device.Clear(kClearTarget, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(m_Device.SetRenderTarget(nullptr), kOk);
    m_Device.Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    CSpriteBatch sprite(m_Device);
    sprite.Begin(CSpriteBatch::kAlphaBlend);
    // Drawn at a quarter size: the minified lookups read the rebuilt mips.
    sprite.SetTransform(NMath::Scaling(0.25f, 0.25f, 1.0f));
    sprite.Draw(target, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    sprite.End();
    EXPECT_EQ(Rgb(Pixel(2, 2)), 0xFF0000u);
}
