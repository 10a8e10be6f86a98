/*
 * Turns picture files held in memory into RGBA pixels with stb_image. Decoding first goes through
 * the size reader, which tests the byte count, the signature, the header and the size limits, so
 * an oversized picture is refused before its pixels are decoded. A failure returns false with the
 * reason in a string and leaves the other outputs unchanged.
 */
#include "platform/graphics/ImageFile.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace NPlatform
{
bool CheckImageSize(int width, int height, std::string& why)
{
    // The product is taken in 64 bits, because two large sides multiplied as int could overflow
    // and pass the test.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        std::int64_t(width) * height > kMaxImagePixels)
    {
        why = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
              " is beyond the limit of " + std::to_string(kMaxImageSide) + " on a side and " +
              std::to_string(kMaxImagePixels) + " pixels";
        return false;
    }
    return true;
}

bool IsImageFormatRead(const std::vector<std::uint8_t>& bytes)
{
    // The length is compared first, so memcmp does not read past a file shorter than the
    // signature.
    auto startsWith = [&](const char* magic, std::size_t size)
    { return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0; };
    return startsWith("\x89PNG\r\n\x1a\n", 8) || startsWith("\xFF\xD8\xFF", 3) ||
           startsWith("BM", 2);
}

bool ReadImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                   std::string& why)
{
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX))
    {
        why = bytes.empty() ? "the file is empty" : "the file is too large";
        return false;
    }
    // Only the formats the game's pictures come in reach the decoder: the library reads
    // more (PNM, PSD, GIF, HDR, PIC, TGA), and its PNM reader reads past a short file.
    if (!IsImageFormatRead(bytes))
    {
        why = "not a picture the game reads (PNG, JPEG or BMP)";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Parses the header only. The size goes into locals, so the caller's values change only after
    // the limits hold.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels))
    {
        const char* reason = stbi_failure_reason();
        why = std::string("not a picture the game reads (") + (reason ? reason : "unknown") + ")";
        return false;
    }
    if (!CheckImageSize(w, h, why))
    {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool DecodeImage(const std::vector<std::uint8_t>& bytes, SImageRGBA& image, std::string& why)
{
    int w = 0, h = 0;
    if (!ReadImageSize(bytes, w, h, why))
    {
        return false;
    }
    int channels = 0;
    int decodedW = 0, decodedH = 0;
    // The final 4 asks for RGBA whatever the file stores; channels receives the file's own count
    // and is not used further.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &decodedW, &decodedH, &channels, 4);
    if (!pixels)
    {
        const char* reason = stbi_failure_reason();
        why = std::string("the picture does not decode (") + (reason ? reason : "unknown") + ")";
        return false;
    }
    // The decoder reads the same header; a size that differs would be a broken file.
    if (decodedW != w || decodedH != h)
    {
        // The decoder's buffer has to be freed on this path as well as after the copy below.
        stbi_image_free(pixels);
        why = "the picture decodes to another size than its header declares";
        return false;
    }
    image.Width = w;
    image.Height = h;
    image.Rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}
} // namespace NPlatform
