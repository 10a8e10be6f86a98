#pragma once
// "AutoOrientFSM": turns an object every frame so that it faces along its velocity, keeping
// its current up axis as the hint. No parameters; its data is the owner itself.

#include "ai/StateMachine.h"

#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
class AutoOrientFSM
{
public:
    using ClientData = ClientDataWrapper<NObject::CGameObject*>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    // A velocity of (about) zero, or one along the object's up axis, leaves the rotation as
    // it was: neither says which way to face, and a rotation built from it would be NaN
    // for good (the next frame reads its up axis back from it).
    static void AutoOrientUpdate(ClientData& data);
};
} // namespace NAI::NStateMachine
