#pragma once
/// Where sounds play: SDL_mixer on the sound device, or a silent mixer with the same timing (headless and
/// tests) that records every start.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

/// One recorded start: the clip's key, the unscaled time it started at, its volume (0 when muted), looping.
struct AudioStart {
    std::string key;
    double time = 0;
    float volume = 1;
    bool loop = false;
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    /// Opens the sound device; null with the reason in error when it cannot.
    static std::unique_ptr<AudioMixer> CreateSdl(std::string& error);
    /// Plays nothing; a clip plays from its start for its length, timed by the frame loop's unscaled time.
    static std::unique_ptr<AudioMixer> CreateSilent();

    virtual bool IsSilent() const = 0;
    /// Starts the clip and returns its voice (0 when it could not start).
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    /// Until the clip ends (loops until stopped).
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    /// The voice's current volume; 0 once it has stopped.
    virtual float GetVolume(int voice) const = 0;
    virtual void StopAll() = 0;
    /// Every start so far (the silent mixer records them; the device mixer keeps none).
    virtual const std::vector<AudioStart>& Starts() const = 0;
    virtual void ClearStarts() = 0;

protected:
    /// Voice ids are unique across mixers, so a source holding one from a closed mixer never stops another's.
    static int NewVoiceId() {
        static int next = 0;
        return ++next;
    }
};

} // namespace eng
