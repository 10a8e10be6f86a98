// Image files: the size is read from the header and checked before anything is decoded, and
// every refusal says why.

#include "platform/graphics/ImageFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
// Feeds whole files and short byte strings to the image reader and checks both the verdict and the
// reason text. DecodeImage is the full path; ReadImageSize, CheckImageSize and IsImageFormatRead
// are also called alone, to pin down the header, limit and format checks separately. Fixtures are
// found from the source directory set at build time, so the tests do not depend on the working
// directory.
const std::string kSource = KOV_SOURCE_DIR;

// A file that cannot be opened gives an empty vector instead of an error, so a wrong path shows up
// as a refused decode.
std::vector<std::uint8_t> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ImageFileTest, TheGamesArtDecodesAtItsSize)
{
    NPlatform::SImageRGBA image;
    std::string why;
    ASSERT_TRUE(NPlatform::DecodeImage(Bytes(kSource + "/data/Assets/Textures/LoadingScreen.png"),
                                       image, why))
        << why;
    EXPECT_EQ(image.Width, 1280);
    EXPECT_EQ(image.Height, 800);
    EXPECT_EQ(image.Rgba.size(), 1280u * 800u * 4u);
}

TEST(ImageFileTest, ASmallFileDeclaringAHugePictureIsRefusedFromItsHeader)
{
    // 32 KB of PNG that decodes to 16384 x 16384 (1 GiB as RGBA).
    const std::vector<std::uint8_t> bytes =
        Bytes(kSource + "/tests/fixtures/images/declares-16384x16384.png");
    // Guards the fixture itself: the case is only worth testing while the file stays small.
    ASSERT_LT(bytes.size(), 64u * 1024u);
    int w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(NPlatform::ReadImageSize(bytes, w, h, why));
    EXPECT_NE(why.find("16384x16384"), std::string::npos) << why;
    NPlatform::SImageRGBA image;
    // Cleared so that the text found below must come from DecodeImage, not from the size check
    // above.
    why.clear();
    EXPECT_FALSE(NPlatform::DecodeImage(bytes, image, why));
    EXPECT_NE(why.find("16384x16384"), std::string::npos) << why;
    EXPECT_TRUE(image.Rgba.empty());
}

TEST(ImageFileTest, SizesOutsideTheLimitsAreRefused)
{
    struct Case
    {
        int w, h;
        bool ok;
    };
    // Each side may be at most 8192, and the area is limited as well: 8192 x 2048 and 4096 x 4096
    // are both 16,777,216 pixels and pass, while 8192 x 4096 is twice that and fails although each
    // side is allowed.
    for (const Case& c :
         {Case{1, 1, true}, Case{8192, 2048, true}, Case{4096, 4096, true}, Case{8193, 1, false},
          Case{1, 8193, false}, Case{8192, 4096, false}, Case{0, 5, false}, Case{-1, 5, false}})
    {
        std::string why;
        EXPECT_EQ(NPlatform::CheckImageSize(c.w, c.h, why), c.ok) << c.w << "x" << c.h;
        // A reason is written exactly when the size is refused.
        EXPECT_EQ(why.empty(), c.ok) << why;
    }
}

TEST(ImageFileTest, FormatsTheGameDoesNotUseNeverReachTheDecoder)
{
    // A 16-bit PGM cut short: the library's PNM reader read past the buffer (found by
    // fuzz_png; tests/fuzz/corpus/png/crash-pnm-16-bit-short.pgm).
    const std::string pgm("P5888\r5888\r58828\x19"
                          "58828\x19",
                          23);
    NPlatform::SImageRGBA image;
    std::string why;
    EXPECT_FALSE(NPlatform::DecodeImage({pgm.begin(), pgm.end()}, image, why));
    EXPECT_NE(why.find("PNG, JPEG or BMP"), std::string::npos) << why;
    for (const char* other : {"GIF89a", "8BPS", "#?RADIANCE\n", "P6\n1 1\n255\n"})
    {
        const std::string text(other);
        EXPECT_FALSE(NPlatform::IsImageFormatRead({text.begin(), text.end()})) << other;
    }
    // The eight signature bytes alone are enough for the format check; no header has to follow.
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    EXPECT_TRUE(NPlatform::IsImageFormatRead({png.begin(), png.end()}));
}

TEST(ImageFileTest, WhatIsNoPictureSaysSo)
{
    // The last text has an explicit length because it contains zero bytes, at which a plain C
    // string would end. It is a PNG signature plus two bytes, so it looks like a PNG but has no
    // size to read.
    for (const std::string& text : {std::string(), std::string("not a picture at all"),
                                    std::string("\x89PNG\r\n\x1a\n\0\0", 10)})
    {
        NPlatform::SImageRGBA image;
        std::string why;
        EXPECT_FALSE(NPlatform::DecodeImage({text.begin(), text.end()}, image, why));
        EXPECT_FALSE(why.empty());
    }
}
} // namespace
