// The game's songs: each a little over a minute, in sections (intro, groove, melody, groove
// with melody, outro) over a repeating chord progression, with pad, bass, drums, lead and
// (in the title song) a bell arpeggio. Stereo.

#include "tools/sounds/Sounds.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace NSynth
{
namespace
{
// Renders a song from a short plan by adding instruments, bar by bar, into one stereo buffer.
// Positions are counted in beats from the song's start and turned into frames by the clock. The
// melody is drawn first, as two four-bar phrases, and then laid over the bars that want it.
// Instruments only add to the buffer, so they may overlap freely, and the level is set once at the
// end. Snare and hat share one noise generator, so the order of their calls affects the samples.
struct SSongPlan
{
    double Bpm;
    // Chords as MIDI root notes, minor when the flag is set; one chord a bar.
    std::vector<std::pair<int, bool>> Progression;
    // Bars of each section: intro, groove, melody, both, outro.
    std::array<int, 5> Sections;
    // Feeds the drum noise, and plus one the melody's choices, so a new seed gives a new tune as
    // well.
    std::uint32_t Seed;
    bool Arpeggio;
    // Multiplies the low-pass cutoffs of pad and lead only: 1.3 moves the pad's 900 Hz to 1170 Hz.
    double Brightness;
};

struct SClock
{
    // Seconds per beat: 0.5 at 120 bpm.
    double Beat;
    // Pass positions counted from the song's start rather than summing rounded lengths. At 128 bpm
    // a bar is 82687.5 frames and rounds to 82688, but two bars are exactly 165375, not 165376.
    int Frame(double beats) const { return Frames(beats * Beat); }
};

std::array<int, 3> Triad(int root, bool minor)
{
    // A minor third is three semitones and a major one four: root 57 minor gives 57, 60, 64.
    return {root, root + (minor ? 3 : 4), root + 7};
}

// Holds a chord for one bar, its three notes panned left, centre and right. Each note has two
// slightly detuned saws, which beat slowly against each other, and a sine an octave below. The
// level reaches zero at the bar's end, so chords meet without a click.
void Pad(SBuffer& out, const SClock& clock, double bar, int root, bool minor, double bright)
{
    const std::array<int, 3> notes = Triad(root, minor);
    const int frames = clock.Frame(4.0);
    const int start = clock.Frame(bar * 4.0);
    for (int n = 0; n < 3; ++n)
    {
        const double hz = NoteHz(notes[static_cast<std::size_t>(n)]);
        // The filter remembers earlier samples, so each note needs its own.
        CBiquad tone(CBiquad::EKind::LowPass, 900.0 * bright, 0.7);
        for (int i = 0; i < frames; ++i)
        {
            const double t = Seconds(i);
            const double length = Seconds(frames);
            const double s = Saw(hz * t) + Saw(hz * 1.004 * t + 0.5) + 0.5 * Sine(hz * 0.5 * t);
            const double env = std::min(1.0, t / 0.25) * std::min(1.0, (length - t) / 0.2);
            out.Add(start + i, 0.06 * tone.Run(s) * env, -0.6 + 0.6 * n);
        }
    }
}

void Bass(SBuffer& out, const SClock& clock, double beat, double beats, int note)
{
    const double hz = NoteHz(note);
    const int frames = clock.Frame(beats);
    const int start = clock.Frame(beat);
    CBiquad tone(CBiquad::EKind::LowPass, 400.0, 1.5);
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        // The cutoff drops from 1150 Hz towards 250 Hz for a plucked start. Set replaces the
        // coefficients but keeps the filter's memory, so it can be called on every frame.
        tone.Set(250.0 + 900.0 * std::exp(-t / 0.06), 1.5);
        const double s = Saw(hz * t) + 0.6 * Sine(hz * t);
        out.Add(start + i, 0.22 * tone.Run(s) * Envelope(t, 0.004, 0.35, Seconds(frames)), 0.0);
    }
}

void Kick(SBuffer& out, int at)
{
    double phase = 0.0;
    for (int i = 0; i < Frames(0.3); ++i)
    {
        const double t = Seconds(i);
        // The pitch falls from 160 Hz towards 50 Hz, so phase is summed frame by frame;
        // multiplying a changing pitch by t would give a different sweep.
        phase += (50.0 + 110.0 * std::exp(-t / 0.03)) / kRate;
        out.Add(at + i, 0.5 * Sine(phase) * Envelope(t, 0.001, 0.09, 0.3), 0.0);
    }
}

// Takes the generator by reference so that it runs on from hit to hit and successive snares
// differ.
void Snare(SBuffer& out, int at, CNoise& noise)
{
    CBiquad band(CBiquad::EKind::BandPass, 1800.0, 0.6);
    for (int i = 0; i < Frames(0.22); ++i)
    {
        const double t = Seconds(i);
        const double s = 0.8 * band.Run(noise.Next()) + 0.3 * Sine(190.0 * t);
        out.Add(at + i, 0.32 * s * Envelope(t, 0.001, 0.06, 0.22), 0.1);
    }
}

void Hat(SBuffer& out, int at, CNoise& noise, double gain)
{
    CBiquad high(CBiquad::EKind::HighPass, 7000.0, 0.7);
    for (int i = 0; i < Frames(0.06); ++i)
    {
        const double t = Seconds(i);
        out.Add(at + i, gain * high.Run(noise.Next()) * Envelope(t, 0.0005, 0.015, 0.06), 0.35);
    }
}

void Lead(SBuffer& out, const SClock& clock, double beat, double beats, int note, double bright)
{
    const double hz = NoteHz(note);
    const int frames = clock.Frame(beats);
    const int start = clock.Frame(beat);
    CBiquad tone(CBiquad::EKind::LowPass, 2500.0 * bright, 0.8);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = Seconds(i);
        // Vibrato of up to 0.6 percent that fades in over 0.3 s, so short notes stay nearly
        // steady.
        const double vibrato = 1.0 + 0.006 * Sine(5.0 * t) * std::min(1.0, t / 0.3);
        phase += hz * vibrato / kRate;
        const double s = 0.7 * Triangle(phase) + 0.3 * Square(phase, 0.25);
        out.Add(start + i, 0.16 * tone.Run(s) * Envelope(t, 0.01, 0.6, Seconds(frames)), -0.25);
    }
}

