/*
 * Plays clips on SDL_mixer channels and hands out voice ids in their place, because a channel is
 * reused once its sound ends. Play records the pairing both ways, in _owners by channel and in
 * _channels by voice, and later calls on a voice go through ChannelOf, which answers -1 when the
 * voice no longer holds a channel. CreateSdl opens the audio subsystem and then the device before
 * it builds the mixer; the destructor closes them in reverse.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <map>
#include <SDL.h>
#include <SDL_mixer.h>

namespace eng {
namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHUNK_SIZE = 1024;
constexpr int FIRST_CHANNELS = 32;

class SdlMixer final : public AudioMixer {
public:
    // Sized by the count SDL_mixer really allocated; 0 marks a channel no voice has used yet, as
    // ids start at 1.
    SdlMixer() : _owners(size_t(Mix_AllocateChannels(FIRST_CHANNELS)), 0) {}
    ~SdlMixer() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsSilent() const override { return false; }

    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = clip ? clip->Chunk() : nullptr;
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel is busy: any number of sources may play, so make room and try again.
            _owners.resize(size_t(Mix_AllocateChannels(int(_owners.size()) * 2)), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0 || size_t(channel) >= _owners.size()) return 0;
        Mix_Volume(channel, ToSdl(volume));
        int voice = NewVoiceId();
        // The channel was free, so its last voice has ended; dropping that entry keeps _channels
        // from growing with each sound.
        if (int previous = _owners[size_t(channel)]) _channels.erase(previous);
        _owners[size_t(channel)] = voice;
        _channels[voice] = channel;
        // Keep the clip alive while its channel may still play it.
        _clips[channel] = clip;
        return voice;
    }
    void Stop(int voice) override {
        if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
        _channels.erase(voice);
    }
    bool IsPlaying(int voice) const override {
        int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }
    void SetVolume(int voice, float volume) override {
        if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToSdl(volume));
    }
    float GetVolume(int voice) const override {
        return IsPlaying(voice) ? float(Mix_Volume(ChannelOf(voice), -1)) / MIX_MAX_VOLUME : 0.0f;
    }
    void StopAll() override {
        Mix_HaltChannel(-1);
        _channels.clear();
    }
    const std::vector<AudioStart>& Starts() const override { return _none; }
    void ClearStarts() override {}

private:
    // Adding 0.5 rounds to the nearest step of 0..128: 0.3 gives 38.4, then 38.9, which truncates
    // to 38.
    static int ToSdl(float volume) { return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
    // The voice's channel while it still owns it (a finished channel may have been given to a later voice).
    int ChannelOf(int voice) const {
        auto it = _channels.find(voice);
        if (it == _channels.end() || _owners[size_t(it->second)] != voice) return -1;
        return it->second;
    }

    std::vector<int> _owners;
    std::map<int, int> _channels;
    // Keyed by channel: an entry is replaced, and its hold on the clip released, when the channel
    // next starts a sound; Stop leaves it in place.
    std::map<int, std::shared_ptr<AudioClip>> _clips;
    std::vector<AudioStart> _none;
};

} // namespace

std::unique_ptr<AudioMixer> AudioMixer::CreateSdl(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, CHUNK_SIZE) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixer>();
}

} // namespace eng
