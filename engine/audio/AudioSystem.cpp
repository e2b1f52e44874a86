#include "engine/audio/AudioSystem.h"

#include <filesystem>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

struct State {
    std::unique_ptr<AudioMixer> mixer;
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

} // namespace

void AudioSystem::Initialize(AudioBackend backend) {
    Shutdown();
    if (backend == AudioBackend::Sdl) {
        std::string error;
        S().mixer = AudioMixer::CreateSdl(error);
        if (!S().mixer) Log::WarningF("[Audio] no sound device ({}); sounds play silently", error);
    }
    if (!S().mixer) S().mixer = AudioMixer::CreateSilent();
}

void AudioSystem::Shutdown() {
    if (!S().mixer) return;
    S().mixer->StopAll();
    S().mixer.reset();
}

bool AudioSystem::IsInitialized() {
    return S().mixer != nullptr;
}

bool AudioSystem::IsSilent() {
    return Mixer().IsSilent();
}

AudioMixer& AudioSystem::Mixer() {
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
