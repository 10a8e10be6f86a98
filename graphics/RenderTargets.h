#pragma once
// The renderer's render targets: a cache of back-buffer-sized targets by name, and a stack of
// the targets being drawn into whose bottom is the back buffer (an empty stack). Popping the
// last target draws into the back buffer again.

#include "platform/graphics/RenderDevice.h"

#include <deque>
#include <map>
#include <string>

namespace NGraphics
{
class CRenderTargets
{
public:
    explicit CRenderTargets(NPlatform::CRenderDevice& device) : Device_(device) {}
    CRenderTargets(const CRenderTargets&) = delete;
    CRenderTargets& operator=(const CRenderTargets&) = delete;

    // The target of that name, made (cleared) on first use; none (logged) when it cannot be.
    NPlatform::TexturePtr Get(const std::string& name, NPlatform::TextureFormat format);
    // A new cleared target of the back buffer's size, not cached.
    NPlatform::TexturePtr Create(NPlatform::TextureFormat format);
    // Draws into the texture (none: the back buffer), leaving the stack alone.
    void Set(const NPlatform::TexturePtr& texture);
    void Push(const NPlatform::TexturePtr& texture);
    // Back to the target below (the back buffer when none is left).
    void Pop();
    // Clears the texture to transparent black through the stack.
    void Clear(const NPlatform::TexturePtr& texture);
    // An empty stack, drawing into the back buffer.
    void Reset();
    // Forgets every cached target (device loss, level change); the stack stays.
    void ReleaseCached() { Targets_.clear(); }
    void ClearStack() { Stack_.clear(); }

    const std::deque<NPlatform::TexturePtr>& GetStack() const { return Stack_; }
    bool Has(const std::string& name) const { return Targets_.count(name) != 0; }

private:
    NPlatform::CRenderDevice& Device_;
    std::map<std::string, NPlatform::TexturePtr> Targets_;
    std::deque<NPlatform::TexturePtr> Stack_;
};
} // namespace NGraphics
