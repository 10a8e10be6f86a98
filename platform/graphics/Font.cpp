/*
 * Turns text into rectangles of a glyph atlas and draws them through a sprite batch. Creating a
 * font scales a FreeType face and packs the printable ASCII glyphs; other codes are packed when a
 * lookup first misses them. Layout therefore has to run before the atlas is uploaded, which is the
 * order drawing follows. The atlas pixels, packing position and dirty flag are shared by the fonts
 * of a device, so one font may upload what another packed.
 */
#include "platform/graphics/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace NPlatform
{
namespace
{
// FreeType starts on the first call; a failed start is remembered as null, which Create tests.
FT_Library Library()
{
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

std::string Lower(std::string s)
{
    for (char& c : s)
    {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

constexpr int kFirstAtlasSize = 512;
constexpr int kMaxAtlasSize = 4096;
} // namespace

// Glyphs are packed in rows: penX and penY mark the next glyph's corner, rowHeight the tallest
// glyph of the current row. dirty means the pixels hold glyphs the texture may lack.
struct CFont::SAtlas
{
    std::vector<std::uint8_t> pixels; // RGBA
    int size = 0;
    int penX = 1, penY = 1, rowHeight = 0;
    bool dirty = false;
    TexturePtr texture;

    // The atlas of a device, shared while any of its fonts lives.
    static std::shared_ptr<SAtlas> For(CRenderDevice& device)
    {
        static std::map<CRenderDevice*, std::weak_ptr<SAtlas>> atlases;
        std::shared_ptr<SAtlas> atlas = atlases[&device].lock();
        if (!atlas)
        {
            atlas = std::make_shared<SAtlas>();
            atlas->size = kFirstAtlasSize;
            atlas->pixels.assign(std::size_t(kFirstAtlasSize) * kFirstAtlasSize * 4, 0);
            atlases[&device] = atlas;
        }
        return atlas;
    }
};

std::string CFont::FontFileFor(const std::string& faceName, int weight)
{
    const bool bold = weight >= 600;
    const std::string face = Lower(faceName);
    const std::string liberation = "/usr/share/fonts/truetype/liberation/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    std::string file;
    if (face == "arial")
    {
        file = liberation + (bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
    }
    else if (face == "courier new")
    {
        file = liberation + (bold ? "LiberationMono-Bold.ttf" : "LiberationMono-Regular.ttf");
    }
    else if (face == "times new roman")
    {
        file = liberation + (bold ? "LiberationSerif-Bold.ttf" : "LiberationSerif-Regular.ttf");
    }
    else
    {
        file = dejavu + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    }
    std::error_code error;
    // The fallback's own existence is not checked; Create reports kErrNotFound when the face does
    // not open.
    if (!std::filesystem::exists(file, error))
    {
        file = liberation + (bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf");
    }
    return file;
}

CFont::CFont(CRenderDevice& device) : m_Device(device) {}

CFont::~CFont()
{
    if (m_Face)
    {
        FT_Done_Face(static_cast<FT_Face>(m_Face));
    }
}

std::unique_ptr<CFont> CFont::Create(CRenderDevice& device, const std::string& faceName, int height,
                                     int weight, Result* result)
{
    const auto fail = [result](Result r)
    {
        if (result)
        {
            *result = r;
        }
        return nullptr;
    };
    if (!Library() || height == 0 || !device.IsCreated())
    {
        return fail(kErrInvalidCall);
    }
    std::unique_ptr<CFont> font(new CFont(device));
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), FontFileFor(faceName, weight).c_str(), 0, &face) != 0)
    {
        return fail(kErrNotFound);
    }
    // From here the font owns the face, so a later failure releases it through the destructor.
    font->m_Face = face;
    // The cell (ascent + descent) of the Windows metrics, which the heights are given in.
    double ascent = face->ascender, descent = -face->descender;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
    {
        if (os2->usWinAscent + os2->usWinDescent > 0)
        {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    const double em = face->units_per_EM;
    double pixelsPerEm = 0.0;
    if (height > 0)
    {
        // With em 1000, ascent 900 and descent 300, a height of 24 gives 24 * 1000 / 1200 = 20
        // pixels per em; a height of -20 gives the same em and a cell of 24. The ascent is 18 in
        // both.
        pixelsPerEm = height * em / (ascent + descent);
        font->m_CellHeight = height;
    }
    else
    {
        pixelsPerEm = -height;
        font->m_CellHeight = int(std::lround((ascent + descent) * pixelsPerEm / em));
    }
    font->m_Ascent = int(std::lround(ascent * pixelsPerEm / em));
    // FreeType takes the size in 1/64 points, and at 72 dpi a point is a pixel: 20 pixels become
    // 1280.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixelsPerEm * 64.0)), 72, 72) != 0)
    {
        return fail(kErrInvalidData);
    }
    font->m_Atlas = SAtlas::For(device);
    for (unsigned code = 32; code < 127; ++code)
    {
        font->AddGlyph(code);
    }
    if (result)
    {
        *result = kOk;
    }
    return font;
}

// Renders one glyph and packs it into the shared atlas. An entry is stored on failure too, so
// GetGlyph finds one afterwards and does not try the code again.
bool CFont::AddGlyph(unsigned code)
{
    FT_Face face = static_cast<FT_Face>(m_Face);
    Glyph glyph;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
    {
        m_Glyphs[code] = glyph; // nothing to draw, no advance
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = int(bitmap.width), h = int(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance is in 1/64 pixels; adding 32 rounds to the nearest: 672 (10.5 pixels) gives 704
    // >> 6 = 11.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    if (w > 0 && h > 0)
    {
        SAtlas& atlas = *m_Atlas;
        // One texel stays free between glyphs. In an atlas of 512 with penX at 500, a width of 11
        // still fits and a width of 12 starts a new row.
        if (atlas.penX + w + 1 > atlas.size)
        {
            atlas.penX = 1;
            atlas.penY += atlas.rowHeight + 1;
            atlas.rowHeight = 0;
        }
        while (atlas.penY + h + 1 > atlas.size)
        {
            if (atlas.size >= kMaxAtlasSize)
            {
                // A full atlas keeps the advance with an empty rectangle, so the glyph is not
                // drawn but the text after it stays in place.
                m_Glyphs[code] = Glyph{{}, 0, 0, glyph.advance};
                return false;
            }
            // Grow the atlas downwards and sideways, keeping what is packed.
            const int size = atlas.size * 2;
            std::vector<std::uint8_t> grown(std::size_t(size) * size * 4, 0);
            for (int y = 0; y < atlas.size; ++y)
            {
                // Rows are copied singly because the stride doubles. Texel positions do not
                // change, so rectangles already stored by any font stay valid.
                std::copy_n(&atlas.pixels[std::size_t(y) * atlas.size * 4],
                            std::size_t(atlas.size) * 4, &grown[std::size_t(y) * size * 4]);
            }
            atlas.pixels.swap(grown);
            atlas.size = size;
            atlas.texture.reset();
        }
        for (int y = 0; y < h; ++y)
        {
            const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
            for (int x = 0; x < w; ++x)
            {
                std::uint8_t* texel = &atlas.pixels[(std::size_t(atlas.penY + y) * atlas.size +
                                                     std::size_t(atlas.penX + x)) *
                                                    4];
                // White everywhere, with the glyph's coverage in alpha alone.
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = row[x];
            }
        }
        glyph.atlas = {atlas.penX, atlas.penY, atlas.penX + w, atlas.penY + h};
        atlas.penX += w + 1;
        atlas.rowHeight = std::max(atlas.rowHeight, h);
        atlas.dirty = true;
    }
    m_Glyphs[code] = glyph;
    return true;
}

// Never returns null, since AddGlyph leaves an entry even when it fails.
const CFont::Glyph* CFont::GetGlyph(unsigned code)
{
    if (code < 256 && m_Latin[code])
    {
        return m_Latin[code];
    }
    auto found = m_Glyphs.find(code);
    if (found == m_Glyphs.end())
    {
        AddGlyph(code);
        found = m_Glyphs.find(code);
    }
    if (code < 256)
    {
        m_Latin[code] = &found->second; // map nodes stay where they are
    }
    return &found->second;
}

int CFont::MeasureLine(const std::string& line)
{
    int width = 0;
    // Unsigned, so that a byte such as 0xE9 looks up code 233 and not a huge one made from a
    // negative char.
    for (unsigned char c : line)
    {
        width += GetGlyph(c)->advance;
    }
    return width;
}

// Splits the text into the lines to draw. Empty text still gives one empty line, and a single-line
// format drops line breaks, so "a\nb" becomes "ab".
std::vector<std::string> CFont::Layout(const std::string& text, unsigned format, int width)
{
    if (text.find_first_of("\r\n") == std::string::npos && !(format & kTextWordBreak))
    {
        return {text};
    }
    std::vector<std::string> lines(1);
    for (char c : text)
    {
        // Dropping it makes \r\n count as one break.
        if (c == '\r')
        {
            continue;
        }
        if (c == '\n')
        {
            if (!(format & kTextSingleLine))
            {
                lines.emplace_back();
            }
            continue;
        }
        lines.back() += c;
    }
    if (!(format & kTextWordBreak) || (format & kTextSingleLine) || width <= 0)
    {
        return lines;
    }
    // Word breaks: a line that does not fit breaks after its last space that fits.
    std::vector<std::string> wrapped;
    for (std::string line : lines)
    {
        // At 10 pixels a character and a width of 80, "one two three" (130) fits up to its second
        // space (70), so "one two" is pushed, the space is dropped and "three" remains.
        while (MeasureLine(line) > width)
        {
            std::size_t cut = std::string::npos;
            for (std::size_t i = line.find(' '); i != std::string::npos; i = line.find(' ', i + 1))
            {
                if (MeasureLine(line.substr(0, i)) > width)
                {
                    break;
                }
                cut = i;
            }
            // Without a usable space the line stays whole and too wide. Cutting at npos would
            // erase nothing and loop forever; cutting at 0 would push an empty line.
            if (cut == std::string::npos || cut == 0)
            {
                break;
            }
            wrapped.push_back(line.substr(0, cut));
            line.erase(0, cut + 1);
        }
        wrapped.push_back(line);
    }
    return wrapped;
}

// Moves a pen along each line and appends the visible glyphs to quads without clearing it. rect
// changes only when measuring.
int CFont::LayoutText(const std::string& text, IntRect& rect, unsigned format,
                      std::vector<GlyphQuad>& quads)
{
    const std::vector<std::string> lines = Layout(text, format, rect.right - rect.left);
    const int height = text.empty() ? 0 : int(lines.size()) * m_CellHeight;
    if (format & kTextCalcRect)
    {
        int width = 0;
        for (const std::string& line : lines)
        {
            width = std::max(width, MeasureLine(line));
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }
    int y = rect.top;
    // Vertical alignment needs the single-line flag, and bottom wins over centre. Centred in 0 to
    // 50, a text height of 24 starts at 13.
    if (format & kTextSingleLine)
    {
        if (format & kTextBottom)
        {
            y = rect.bottom - height;
        }
        else if (format & kTextVCenter)
        {
            y = rect.top + (rect.bottom - rect.top - height) / 2;
        }
    }
    const bool clip = !(format & kTextNoClip);
    for (const std::string& line : lines)
    {
        int x = rect.left;
        if (format & (kTextCenter | kTextRight))
        {
            const int lineWidth = MeasureLine(line);
            x = (format & kTextCenter) ? rect.left + (rect.right - rect.left - lineWidth) / 2
                                       : rect.right - lineWidth;
        }
        const int baseline = y + m_Ascent;
        for (unsigned char c : line)
        {
            const Glyph& glyph = *GetGlyph(c);
            GlyphQuad quad{glyph.atlas, x + glyph.left, baseline - glyph.top};
            // The pen moves before empty glyphs are skipped, so spaces keep their width.
            x += glyph.advance;
            if (quad.source.right <= quad.source.left)
            {
                continue;
            }
            if (clip)
            {
                const int w = quad.source.right - quad.source.left;
                const int h = quad.source.bottom - quad.source.top;
                // Source and screen position are cut alike, which keeps the glyph unscaled: one 10
                // wide at -3, in a rectangle starting at 0, loses 3 texels and draws the other 7
                // at 0. The four cuts must be computed before the quad's edges move.
                const int cutLeft = std::max(0, rect.left - quad.left);
                const int cutTop = std::max(0, rect.top - quad.top);
                const int cutRight = std::max(0, quad.left + w - rect.right);
                const int cutBottom = std::max(0, quad.top + h - rect.bottom);
                quad.source.left += cutLeft;
                quad.source.top += cutTop;
                quad.source.right -= cutRight;
                quad.source.bottom -= cutBottom;
                quad.left += cutLeft;
                quad.top += cutTop;
                if (quad.source.right <= quad.source.left || quad.source.bottom <= quad.source.top)
                {
                    continue;
                }
            }
            quads.push_back(quad);
        }
        y += m_CellHeight;
    }
    return height;
}

// Sends the whole atlas when its pixels changed; a changed size needs a new texture. If none could
// be made, the next call tries again.
const TexturePtr& CFont::GetAtlas()
{
    SAtlas& atlas = *m_Atlas;
    if (atlas.dirty || !atlas.texture)
    {
        if (!atlas.texture || atlas.texture->GetWidth() != atlas.size)
        {
            atlas.texture = m_Device.CreateTextureFromPixels(atlas.pixels.data(), atlas.size,
                                                             atlas.size, 1, false);
        }
        else
        {
            atlas.texture->WriteLevel0(atlas.pixels.data(), atlas.size, atlas.size);
        }
        atlas.dirty = false;
    }
    return atlas.texture;
}

// A batch passed in gets no Begin or End here, so the caller does both; the font's own batch is
// opened and closed within the call.
int CFont::DrawText(CSpriteBatch* sprite, const std::string& text, IntRect& rect, unsigned format,
                    std::uint32_t argb)
{
    m_Quads.clear();
    const int height = LayoutText(text, rect, format, m_Quads);
    if ((format & kTextCalcRect) || m_Quads.empty())
    {
        return height;
    }
    // Fetched after layout, which may have packed new glyphs or dropped the atlas texture.
    const TexturePtr& atlas = GetAtlas();
    if (!atlas)
    {
        return 0;
    }
    bool ownBatch = false;
    if (!sprite)
    {
        if (!m_OwnSprite)
        {
            m_OwnSprite = std::make_unique<CSpriteBatch>(m_Device);
        }
        sprite = m_OwnSprite.get();
        ownBatch = Succeeded(sprite->Begin(CSpriteBatch::kAlphaBlend));
        if (!ownBatch)
        {
            return 0;
        }
    }
    for (const GlyphQuad& quad : m_Quads)
    {
        const NMath::Vector3 position(float(quad.left), float(quad.top), 0.0f);
        sprite->Draw(atlas, &quad.source, nullptr, &position, argb);
    }
    if (ownBatch)
    {
        sprite->End();
    }
    return height;
}
} // namespace NPlatform
