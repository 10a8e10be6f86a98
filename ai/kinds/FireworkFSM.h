#pragma once
// "FireworkFSM": holds an object still until its health reaches zero, then shoots it
// straight up at 80 units per second and lets it fall back under gravity. No parameters.

#include "ai/StateMachine.h"
#include "core/NMathTypes.h"

#include <memory>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
struct FireworkClientData
{
    NObject::CGameObject* Owner = nullptr;
    float Height = 60.0f;
    float LaunchSpeed = 80.0f;
    NMath::Vector3 Target;
    bool Rotate = false;
};

class FireworkFSM
{
public:
    using ClientData = SharedClientData<FireworkClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    static void StartNoRotateEnter(FireworkClientData& data);
    static void StartRotateEnter(FireworkClientData& data);
    static bool ReadyToAscend(const FireworkClientData& data);
    static void AscendEnter(FireworkClientData& data);
    static bool IsFalling(const FireworkClientData& data);
};
} // namespace NAI::NStateMachine
