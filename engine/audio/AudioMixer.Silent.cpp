/*
 * Imitates playback without a device: a voice is little more than an end time compared with the
 * unscaled clock. Play adds a voice and a start record; the queries work out from the clock
 * whether it still plays, so nothing has to be updated per frame.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <map>

#include "engine/core/Time.h"

namespace eng {
namespace {

class SilentMixer final : public AudioMixer {
public:
    bool IsSilent() const override { return true; }

    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        if (!clip) return 0;
        // Voices that ran out would otherwise stay in the map until someone stopped them.
        DropEnded();
        double now = Time::UnscaledTime();
        int voice = NewVoiceId();
        // A 2.5 second clip started at 10 gets the end 12.5, and at exactly 12.5 it counts as
        // ended.
        _voices[voice] = {now + clip->Length(), loop, volume};
        _starts.push_back({clip->Key(), now, volume, loop});
        return voice;
    }
    void Stop(int voice) override { _voices.erase(voice); }
    bool IsPlaying(int voice) const override {
        auto it = _voices.find(voice);
        return it != _voices.end() && Playing(it->second);
    }
    void SetVolume(int voice, float volume) override {
        if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
    }
    // The at call cannot throw, because IsPlaying has just found the voice.
    float GetVolume(int voice) const override { return IsPlaying(voice) ? _voices.at(voice).volume : 0.0f; }
    void StopAll() override { _voices.clear(); }
    const std::vector<AudioStart>& Starts() const override { return _starts; }
    void ClearStarts() override { _starts.clear(); }

private:
    struct Voice {
        double end = 0;
        bool loop = false;
        float volume = 1;
    };
    static bool Playing(const Voice& v) { return v.loop || Time::UnscaledTime() < v.end; }
    void DropEnded() {
        for (auto it = _voices.begin(); it != _voices.end();)
            it = Playing(it->second) ? std::next(it) : _voices.erase(it);
    }

    std::map<int, Voice> _voices;
    std::vector<AudioStart> _starts;
};

} // namespace

std::unique_ptr<AudioMixer> AudioMixer::CreateSilent() {
    return std::make_unique<SilentMixer>();
}

} // namespace eng
