// Textures and their loaders: images through stb_image (resampled with stb_image_resize),
// DDS cube maps through our own reader, PNG output through stb_image_write.

#include "platform/graphics/Texture.h"

#include "platform/Paths.h"
#include "platform/graphics/DdsReader.h"
#include "platform/graphics/GLCommon.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/RenderDevice.h"

#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace NPlatform
{
namespace
{
// Loads a whole file through its game path. A missing path, anything but a regular file, a file
// that will not open and an empty file all give false, so after true there is at least one byte to
// decode.
bool ReadFile(const std::string& gamePath, std::vector<std::uint8_t>& bytes)
{
    // A folder opens as a stream that throws when it is read (a texture name that is empty
    // or names a folder of the textures).
    const std::filesystem::path path = ResolvePath(gamePath);
    // With the error code a failed lookup counts as "not a regular file" instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

// Levels from full size down to 1x1, halving the longer side and rounding down: 256x64 gives 9,
// 5x3 gives 3 (5, 2, 1), and 1x1 gives 1.
int FullChain(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
    {
        ++levels;
    }
    return levels;
}

// Callers may pass null for a result they do not want.
void SetResult(Result* result, Result value)
{
    if (result)
    {
        *result = value;
    }
}
} // namespace

namespace
{
// Only ever counts up, so a reader that kept an earlier value sees from any difference that a
// texture has gone since.
std::uint64_t g_DeletedTextures = 0;
} // namespace

std::uint64_t DeletedTextureCount()
{
    return g_DeletedTextures;
}

CTexture::~CTexture()
{
    // Counted before the context check, so the number rises even when the GL names cannot be
    // deleted below.
    ++g_DeletedTextures;
    // A shared pointer can keep a texture alive longer than the GL context, and GL calls need a
    // current one.
    if (!HasCurrentGLContext())
    {
        return;
    }
    if (m_Framebuffer)
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
    }
    if (m_Name)
    {
        glDeleteTextures(1, &m_Name);
    }
}

TextureDesc CTexture::GetLevelDesc(int level) const
{
    TextureDesc desc;
    // A negative level counts as level 0, and no side drops below 1: level 7 of 256x64 is 2x1,
    // since 64 >> 7 is 0.
    desc.width = std::max(1, m_Width >> std::max(0, level));
    desc.height = std::max(1, m_Height >> std::max(0, level));
    desc.format = m_Format;
    desc.renderTarget = m_RenderTarget;
    return desc;
}

// Rebuilds the lower levels from level 0 if MarkDrawnInto has flagged them; otherwise it makes no
// GL call. The flag is set only for textures with more than one level.
void CTexture::PrepareForSampling()
{
    if (m_MipsStale && m_Kind == Kind::Texture2D)
    {
        // Binding on the scratch unit leaves the other units' textures in place. The scratch unit
        // stays the active one afterwards, here and in the other methods that bind this way.
        glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
        glBindTexture(GL_TEXTURE_2D, m_Name);
        glGenerateMipmap(GL_TEXTURE_2D);
        m_MipsStale = false;
    }
}

Result CTexture::ReadLevel0(std::vector<std::uint8_t>& bgra) const
{
    // A refused call leaves the caller's buffer as it was.
    if (m_Kind != Kind::Texture2D || m_Format != TextureFormat::A8R8G8B8 || !HasCurrentGLContext())
    {
        return kErrInvalidCall;
    }
    // Four bytes per texel keep each row on GL's default 4-byte pack alignment, so rows follow one
    // another without padding and this size is exact.
    bgra.resize(std::size_t(m_Width) * std::size_t(m_Height) * 4);
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    return kOk;
}

Result CTexture::ReadLevel0Float(std::vector<float>& values) const
{
    if (m_Kind != Kind::Texture2D || m_Format != TextureFormat::R32F || !HasCurrentGLContext())
    {
        return kErrInvalidCall;
    }
    values.resize(std::size_t(m_Width) * std::size_t(m_Height));
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, values.data());
    return kOk;
}

Result CTexture::WriteLevel0(const std::uint8_t* rgba, int width, int height)
{
    // The size must match level 0 exactly, because the upload replaces texels in the existing
    // storage and never reallocates it. The source must hold width * height * 4 bytes.
    if (m_Kind != Kind::Texture2D || m_Format != TextureFormat::A8R8G8B8 || width != m_Width ||
        height != m_Height || !rgba || !HasCurrentGLContext())
    {
        return kErrInvalidCall;
    }
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Rebuilt at once, so the lower levels match the new picture without waiting for
    // PrepareForSampling.
    if (m_Levels > 1)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return kOk;
}

