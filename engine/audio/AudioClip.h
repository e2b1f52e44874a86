#pragma once
/// A sound read from a WAV file: its key, its length in seconds, and the mixer's decoded copy once needed.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

class AudioClip {
public:
    /// Reads the file's format and length; null and a warning when it is not a readable WAV. key defaults to
    /// the file name without extension.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string key = {});
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Key() const { return _key; }
    const std::string& Path() const { return _path; }
    /// Seconds.
    double Length() const { return _length; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }

    /// The SDL mixer's decoded copy, made on first use with an open mixer; null if it cannot be decoded.
    Mix_Chunk* Chunk() const;

private:
    AudioClip() = default;
    std::string _key;
    std::string _path;
    double _length = 0;
    int _frequency = 0;
    int _channels = 0;
    mutable Mix_Chunk* _chunk = nullptr;
    mutable bool _chunkFailed = false;
};

} // namespace eng
