/*
 * Draws sprite objects as screen rectangles on the renderer's one UI sprite batch and keeps that
 * batch's begin and end paired. The outermost scope begins the batch; scopes nested in it find it
 * begun and only borrow it. Text and lines ask here for the running batch, to join it or to flush
 * it.
 */
#include "interface/UIDrawing.h"

#include "core/Globals.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"

namespace NInterface
{
CUIBatchScope::CUIBatchScope()
{
    if (!g_pGraphics)
    {
        return;
    }
    NPlatform::CSpriteBatch* batch = g_pGraphics->GetUISprite();
    if (batch && batch->IsInBegin())
    {
        // Began_ stays false, so this scope's destructor leaves the batch running for the scope
        // that began it.
        Batch_ = batch;
        return;
    }
    if (g_pGraphics->BeginUISprite())
    {
        Batch_ = g_pGraphics->GetUISprite();
        Began_ = true;
    }
}

CUIBatchScope::~CUIBatchScope()
{
    if (Began_ && Batch_)
    {
        Batch_->End();
    }
}

NPlatform::CSpriteBatch* ActiveUIBatch()
{
    if (!g_pGraphics)
    {
        return nullptr;
    }
    NPlatform::CSpriteBatch* batch = g_pGraphics->GetUISprite();
    return batch && batch->IsInBegin() ? batch : nullptr;
}

void FlushUIBatch()
{
    if (NPlatform::CSpriteBatch* batch = ActiveUIBatch())
    {
        batch->Flush();
    }
}

void DrawTexturedRect(const NMath::Vector2& position, NObject::CGameObject* object,
                      const NMath::Vector2& size, std::uint32_t colour, bool stretch)
{
    if (!object || !g_pGraphics)
    {
        return;
    }
    NObject::TransformComponent* transform = object->Get<NObject::TransformComponent>();
    NObject::CSpriteComponent* sprite = NObject::CSpriteComponent::Of(*object);
    if (!transform || !sprite)
    {
        return;
    }
    const CUIBatchScope scope;
    if (!scope.Batch())
    {
        return;
    }
    sprite->SetColor(colour);
    // Only exactly (0, 0) falls back to the picture's own size; (0, 20) still stretches, to a
    // width of 0.
    if (stretch && !(size.x == 0.0f && size.y == 0.0f))
    {
        sprite->Width = size.x;
        sprite->Height = size.y;
    }
    else
    {
        sprite->Width = -1.0f;
        sprite->Height = -1.0f;
    }
    transform->SetPosition({position.x, position.y, 0.0f});
    g_pGraphics->DrawUISprite(object, scope.Batch());
    // The sprite belongs to the object, so the stretch is undone here; the colour and position
    // stay as set.
    sprite->Width = -1.0f;
    sprite->Height = -1.0f;
}

RectOutline GetRectOutline(const NMath::Vector2& position, const NMath::Vector2& size)
{
    const float x = position.x, y = position.y, w = size.x, h = size.y;
    return {NMath::Vector2(x, y), NMath::Vector2(x + w, y), NMath::Vector2(x + w, y + h),
            NMath::Vector2(x, y + h), NMath::Vector2(x, y)};
}
} // namespace NInterface
