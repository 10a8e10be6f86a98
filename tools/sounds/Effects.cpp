// The game's effect sounds. Each is short and says what it stands for; the loops
// ("shooting.wav", "paintsplutter_loop.mp3", "speed.wav") are built to join end to start.

#include "tools/sounds/Sounds.h"

#include <cmath>

namespace NSynth
{
namespace
{
// A water-drop "bloop": a sine whose pitch falls quickly, as a bubble bursts.
void Bubble(SBuffer& out, int at, double hz, double length, double gain, bool wrap = false,
            double pan = 0.0)
{
    const int frames = Frames(length);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        phase += hz * (1.0 + 1.5 * std::exp(-t / (length * 0.25))) / kRate;
        out.Add(at + i, gain * Sine(phase) * Envelope(t, 0.002, length * 0.3, length), pan, wrap);
    }
}

// A wet splat: a burst of low-passed noise over a falling thump.
void Splat(SBuffer& out, int at, std::uint32_t seed, double thumpHz, double length, double gain)
{
    CNoise noise(seed);
    CBiquad body(CBiquad::EKind::LowPass, 2500.0, 0.9);
    const int frames = Frames(length);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        body.Set(2500.0 * std::exp(-t / (length * 0.5)) + 300.0, 0.9);
        const double wet = body.Run(noise.Next()) * Envelope(t, 0.001, length * 0.25, length);
        phase += thumpHz * (1.0 + std::exp(-t / 0.02)) / kRate;
        const double thump = 0.8 * Sine(phase) * Envelope(t, 0.001, length * 0.2, length);
        out.Add(at + i, gain * (wet + thump));
    }
}

// A bell-like chime: a few inharmonic partials decaying at their own rates.
void Bell(SBuffer& out, int at, double hz, double length, double gain, double pan = 0.0)
{
    static constexpr double kPartials[][3] = {
        {1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {3.01, 0.25, 0.4}, {4.2, 0.12, 0.25}};
    const int frames = Frames(length);
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        double s = 0.0;
        for (const auto& p : kPartials)
        {
            s += p[1] * Sine(hz * p[0] * t) * Envelope(t, 0.003, length * 0.3 * p[2], length);
        }
        out.Add(at + i, gain * s, pan);
    }
}

// A brass-like note: detuned saws through a low-pass that opens with the attack.
void Brass(SBuffer& out, int at, double hz, double length, double gain, double pan)
{
    CBiquad tone(CBiquad::EKind::LowPass, 800.0, 1.2);
    const int frames = Frames(length);
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        tone.Set(700.0 + 2600.0 * std::min(1.0, t / 0.08) * std::exp(-t / 1.5), 1.2);
        const double s = Saw(hz * t) + Saw(hz * 1.005 * t + 0.3);
        const double vibrato = 1.0 + 0.15 * Sine(5.5 * t) * std::min(1.0, t / 0.4);
        out.Add(at + i,
                gain * vibrato * tone.Run(s) * Envelope(t, 0.03, 2.0, length) *
                    std::min(1.0, (length - t) / 0.15),
                pan);
    }
}

// Noise through a band-pass whose centre follows centre(t).
template <class Centre>
void NoiseSweep(SBuffer& out, int at, std::uint32_t seed, double length, double q, double gain,
                Centre centre, double attack, double tau)
{
    CNoise noise(seed);
    CBiquad band(CBiquad::EKind::BandPass, centre(0.0), q);
    const int frames = Frames(length);
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        band.Set(centre(t), q);
        out.Add(at + i, gain * band.Run(noise.Next()) * Envelope(t, attack, tau, length));
    }
}

// A short tick: a few cycles of a high tone over a click of noise.
void Tick(SBuffer& out, int at, std::uint32_t seed, double hz, double length, double gain)
{
    CNoise noise(seed);
    const int frames = Frames(length);
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        const double env = Envelope(t, 0.0005, length * 0.2, length);
        out.Add(at + i, gain * env * (0.7 * Sine(hz * t) + 0.5 * noise.Next()));
    }
}

// A soft footfall: a low thud with a little grit.
void Thud(SBuffer& out, int at, std::uint32_t seed, double hz, double length, double gain)
{
    CNoise noise(seed);
    COnePole grit(900.0);
    const int frames = Frames(length);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        phase += hz * (1.0 + 0.6 * std::exp(-t / 0.015)) / kRate;
        const double env = Envelope(t, 0.002, length * 0.25, length);
        out.Add(at + i, gain * env * (Sine(phase) + 0.35 * grit.Low(noise.Next())));
    }
}

SBuffer Mono(double seconds)
{
    return SBuffer(1, Frames(seconds));
}
} // namespace

