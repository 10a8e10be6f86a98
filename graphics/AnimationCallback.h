#pragma once
// The animation callback handler: mesh instances report the callback keys their animation
// crosses (AdvanceTime), and the handler queues the callback records. The queue is drained
// once a frame by Update, before the end-of-frame purge frees the objects whose mesh
// components own the records, so it never grows and never holds a freed record.

#include "platform/AnimationController.h"

#include <deque>
#include <string>

namespace NObject
{
class CGameObject;
}

namespace NGraphics
{
// One callback of an animation set, as the mesh component's definition gives it. time is a
// fraction of the set's period; type 1 shows text (a sound name), 2 stops the animation,
// 3 switches to the set named by text. The owner is bound when the object registers.
struct AnimationCallbackData
{
    float time = 0.0f;
    int type = 0;
    std::string text;
    NObject::CGameObject* owner = nullptr;
};

class CAnimationCallback : public NPlatform::IAnimationCallbackHandler
{
public:
    NPlatform::Result HandleCallback(std::uint32_t track, void* data) override;
    // Takes the queued records out in order and runs the action of each one's type.
    void Update();
    std::size_t Pending() const { return m_Queue.size(); }
    // The records queued so far (oldest first), taken out without running them.
    std::deque<AnimationCallbackData*> Take();

    // One record's action: 1 shows its text (layer 0 at 100, 100), 2 stops the owner's
    // animation, 3 plays the set its text names; 2 and 3 need the owner's mesh instance.
    static void Run(const AnimationCallbackData& data);

private:
    std::deque<AnimationCallbackData*> m_Queue;
    // The records Update is running (kept, with its storage, between frames).
    std::deque<AnimationCallbackData*> m_Running;
};
} // namespace NGraphics
