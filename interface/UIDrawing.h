#pragma once
// The two drawing helpers every control's Render uses: a sprite object drawn as a screen
// rectangle through the renderer's UI sprite batch, and the five points of a rectangle's
// closed outline.
//
// The UI manager begins the UI batch once around the whole tree (CUIBatchScope), so the
// controls' pictures and text share one batch and are drawn in tree order; lines flush it
// first. Called outside such a scope, each helper begins and ends the batch itself.

#include "core/NMathTypes.h"

#include <array>
#include <cstdint>

namespace NObject
{
class CGameObject;
}
namespace NPlatform
{
class CSpriteBatch;
}

namespace NInterface
{
using RectOutline = std::array<NMath::Vector2, 5>;

// Begins the renderer's UI batch unless it is begun already, and ends it at the end of the
// scope when it began it. Batch() is null when there is no renderer or the batch could not
// begin (logged "Unable to render using UI sprite").
class CUIBatchScope
{
public:
    CUIBatchScope();
    ~CUIBatchScope();
    CUIBatchScope(const CUIBatchScope&) = delete;
    CUIBatchScope& operator=(const CUIBatchScope&) = delete;

    NPlatform::CSpriteBatch* Batch() const { return Batch_; }

private:
    NPlatform::CSpriteBatch* Batch_ = nullptr;
    bool Began_ = false;
};

// The UI batch when it is begun, else null (text then draws through a batch of its own).
NPlatform::CSpriteBatch* ActiveUIBatch();
// Draws what the UI batch holds so far, so that what follows (a line) lies on top of it.
void FlushUIBatch();

// Draws the sprite object's picture with its top-left corner at the position, tinted by the
// colour: stretched to the size when stretch is set and the size is not (0, 0), else at its
// own size. Nothing without an object, a transform or a sprite (a mesh is no picture).
void DrawTexturedRect(const NMath::Vector2& position, NObject::CGameObject* object,
                      const NMath::Vector2& size, std::uint32_t colour, bool stretch);

// (x, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y).
RectOutline GetRectOutline(const NMath::Vector2& position, const NMath::Vector2& size);
} // namespace NInterface
