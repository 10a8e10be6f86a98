// Animation sets and the blending controller.

#include "platform/AnimationController.h"

#include "core/NMath.h"

#include <algorithm>
#include <cmath>

namespace NPlatform
{
namespace
{
// Binary search, so keys must be sorted by ascending time. With keys at 0, 10 and 20, t = 10 gives
// index 1, t = 25 gives 2 and t = -1 gives 0. An empty list also gives 0, which is no valid index,
// so callers test for that first.
template <typename Key>
std::size_t KeyBefore(const std::vector<Key>& keys, double t)
{
    // Last key whose time is <= t (0 when t is before the first).
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](double v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : std::size_t(it - keys.begin() - 1);
}

NMath::Vector3 SampleVector(const std::vector<VectorKey>& keys, double t,
                            const NMath::Vector3& none)
{
    if (keys.empty())
    {
        return none;
    }
    const std::size_t i = KeyBefore(keys, t);
    // Outside the keys the nearest one holds: past the last there is no keys[i + 1] to read, and
    // before the first KeyBefore still answers 0. Nothing blends from the last key back to the
    // first when the set loops.
    if (i + 1 >= keys.size() || t <= keys[i].time)
    {
        return keys[i].value;
    }
    // Keys at 100 and 300 with t = 150 give 50 / 200, so s = 0.25. The division stays in double
    // and only the small fraction becomes a float.
    const double span = keys[i + 1].time - keys[i].time;
    const float s = span > 0.0 ? float((t - keys[i].time) / span) : 0.0f;
    return NMath::Lerp(keys[i].value, keys[i + 1].value, s);
}

// Picks and clamps keys just as SampleVector does; only the interpolation differs.
NMath::Quaternion SampleRotation(const std::vector<QuaternionKey>& keys, double t)
{
    if (keys.empty())
    {
        return {};
    }
    const std::size_t i = KeyBefore(keys, t);
    if (i + 1 >= keys.size() || t <= keys[i].time)
    {
        return keys[i].value;
    }
    const double span = keys[i + 1].time - keys[i].time;
    const float s = span > 0.0 ? float((t - keys[i].time) / span) : 0.0f;
    return NMath::Slerp(keys[i].value, keys[i + 1].value, s);
}
} // namespace

// A rate that is not above zero becomes 4800, so GetPeriod and AdvanceTime can divide by it. A
// negative period becomes 0, which Sample takes as no wrapping.
CAnimationSet::CAnimationSet(std::string name, double ticksPerSecond, double periodTicks,
                             std::vector<AnimationChannel> channels)
    : m_Name(std::move(name)), m_TicksPerSecond(ticksPerSecond > 0.0 ? ticksPerSecond : 4800.0),
      m_PeriodTicks(std::max(0.0, periodTicks)),
      m_Channels(std::make_shared<const std::vector<AnimationChannel>>(std::move(channels)))
{
}

void CAnimationSet::Sample(std::size_t channel, double seconds, NMath::Vector3& scale,
                           NMath::Quaternion& rotation, NMath::Vector3& translation) const
{
    // The channel is not range checked; it must be below GetNumChannels().
    const AnimationChannel& c = (*m_Channels)[channel];
    double ticks = seconds * m_TicksPerSecond;
    if (m_PeriodTicks > 0.0)
    {
        // At 4800 ticks per second and a period of 9600, 2.5 s is 12000 ticks and wraps to 2400.
        // fmod keeps the sign, so -0.5 s gives -2400, which the next step lifts to 7200.
        ticks = std::fmod(ticks, m_PeriodTicks);
        if (ticks < 0.0)
        {
            ticks += m_PeriodTicks;
        }
    }
    scale = SampleVector(c.scale, ticks, NMath::Vector3(1, 1, 1));
    rotation = SampleRotation(c.rotation, ticks);
    translation = SampleVector(c.translation, ticks, NMath::Vector3());
}

// Works on a copy, so tracks that hold this set keep their callback keys. The new keys replace the
// old list instead of joining it.
std::shared_ptr<CAnimationSet> CAnimationSet::WithCallbackKeys(std::vector<CallbackKey> keys) const
{
    auto out = std::make_shared<CAnimationSet>(*this);
    // Stable, so keys with equal times keep the order given, which is the order AdvanceTime
    // reports them in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CallbackKey& a, const CallbackKey& b) { return a.time < b.time; });
    out->m_Callbacks = std::move(keys);
    return out;
}

// The tracks all exist from here on, disabled and without a set; the other limits are only checked
// when something is added.
CAnimationController::CAnimationController(std::uint32_t maxOutputs, std::uint32_t maxSets,
                                           std::uint32_t maxTracks, std::uint32_t maxEvents)
    : m_MaxOutputs(maxOutputs), m_MaxSets(maxSets), m_MaxEvents(maxEvents), m_Tracks(maxTracks)
{
}

Result CAnimationController::RegisterAnimationOutput(const std::string& name, NMath::Matrix* output,
                                                     const NMath::Matrix* rest)
{
    if (output == nullptr || m_Outputs.size() >= m_MaxOutputs)
    {
        return kErrInvalidCall;
    }
    // The pointers are kept, not owned. A null rest is allowed: WriteOutputs then leaves the
    // matrix as it was while nothing animates it.
    m_Outputs.push_back({name, output, rest});
    // Tracks given their set earlier hold -1 for this name, so they are bound again.
    for (Track& t : m_Tracks)
    {
        BindTrack(t);
    }
    return kOk;
}

Result CAnimationController::RegisterAnimationSet(std::shared_ptr<CAnimationSet> set)
{
    // Duplicates are found by pointer; two different sets may share a name.
    if (!set || m_Sets.size() >= m_MaxSets ||
        std::find(m_Sets.begin(), m_Sets.end(), set) != m_Sets.end())
    {
        return kErrInvalidCall;
    }
    m_Sets.push_back(std::move(set));
    return kOk;
}

Result CAnimationController::UnregisterAnimationSet(const CAnimationSet* set)
{
    auto it =
        std::find_if(m_Sets.begin(), m_Sets.end(),
                     [set](const std::shared_ptr<CAnimationSet>& s) { return s.get() == set; });
    if (it == m_Sets.end())
    {
        return kErrInvalidCall;
    }
    m_Sets.erase(it);
    // A track still playing the set keeps it alive and goes on playing it.
    return kOk;
}

std::shared_ptr<CAnimationSet> CAnimationController::GetAnimationSet(std::uint32_t index) const
{
    return index < m_Sets.size() ? m_Sets[index] : nullptr;
}

// Resolves frame names to output indices once, which spares WriteOutputs the string comparisons at
// each step. When two outputs share a name, the first registered is bound.
void CAnimationController::BindTrack(Track& track) const
{
    track.outputOfChannel.clear();
    if (!track.desc.set)
    {
        return;
    }
    for (std::size_t c = 0; c < track.desc.set->GetNumChannels(); ++c)
    {
        int found = -1;
        for (std::size_t o = 0; o < m_Outputs.size(); ++o)
        {
            if (m_Outputs[o].name == track.desc.set->GetChannel(c).frameName)
            {
                found = int(o);
                break;
            }
        }
        // Pushed even when -1, because the position in this list is the channel number passed to
        // Sample.
        track.outputOfChannel.push_back(found);
    }
}

// The set need not be registered, and null takes the set off the track. Position, speed, weight
// and enable flag stay as they were, so a new set starts at the old position unless that is set
// too.
Result CAnimationController::SetTrackAnimationSet(std::uint32_t track,
                                                  std::shared_ptr<CAnimationSet> set)
{
    if (track >= m_Tracks.size())
    {
        return kErrInvalidCall;
    }
    m_Tracks[track].desc.set = std::move(set);
    BindTrack(m_Tracks[track]);
    return kOk;
}

Result CAnimationController::SetTrackEnable(std::uint32_t track, bool enable)
{
    if (track >= m_Tracks.size())
    {
        return kErrInvalidCall;
    }
    m_Tracks[track].desc.enabled = enable;
    return kOk;
}

Result CAnimationController::SetTrackSpeed(std::uint32_t track, float speed)
{
    if (track >= m_Tracks.size())
    {
        return kErrInvalidCall;
    }
    // A speed event already under way overwrites this at the next step, since ApplyEvents computes
    // from its own stored start value. The same holds for weights.
    m_Tracks[track].desc.speed = speed;
    return kOk;
}

Result CAnimationController::SetTrackWeight(std::uint32_t track, float weight)
{
    if (track >= m_Tracks.size())
    {
        return kErrInvalidCall;
    }
    m_Tracks[track].desc.weight = weight;
    return kOk;
}

Result CAnimationController::SetTrackPosition(std::uint32_t track, double seconds)
{
    if (track >= m_Tracks.size())
    {
        return kErrInvalidCall;
    }
    // A jump reports no callback keys; AdvanceTime only looks from the new position onward.
    m_Tracks[track].desc.position = seconds;
    return kOk;
}

TrackDesc CAnimationController::GetTrackDesc(std::uint32_t track) const
{
    return track < m_Tracks.size() ? m_Tracks[track].desc : TrackDesc{};
}

Result CAnimationController::AddEvent(const Event& e)
{
    // Written as !(>=) so that NaN is refused too. Negative durations must stay out because
    // ApplyEvents uses them to mark finished events. A start time already past is accepted and
    // takes effect at the next step.
    if (e.track >= m_Tracks.size() || m_Events.size() >= m_MaxEvents || !(e.duration >= 0.0))
    {
        return kErrInvalidCall;
    }
    m_Events.push_back(e);
    return kOk;
}

Result CAnimationController::KeyTrackEnable(std::uint32_t track, bool enable, double startTime)
{
    return AddEvent({EventKind::Enable, track, startTime, 0.0, enable ? 1.0f : 0.0f});
}

Result CAnimationController::KeyTrackSpeed(std::uint32_t track, float speed, double startTime,
                                           double duration)
{
    return AddEvent({EventKind::Speed, track, startTime, duration, speed});
}

Result CAnimationController::KeyTrackWeight(std::uint32_t track, float weight, double startTime,
                                            double duration)
{
    return AddEvent({EventKind::Weight, track, startTime, duration, weight});
}

Result CAnimationController::UnkeyAllTrackEvents(std::uint32_t track)
{
    if (track >= m_Tracks.size())
    {
        return kErrInvalidCall;
    }
    // An event removed halfway leaves the speed or weight at the value it had reached.
    std::erase_if(m_Events, [track](const Event& e) { return e.track == track; });
    return kOk;
}

// Runs the events in the order they were added, not by start time, so of two that move the same
// value the later added wins. Finished ones are only marked in the loop and erased after it, as
// erasing inside would upset the iteration.
void CAnimationController::ApplyEvents(double time)
{
    for (Event& e : m_Events)
    {
        if (time < e.start)
        {
            continue;
        }
        TrackDesc& d = m_Tracks[e.track].desc;
        if (e.kind == EventKind::Enable)
        {
            d.enabled = e.target != 0.0f;
            e.duration = -1.0; // done
            continue;
        }
        float& value = e.kind == EventKind::Speed ? d.speed : d.weight;
        // The start value is taken when the event is first reached, not when it was keyed, so
        // earlier changes to the track are respected.
        if (!e.started)
        {
            e.started = true;
            e.from = value;
        }
        // Start 2, duration 4 and time 3 give s = 0.25, so a weight going from 1 to 0 stands at
        // 0.75. A zero duration jumps straight to the target without dividing.
        const double s = e.duration > 0.0 ? std::min(1.0, (time - e.start) / e.duration) : 1.0;
        value = e.from + (e.target - e.from) * float(s);
        if (s >= 1.0)
        {
            // Set outright, since the interpolation above may miss the target by a rounding error.
            value = e.target;
            e.duration = -1.0;
        }
    }
    std::erase_if(m_Events, [](const Event& e) { return e.duration < 0.0; });
}

Result CAnimationController::AdvanceTime(double delta, IAnimationCallbackHandler* handler)
{
    if (!(delta >= 0.0))
    {
        return kErrInvalidCall;
    }
    if (delta > 0.0)
    {
        // ApplyEvents overwrites speed and enable flag in place, so the values at the start of the
        // step must be saved before it runs.
        m_SpeedBefore.resize(m_Tracks.size());
        m_EnabledBefore.resize(m_Tracks.size());
        for (std::size_t i = 0; i < m_Tracks.size(); ++i)
        {
            m_SpeedBefore[i] = m_Tracks[i].desc.speed;
            m_EnabledBefore[i] = m_Tracks[i].desc.enabled;
        }
        m_Time += delta;
        ApplyEvents(m_Time);
        for (std::uint32_t i = 0; i < m_Tracks.size(); ++i)
        {
            TrackDesc& d = m_Tracks[i].desc;
            // The flag from the start of the step decides: a track switched on during this step
            // begins to move in the next, and one switched off still moves for this whole step.
            if (!m_EnabledBefore[i])
            {
                continue;
            }
            // Speeds move linearly within the step, so the mean speed is exact.
            const double p0 = d.position;
            // With delta 0.5 and a speed going from 1 to 3, the track moves 0.5 * 0.5 * 4 = 1
            // second. The position is never wrapped here; Sample does that, and the loop numbers
            // below depend on it.
            const double p1 = p0 + delta * 0.5 * (double(m_SpeedBefore[i]) + double(d.speed));
            d.position = p1;
            // A track that stands still or runs backwards reports no keys.
            if (!handler || !d.set || d.set->GetCallbackKeys().empty() || !(p1 > p0))
            {
                continue;
            }
            const double period = d.set->GetPeriod();
            const double tps = d.set->GetSourceTicksPerSecond();
            if (!(period > 0.0))
            {
                continue;
            }
            // Every key in [p0, p1), once per loop the step covers (a few at most).
            const double firstLoop = std::floor(p0 / period);
            // The walk ends 64 loops after the first, which bounds the work when a huge step meets
            // a tiny period.
            const double lastLoop = std::min(std::floor(p1 / period), firstLoop + 64.0);
            for (double loop = firstLoop; loop <= lastLoop; loop += 1.0)
            {
                for (const CallbackKey& k : d.set->GetCallbackKeys())
                {
                    // With a period of 2 s at 4800 ticks per second, a key at tick 2400 lies at
                    // 0.5 s, and in loop 3 at 6.5 s.
                    const double at = loop * period + k.time / tps;
                    // Half-open, so a key exactly at p1 is left to the next step, which starts
                    // there, and is not reported twice.
                    if (at >= p0 && at < p1)
                    {
                        // Called in mid-step: tracks with a higher index have not moved yet and
                        // the matrices still hold the previous pose. The returned Result is
                        // ignored.
                        handler->HandleCallback(i, k.data);
                    }
                }
            }
        }
    }
    WriteOutputs();
    return kOk;
}

// Works in two passes: each playing track adds its weighted pose to the outputs it is bound to,
// then each sum is divided by its own total weight. An output reached by only one track thus gets
// that track's full pose, whatever the weight.
void CAnimationController::WriteOutputs()
{
    std::vector<Accum>& acc = m_Accum;
    acc.assign(m_Outputs.size(), Accum{});
    for (const Track& track : m_Tracks)
    {
        const TrackDesc& d = track.desc;
        if (!d.enabled || !d.set || !(d.weight > 0.0f))
        {
            continue;
        }
        for (std::size_t c = 0; c < track.outputOfChannel.size(); ++c)
        {
            const int o = track.outputOfChannel[c];
            if (o < 0)
            {
                continue;
            }
            NMath::Vector3 s, t;
            NMath::Quaternion q;
            d.set->Sample(c, d.position, s, q, t);
            Accum& a = acc[std::size_t(o)];
            // Keep the rotations in one hemisphere so that the weighted sum blends them.
            if (a.weight > 0.0f && NMath::Dot(a.q, q) < 0.0f)
            {
                q = q * -1.0f;
            }
            a.s += s * d.weight;
            a.t += t * d.weight;
            a.q = a.q + q * d.weight;
            a.weight += d.weight;
        }
    }
    for (std::size_t o = 0; o < m_Outputs.size(); ++o)
    {
        const Accum& a = acc[o];
        if (!(a.weight > 0.0f))
        {
            if (m_Outputs[o].rest)
            {
                *m_Outputs[o].matrix = *m_Outputs[o].rest;
            }
            continue;
        }
        // Translations 0 and 8 with weights 1 and 3 sum to 24, and 24 / 4 gives 6. The rotation
        // sum is not divided, as Normalize removes its length anyway.
        const float inv = 1.0f / a.weight;
        const NMath::Vector3 s = a.s * inv, t = a.t * inv;
        *m_Outputs[o].matrix =
            NMath::Multiply(NMath::Multiply(NMath::Scaling(s.x, s.y, s.z),
                                            NMath::RotationQuaternion(NMath::Normalize(a.q))),
                            NMath::Translation(t));
    }
}

// The copied outputs point to the same matrices, so whichever controller advances last decides the
// pose. Events under way keep their progress.
std::unique_ptr<CAnimationController> CAnimationController::Clone(std::uint32_t maxOutputs,
                                                                  std::uint32_t maxSets,
                                                                  std::uint32_t maxTracks,
                                                                  std::uint32_t maxEvents) const
{
    if (maxOutputs < m_Outputs.size() || maxSets < m_Sets.size() || maxTracks < m_Tracks.size() ||
        maxEvents < m_Events.size())
    {
        return nullptr;
    }
    auto out = std::make_unique<CAnimationController>(maxOutputs, maxSets, maxTracks, maxEvents);
    out->m_Outputs = m_Outputs;
    out->m_Sets = m_Sets;
    // Channel bindings stay valid because the outputs were copied in the same order. Additional
    // tracks keep their defaults.
    std::copy(m_Tracks.begin(), m_Tracks.end(), out->m_Tracks.begin());
    out->m_Events = m_Events;
    out->m_Time = m_Time;
    return out;
}
} // namespace NPlatform
