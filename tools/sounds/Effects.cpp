/*
 * Applies echo, reverb, peak normalisation and edge fades to a buffer of float samples in place.
 * Echo and reverb build their delay lines afresh on each call and feed samples in order through
 * RunCircular, which makes one pass or two. The buffer never grows, so a tail running past the end
 * of a non-circular clip is cut off.
 */
#include "tools/sounds/Effects.h"

#include <algorithm>
#include <cmath>

namespace tools::sounds {
namespace {

// A delay whose output is fed back through a one-pole low-pass, so repeats lose treble as they
// fade; a higher `damp` dulls them faster. The length must be above 0, as the position wraps by
// modulo.
class Comb {
public:
    Comb(size_t length, float feedback, float damp) : _buf(length, 0.0f), _feedback(feedback), _damp(damp) {}
    float Process(float x) {
        float y = _buf[_pos];
        _store = y * (1 - _damp) + _store * _damp;
        _buf[_pos] = x + _store * _feedback;
        _pos = (_pos + 1) % _buf.size();
        return y;
    }

private:
    std::vector<float> _buf;
    size_t _pos = 0;
    float _feedback, _damp, _store = 0;
};

// Spreads each input into repeats `length` samples apart: a single 1 comes out as -1, then 1, 0.5,
// 0.25 and so on. The length must be above 0 here too.
class Allpass {
public:
    explicit Allpass(size_t length) : _buf(length, 0.0f) {}
    float Process(float x) {
        float b = _buf[_pos];
        _buf[_pos] = x + b * 0.5f;
        _pos = (_pos + 1) % _buf.size();
        return b - x;
    }

private:
    std::vector<float> _buf;
    size_t _pos = 0;
};

// Runs a stateful effect over the clip; a circular clip is fed twice and the second pass kept, which is the
// effect's steady state when the clip loops forever.
template <class F> void RunCircular(std::vector<float>& samples, bool circular, F&& process) {
    if (!circular) {
        for (float& s : samples)
            s = process(s);
        return;
    }
    // This pass works on copies and drops the results, so the second pass still reads the dry
    // samples.
    for (float s : samples)
        process(s);
    for (float& s : samples)
        s = process(s);
}

} // namespace

void Effects::ApplyEcho(std::vector<float>& samples, const Echo& echo, int sampleRate, bool circular) {
    if (echo.mix <= 0 || echo.delay <= 0) return;
    // At least one sample, or the line would be empty and the modulo would divide by zero. At
    // 44100 Hz, 0.25 s is 11025 samples.
    size_t d = std::max<size_t>(1, size_t(echo.delay * float(sampleRate)));
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    // Staying below 1 makes the repeats die away. With mix 0.5 and feedback 0.4 they come at 0.5,
    // 0.2 and 0.08 of the input.
    float fb = std::clamp(echo.feedback, 0.0f, 0.95f);
    RunCircular(samples, circular, [&](float x) {
        float delayed = line[pos];
        line[pos] = x + delayed * fb;
        pos = (pos + 1) % d;
        return x + delayed * echo.mix;
    });
}

void Effects::ApplyReverb(std::vector<float>& samples, const Reverb& reverb, int sampleRate, bool circular) {
    if (reverb.mix <= 0) return;
    // Classic tuning of eight combs and four all-passes, scaled from 44.1 kHz.
    static const int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int ALLPASSES[] = {556, 441, 341, 225};
    float scale = float(sampleRate) / 44100.0f;
    // Maps size 0..1 to a feedback of 0.7..0.98, short of the 1 at which the tail would never
    // decay.
    float feedback = 0.7f + 0.28f * std::clamp(reverb.size, 0.0f, 1.0f);
    float damp = 0.4f * std::clamp(reverb.damp, 0.0f, 1.0f);
    std::vector<Comb> combs;
    for (int c : COMBS)
        combs.emplace_back(size_t(float(c) * scale), feedback, damp);
    std::vector<Allpass> allpasses;
    for (int a : ALLPASSES)
        allpasses.emplace_back(size_t(float(a) * scale));
    RunCircular(samples, circular, [&](float x) {
        float in = x * 0.015f, wet = 0;
        for (Comb& c : combs)
            wet += c.Process(in);
        for (Allpass& a : allpasses)
            wet = a.Process(wet);
        return x + wet * 3.0f * reverb.mix;
    });
}

void Effects::Normalize(std::vector<float>& samples, float peak) {
    float max = 0;
    for (float s : samples)
        max = std::max(max, std::fabs(s));
    // Near-silent clips are left alone, which avoids dividing by zero or blowing faint noise up to
    // full level.
    if (max < 1e-6f) return;
    float k = peak / max;
    for (float& s : samples)
        s *= k;
}

void Effects::FadeEdges(std::vector<float>& samples, int sampleRate) {
    // Half the clip at most, so short clips stay in bounds. At 44100 Hz the fade is 220 samples
    // and the final sample becomes exactly 0.
    size_t fade = std::min(samples.size() / 2, size_t(sampleRate / 200)); // 5 ms
    for (size_t i = 0; i < fade; ++i) {
        float k = float(i) / float(fade);
        samples[samples.size() - 1 - i] *= k;
    }
    size_t in = std::min(fade, size_t(sampleRate / 2000)); // 0.5 ms: keeps the attack
    for (size_t i = 0; i < in; ++i)
        samples[i] *= float(i) / float(in);
}

} // namespace tools::sounds
