/*
 * Keeps the mixer voices a source has started, one for Play and one per one-shot, and forwards
 * volume, stop and is-playing to them. Voice 0 means none. Volume changes reach the voices at
 * once, with mute and each one-shot's scale worked in by EffectiveVolume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace eng {

void AudioSource::SetClip(std::string_view key) {
    _clip = AudioSystem::GetClip(key);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioMixer& mixer = AudioSystem::Mixer();
    if (_voice) mixer.SetVolume(_voice, EffectiveVolume());
    // Each shot keeps its own scale, so volume 0.5 with a shot scaled 0.5 sends 0.25.
    for (const auto& shot : _oneShots)
        mixer.SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // The volume itself stays the same; the call sends the new effective volume, 0 when muted, to
    // the voices.
    SetVolume(_volume);
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log::WarningF("[Audio] {} on '{}': the audio source is inactive or disabled", what, GetName());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioMixer& mixer = AudioSystem::Mixer();
    if (_voice) mixer.Stop(_voice);
    // Cleared before the clip check, so without a clip the old sound is stopped and no voice is
    // left.
    _voice = 0;
    if (!_clip) {
        Log::WarningF("[Audio] Play on '{}': the audio source has no clip", GetName());
        return;
    }
    _voice = mixer.Play(_clip, EffectiveVolume(), _loop);
}

void AudioSource::Stop() {
    // Mixer() would create a silent mixer after a shutdown, so a source destroyed that late only
    // forgets its voices.
    if (AudioSystem::IsInitialized()) {
        AudioMixer& mixer = AudioSystem::Mixer();
        if (_voice) mixer.Stop(_voice);
        for (const auto& shot : _oneShots)
            mixer.Stop(shot.voice);
    }
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    if (!AudioSystem::IsInitialized()) return false;
    AudioMixer& mixer = AudioSystem::Mixer();
    if (_voice && mixer.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&](const OneShot& s) { return mixer.IsPlaying(s.voice); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot") || !clip) return;
    AudioMixer& mixer = AudioSystem::Mixer();
    // Ended one-shots are dropped before a new one is added, so the list does not grow with each
    // shot.
    _oneShots.erase(std::remove_if(_oneShots.begin(), _oneShots.end(),
                                   [&](const OneShot& s) { return !mixer.IsPlaying(s.voice); }),
                    _oneShots.end());
    // Voice 0 means the clip did not start, so nothing is recorded.
    if (int voice = mixer.Play(clip, EffectiveVolume(volumeScale), false))
        _oneShots.push_back({voice, volumeScale});
}

void AudioSource::PlayOneShot(std::string_view key, float volumeScale) {
    // GetClip has already logged an unknown key.
    if (auto clip = AudioSystem::GetClip(key)) PlayOneShot(clip, volumeScale);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace eng
