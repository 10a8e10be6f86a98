#pragma once
// "ConstantEmitterFSM": the level designer's particle emitter. It alternates between
// emitting for a random time and pausing for a random time; while emitting it releases
// particles at a fixed rate, by frame time, from a point attached to its object, as its
// EmitterSettings (read from the level file) describe.

#include "ai/GameServices.h"
#include "ai/StateMachine.h"
#include "core/Color.h"
#include "core/NMathTypes.h"
#include "platform/graphics/GraphicsTypes.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace NObject
{
class CGameObject;
}

namespace NAI::NStateMachine
{
// Also kept and written back by the editor. Angles in the file are degrees; SpanAngle is
// converted on reading, the starting angle and the rotation speed when the emitter is made.
struct EmitterSettings
{
    struct Range
    {
        float Min = 0.0f, Max = 0.0f;
    };

    unsigned ParticlesPerSecond = 0;
    NMath::Vector3 SpawnOffset;
    NMath::Vector3 SpawnDir;
    bool UseObjectDirection = true;
    NMath::Vector3 Gravity{0.0f, -1.0f, 0.0f};
    float Mass = 0.0f;
    Range Speed;
    Range Life;
    float SpanAngle = 0.0f;
    Range Radius;
    Range StartingAngle;
    Range RotationSpeed;
    NMath::ColorF StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    NMath::ColorF EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::string> Textures;
    NPlatform::IntRect Rect;
    float Width = 0.0f;
    float Height = 0.0f;
    Range Size;
    Range PauseTime;
    Range SpawnTime;
    std::vector<std::string> UpdateFunctions;
    std::string SpawnFunction;
};

// Each element by name; a missing element leaves its field as it was.
void ReadEmitterSettings(const TiXmlElement& element, EmitterSettings& settings);

struct ConstantEmitterFSMClientData
{
    NObject::CGameObject* Owner = nullptr;
    EmitterSettings Settings;
    SParticleBurst Emitter;
    // The particle system's spawn function; empty: none, and nothing is spawned.
    std::string SpawnFunction;
    float Accumulator = 0.0f;
    // 1 / ParticlesPerSecond; 0 never emits.
    float Period = 0.0f;
    float PauseLeft = 0.0f;
    float EmitLeft = 0.0f;
};

class ConstantEmitterFSM
{
public:
    using ClientData = SharedClientData<ConstantEmitterFSMClientData>;

    static IStateMachine* GetInstance();
    static std::unique_ptr<BaseClientData> CreateClientData(NObject::CGameObject& owner,
                                                            const TiXmlElement* element);

    // The emitter from the settings: textures from the texture cache, the update functions
    // the particle system knows (each unknown name logged and left out), the spawn function
    // by name, the ranges and colours.
    static void Finalize(ConstantEmitterFSMClientData& data);

    static void EmitParticlesEnter(ConstantEmitterFSMClientData& data);
    static void EmitParticlesUpdate(ConstantEmitterFSMClientData& data);
    static void EmitParticlesExit(ConstantEmitterFSMClientData& data);
    static bool EmitOver(const ConstantEmitterFSMClientData& data);
    static void PausedEnter(ConstantEmitterFSMClientData& data);
    static void PausedUpdate(ConstantEmitterFSMClientData& data);
    static bool PauseOver(const ConstantEmitterFSMClientData& data);
};
} // namespace NAI::NStateMachine
