/*
 * Sums a clip's rendered voices into one buffer, then runs the effects over the sum. The length
 * has to be settled first, because voices are cut off or wrapped at it. Normalising follows echo
 * and reverb, since both change the peak.
 */
#include "tools/sounds/Mixer.h"

#include <algorithm>
#include <cmath>

namespace tools::sounds {

std::vector<float> Mixer::Render(const Clip& clip, int sampleRate) {
    const float sr = float(sampleRate);
    float seconds = clip.length;
    if (!clip.loop && seconds <= 0) {
        // A one-shot lasts until its last voice ends, plus room for the echo to die away.
        for (const Voice& v : clip.voices)
            seconds = std::max(seconds, v.start + v.Length());
        if (clip.echo.mix > 0 && clip.echo.feedback > 0) {
            // Counts the repeats until the echo falls to 1 %: feedback 0.5 gives about 6.6, so a
            // delay of 0.25 s adds 1.66 s.
            float repeats = std::log(0.01f) / std::log(std::clamp(clip.echo.feedback, 0.01f, 0.95f));
            seconds += clip.echo.delay * std::max(1.0f, repeats);
        } else if (clip.echo.mix > 0) {
            seconds += clip.echo.delay;
        }
        seconds += 0.02f;
    }
    // At least one sample, so the wrap below cannot divide by zero.
    size_t n = std::max<size_t>(1, size_t(seconds * sr));
    std::vector<float> mix(n, 0.0f);
    for (const Voice& v : clip.voices) {
        std::vector<float> samples = v.Render(sampleRate);
        size_t start = size_t(std::max(0.0f, v.start) * sr);
        for (size_t i = 0; i < samples.size(); ++i) {
            size_t at = start + i;
            if (clip.loop)
                at %= n;
            else if (at >= n)
                break;
            mix[at] += samples[i];
        }
    }
    Effects::ApplyEcho(mix, clip.echo, sampleRate, clip.loop);
    Effects::ApplyReverb(mix, clip.reverb, sampleRate, clip.loop);
    Effects::Normalize(mix, clip.peak);
    if (!clip.loop) Effects::FadeEdges(mix, sampleRate);
    return mix;
}

} // namespace tools::sounds
