/*
 * Reads a WAV's format and length when a clip is loaded, and leaves the mixer's decoding to the
 * first Chunk call, so loading needs no open mixer. The decoded chunk belongs to the clip and is
 * freed with it.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string key) {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &bytes)) {
        Log::WarningF("[Audio] cannot read the clip '{}': {}", path, SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_key = key.empty() ? std::filesystem::path(path).stem().string() : std::move(key);
    clip->_path = path;
    clip->_frequency = wavFormat.freq;
    clip->_channels = wavFormat.channels;
    double frameBytes = double(wavFormat.channels) * double(SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
    // Sample frames divided by rate: 176400 bytes of 16-bit stereo are 44100 frames of 4 bytes, 1
    // second at 44100 Hz. A zero rate or frame size gives length 0.
    clip->_length = wavFormat.freq > 0 && frameBytes > 0 ? double(bytes) / frameBytes / double(wavFormat.freq) : 0.0;
    return clip;
}

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
}

Mix_Chunk* AudioClip::Chunk() const {
    // A failed decode is remembered, so it is tried and logged once.
    if (_chunk || _chunkFailed) return _chunk;
    _chunk = Mix_LoadWAV(_path.c_str());
    if (!_chunk) {
        _chunkFailed = true;
        Log::WarningF("[Audio] the mixer cannot decode '{}': {}", _path, Mix_GetError());
    }
    return _chunk;
}

} // namespace eng
