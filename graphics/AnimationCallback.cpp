// Queueing and draining animation callbacks.

#include "graphics/AnimationCallback.h"

namespace NGraphics
{
NPlatform::Result CAnimationCallback::HandleCallback(std::uint32_t, void* data)
{
    if (data != nullptr)
    {
        m_Queue.push_back(static_cast<AnimationCallbackData*>(data));
    }
    return NPlatform::kOk;
}

std::deque<AnimationCallbackData*> CAnimationCallback::Take()
{
    std::deque<AnimationCallbackData*> out;
    out.swap(m_Queue);
    return out;
}

void CAnimationCallback::Update()
{
    // The actions (debug text, stop, switch) reach the owner's mesh component, which comes
    // with the mesh component; until then the records are only drained.
    m_Queue.clear();
}
} // namespace NGraphics
