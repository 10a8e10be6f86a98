#pragma once
// Textures: 2D images and cube maps on the graphics device, shared by reference count
// (caches, effects, parameter blocks and sprite batches each hold a TexturePtr). Row 0 of
// level 0 is the top row of the image, and texture coordinate v = 0 samples it.
//
// Made by the device (CRenderDevice::CreateTexture, LoadTextureFromFile,
// LoadCubeTextureFromFile). A render-target texture can be set as the device's render
// target; its lower mip levels are rebuilt from level 0 the next time it is sampled after
// being drawn into.

#include "platform/ResultCodes.h"
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace NPlatform
{
class CRenderDevice;

struct TextureDesc
{
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::A8R8G8B8;
    bool renderTarget = false;
};

// Counts the GL textures deleted: the device's record of which texture each unit holds is
// trusted only while no texture has gone since (a deleted texture leaves its units, and a new
// one may get its name).
std::uint64_t DeletedTextureCount();

class CTexture
{
public:
    enum class Kind
    {
        Texture2D,
        Cube,
    };

    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    Kind GetKind() const { return m_Kind; }
    int GetLevelCount() const { return m_Levels; }
    // Size and format of a level (level 0 is the full size); the render-target flag.
    TextureDesc GetLevelDesc(int level) const;
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    bool IsRenderTarget() const { return m_RenderTarget; }

    // Level 0 of a 2D A8R8G8B8 texture as bytes B, G, R, A per texel, rows from the top
    // (the layout the paint detection reads). R32F textures give one float per texel in
    // ReadLevel0Float.
    Result ReadLevel0(std::vector<std::uint8_t>& bgra) const;
    Result ReadLevel0Float(std::vector<float>& values) const;
    // Replaces level 0 of a 2D A8R8G8B8 texture from RGBA bytes (rows from the top) and
    // rebuilds the mips.
    Result WriteLevel0(const std::uint8_t* rgba, int width, int height);
    // Every level of a 2D A8R8G8B8 texture as it stands, RGBA bytes, rows from the top.
    Result ReadLevels(std::vector<std::vector<std::uint8_t>>& rgba) const;

    // Device-internal: the GL names.
    unsigned GetGLName() const { return m_Name; }
    unsigned GetFramebuffer() const { return m_Framebuffer; }
    // Called by the device after drawing into the texture and before sampling it.
    void MarkDrawnInto() { m_MipsStale = m_Levels > 1; }
    void PrepareForSampling();

private:
    friend class CRenderDevice;
    CTexture() = default;

    Kind m_Kind = Kind::Texture2D;
    int m_Width = 0, m_Height = 0, m_Levels = 1;
    TextureFormat m_Format = TextureFormat::A8R8G8B8;
    bool m_RenderTarget = false;
    bool m_MipsStale = false;
    unsigned m_Name = 0;
    unsigned m_Framebuffer = 0;   // render targets: their framebuffer, made on first use
    unsigned m_AttachedDepth = 0; // the depth buffer attached to that framebuffer
};

using TexturePtr = std::shared_ptr<CTexture>;
} // namespace NPlatform
