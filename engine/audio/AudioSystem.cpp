#include "engine/audio/AudioSystem.h"

#include <filesystem>
#include <future>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

/// What opening the sound device gave: the SDL mixer, or the reason there is none.
struct Opened {
    std::unique_ptr<AudioMixer> mixer;
    std::string error;
};

struct State {
    std::unique_ptr<AudioMixer> mixer;
    /// The sound device being opened on a thread of its own: without a device the audio library gives up
    /// only after its timeouts, which the first frame should not wait for.
    std::future<Opened> opening;
    AudioSystem::ClipResolver resolver;
    std::string folder = std::string(QH_GENERATED_DIR) + "/audio";
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

State& S() {
    static State state;
    return state;
}

std::shared_ptr<AudioClip> LoadFromFolder(std::string_view key) {
    auto& clips = S().clips;
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    std::string path = (std::filesystem::path(S().folder) / (std::string(key) + ".wav")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    auto clip = AudioClip::Load(path, std::string(key));
    if (clip) clips.emplace(std::string(key), clip);
    return clip;
}

/// Takes the opened device when it is still being opened: waits for it, or falls back to silence.
void FinishOpening() {
    State& s = S();
    if (!s.opening.valid()) return;
    Opened opened = s.opening.get();
    s.mixer = std::move(opened.mixer);
    if (!s.mixer) {
        Log::WarningF("[Audio] no sound device ({}); sounds play silently", opened.error);
        s.mixer = AudioMixer::CreateSilent();
    }
}

} // namespace

void AudioSystem::Initialize(AudioBackend backend) {
    Shutdown();
    if (backend == AudioBackend::Sdl) {
        // The first sound waits for the device, or for the library to give up on it.
        S().opening = std::async(std::launch::async, [] {
            Opened opened;
            opened.mixer = AudioMixer::CreateSdl(opened.error);
            return opened;
        });
        return;
    }
    S().mixer = AudioMixer::CreateSilent();
}

void AudioSystem::Shutdown() {
    FinishOpening();
    if (!S().mixer) return;
    S().mixer->StopAll();
    S().mixer.reset();
}

bool AudioSystem::IsInitialized() {
    return S().mixer != nullptr || S().opening.valid();
}

bool AudioSystem::IsSilent() {
    return Mixer().IsSilent();
}

AudioMixer& AudioSystem::Mixer() {
    FinishOpening();
    if (!S().mixer) S().mixer = AudioMixer::CreateSilent();
    return *S().mixer;
}

void AudioSystem::SetClipResolver(ClipResolver resolver) {
    S().resolver = std::move(resolver);
}

void AudioSystem::SetClipFolder(std::string folder) {
    S().folder = std::move(folder);
    S().clips.clear();
}

std::shared_ptr<AudioClip> AudioSystem::GetClip(std::string_view key) {
    auto clip = S().resolver ? S().resolver(key) : LoadFromFolder(key);
    if (!clip) Log::WarningF("[Audio] no audio clip '{}'", key);
    return clip;
}

} // namespace eng
