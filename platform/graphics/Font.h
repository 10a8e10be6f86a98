#pragma once
// Fonts: text drawn with FreeType glyphs through a sprite batch.
//
// Faces by name: "Arial" is Liberation Sans, "Courier New" Liberation Mono, "Times New Roman"
// Liberation Serif, and any other name DejaVu Sans; a weight of 600 or more takes the bold
// face. A positive height is the cell height in pixels (ascent + descent), the size the
// renderer's fonts are given in; a negative one is the em size. Lines are one cell apart.
//
// DrawText lays the text into a rectangle with the format flags below; without
// kTextSingleLine '\n' breaks lines, without kTextNoClip glyphs are clipped to the
// rectangle, and kTextCalcRect only measures (the rectangle's right and bottom become the
// text's extent). It returns the text's height in pixels.

#include "platform/ResultCodes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/RenderDevice.h"
#include "platform/graphics/SpriteBatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NPlatform
{
enum TextFormat : unsigned
{
    kTextLeft = 0x0,
    kTextTop = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,
    kTextBottom = 0x8,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
    kTextNoClip = 0x100,
    kTextCalcRect = 0x400,
};

class CFont
{
public:
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Null (and the reason in result) when the face cannot be loaded.
    static std::unique_ptr<CFont> Create(CRenderDevice& device, const std::string& faceName,
                                         int height, int weight, Result* result = nullptr);
    // The font file a face name and weight map to.
    static std::string FontFileFor(const std::string& faceName, int weight);

    // sprite null: the font draws through a batch of its own.
    int DrawText(CSpriteBatch* sprite, const std::string& text, IntRect& rect, unsigned format,
                 std::uint32_t argb);

    int GetCellHeight() const { return m_CellHeight; }
    int GetAscent() const { return m_Ascent; }
    // Advance of one line of text in pixels.
    int MeasureLine(const std::string& line);

    // Where DrawText puts each glyph: its rectangle in the atlas and its top-left on the
    // screen, after alignment and clipping. Returns the text's height.
    struct GlyphQuad
    {
        IntRect source;
        int left = 0, top = 0;
    };
    int LayoutText(const std::string& text, IntRect& rect, unsigned format,
                   std::vector<GlyphQuad>& quads);
    // The glyph atlas, uploaded with every glyph laid out so far.
    const TexturePtr& GetAtlas();

    void OnLostDevice() {}
    void OnResetDevice() {}

    struct Glyph
    {
        IntRect atlas; // in the atlas texture
        int left = 0;  // from the pen to the bitmap's left edge
        int top = 0;   // from the baseline up to the bitmap's top edge
        int advance = 0;
    };

private:
    explicit CFont(CRenderDevice& device);
    const Glyph* GetGlyph(unsigned code);
    bool AddGlyph(unsigned code);
    std::vector<std::string> Layout(const std::string& text, unsigned format, int width);

    CRenderDevice& m_Device;
    void* m_Face = nullptr; // FT_Face
    int m_CellHeight = 0;
    int m_Ascent = 0;
    std::map<unsigned, Glyph> m_Glyphs;
    // The glyphs of codes below 256, looked up on every character drawn.
    const Glyph* m_Latin[256] = {};
    // One glyph atlas for every font of a device, so that text in several fonts draws in
    // one sprite batch without a flush at each change of font.
    struct SAtlas;
    std::shared_ptr<SAtlas> m_Atlas;
    std::unique_ptr<CSpriteBatch> m_OwnSprite;
    std::vector<GlyphQuad> m_Quads;
};
} // namespace NPlatform
