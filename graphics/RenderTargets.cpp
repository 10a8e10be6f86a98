/*
 * Hands out textures to draw into and tracks which one the device draws to. Get caches by name
 * what Create makes, and Create clears through Push and Pop, so making a target in the middle of a
 * pass ends with the device back on the stack's top. Set alone changes the device without touching
 * the stack, so the next Pop or Clear overrides it.
 */
#include "graphics/RenderTargets.h"

#include "core/ReportHelpers.h"

namespace NGraphics
{
NPlatform::TexturePtr CRenderTargets::Get(const std::string& name, NPlatform::TextureFormat format)
{
    auto found = Targets_.find(name);
    if (found == Targets_.end())
    {
        // A null from a failed Create is stored too, so the name is not tried again until
        // ReleaseCached; format counts on this first request only.
        found = Targets_.emplace(name, Create(format)).first;
    }
    return found->second;
}

NPlatform::TexturePtr CRenderTargets::Create(NPlatform::TextureFormat format)
{
    NPlatform::Result result = NPlatform::kOk;
    NPlatform::TexturePtr texture = Device_.CreateTexture(
        Device_.GetBackBufferWidth(), Device_.GetBackBufferHeight(), 1, format, true, &result);
    if (!texture)
    {
        CheckHResult(result);
        LogError("Unable to create render target.");
        return nullptr;
    }
    // A new target starts cleared: the shadow map is sampled although nothing draws it.
    Clear(texture);
    return texture;
}

void CRenderTargets::Set(const NPlatform::TexturePtr& texture)
{
    if (CheckHResult(Device_.SetRenderTarget(texture)))
    {
        LogError(texture ? "Unable to obtain render target surface."
                         : "Unable to set render target.");
    }
}

void CRenderTargets::Push(const NPlatform::TexturePtr& texture)
{
    Stack_.push_back(texture);
    Set(texture);
}

void CRenderTargets::Pop()
{
    if (!Stack_.empty())
    {
        Stack_.pop_back();
    }
    // Popping an empty stack is allowed and selects the back buffer.
    if (!Stack_.empty())
    {
        Set(Stack_.back());
    }
    else if (CheckHResult(Device_.SetRenderTarget(nullptr)))
    {
        LogError("Unable to set render target.");
    }
}

void CRenderTargets::Clear(const NPlatform::TexturePtr& texture)
{
    Push(texture);
    Device_.Clear(NPlatform::kClearTarget, 0x00000000, 1.0f, 0);
    Pop();
}

void CRenderTargets::Reset()
{
    Stack_.clear();
    if (CheckHResult(Device_.SetRenderTarget(nullptr)))
    {
        LogError("Unable to set render target.");
    }
}
} // namespace NGraphics