// The paint gun's spray while the button is held: a hiss pulsing with the pump, 1 s loop.
SBuffer Shooting()
{
    const int loop = Frames(1.0), fade = Frames(0.1);
    SBuffer out(1, loop + fade);
    CNoise noise(11);
    CBiquad hiss(CBiquad::EKind::BandPass, 4200.0, 0.7);
    CBiquad body(CBiquad::EKind::LowPass, 600.0, 0.8);
    for (int i = 0; i < loop + fade; ++i)
    {
        const double t = Seconds(i);
        // 12 pulses a second: a whole number per loop, so the pulsing joins too.
        const double pump = 0.75 + 0.25 * Sine(12.0 * t);
        const double n = noise.Next();
        out.At(i) = pump * (hiss.Run(n) + 0.5 * body.Run(n));
    }
    out.CloseLoop(loop, fade);
    out.Normalise(0.7);
    return out;
}

// The spray starting: a pump's thump and a rising rush of paint.
SBuffer StartShooting()
{
    SBuffer out = Mono(0.35);
    Thud(out, 0, 21, 90.0, 0.2, 0.8);
    NoiseSweep(
        out, Frames(0.03), 22, 0.32, 0.9, 1.2, [](double t) { return 1200.0 + 9000.0 * t; }, 0.12,
        0.2);
    out.Normalise(0.8);
    return out;
}

// The empty gun coughing once before it sputters.
SBuffer SplutterStart()
{
    SBuffer out = Mono(0.3);
    Splat(out, 0, 31, 110.0, 0.12, 0.7);
    Bubble(out, Frames(0.1), 520.0, 0.08, 0.6);
    Bubble(out, Frames(0.18), 680.0, 0.07, 0.5);
    out.Normalise(0.8);
    return out;
}

// The empty gun sputtering bubbles: pops at uneven times, 1.2 s loop (pops that run past the
// end continue at the start).
SBuffer SplutterLoop()
{
    SBuffer out = Mono(1.2);
    CNoise pick(41);
    double at = 0.0;
    while (at < 1.2)
    {
        // Drawn one by one: as arguments of one call their order would be the compiler's
        // (the committed sound was made with the gain drawn first, then length, then pitch).
        const double gain = 0.4 + 0.4 * pick.Unit();
        const double length = 0.05 + 0.05 * pick.Unit();
        const double hz = 380.0 + 500.0 * pick.Unit();
        Bubble(out, Frames(at), hz, length, gain, true);
        at += 0.06 + 0.1 * pick.Unit();
    }
    out.Normalise(0.7);
    return out;
}

// Paint projectiles hitting a surface (three variants so repeats do not drone).
SBuffer Gunshot(int variant)
{
    SBuffer out = Mono(0.22);
    Splat(out, 0, 50u + static_cast<std::uint32_t>(variant), 120.0 + 25.0 * variant,
          0.16 + 0.02 * variant, 1.0);
    out.Normalise(0.8);
    return out;
}

// Paint blobs landing (the bullets' and projectiles' sounds): wetter, with a drip.
SBuffer SplatSound(int variant)
{
    SBuffer out = Mono(0.3);
    Splat(out, 0, 60u + static_cast<std::uint32_t>(variant), 90.0 + 20.0 * variant, 0.2, 1.0);
    Bubble(out, Frames(0.12 + 0.03 * variant), 700.0 + 120.0 * variant, 0.06, 0.3);
    out.Normalise(0.8);
    return out;
}

// Picking up the paint gun: a latch clicks, then two rising chimes.
SBuffer GunPickup()
{
    SBuffer out = Mono(0.7);
    Tick(out, 0, 71, 2400.0, 0.04, 0.8);
    Bell(out, Frames(0.06), NoteHz(79), 0.5, 0.5);
    Bell(out, Frames(0.18), NoteHz(84), 0.5, 0.6);
    out.Normalise(0.8);
    return out;
}

// A paint can picked up: glugs falling in pitch and a slosh.
SBuffer PaintReload()
{
    SBuffer out = Mono(0.7);
    Bubble(out, 0, 300.0, 0.12, 0.8);
    Bubble(out, Frames(0.14), 250.0, 0.12, 0.8);
    Bubble(out, Frames(0.28), 200.0, 0.14, 0.8);
    NoiseSweep(
        out, Frames(0.3), 81, 0.38, 1.2, 0.6, [](double t) { return 900.0 - 1200.0 * t; }, 0.05,
        0.15);
    out.Normalise(0.8);
    return out;
}

