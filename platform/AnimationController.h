#pragma once
// Keyframed animation of a frame hierarchy: animation sets (scale, rotation and translation
// keys per frame, in ticks), and a controller that plays sets on a few tracks and blends
// them by weight into the frames' local matrices.
//
// Each track has a set, an enable flag, a speed, a weight and a position (seconds of set
// time). Events keyed on the controller's global clock switch a track on or off at a time
// and move its speed or weight linearly over a duration. Callback keys sit on the sets;
// AdvanceTime reports each key that an enabled track's position crosses, once per crossing.
//
// A clone shares the sets (their keyframes are immutable) and has its own tracks and clock.

#include "core/NMathTypes.h"
#include "platform/ResultCodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NPlatform
{
struct VectorKey
{
    double time = 0.0; // ticks
    NMath::Vector3 value;
};

struct QuaternionKey
{
    double time = 0.0; // ticks
    NMath::Quaternion value;
};

// The keys of one frame. A list without keys leaves that part of the pose at identity.
struct AnimationChannel
{
    std::string frameName;
    std::vector<VectorKey> scale;
    std::vector<QuaternionKey> rotation;
    std::vector<VectorKey> translation;
};

struct CallbackKey
{
    double time = 0.0; // ticks
    void* data = nullptr;
};

class IAnimationCallbackHandler
{
public:
    virtual ~IAnimationCallbackHandler() = default;
    virtual Result HandleCallback(std::uint32_t track, void* data) = 0;
};

class CAnimationSet
{
public:
    // A set that loops over its period (ticks). Callback keys are kept sorted by time.
    CAnimationSet(std::string name, double ticksPerSecond, double periodTicks,
                  std::vector<AnimationChannel> channels);

    const std::string& GetName() const { return m_Name; }
    // Seconds.
    double GetPeriod() const { return m_PeriodTicks / m_TicksPerSecond; }
    double GetSourceTicksPerSecond() const { return m_TicksPerSecond; }
    // Every set of the game loops.
    bool IsLooping() const { return true; }
    std::size_t GetNumChannels() const { return m_Channels->size(); }
    const AnimationChannel& GetChannel(std::size_t i) const { return (*m_Channels)[i]; }
    const std::vector<CallbackKey>& GetCallbackKeys() const { return m_Callbacks; }

    // The channel's pose at a time in seconds of the set (wrapped into the period):
    // linear scale and translation, shortest-path slerp of the rotation.
    void Sample(std::size_t channel, double seconds, NMath::Vector3& scale,
                NMath::Quaternion& rotation, NMath::Vector3& translation) const;
    // A new set with the same name, period and (shared) keyframes, carrying these keys.
    std::shared_ptr<CAnimationSet> WithCallbackKeys(std::vector<CallbackKey> keys) const;

private:
    std::string m_Name;
    double m_TicksPerSecond = 4800.0;
    double m_PeriodTicks = 0.0;
    std::shared_ptr<const std::vector<AnimationChannel>> m_Channels;
    std::vector<CallbackKey> m_Callbacks;
};

struct TrackDesc
{
    std::shared_ptr<CAnimationSet> set;
    bool enabled = false;
    float speed = 1.0f;
    float weight = 1.0f;
    double position = 0.0; // seconds
};

class CAnimationController
{
public:
    CAnimationController(std::uint32_t maxOutputs, std::uint32_t maxSets, std::uint32_t maxTracks,
                         std::uint32_t maxEvents);

    std::uint32_t GetMaxNumAnimationOutputs() const { return m_MaxOutputs; }
    std::uint32_t GetMaxNumAnimationSets() const { return m_MaxSets; }
    std::uint32_t GetMaxNumTracks() const { return std::uint32_t(m_Tracks.size()); }
    std::uint32_t GetMaxNumEvents() const { return m_MaxEvents; }

    // The matrix a channel of that name writes, and the pose it takes when no enabled
    // track animates it. Both must outlive the controller (they are frame members).
    Result RegisterAnimationOutput(const std::string& name, NMath::Matrix* output,
                                   const NMath::Matrix* rest);
    Result RegisterAnimationSet(std::shared_ptr<CAnimationSet> set);
    Result UnregisterAnimationSet(const CAnimationSet* set);
    std::uint32_t GetNumAnimationSets() const { return std::uint32_t(m_Sets.size()); }
    std::shared_ptr<CAnimationSet> GetAnimationSet(std::uint32_t index) const;

    Result SetTrackAnimationSet(std::uint32_t track, std::shared_ptr<CAnimationSet> set);
    Result SetTrackEnable(std::uint32_t track, bool enable);
    Result SetTrackSpeed(std::uint32_t track, float speed);
    Result SetTrackWeight(std::uint32_t track, float weight);
    Result SetTrackPosition(std::uint32_t track, double seconds);
    // Default desc for a track out of range.
    TrackDesc GetTrackDesc(std::uint32_t track) const;

    // Events on the global clock (seconds). Speed and weight move linearly from their
    // value at startTime to the new one over duration.
    Result KeyTrackEnable(std::uint32_t track, bool enable, double startTime);
    Result KeyTrackSpeed(std::uint32_t track, float speed, double startTime, double duration);
    Result KeyTrackWeight(std::uint32_t track, float weight, double startTime, double duration);
    Result UnkeyAllTrackEvents(std::uint32_t track);
    std::size_t GetNumPendingEvents() const { return m_Events.size(); }

    // Moves the clock by delta seconds (>= 0), applies the events reached, moves the
    // enabled tracks, reports the callback keys they crossed to handler (when not null) and
    // writes every registered output. A delta of 0 only rewrites the outputs.
    Result AdvanceTime(double delta, IAnimationCallbackHandler* handler);
    double GetTime() const { return m_Time; }

    // Same sets and outputs, a copy of the tracks and clock; null when a limit is below
    // what this controller already uses.
    std::unique_ptr<CAnimationController> Clone(std::uint32_t maxOutputs, std::uint32_t maxSets,
                                                std::uint32_t maxTracks,
                                                std::uint32_t maxEvents) const;

private:
    enum class EventKind
    {
        Enable,
        Speed,
        Weight
    };
    struct Event
    {
        EventKind kind = EventKind::Enable;
        std::uint32_t track = 0;
        double start = 0.0;
        double duration = 0.0;
        float target = 0.0f;
        bool started = false;
        float from = 0.0f;
    };
    struct Output
    {
        std::string name;
        NMath::Matrix* matrix = nullptr;
        const NMath::Matrix* rest = nullptr;
    };
    struct Track
    {
        TrackDesc desc;
        std::vector<int> outputOfChannel; // -1: the channel animates no registered output
    };
    // One output's weighted sum of the tracks' poses.
    struct Accum
    {
        NMath::Vector3 s, t;
        NMath::Quaternion q{0, 0, 0, 0};
        float weight = 0.0f;
    };

    Result AddEvent(const Event& e);
    void ApplyEvents(double time);
    void BindTrack(Track& track) const;
    void WriteOutputs();

    std::uint32_t m_MaxOutputs, m_MaxSets, m_MaxEvents;
    std::vector<Output> m_Outputs;
    std::vector<std::shared_ptr<CAnimationSet>> m_Sets;
    std::vector<Track> m_Tracks;
    std::vector<Event> m_Events;
    double m_Time = 0.0;
    // Scratch of AdvanceTime and WriteOutputs, kept to spare an allocation at every step.
    std::vector<float> m_SpeedBefore;
    std::vector<char> m_EnabledBefore;
    std::vector<Accum> m_Accum;
};
} // namespace NPlatform
