#pragma once
// The behaviour an object's AI component owns. The AI engine initialises it when the object
// is registered, updates it every frame and detaches it when the object dies.

#include <memory>
#include <string>

namespace NObject
{
class CGameObject;
}

namespace NAI::NBehavior
{
class IBehavior
{
public:
    virtual ~IBehavior() = default;

    virtual void Init(NObject::CGameObject& owner) = 0;
    virtual void Update() = 0;
    virtual void Detach() = 0;
    // Appends the text of the AI debug overlay.
    virtual void GetDebugText(std::string& text) const = 0;
    // A copy that shares no data with this behaviour.
    virtual std::unique_ptr<IBehavior> Clone() const = 0;
};
} // namespace NAI::NBehavior