// Red paint's speed: rushing wind with a bright whistle, 1 s loop.
SBuffer Speed()
{
    const int loop = Frames(1.0), fade = Frames(0.12);
    SBuffer out(1, loop + fade);
    CNoise noise(91);
    CBiquad wind(CBiquad::EKind::BandPass, 1500.0, 1.5);
    for (int i = 0; i < loop + fade; ++i)
    {
        const double t = Seconds(i);
        // Two gusts a second and a whistle of a whole number of cycles per loop.
        wind.Set(1300.0 + 500.0 * Sine(2.0 * t), 1.5);
        const double gust = 0.7 + 0.3 * Sine(2.0 * t + 0.25);
        out.At(i) = gust * wind.Run(noise.Next()) + 0.08 * Sine(1760.0 * t);
    }
    out.CloseLoop(loop, fade);
    out.Normalise(0.7);
    return out;
}

// Green paint's bounce: a whip's swish ending in a crack.
SBuffer Whip()
{
    SBuffer out = Mono(0.35);
    NoiseSweep(
        out, 0, 101, 0.25, 2.0, 1.0, [](double t) { return 600.0 + 20000.0 * t * t; }, 0.18, 0.05);
    Tick(out, Frames(0.2), 102, 3200.0, 0.05, 1.2);
    out.Normalise(0.8);
    return out;
}

// Blue paint's sticky steps: a short squelch (three variants).
SBuffer StickMove(int variant)
{
    SBuffer out = Mono(0.25);
    const double start = 500.0 + 150.0 * variant;
    NoiseSweep(
        out, 0, 110u + static_cast<std::uint32_t>(variant), 0.22, 3.0, 1.0,
        [start](double t) { return start + 1800.0 * t; }, 0.01, 0.07);
    Bubble(out, Frames(0.05), 180.0 + 30.0 * variant, 0.1, 0.5);
    out.Normalise(0.7);
    return out;
}

// A checkpoint reached: a bright rising arpeggio (the music ducks under it).
SBuffer Checkpoint()
{
    SBuffer out(2, Frames(2.2));
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
    {
        Bell(out, Frames(0.12 * i), NoteHz(notes[i]), 2.2 - 0.12 * i, 0.5, -0.4 + 0.27 * i);
    }
    out.Normalise(0.8);
    return out;
}

// The goal entered: a short fanfare over three seconds (the music ducks under it).
SBuffer GoalEnter()
{
    SBuffer out(2, Frames(3.0));
    struct SNote
    {
        double At, Length;
        int Note;
    };
    const SNote notes[] = {{0.0, 0.3, 67}, {0.3, 0.3, 72}, {0.6, 0.3, 76}, {0.9, 2.1, 79},
                           {0.9, 2.1, 72}, {0.9, 2.1, 76}, {0.9, 2.1, 60}};
    int index = 0;
    for (const SNote& n : notes)
    {
        Brass(out, Frames(n.At), NoteHz(n.Note), n.Length, 0.3, -0.5 + 0.17 * (index++));
    }
    Bell(out, Frames(0.9), NoteHz(91), 1.8, 0.25);
    out.Normalise(0.8);
    return out;
}

// A menu click: very short.
SBuffer Click()
{
    SBuffer out = Mono(0.06);
    Tick(out, 0, 121, 1800.0, 0.04, 1.0);
    out.Normalise(0.7);
    return out;
}

// A screenshot: the camera's shutter, open and shut.
SBuffer CameraClick()
{
    SBuffer out = Mono(0.2);
    Tick(out, 0, 131, 2600.0, 0.03, 1.0);
    NoiseSweep(
        out, Frames(0.02), 132, 0.09, 1.0, 0.4, [](double) { return 5000.0; }, 0.01, 0.03);
    Tick(out, Frames(0.11), 133, 2100.0, 0.04, 0.9);
    out.Normalise(0.8);
    return out;
}

// An enemy hit by paint: a thud and a squeal that falls.
SBuffer EnemyHit()
{
    SBuffer out = Mono(0.35);
    Thud(out, 0, 141, 100.0, 0.2, 0.8);
    double phase = 0.0;
    for (int i = 0; i < Frames(0.3); ++i)
    {
        const double t = Seconds(i);
        phase += (900.0 - 1400.0 * t) / kRate;
        out.Add(Frames(0.02) + i, 0.4 * Square(phase, 0.3) * Envelope(t, 0.01, 0.1, 0.3));
    }
    out.Normalise(0.8);
    return out;
}

// A footstep (two variants).
SBuffer Footstep(int variant)
{
    SBuffer out = Mono(0.15);
    Thud(out, 0, 150u + static_cast<std::uint32_t>(variant), 70.0 + 12.0 * variant, 0.14, 1.0);
    out.Normalise(0.6);
    return out;
}

// Landing after a fall: a heavier thud.
SBuffer Land()
{
    SBuffer out = Mono(0.3);
    Thud(out, 0, 161, 55.0, 0.28, 1.0);
    Thud(out, Frames(0.03), 162, 80.0, 0.15, 0.5);
    out.Normalise(0.8);
    return out;
}
} // namespace NSynth