void ArpNote(SBuffer& out, int at, int note)
{
    const double hz = NoteHz(note);
    // Notes last 0.4 s but start a quarter beat apart, 0.125 s at 120 bpm, so they ring into one
    // another.
    for (int i = 0; i < Frames(0.4); ++i)
    {
        const double t = Seconds(i);
        const double s = Sine(hz * t) + 0.3 * Sine(2.0 * hz * t) * std::exp(-t / 0.05);
        out.Add(at + i, 0.07 * s * Envelope(t, 0.002, 0.12, 0.4), 0.55);
    }
}

// A four-bar phrase of eighth notes over the chords starting at firstBar: chord tones,
// moving mostly by step, with rests.
struct SMelodyNote
{
    // Counted from the start of the phrase, not of the song.
    double Beat, Beats;
    int Note;
};

std::vector<SMelodyNote> Phrase(const SSongPlan& plan, int firstBar, CNoise& pick)
{
    // One character per eighth note: x starts a note and the dots after it lengthen it. The count
    // of patterns must match the 5 passed to Below.
    static const char* kRhythms[] = {"x.x.xx..", "x..xx.x.", "xx.x..x.", "x.xxx...", "x...x.xx"};
    std::vector<SMelodyNote> notes;
    // Zero means no note yet. Kept across bars, so the line also moves by small steps where the
    // chord changes.
    int last = 0;
    for (int bar = 0; bar < 4; ++bar)
    {
        const auto& chord =
            plan.Progression[static_cast<std::size_t>(firstBar + bar) % plan.Progression.size()];
        const std::array<int, 3> tones = Triad(chord.first + 12, chord.second);
        const std::string rhythm = kRhythms[pick.Below(5)];
        for (int slot = 0; slot < 8; ++slot)
        {
            if (rhythm[static_cast<std::size_t>(slot)] != 'x')
            {
                continue;
            }
            int length = 1;
            while (slot + length < 8 && rhythm[static_cast<std::size_t>(slot + length)] == '.')
            {
                ++length;
            }
            // The chord tone (in two octaves) nearest a small step from the last note.
            const int target = last == 0 ? tones[0] + 12 : last + pick.Below(7) - 3;
            // Candidates rise in pitch and only a strictly nearer one wins, so a tie goes to the
            // lower note. Over tones 72, 76, 79 and their octaves, a last note of 84 with a draw
            // of -3 aims at 81 and lands on 79.
            int best = tones[0];
            for (int octave = 0; octave < 2; ++octave)
            {
                for (int tone : tones)
                {
                    const int candidate = tone + 12 * octave;
                    if (std::abs(candidate - target) < std::abs(best - target))
                    {
                        best = candidate;
                    }
                }
            }
            last = best;
            // Three slots at most: in "x...x.xx" the first note lasts 1.5 beats and the fourth
            // slot is a rest.
            notes.push_back({bar * 4.0 + slot * 0.5, std::min(length, 3) * 0.5, best});
        }
    }
    return notes;
}

