#pragma once
// A small synthesiser for the game's sounds: deterministic noise, oscillators, envelopes,
// one-pole and biquad filters, and buffers that mix, loop and normalise. Everything is in
// samples at one rate; nothing depends on the clock or the machine, so the same build
// always writes the same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace NSynth
{
inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// A linear congruential generator: the same sequence on every machine.
class CNoise
{
public:
    explicit CNoise(std::uint32_t seed) : State_(seed * 2654435761u + 12345u) {}
    // Uniform in -1..1.
    double Next()
    {
        State_ = State_ * 1664525u + 1013904223u;
        return static_cast<double>(State_ >> 8) / double(1u << 23) - 1.0;
    }
    // Uniform in 0..1.
    double Unit() { return (Next() + 1.0) * 0.5; }
    int Below(int n) { return std::min(n - 1, static_cast<int>(Unit() * n)); }

private:
    std::uint32_t State_;
};

inline double Seconds(int frames)
{
    return static_cast<double>(frames) / kRate;
}

inline int Frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

// Equal temperament: MIDI note 69 is A at 440 Hz.
inline double NoteHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Oscillators of phase in cycles (any real number).
inline double Sine(double phase)
{
    return std::sin(2.0 * kPi * phase);
}
inline double Saw(double phase)
{
    return 2.0 * (phase - std::floor(phase)) - 1.0;
}
inline double Square(double phase, double duty = 0.5)
{
    return (phase - std::floor(phase)) < duty ? 1.0 : -1.0;
}
inline double Triangle(double phase)
{
    const double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

// Attack, hold at full, exponential decay with the time constant tau; 0 after length.
inline double Envelope(double t, double attack, double tau, double length)
{
    if (t < 0.0 || t >= length)
    {
        return 0.0;
    }
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = std::exp(-std::max(0.0, t - attack) / tau);
    // A short fade at the very end so that no note stops with a click.
    const double tail = std::min(1.0, (length - t) / 0.005);
    return rise * fall * tail;
}

// A one-pole low-pass filter (cutoff in Hz); High() gives the complementary high-pass.
class COnePole
{
public:
    explicit COnePole(double cutoff = 1000.0) { SetCutoff(cutoff); }
    void SetCutoff(double cutoff)
    {
        const double x = std::exp(-2.0 * kPi * std::clamp(cutoff, 1.0, kRate * 0.45) / kRate);
        A_ = 1.0 - x;
        B_ = x;
    }
    double Low(double in) { return Y_ = A_ * in + B_ * Y_; }
    double High(double in) { return in - Low(in); }

private:
    double A_ = 1.0, B_ = 0.0, Y_ = 0.0;
};

// A resonant biquad (RBJ cookbook): band-pass (constant peak) or low-pass.
class CBiquad
{
public:
    enum class EKind
    {
        LowPass,
        BandPass,
        HighPass,
    };
    CBiquad(EKind kind, double hz, double q) : Kind_(kind) { Set(hz, q); }
    void Set(double hz, double q)
    {
        const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (Kind_)
        {
        case EKind::LowPass:
            b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
            break;
        case EKind::BandPass:
            b0 = alpha, b1 = 0.0, b2 = -alpha;
            break;
        case EKind::HighPass:
            b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
            break;
        }
        const double a0 = 1.0 + alpha;
        B0_ = b0 / a0, B1_ = b1 / a0, B2_ = b2 / a0;
        A1_ = -2.0 * c / a0, A2_ = (1.0 - alpha) / a0;
    }
    double Run(double x)
    {
        const double y = B0_ * x + B1_ * X1_ + B2_ * X2_ - A1_ * Y1_ - A2_ * Y2_;
        X2_ = X1_, X1_ = x, Y2_ = Y1_, Y1_ = y;
        return y;
    }

private:
    EKind Kind_;
    double B0_ = 1, B1_ = 0, B2_ = 0, A1_ = 0, A2_ = 0;
    double X1_ = 0, X2_ = 0, Y1_ = 0, Y2_ = 0;
};

// A mono or stereo buffer of samples.
struct SBuffer
{
    int Channels = 1;
    std::vector<double> Samples;

    SBuffer(int channels, int frames)
        : Channels(channels), Samples(static_cast<std::size_t>(channels * frames), 0.0)
    {
    }
    int FrameCount() const { return static_cast<int>(Samples.size()) / Channels; }
    double& At(int frame, int channel = 0)
    {
        return Samples[static_cast<std::size_t>(frame * Channels + channel)];
    }
    // Adds a mono sample at a frame, panned (-1 left .. 1 right) in a stereo buffer; frames
    // outside the buffer wrap round when wrap is set (seamless loops), else are dropped.
    void Add(int frame, double value, double pan = 0.0, bool wrap = false)
    {
        const int frames = FrameCount();
        if (wrap)
        {
            frame = ((frame % frames) + frames) % frames;
        }
        else if (frame < 0 || frame >= frames)
        {
            return;
        }
        if (Channels == 1)
        {
            At(frame) += value;
            return;
        }
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        At(frame, 0) += value * std::cos(angle);
        At(frame, 1) += value * std::sin(angle);
    }
    // Scales so that the loudest sample reaches peak.
    void Normalise(double peak)
    {
        double loudest = 0.0;
        for (double s : Samples)
        {
            loudest = std::max(loudest, std::abs(s));
        }
        if (loudest > 0.0)
        {
            for (double& s : Samples)
            {
                s *= peak / loudest;
            }
        }
    }
    // Makes the last `fade` frames run smoothly into the first: the buffer is then played in
    // a loop without a seam. The buffer must hold loop + fade frames; it is cut to loop.
    void CloseLoop(int loop, int fade)
    {
        for (int i = 0; i < fade; ++i)
        {
            // Equal-power weights: the loops are mostly noise, whose two halves add as powers.
            const double angle = kPi / 2.0 * i / fade;
            for (int c = 0; c < Channels; ++c)
            {
                At(i, c) = At(i, c) * std::sin(angle) + At(loop + i, c) * std::cos(angle);
            }
        }
        Samples.resize(static_cast<std::size_t>(loop * Channels));
    }
};
} // namespace NSynth
