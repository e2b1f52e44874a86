#pragma once
/// Plays clips on its object: a clip by key or object, volume, loop, mute, play and stop, is-playing until
/// the clip ends, and one-shots on top. Disabling or destroying the source stops it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class AudioClip;

class AudioSource final : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    /// By catalogue key; an unknown key leaves no clip (and a warning).
    void SetClip(std::string_view key);

    float Volume() const { return _volume; }
    /// 0..1; a playing sound follows.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    /// A muted source keeps playing, at volume 0.
    void SetMute(bool mute);

    /// Starts the clip from its beginning, stopping what Play started before. Needs an active, enabled
    /// source.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Whether the clip or a one-shot still plays.
    bool IsPlaying() const;
    /// Plays a clip once on top of the rest at volume × scale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    void PlayOneShot(std::string_view key, float volumeScale = 1);

    /// The mixer voice of the last Play (0 for none).
    int Voice() const { return _voice; }

protected:
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    float EffectiveVolume(float scale = 1) const { return _mute ? 0.0f : _volume * scale; }
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _mute = false;
    int _voice = 0;
    struct OneShot {
        int voice;
        float scale;
    };
    std::vector<OneShot> _oneShots;
};

} // namespace eng
