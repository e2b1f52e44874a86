/*
 * Synthesises one voice sample by sample. For each sample Render works out the current pitch from
 * glide and vibrato, sums the oscillators or reads the plucked string, filters the result and
 * scales it by envelope, volume and decay. Phases, noise generator, filter history and string all
 * live within one Render call, so the same voice and sample rate give the same samples again.
 */
#include "tools/sounds/Voice.h"

#include <algorithm>
#include <cmath>

namespace tools::sounds {
namespace {

constexpr float TWO_PI = 6.28318530718f;

// Band-limited step correction for the saw and square edges (keeps high notes from aliasing).
float PolyBlep(float t, float dt) {
    // t is the phase and dt the phase step per sample, so only samples within one step of the wrap
    // are changed. The correction nears 1 just before the wrap and is -1 at it, which pulls both
    // sides of a saw's jump towards 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Xorshift noise from -1 to 1. The state must not be 0, because the shifts would leave it there
// and each sample would be -1.
struct Rng {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Direct-form biquad with coefficients after the common audio-cookbook formulas.
class Biquad {
public:
    // Replaces the coefficients but keeps the past samples, so Render can sweep the cutoff while
    // the sound runs. The cutoff stays under half the sample rate (at most 19845 Hz at 44100), and
    // the floor on q avoids a division by zero.
    void Set(FilterSpec::Type type, float freq, float q, int sampleRate) {
        float f = std::clamp(freq, 10.0f, 0.45f * float(sampleRate));
        float w = TWO_PI * f / float(sampleRate);
        float alpha = std::sin(w) / (2 * std::max(q, 0.05f));
        float c = std::cos(w);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
        case FilterSpec::Type::Lowpass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case FilterSpec::Type::Highpass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case FilterSpec::Type::Bandpass:
            b0 = alpha;
            b2 = -alpha;
            break;
        case FilterSpec::Type::None:
            b0 = 1;
            break;
        }
        float a0 = 1 + alpha;
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2 * c / a0;
        _a2 = (1 - alpha) / a0;
    }
    float Process(float x) {
        float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

float Oscillator(Voice::Wave wave, float phase, float dt, Rng& rng) {
    switch (wave) {
    case Voice::Wave::Sine:
        return std::sin(TWO_PI * phase);
    case Voice::Wave::Triangle:
        return 4 * std::fabs(phase - 0.5f) - 1;
    case Voice::Wave::Saw:
        return 2 * phase - 1 - PolyBlep(phase, dt);
    case Voice::Wave::Square: {
        float s = phase < 0.5f ? 1.0f : -1.0f;
        return s + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
    }
    case Voice::Wave::Noise:
        return rng.Next();
    case Voice::Wave::Pluck:
        return 0;
    }
    return 0;
}

} // namespace

float Envelope::At(float t, float gate) const {
    auto ads = [&](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f;
        float d = x - attack;
        if (d < decay) {
            float k = 1 - d / decay;
            return sustain + (1 - sustain) * k * k;
        }
        return sustain;
    };
    if (t < 0) return 0;
    if (t < gate) return ads(t);
    if (release <= 0) return 0;
    float k = 1 - (t - gate) / release;
    return k <= 0 ? 0 : ads(gate) * k * k;
}

std::vector<float> Voice::Render(int sampleRate) const {
    const float sr = float(sampleRate);
    size_t n = size_t(std::max(0.0f, Length()) * sr) + 1;
    std::vector<float> out(n, 0.0f);
    std::vector<Partial> parts = partials.empty() ? std::vector<Partial>{{1, 1, 0}} : partials;
    std::vector<float> cents = detune.empty() ? std::vector<float>{0} : detune;
    std::vector<float> phases(parts.size() * cents.size(), 0.0f);
    std::vector<float> ratios(phases.size());
    Rng rng{seed * 2654435761u + 12345u};
    for (size_t p = 0; p < parts.size(); ++p) {
        for (size_t c = 0; c < cents.size(); ++c) {
            size_t k = p * cents.size() + c;
            ratios[k] = parts[p].ratio * std::pow(2.0f, cents[c] / 1200.0f);
            phases[k] =
                std::fmod(0.137f * float(k), 1.0f); // spread unison copies so they do not start in phase
        }
    }
    float fmPhase = 0;

    // The pluck is a plucked-string delay line whose length sets the pitch.
    std::vector<float> string;
    size_t stringPos = 0;
    if (wave == Wave::Pluck) {
        // At 44100 Hz a 440 Hz pluck gets a line of 100 samples, read once per cycle. The length
        // is fixed here, so glide and vibrato do not bend a pluck's pitch.
        string.resize(std::max<size_t>(2, size_t(sr / std::max(freq, 20.0f))));
        float prev = 0;
        for (float& s : string) {
            prev = 0.5f * (prev + rng.Next());
            s = prev;
        }
    }

    Biquad filt;
    float glideTime = glide > 0 ? glide : dur;
    float unison = 1.0f / float(cents.size());
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / sr;
        float f = freq;
        // Moves by equal ratios, so the glide sounds even: halfway from 440 to 880 Hz it is at 622
        // Hz. After glideTime it stays on the target.
        if (to > 0 && glideTime > 0) f = freq * std::pow(to / freq, std::min(t / glideTime, 1.0f));
        if (vibratoDepth > 0) f *= std::pow(2.0f, vibratoDepth / 12.0f * std::sin(TWO_PI * vibratoRate * t));
        // Retuned every 16 samples to save work; sample 0 is included, so the filter is set before
        // Process first runs.
        if (filter.type != FilterSpec::Type::None && i % 16 == 0) {
            float cut = filter.freq;
            if (filter.to > 0 && dur > 0)
                cut = filter.freq * std::pow(filter.to / filter.freq, std::min(t / dur, 1.0f));
            // The factor f / freq makes the cutoff follow glide and vibrato.
            filt.Set(filter.type, cut * (f / freq), filter.q, sampleRate);
        }

        float s = 0;
        if (wave == Wave::Pluck) {
            size_t next = (stringPos + 1) % string.size();
            s = string[stringPos];
            // Averaging neighbours wears the high tones down first, and 0.996 makes the whole
            // string fade.
            string[stringPos] = 0.996f * 0.5f * (string[stringPos] + string[next]);
            stringPos = next;
        } else {
            float mod = 0;
            if (fmIndex > 0) {
                mod = fmIndex * std::exp(-fmDecay * t) * std::sin(TWO_PI * fmPhase);
                fmPhase = std::fmod(fmPhase + f * fmRatio / sr, 1.0f);
            }
            for (size_t p = 0; p < parts.size(); ++p) {
                float amp = parts[p].amp * (parts[p].decay > 0 ? std::exp(-parts[p].decay * t) : 1.0f);
                for (size_t c = 0; c < cents.size(); ++c) {
                    size_t k = p * cents.size() + c;
                    float dt = f * ratios[k] / sr;
                    float v = (wave == Wave::Sine && fmIndex > 0) ? std::sin(TWO_PI * phases[k] + mod)
                                                                  : Oscillator(wave, phases[k], dt, rng);
                    s += amp * v * unison;
                    // Adding up small steps, instead of multiplying f by t, keeps the wave
                    // unbroken while the pitch changes.
                    phases[k] += dt;
                    if (phases[k] >= 1) phases[k] -= std::floor(phases[k]);
                }
            }
        }
        if (filter.type != FilterSpec::Type::None) s = filt.Process(s);
        float level = env.At(t, dur) * vol * (decay > 0 ? std::exp(-decay * t) : 1.0f);
        out[i] = s * level;
    }
    return out;
}

} // namespace tools::sounds