SBuffer Render(const SSongPlan& plan)
{
    const SClock clock{60.0 / plan.Bpm};
    int bars = 0;
    for (int count : plan.Sections)
    {
        bars += count;
    }
    // One bar more for the last notes to ring out.
    SBuffer out(2, clock.Frame((bars + 1) * 4.0));
    CNoise noise(plan.Seed);
    // A generator apart from the drums', so changes to the drum parts leave the melody as it is.
    CNoise pick(plan.Seed + 1);
    const std::vector<SMelodyNote> phrase = Phrase(plan, 0, pick);
    // With four chords, bar 4 wraps to the same chords as bar 0; the tune differs because pick
    // runs on from the first phrase. Swapping these two calls would swap the tunes.
    const std::vector<SMelodyNote> answer = Phrase(plan, 4, pick);

    // Counts through the whole song, while i restarts in each section. After the loops it is the
    // index of the extra bar.
    int bar = 0;
    for (int section = 0; section < 5; ++section)
    {
        for (int i = 0; i < plan.Sections[static_cast<std::size_t>(section)]; ++i, ++bar)
        {
            const auto& chord =
                plan.Progression[static_cast<std::size_t>(bar) % plan.Progression.size()];
            const double beat0 = bar * 4.0;
            Pad(out, clock, bar, chord.first + 12, chord.second, plan.Brightness);
            // Section 1 has the groove alone; sections 2 and 3 have both groove and melody.
            const bool groove = section >= 1 && section <= 3;
            const bool melody = section == 2 || section == 3;
            // The bass also plays the first bar of the outro, after the drums have stopped.
            if (groove || (section == 4 && i == 0))
            {
                for (int b = 0; b < 4; ++b)
                {
                    // The third beat takes the fifth: root 60 gives 36, 36, 43, 36.
                    const int step = (b == 2) ? 7 : 0;
                    Bass(out, clock, beat0 + b, 0.9, chord.first - 24 + step);
                }
            }
            if (groove)
            {
                for (int b = 0; b < 4; ++b)
                {
                    const int at = clock.Frame(beat0 + b);
                    if (b % 2 == 0)
                    {
                        Kick(out, at);
                    }
                    else
                    {
                        Snare(out, at, noise);
                    }
                    Hat(out, at, noise, 0.08);
                    Hat(out, clock.Frame(beat0 + b + 0.5), noise, 0.05);
                }
            }
            if (melody)
            {
                // Four-bar phrases: question, then answer.
                const std::vector<SMelodyNote>& notes = ((i / 4) % 2 == 0) ? phrase : answer;
                // Phrases are aligned to the section's start: in bar 17 with i = 5, the answer
                // began at bar 16, beat 64. Sections should start at multiples of the
                // progression's length, or the phrases would sound over other chords than they
                // were drawn for.
                const double phraseStart = (bar - i % 4) * 4.0;
                for (const SMelodyNote& n : notes)
                {
                    // The whole phrase is scanned in each bar, but only notes starting in this bar
                    // are added, so none is doubled.
                    if (n.Beat >= (i % 4) * 4.0 && n.Beat < (i % 4 + 1) * 4.0)
                    {
                        Lead(out, clock, phraseStart + n.Beat, n.Beats, n.Note, plan.Brightness);
                    }
                }
            }
            if (plan.Arpeggio && section != 0)
            {
                const std::array<int, 3> tones = Triad(chord.first + 24, chord.second);
                // Sixteenth notes going up and down the chord, the second half of the bar an
                // octave higher.
                for (int s = 0; s < 16; ++s)
                {
                    const int order[] = {0, 1, 2, 1};
                    ArpNote(out, clock.Frame(beat0 + s * 0.25),
                            tones[static_cast<std::size_t>(order[s % 4])] + (s >= 8 ? 12 : 0));
                }
            }
        }
    }
    // The final chord rings for the extra bar.
    const auto& home = plan.Progression.front();
    Pad(out, clock, bar, home.first + 12, home.second, plan.Brightness);
    Bass(out, clock, bar * 4.0, 3.5, home.first - 24);
    // Must come last, since the summed layers have no fixed peak. One factor scales both channels,
    // which keeps the panning.
    out.Normalise(0.75);
    return out;
}
} // namespace

// The title and main-menu song: bright, major, with a bell arpeggio (C G Am F at 120 bpm).
SBuffer TitleSong()
{
    // 32 bars and the extra one, at 2 s each, make 66 s.
    return Render({120.0,
                   {{60, false}, {67, false}, {69, true}, {65, false}},
                   {4, 8, 8, 8, 4},
                   701,
                   true,
                   1.3});
}

// The first level's song: driving, minor (Am F C G at 128 bpm).
SBuffer LevelSong()
{
    // 37 bars of 1.875 s make about 69 s. The 12-bar section plays phrase, answer, phrase.
    return Render({128.0,
                   {{57, true}, {53, false}, {60, false}, {55, false}},
                   {4, 8, 8, 12, 4},
                   702,
                   false,
                   1.0});
}
} // namespace NSynth
