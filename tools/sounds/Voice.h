#pragma once
/// One synthesised note: oscillator(s), pitch glide, envelope, filter; rendered into its own sample buffer.
#include <cstdint>
#include <vector>

namespace tools::sounds {

/// Attack, decay, sustain level and release; the gate is the note's duration.
struct Envelope {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float At(float t, float gate) const;
};

struct FilterSpec {
    enum class Type { None, Lowpass, Highpass, Bandpass };
    Type type = Type::None;
    float freq = 1000; // cutoff at the note's start
    float to = 0;      // cutoff at the gate's end (0 = fixed)
    float q = 0.707f;
};

/// An overtone: frequency ratio, amplitude and its own extra decay per second.
struct Partial {
    float ratio = 1, amp = 1, decay = 0;
};

struct Voice {
    enum class Wave { Sine, Triangle, Square, Saw, Noise, Pluck };

    Wave wave = Wave::Sine;
    float freq = 440;
    float to = 0;     // glide target frequency (0 = none)
    float glide = 0;  // glide time in seconds (0 = the whole gate)
    float start = 0;  // seconds from the clip's start
    float dur = 0.1f; // gate length in seconds
    Envelope env;
    float vol = 1;
    float decay = 0; // extra exponential decay per second
    std::vector<Partial> partials;
    std::vector<float> detune; // unison copies, cents
    float fmRatio = 0, fmIndex = 0, fmDecay = 0;
    float vibratoRate = 0, vibratoDepth = 0; // Hz, semitones
    FilterSpec filter;
    uint32_t seed = 1;

    float Length() const { return dur + env.release; }
    /// The note's samples (mono, -1..1 before mixing).
    std::vector<float> Render(int sampleRate) const;
};

} // namespace tools::sounds
