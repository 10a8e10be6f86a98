/*
 * Emits particles from an object at a steady rate in spells separated by pauses. CreateClientData
 * reads the element over the default settings, and Finalize turns them into a prepared burst and a
 * period; the states EmitParticles and Paused then alternate on timers drawn at each Enter. The
 * machine's copy of the data shares the record, so timers and burst belong to one object. While
 * emitting, only the burst's textures, count, origin and direction are rewritten; the settings
 * stay as read.
 */
#include "ai/kinds/ConstantEmitterFSM.h"

#include "ai/kinds/KindHelpers.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "graphics/Graphics.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "platform/RandomHelpers.h"
#include "platform/XmlHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace NAI::NStateMachine
{
namespace
{
using Data = ConstantEmitterFSM::ClientData;
using E = ConstantEmitterFSM;

constexpr float kDegreesToRadians = 0.017453292f;

// Each end is read on its own: an element with only "max" keeps the default minimum, and a value
// that is not finite counts as missing.
void ReadRange(const TiXmlElement* element, EmitterSettings::Range& range)
{
    if (!element)
    {
        return;
    }
    double value = 0.0;
    if (element->QueryDoubleAttribute("min", &value) == TIXML_SUCCESS && std::isfinite(value))
    {
        range.Min = float(value);
    }
    if (element->QueryDoubleAttribute("max", &value) == TIXML_SUCCESS && std::isfinite(value))
    {
        range.Max = float(value);
    }
}

// An absent list keeps the names already there, but a list that is present and empty clears them.
// An empty "Textures" element therefore stops the emitter.
void ReadNames(const TiXmlElement* list, const char* child, std::vector<std::string>& names)
{
    if (!list)
    {
        return;
    }
    names.clear();
    for (const TiXmlElement* name = list->FirstChildElement(child); name;
         name = name->NextSiblingElement(child))
    {
        names.push_back(ReadXmlText(name));
    }
}

SParticleBurst::Range ToBurst(const EmitterSettings::Range& range, float scale = 1.0f)
{
    return {range.Min * scale, range.Max * scale};
}

// The textures of the names; false when one is not in the cache (nor loads into it).
bool FindTextures(const std::vector<std::string>& names,
                  std::vector<NPlatform::TexturePtr>& textures)
{
    // On success there is one texture per name, in the same order. On failure the list is left
    // partly filled, so the caller must not spawn with it.
    textures.clear();
    for (const std::string& name : names)
    {
        NPlatform::TexturePtr texture = g_pGraphics ? g_pGraphics->GetTexture(name) : nullptr;
        if (!texture)
        {
            return false;
        }
        textures.push_back(std::move(texture));
    }
    return true;
}

float RandomBetween(const EmitterSettings::Range& range)
{
    return RandomFloat(range.Min, range.Max);
}
} // namespace

void ReadEmitterSettings(const TiXmlElement& element, EmitterSettings& s)
{
    const std::string kind = "Emitter";
    if (const TiXmlElement* rate = element.FirstChildElement("ParticlesPerSecond"))
    {
        int value = 0;
        if (rate->QueryIntAttribute("value", &value) == TIXML_SUCCESS)
        {
            // Zero and negative rates both become 0, which gives a period of 0 and no emission.
            // Converting a negative value straight to unsigned would give a huge rate.
            s.ParticlesPerSecond = value > 0 ? unsigned(value) : 0u;
        }
    }
    if (const TiXmlElement* offset = element.FirstChildElement("SpawnOffset"))
    {
        s.SpawnOffset = ReadFiniteVector(offset, s.SpawnOffset, kind);
    }
    if (const TiXmlElement* direction = element.FirstChildElement("SpawnDir"))
    {
        s.SpawnDir = ReadFiniteVector(direction, s.SpawnDir, kind);
        // Giving a direction switches off the object's own forward axis. The vector is then used
        // as written and does not turn with the object.
        s.UseObjectDirection = false;
    }
    if (const TiXmlElement* gravity = element.FirstChildElement("Gravity"))
    {
        s.Gravity = ReadFiniteVector(gravity, s.Gravity, kind);
    }
    if (const TiXmlElement* mass = element.FirstChildElement("Mass"))
    {
        s.Mass = ReadFiniteFloat(mass, s.Mass, kind);
    }
    ReadRange(element.FirstChildElement("Speed"), s.Speed);
    ReadRange(element.FirstChildElement("Life"), s.Life);
    if (const TiXmlElement* span = element.FirstChildElement("SpanAngle"))
    {
        // The fallback is 0 and not the current value, because SpanAngle is already held in
        // radians and would be scaled a second time. An angle of 180 is stored as about 3.14.
        s.SpanAngle = ReadFiniteFloat(span, 0.0f, kind) * kDegreesToRadians;
    }
    ReadRange(element.FirstChildElement("Radius"), s.Radius);
    ReadRange(element.FirstChildElement("StartingAngle"), s.StartingAngle);
    ReadRange(element.FirstChildElement("RotationSpeed"), s.RotationSpeed);
    ReadXmlColor(element.FirstChildElement("StartColor"), s.StartColor);
    ReadXmlColor(element.FirstChildElement("EndColor"), s.EndColor);
    ReadNames(element.FirstChildElement("Textures"), "Name", s.Textures);
    if (const TiXmlElement* rect = element.FirstChildElement("RECT"))
    {
        // A side whose attribute is missing keeps its default, since TinyXML leaves the target
        // untouched then.
        rect->QueryIntAttribute("left", &s.Rect.left);
        rect->QueryIntAttribute("top", &s.Rect.top);
        rect->QueryIntAttribute("right", &s.Rect.right);
        rect->QueryIntAttribute("bottom", &s.Rect.bottom);
    }
    if (const TiXmlElement* width = element.FirstChildElement("Width"))
    {
        s.Width = ReadFiniteFloat(width, s.Width, kind);
    }
    if (const TiXmlElement* height = element.FirstChildElement("Height"))
    {
        s.Height = ReadFiniteFloat(height, s.Height, kind);
    }
    ReadRange(element.FirstChildElement("Size"), s.Size);
    ReadRange(element.FirstChildElement("PauseTime"), s.PauseTime);
    ReadRange(element.FirstChildElement("SpawnTime"), s.SpawnTime);
    ReadNames(element.FirstChildElement("UpdateFunctions"), "Function", s.UpdateFunctions);
    if (element.FirstChildElement("SpawnFunction"))
    {
        s.SpawnFunction = ReadXmlText(element.FirstChildElement("SpawnFunction"));
    }
}

IStateMachine* ConstantEmitterFSM::GetInstance()
{
    static FiniteStateMachine<Data> machine("ConstantEmitterFSM",
                                            {{"EmitParticles",
                                              OnRecord(&E::EmitParticlesEnter),
                                              OnRecord(&E::EmitParticlesUpdate),
                                              OnRecord(&E::EmitParticlesExit),
                                              {{{0, OnRecord(&E::EmitOver)}, "Paused"}}},
                                             // The pause counts down in its Exit as well.
                                             {"Paused",
                                              OnRecord(&E::PausedEnter),
                                              OnRecord(&E::PausedUpdate),
                                              OnRecord(&E::PausedUpdate),
                                              {{{0, OnRecord(&E::PauseOver)}, "EmitParticles"}}}});
    return &machine;
}

std::unique_ptr<BaseClientData> ConstantEmitterFSM::CreateClientData(NObject::CGameObject& owner,
                                                                     const TiXmlElement* element)
{
    auto record = std::make_shared<ConstantEmitterFSMClientData>();
    record->Owner = &owner;
    if (element)
    {
        ReadEmitterSettings(*element, record->Settings);
    }
    // Must come after the owner is set and the settings are read, as it uses both.
    Finalize(*record);
    return std::make_unique<Data>(std::move(record));
}

// Derives everything the update needs from the settings, checking function names once here rather
// than at each burst. The services must be installed by now: without them every function name is
// logged and dropped, and the emitter stays silent.
void ConstantEmitterFSM::Finalize(ConstantEmitterFSMClientData& data)
{
    const EmitterSettings& s = data.Settings;
    SParticleBurst& emitter = data.Emitter;
    const std::string& who = data.Owner->GetName();
    IGameServices* services = GetGameServices();

    emitter.Textures.clear();
    for (const std::string& name : s.Textures)
    {
        // A texture that cannot be found is only skipped here; EmitParticlesUpdate looks all of
        // them up again before each burst.
        if (NPlatform::TexturePtr texture = g_pGraphics ? g_pGraphics->GetTexture(name) : nullptr)
        {
            emitter.Textures.push_back(std::move(texture));
        }
    }
    // A particle that names a function the particle system does not have would call
    // nothing there: such names are left out.
    emitter.UpdateFunctions.clear();
    for (const std::string& name : s.UpdateFunctions)
    {
        if (!services || !services->HasParticleUpdateFunction(name))
        {
            LogError(who + ": ConstantEmitterFSM update function \"" + name +
                     "\" is not one of the particle system's; left out");
            continue;
        }
        // The comma goes in front of every name but the first, so "gravity" and "spiral" give
        // "gravity,spiral" and a dropped name leaves no gap.
        emitter.UpdateFunctions += (emitter.UpdateFunctions.empty() ? "" : ",") + name;
    }
    data.SpawnFunction.clear();
    if (!s.SpawnFunction.empty())
    {
        // Spawn functions are looked up in lower case, so "SuckingSphere" finds "suckingsphere";
        // update functions above are matched as written.
        const std::string name = ToLowerCopy(s.SpawnFunction);
        if (services && services->HasParticleSpawnFunction(name))
        {
            data.SpawnFunction = name;
        }
        else
        {
            LogError(who + ": ConstantEmitterFSM spawn function \"" + s.SpawnFunction +
                     "\" is not one of the particle system's; it emits nothing");
        }
    }
    emitter.Count = 0;
    emitter.SpanAngle = s.SpanAngle;
    emitter.Radius = ToBurst(s.Radius);
    emitter.Speed = ToBurst(s.Speed);
    emitter.Size = ToBurst(s.Size);
    // These two ranges are still in degrees in the settings, unlike SpanAngle, which was converted
    // on reading. A maximum of 90 becomes about 1.57.
    emitter.StartingAngle = ToBurst(s.StartingAngle, kDegreesToRadians);
    emitter.RotationSpeed = ToBurst(s.RotationSpeed, kDegreesToRadians);
    emitter.Origin = {};
    emitter.Acceleration = s.Gravity;
    emitter.Life = ToBurst(s.Life);
    emitter.ParticleConstant = s.Mass;
    emitter.StartColor = s.StartColor;
    emitter.EndColor = s.EndColor;
    emitter.Rect = s.Rect;
    emitter.Width = s.Width;
    emitter.Height = s.Height;
    // Seconds between bursts: a rate of 40 gives 0.025. A rate of 0 gives 0, which
    // EmitParticlesUpdate takes as "never emit".
    data.Period = s.ParticlesPerSecond > 0 ? 1.0f / float(s.ParticlesPerSecond) : 0.0f;
}

void ConstantEmitterFSM::EmitParticlesEnter(ConstantEmitterFSMClientData& data)
{
    data.EmitLeft = RandomBetween(data.Settings.SpawnTime);
    // Time left over from the previous spell is dropped, so a new spell does not open with
    // particles owed from before the pause.
    data.Accumulator = 0.0f;
}

void ConstantEmitterFSM::EmitParticlesUpdate(ConstantEmitterFSMClientData& data)
{
    // Time is saved up and spent one period at a time, which keeps the rate independent of the
    // frame rate. At 40 per second a frame of 0.06 s emits twice and carries 0.01 s over to the
    // next.
    data.Accumulator += g_FrameDelta;
    // The spell is shortened before emitting, but its end is tested only after this Update, so the
    // frame in which it runs out still emits.
    data.EmitLeft -= g_FrameDelta;
    // A rate of 0 never emits; an emitter without textures has nothing to draw with.
    if (data.Period <= 0.0f || data.Settings.Textures.empty())
    {
        // The spell's timer has already run on, so the states keep alternating even when nothing
        // is emitted.
        return;
    }
    IGameServices* services = GetGameServices();
    while (data.Accumulator >= data.Period)
    {
        // Textures may be gone (a device reset, a level change): a missing one holds the
        // emission until it loads again, the accumulator kept.
        if (!FindTextures(data.Settings.Textures, data.Emitter.Textures))
        {
            // The time owed keeps growing while textures are missing and is paid out in one go
            // when they return, unless the next EmitParticlesEnter clears it first.
            return;
        }
        data.Accumulator -= data.Period;
        // At least one: the product rounds to just under 1 for many rates.
        data.Emitter.Count =
            std::max(1, int(float(data.Settings.ParticlesPerSecond) * data.Period));
        const NObject::TransformComponent* transform =
            data.Owner->Get<NObject::TransformComponent>();
        // Without a transform the burst keeps the origin and direction it had, the origin being
        // zero from Finalize.
        if (transform)
        {
            // The offset goes through the world matrix, so it turns and moves with the object. All
            // bursts of one frame share this place.
            data.Emitter.Origin = NMath::TransformCoord(
                data.Settings.SpawnOffset, NObject::TransformHelpers::GetWorldMatrix(*transform));
            data.Emitter.Direction =
                data.Settings.UseObjectDirection
                    ? NMath::TransformNormal({0.0f, 0.0f, 1.0f}, transform->GetMatrix())
                    : data.Settings.SpawnDir;
        }
        // The period was already taken off, so an emitter with no usable spawn function still
        // drains its accumulator and the loop ends.
        if (services && !data.SpawnFunction.empty())
        {
            services->SpawnParticles(data.Emitter, data.SpawnFunction);
        }
    }
}

void ConstantEmitterFSM::EmitParticlesExit(ConstantEmitterFSMClientData& data)
{
    data.EmitLeft = 0.0f;
}

bool ConstantEmitterFSM::EmitOver(const ConstantEmitterFSMClientData& data)
{
    // Tested after Update, so a spell drawn as 0 still gets one step of emission.
    return data.EmitLeft <= 0.0f;
}

void ConstantEmitterFSM::PausedEnter(ConstantEmitterFSMClientData& data)
{
    data.PauseLeft = RandomBetween(data.Settings.PauseTime);
}

// Also serves as the state's Exit. That extra subtraction has no lasting effect, because the next
// PausedEnter draws PauseLeft anew.
void ConstantEmitterFSM::PausedUpdate(ConstantEmitterFSMClientData& data)
{
    data.PauseLeft -= g_FrameDelta;
}

bool ConstantEmitterFSM::PauseOver(const ConstantEmitterFSMClientData& data)
{
    // A pause drawn as 0 still lasts one step, since the machine takes at most one transition per
    // update and runs Update before testing it.
    return data.PauseLeft <= 0.0f;
}
} // namespace NAI::NStateMachine
