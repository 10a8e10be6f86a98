/*
 * Turns the bytes of a DDS file into one RGBA image per face. ReadDds checks the header, then
 * walks the faces in file order and the mip levels of each from the largest down, with a running
 * offset that must advance by the exact byte size of every level. Only level 0 is kept; the others
 * are passed through to reach the next face. Compressed levels go through DecodeBlocks,
 * uncompressed pixels through Channel with the header's masks. On failure the image may already be
 * partly filled, so callers must go by the result.
 */
#include "platform/graphics/DdsReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace NPlatform
{
namespace
{
constexpr std::uint32_t kMagic = 0x20534444; // "DDS "
constexpr std::uint32_t kHeaderSize = 124;
constexpr std::uint32_t kPixelFourCC = 0x4;
constexpr std::uint32_t kPixelRgb = 0x40;
constexpr std::uint32_t kPixelAlpha = 0x1;
constexpr std::uint32_t kCaps2Cube = 0x200;
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;

// Built byte by byte, so the little-endian file values come out right on any host and at any
// alignment.
std::uint32_t Read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Puts the first character in the lowest byte, the order Read32 gives, so the two results can be
// compared directly.
std::uint32_t FourCC(const char* s)
{
    return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
           (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}

// A channel through its mask, scaled to 0..255; an empty mask gives fill.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask, std::uint8_t fill)
{
    if (!mask)
    {
        return fill;
    }
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    // Adding half of max rounds to the nearest value: for mask 0xF800 max is 31, and a field of 16
    // gives (4080 + 15) / 31 = 132.
    return std::uint8_t((value * 255 + max / 2) / max);
}

void Rgb565(std::uint16_t c, std::uint8_t out[3])
{
    // Dividing by the field's largest value makes full intensity exactly 255; a shift alone would
    // stop at 248.
    out[0] = std::uint8_t(((c >> 11) & 31) * 255 / 31);
    out[1] = std::uint8_t(((c >> 5) & 63) * 255 / 63);
    out[2] = std::uint8_t((c & 31) * 255 / 31);
}

// One 4x4 colour block of DXT1/3/5 (the colour half) into 16 RGBA texels.
void DecodeColorBlock(const std::uint8_t* block, bool dxt1, std::uint8_t texels[16][4])
{
    const std::uint16_t c0 = std::uint16_t(block[0] | (block[1] << 8));
    const std::uint16_t c1 = std::uint16_t(block[2] | (block[3] << 8));
    std::uint8_t palette[4][4] = {};
    Rgb565(c0, palette[0]);
    Rgb565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    for (int i = 0; i < 3; ++i)
    {
        // The order of the two packed endpoints selects the DXT1 mode: c0 above c1 gives two
        // blends at thirds, otherwise one midpoint and a black entry. DXT3 and DXT5 use the thirds
        // in either order. Endpoints 255 and 0 blend to 170 and 85.
        if (!dxt1 || c0 > c1)
        {
            palette[2][i] = std::uint8_t((2 * palette[0][i] + palette[1][i]) / 3);
            palette[3][i] = std::uint8_t((palette[0][i] + 2 * palette[1][i]) / 3);
        }
        else
        {
            palette[2][i] = std::uint8_t((palette[0][i] + palette[1][i]) / 2);
            palette[3][i] = 0;
        }
    }
    palette[2][3] = 255;
    // In the three-colour mode entry 3 is the transparent texel; its colour was set to black
    // above.
    palette[3][3] = (!dxt1 || c0 > c1) ? 255 : 0;
    const std::uint32_t bits = Read32(block + 4);
    for (int t = 0; t < 16; ++t)
    {
        // Each texel has a two-bit palette index, lowest bits first and row by row: texel 5 uses
        // bits 10 and 11.
        std::memcpy(texels[t], palette[(bits >> (2 * t)) & 3], 4);
    }
}

// Decodes one mip level and reports in used how many file bytes it takes, which the caller needs
// to find the next level.
bool DecodeBlocks(const std::uint8_t* data, std::size_t available, int w, int h,
                  std::uint32_t fourCC, std::vector<std::uint8_t>& rgba, std::size_t& used)
{
    const bool dxt1 = fourCC == FourCC("DXT1");
    const std::size_t blockSize = dxt1 ? 8 : 16;
    // Partial blocks are stored whole, so the counts round up: a 10x6 level has 3x2 blocks, 48
    // bytes in DXT1, and a 1x1 level still takes one block.
    const int bw = (w + 3) / 4, bh = (h + 3) / 4;
    used = std::size_t(bw) * std::size_t(bh) * blockSize;
    if (used > available)
    {
        return false;
    }
    rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (int by = 0; by < bh; ++by)
    {
        for (int bx = 0; bx < bw; ++bx)
        {
            const std::uint8_t* block = data + (std::size_t(by) * bw + bx) * blockSize;
            std::uint8_t texels[16][4];
            // DXT3 and DXT5 blocks begin with 8 bytes of alpha; the colour half follows.
            DecodeColorBlock(dxt1 ? block : block + 8, dxt1, texels);
            if (fourCC == FourCC("DXT3"))
            {
                for (int t = 0; t < 16; ++t)
                {
                    const int nibble = (block[t / 2] >> ((t & 1) * 4)) & 15;
                    // Times 17 spreads 0..15 evenly over 0..255, since 15 x 17 = 255.
                    texels[t][3] = std::uint8_t(nibble * 17);
                }
            }
            else if (fourCC == FourCC("DXT5"))
            {
                const int a0 = block[0], a1 = block[1];
                int alphas[8] = {a0, a1};
                for (int i = 2; i < 8; ++i)
                {
                    // With a0 above a1 there are six blends between them; otherwise four blends,
                    // then fixed 0 and 255. For a0 = 210, a1 = 0, entry 2 is 6 x 210 / 7 = 180 and
                    // entry 7 is 30.
                    alphas[i] = a0 > a1  ? ((8 - i) * a0 + (i - 1) * a1) / 7
                                : i < 6  ? ((6 - i) * a0 + (i - 1) * a1) / 5
                                : i == 6 ? 0
                                         : 255;
                }
                // The sixteen 3-bit indices fill 48 bits and cross byte borders (texel 2 uses bits
                // 6 to 8), so all six bytes are gathered into one number first.
                std::uint64_t bits = 0;
                for (int i = 0; i < 6; ++i)
                {
                    bits |= std::uint64_t(block[2 + i]) << (8 * i);
                }
                for (int t = 0; t < 16; ++t)
                {
                    texels[t][3] = std::uint8_t(alphas[(bits >> (3 * t)) & 7]);
                }
            }
            for (int t = 0; t < 16; ++t)
            {
                const int x = bx * 4 + (t & 3), y = by * 4 + (t >> 2);
                // Edge blocks can reach past the image; without this test their extra texels would
                // land in the next row or beyond the buffer.
                if (x < w && y < h)
                {
                    std::memcpy(&rgba[(std::size_t(y) * w + x) * 4], texels[t], 4);
                }
            }
        }
    }
    return true;
}
} // namespace

bool ReadDds(const std::vector<std::uint8_t>& file, DdsImage& image, std::string& error)
{
    // The size test comes first, so that every header read below stays inside the file.
    if (file.size() < 4 + kHeaderSize || Read32(file.data()) != kMagic ||
        Read32(file.data() + 4) != kHeaderSize)
    {
        error = "not a DDS file";
        return false;
    }
    const std::uint8_t* header = file.data() + 4;
    const auto height = int(Read32(header + 8));
    const auto width = int(Read32(header + 12));
    // A stored count of 0 is taken as one level, the image itself.
    const std::uint32_t mipCount = std::max<std::uint32_t>(1, Read32(header + 24));
    const std::uint8_t* pf = header + 72;
    const std::uint32_t pfFlags = Read32(pf + 4);
    const std::uint32_t fourCC = Read32(pf + 8);
    const std::uint32_t bitCount = Read32(pf + 12);
    const std::uint32_t masks[4] = {Read32(pf + 16), Read32(pf + 20), Read32(pf + 24),
                                    Read32(pf + 28)};
    const std::uint32_t caps2 = Read32(header + 108);
    // Values too large for int turn negative and are refused here too. The limit of 32 levels
    // keeps the shifts by level below the width of an int.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || mipCount > 32)
    {
        error = "bad DDS size";
        return false;
    }
    const bool compressed = (pfFlags & kPixelFourCC) != 0;
    if (compressed && fourCC != FourCC("DXT1") && fourCC != FourCC("DXT3") &&
        fourCC != FourCC("DXT5"))
    {
        error = "unsupported DDS compression";
        return false;
    }
    if (!compressed && (!(pfFlags & kPixelRgb) || (bitCount != 24 && bitCount != 32)))
    {
        error = "unsupported DDS pixel format";
        return false;
    }
    image.width = width;
    image.height = height;
    image.cube = (caps2 & kCaps2Cube) != 0;
    // The loop below expects six faces one after another, so a partial cube cannot be read.
    if (image.cube && (caps2 & kCaps2AllFaces) != kCaps2AllFaces)
    {
        error = "DDS cube map without all six faces";
        return false;
    }
    const int faceCount = image.cube ? 6 : 1;
    image.faces.assign(std::size_t(faceCount), {});
    std::size_t offset = 4 + kHeaderSize;
    for (int face = 0; face < faceCount; ++face)
    {
        for (std::uint32_t level = 0; level < mipCount; ++level)
        {
            // A side never shrinks below 1: an 8x2 image is 2x1 at level 2, where 2 >> 2 alone
            // would give 0.
            const int w = std::max(1, width >> level), h = std::max(1, height >> level);
            std::size_t used = 0;
            const std::size_t available = file.size() > offset ? file.size() - offset : 0;
            if (compressed)
            {
                std::vector<std::uint8_t> rgba;
                if (!DecodeBlocks(file.data() + offset, available, w, h, fourCC, rgba, used))
                {
                    error = "DDS file is truncated";
                    return false;
                }
                if (level == 0)
                {
                    image.faces[std::size_t(face)] = std::move(rgba);
                }
            }
            else
            {
                const std::size_t bytes = bitCount / 8;
                // Rows are read as tightly packed: five 24-bit pixels take 15 bytes, with no
                // padding after them.
                used = std::size_t(w) * std::size_t(h) * bytes;
                if (used > available)
                {
                    error = "DDS file is truncated";
                    return false;
                }
                if (level == 0)
                {
                    std::vector<std::uint8_t>& rgba = image.faces[std::size_t(face)];
                    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
                    const bool alpha = (pfFlags & kPixelAlpha) != 0;
                    for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i)
                    {
                        const std::uint8_t* p = file.data() + offset + i * bytes;
                        // A 24-bit pixel is put together from its three bytes, because Read32
                        // would take in a byte of the next pixel, or one past the end of the data
                        // at the last.
                        const std::uint32_t pixel = bytes == 4 ? Read32(p)
                                                               : std::uint32_t(p[0]) |
                                                                     (std::uint32_t(p[1]) << 8) |
                                                                     (std::uint32_t(p[2]) << 16);
                        rgba[i * 4 + 0] = Channel(pixel, masks[0], 0);
                        rgba[i * 4 + 1] = Channel(pixel, masks[1], 0);
                        rgba[i * 4 + 2] = Channel(pixel, masks[2], 0);
                        // Without the alpha flag the fourth mask is ignored and the pixel is
                        // opaque.
                        rgba[i * 4 + 3] = alpha ? Channel(pixel, masks[3], 255) : 255;
                    }
                }
            }
            offset += used;
        }
    }
    return true;
}
} // namespace NPlatform
