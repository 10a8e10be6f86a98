#pragma once
// Sprite batches: textured quads for 2D images, billboards and text, in draw order.
//
// Draw places a quad of the source rectangle's size with corners (0, 0) .. (w, h) at
// position - centre, then multiplies it by the batch's transform. In screen space (the
// default) a pixel projection with (0, 0) at the top-left of the viewport follows and z is
// the position's z (0..1); with kObjectSpace the transform already maps to clip space.
// Texture coordinates come from the source rectangle over the texture's size; the colour
// (A8R8G8B8) modulates the texture. Quads are drawn in the order given; a batch is flushed
// at End, on a texture change and when it is full. DrawQuad takes a quad whose corners are
// already in clip space (billboards built by the caller) through the same queue.
//
// Begin with kAlphaBlend sets source-alpha blending, an alpha test that drops fully
// transparent texels and no culling, leaves the depth states as they are, and End puts back
// what it changed.

#include "core/NMathTypes.h"
#include "platform/ResultCodes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace NPlatform
{
class CSpriteBatch
{
public:
    enum Flags : unsigned
    {
        kAlphaBlend = 0x10,
        kObjectSpace = 0x04,
    };

    explicit CSpriteBatch(CRenderDevice& device);
    ~CSpriteBatch();
    CSpriteBatch(const CSpriteBatch&) = delete;
    CSpriteBatch& operator=(const CSpriteBatch&) = delete;

    Result Begin(unsigned flags);
    // source null: the whole texture; centre null: (0, 0); position null: (0, 0, 0).
    Result Draw(const TexturePtr& texture, const IntRect* source, const NMath::Vector3* centre,
                const NMath::Vector3* position, std::uint32_t argb);
    // A quad with the clip-space corners origin (the source rectangle's top-left),
    // origin + dx (top-right), origin + dy (bottom-left) and origin + dx + dy; the batch's
    // transform is not applied. Kept in order with Draw's quads.
    Result DrawQuad(const TexturePtr& texture, const IntRect& source, const NMath::Vector4& origin,
                    const NMath::Vector4& dx, const NMath::Vector4& dy, std::uint32_t argb);
    // Draws what is queued without ending the batch.
    Result Flush();
    Result End();
    bool IsInBegin() const { return m_InBegin; }
    // Draw calls made so far (one per non-empty flush).
    std::uint64_t GetDrawCount() const { return DrawCount_; }

    void SetTransform(const NMath::Matrix& transform)
    {
        m_Transform = transform;
        m_ToClipValid = false;
    }
    const NMath::Matrix& GetTransform() const { return m_Transform; }

    // The device is never lost, so there is nothing to release or restore; the renderer's
    // release-and-restore path (a display-mode change) calls these all the same.
    void OnLostDevice() {}
    void OnResetDevice() {}

    // A quad with its final clip-space corners (the fonts' glyphs go through here).
    struct Vertex
    {
        float x, y, z, w;
        float u, v;
        std::uint32_t color;
    };

private:
    bool EnsureProgram();

    CRenderDevice& m_Device;
    SProgramBinding m_Program;
    bool m_ProgramFailed = false;
    int m_TextureLocation = -1;
    bool m_InBegin = false;
    unsigned m_Flags = 0;
    NMath::Matrix m_Transform;
    // The transform with the pixel projection, kept while transform and viewport stay.
    NMath::Matrix m_ToClip;
    bool m_ToClipValid = false;
    int m_ViewportWidth = 0, m_ViewportHeight = 0;
    RenderStateBlock m_SavedStates{};
    TexturePtr m_Texture; // of the queued quads
    std::uint64_t DrawCount_ = 0;
    std::vector<Vertex> m_Vertices;
};
} // namespace NPlatform