// Reads the levels as stored: mips that are marked stale are not rebuilt first.
Result CTexture::ReadLevels(std::vector<std::vector<std::uint8_t>>& rgba) const
{
    if (m_Kind != Kind::Texture2D || m_Format != TextureFormat::A8R8G8B8 || !HasCurrentGLContext())
    {
        return kErrInvalidCall;
    }
    // Drops whatever the caller's vector held, so it ends with exactly one entry per level.
    rgba.assign(std::size_t(m_Levels), {});
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    for (int level = 0; level < m_Levels; ++level)
    {
        const TextureDesc desc = GetLevelDesc(level);
        rgba[std::size_t(level)].resize(std::size_t(desc.width) * std::size_t(desc.height) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba[std::size_t(level)].data());
    }
    return kOk;
}

// Allocates storage for each level without filling it, so the texels are undefined until they are
// written or drawn. Sides from 1 to 16384 are accepted.
TexturePtr CRenderDevice::CreateTexture(int width, int height, int levels, TextureFormat format,
                                        bool renderTarget, Result* result)
{
    if (!Context_ || width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        SetResult(result, kErrInvalidCall);
        return nullptr;
    }
    const int chain = FullChain(width, height);
    // Zero or less asks for the default, and a larger request is cut to the full chain. For
    // 256x256, 0 gives 9 levels, or 1 for a render target, and 20 gives 9.
    if (levels <= 0)
    {
        levels = renderTarget ? 1 : chain;
    }
    levels = std::min(levels, chain);
    // The object owns the GL name from here on, so an early return deletes it through the
    // destructor.
    TexturePtr texture(new CTexture());
    texture->m_Width = width;
    texture->m_Height = height;
    texture->m_Levels = levels;
    texture->m_Format = format;
    texture->m_RenderTarget = renderTarget;
    glGenTextures(1, &texture->m_Name);
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture->m_Name);
    const GLenum internal = format == TextureFormat::R32F ? GL_R32F : GL_RGBA8;
    const GLenum layout = format == TextureFormat::R32F ? GL_RED : GL_RGBA;
    const GLenum type = format == TextureFormat::R32F ? GL_FLOAT : GL_UNSIGNED_BYTE;
    for (int level = 0; level < levels; ++level)
    {
        glTexImage2D(GL_TEXTURE_2D, level, GLint(internal), std::max(1, width >> level),
                     std::max(1, height >> level), 0, layout, type, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is far above the chain. Without this limit a texture with a
    // shortened chain would be incomplete and could not be sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (format == TextureFormat::R32F)
    {
        // A one-channel texture reads (r, 1, 1, 1), which the shaders that sample it expect.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    }
    // GL reports failed storage only through its error flag, so this has to follow the
    // allocations.
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        SetResult(result, kErrOutOfVideoMemory);
        return nullptr;
    }
    SetResult(result, kOk);
    return texture;
}

// Null pixels are allowed and give a texture with undefined contents. The new texture has the
// format and size that WriteLevel0 demands.
TexturePtr CRenderDevice::CreateTextureFromPixels(const std::uint8_t* rgba, int width, int height,
                                                  int levels, bool renderTarget, Result* result)
{
    TexturePtr texture =
        CreateTexture(width, height, levels, TextureFormat::A8R8G8B8, renderTarget, result);
    if (texture && rgba)
    {
        texture->WriteLevel0(rgba, width, height);
    }
    return texture;
}

// Decodes a file to tightly packed RGBA in memory, and makes no GL call of its own. The output
// arguments are written only on success, and why only on failure.
Result CRenderDevice::DecodeImageFile(const std::string& path, int width, int height,
                                      std::vector<std::uint8_t>& rgba, int& outWidth,
                                      int& outHeight, std::string* why)
{
    std::string reason;
    // Copies the reason as it stands at the call, so each failing step sets it first.
    auto refuse = [&](Result value)
    {
        if (why)
        {
            *why = reason;
        }
        return value;
    };
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes))
    {
        reason = "the file cannot be read";
        return refuse(kErrNotFound);
    }
    SImageRGBA image;
    if (!DecodeImage(bytes, image, reason))
    {
        return refuse(kErrInvalidData);
    }
    // Each side is chosen on its own and the proportions are not kept: asking for 128 by 0 of a
    // 512x256 picture gives 128x256.
    const int tw = width > 0 ? width : image.Width;
    const int th = height > 0 ? height : image.Height;
    if (tw != image.Width || th != image.Height)
    {
        // The requested size is checked before memory is allocated for it.
        if (!CheckImageSize(tw, th, reason))
        {
            reason = "resampled, " + reason;
            return refuse(kErrInvalidData);
        }
        std::vector<std::uint8_t> resized(std::size_t(tw) * std::size_t(th) * 4);
        // The zero strides mean rows without padding; the 4 is the channel count.
        if (!stbir_resize_uint8(image.Rgba.data(), image.Width, image.Height, 0, resized.data(), tw,
                                th, 0, 4))
        {
            reason = "the picture cannot be resampled";
            return refuse(kErrInvalidData);
        }
        // Only the pixels are exchanged; image.Width and image.Height keep the old size, which is
        // why tw and th are reported below.
        image.Rgba.swap(resized);
    }
    rgba.swap(image.Rgba);
    outWidth = tw;
    outHeight = th;
    return kOk;
}

