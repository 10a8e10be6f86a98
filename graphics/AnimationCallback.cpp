// Queueing animation callbacks and running their actions once a frame.

#include "graphics/AnimationCallback.h"

#include "graphics/AnimatedMesh.h"
#include "graphics/MeshComponent.h"
#include "graphics/TextManager.h"
#include "object/GameObject.h"

namespace NGraphics
{
// Only queues the record, so no track is changed while the controller is still advancing. The
// pointers are borrowed and must stay valid until Update or Take.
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
    // The swap leaves the queue empty, so a record taken here is not run by Update as well.
    out.swap(m_Queue);
    return out;
}

void CAnimationCallback::Update()
{
    if (m_Queue.empty())
    {
        return;
    }
    // Actions may fire new callbacks only through later draws, never into this queue now.
    m_Running.swap(m_Queue);
    for (AnimationCallbackData* data : m_Running)
    {
        Run(*data);
    }
    // Must be empty before the next swap, or records already run would return to the queue and run
    // again.
    m_Running.clear();
}

void CAnimationCallback::Run(const AnimationCallbackData& data)
{
    if (data.type == 1)
    {
        // The sound is shown, not played.
        TextRequest request;
        request.Layer = 0;
        request.Left = 100;
        request.Top = 100;
        request.Right = 1920;
        request.Bottom = 1200;
        request.Font = 1;
        request.Format = 0;
        request.Color = {0.0f, 0.0f, 0.0f, 1.0f};
        request.Text = data.text;
        QueueText(request);
        return;
    }
    // Unknown types end here, before the owner is looked at.
    if (data.type != 2 && data.type != 3)
    {
        return;
    }
    // An unbound owner, or one without a mesh component or instance, makes the action do nothing.
    NObject::CMeshComponent* mesh = data.owner ? NObject::CMeshComponent::Of(*data.owner) : nullptr;
    CAnimatedMeshInstance* instance = mesh ? mesh->GetMesh() : nullptr;
    if (!instance)
    {
        return;
    }
    if (data.type == 2)
    {
        instance->StopAnimation();
    }
    else
    {
        instance->PlayAnimation(data.text);
    }
}
} // namespace NGraphics
