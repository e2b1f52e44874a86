#pragma once
/// Whole-clip effects: feedback echo, a small room reverb, peak normalisation. Looping clips are processed
/// as a circle, so tails that run past the end come back in at the start and the loop stays seamless.
#include <vector>

namespace tools::sounds {

struct Echo {
    float delay = 0, feedback = 0, mix = 0; // seconds, 0..1, wet level
};

struct Reverb {
    float mix = 0, size = 0.8f, damp = 0.3f; // wet level, room size 0..1, high damping 0..1
};

class Effects {
public:
    static void ApplyEcho(std::vector<float>& samples, const Echo& echo, int sampleRate, bool circular);
    static void ApplyReverb(std::vector<float>& samples, const Reverb& reverb, int sampleRate, bool circular);
    /// Scales so the loudest sample reaches peak (silence stays silence).
    static void Normalize(std::vector<float>& samples, float peak);
    /// Short linear fades at both ends so a one-shot clip never starts or stops with a click.
    static void FadeEdges(std::vector<float>& samples, int sampleRate);
};

} // namespace tools::sounds