TexturePtr CRenderDevice::LoadTextureFromFile(const std::string& path, int width, int height,
                                              int levels, bool renderTarget, Result* result,
                                              std::string* why)
{
    std::vector<std::uint8_t> image;
    int tw = 0, th = 0;
    // On failure this has already filled in why; the message further down covers only a texture
    // that could not be created.
    const Result decoded = DecodeImageFile(path, width, height, image, tw, th, why);
    if (Failed(decoded))
    {
        SetResult(result, decoded);
        return nullptr;
    }
    TexturePtr texture = CreateTextureFromPixels(image.data(), tw, th, levels, renderTarget, result);
    if (!texture && why)
    {
        *why = "no texture of " + std::to_string(tw) + "x" + std::to_string(th) + " can be made";
    }
    return texture;
}

Result CRenderDevice::GetImageInfo(const std::string& path, int& width, int& height,
                                   std::string* why)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    Result result = kOk;
    if (!ReadFile(path, bytes))
    {
        reason = "the file cannot be read";
        result = kErrNotFound;
    }
    else if (!ReadImageSize(bytes, width, height, reason))
    {
        result = kErrInvalidData;
    }
    // Written on success too, unlike in DecodeImageFile, so the caller's old text is replaced
    // either way.
    if (why)
    {
        *why = reason;
    }
    return result;
}

TexturePtr CRenderDevice::LoadCubeTextureFromFile(const std::string& path, Result* result,
                                                  std::string* why)
{
    // Returns a null pointer so that each failure can be reported and returned in one statement.
    auto refuse = [&](Result value, const std::string& reason)
    {
        SetResult(result, value);
        if (why)
        {
            *why = reason;
        }
        return nullptr;
    };
    std::vector<std::uint8_t> bytes;
    if (!Context_)
    {
        return refuse(kErrInvalidCall, "there is no device");
    }
    if (!ReadFile(path, bytes))
    {
        return refuse(kErrNotFound, "the file cannot be read");
    }
    DdsImage image;
    std::string error;
    if (!ReadDds(bytes, image, error))
    {
        return refuse(kErrInvalidData, error);
    }
    // GL requires cube faces to be square.
    if (!image.cube || image.width != image.height)
    {
        return refuse(kErrInvalidData, "the file holds no cube map with square faces");
    }
    TexturePtr texture(new CTexture());
    texture->m_Kind = CTexture::Kind::Cube;
    texture->m_Width = image.width;
    texture->m_Height = image.height;
    // Only level 0 is uploaded from the file; the rest of the chain is generated. A 128x128 face
    // gets 8 levels.
    texture->m_Levels = FullChain(image.width, image.height);
    glGenTextures(1, &texture->m_Name);
    glActiveTexture(GL_TEXTURE0 + kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->m_Name);
    // DDS faces are stored +X, -X, +Y, -Y, +Z, -Z with row 0 at the top, which is GL's
    // cube-face layout as it is.
    for (int face = 0; face < 6; ++face)
    {
        // The six GL face constants are consecutive, so the face index can be added to the first.
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, image.width,
                     image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.faces[std::size_t(face)].data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, texture->m_Levels - 1);
    // Must follow all six uploads: GL refuses to generate mips for a cube whose faces are not all
    // defined alike.
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    SetResult(result, kOk);
    return texture;
}

Result CRenderDevice::SaveBackBufferToPNG(const std::string& path)
{
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    const Result read = ReadBackBuffer(rgba, w, h);
    if (Failed(read))
    {
        return read;
    }
    // The back buffer's alpha is whatever blending left there; the picture on screen is
    // opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
    {
        rgba[i] = 255;
    }
    const std::string file = ResolvePath(path).string();
    // stb_image_write returns 0 on failure. The last argument is the row length in bytes.
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) ? kOk : kErrFail;
}

// Takes only what ReadLevel0 accepts, and writes level 0 with its alpha kept, unlike the back
// buffer's picture.
Result CRenderDevice::SaveTextureToPNG(const CTexture& texture, const std::string& path)
{
    std::vector<std::uint8_t> bgra;
    const Result read = texture.ReadLevel0(bgra);
    if (Failed(read))
    {
        return read;
    }
    // PNG output wants R first, so blue and red trade places: 10, 20, 30, 255 becomes 30, 20, 10,
    // 255.
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4)
    {
        std::swap(bgra[i], bgra[i + 2]);
    }
    const std::string file = ResolvePath(path).string();
    return stbi_write_png(file.c_str(), texture.GetWidth(), texture.GetHeight(), 4, bgra.data(),
                          texture.GetWidth() * 4)
               ? kOk
               : kErrFail;
}
} // namespace NPlatform
