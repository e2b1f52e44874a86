#pragma once
/// The process's sound output: which mixer runs (SDL_mixer, or silent when headless or without a device),
/// and how audio sources find clips by key.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace eng {

class AudioClip;

enum class AudioBackend { Sdl, Silent };

class AudioSystem {
public:
    /// Starts the mixer, replacing a running one. Sdl opens the sound device on a thread of its own; the
    /// first call that needs the mixer waits for it. Sdl falls back to the silent mixer with one warning when
    /// no sound device opens.
    static void Initialize(AudioBackend backend);
    /// Stops every sound and closes the mixer.
    static void Shutdown();
    static bool IsInitialized();
    static bool IsSilent();
    /// The running mixer; a silent one is started if none runs.
    static AudioMixer& Mixer();
    /// Every start the silent mixer recorded.
    static const std::vector<AudioStart>& Starts() { return Mixer().Starts(); }

    /// Finds a clip by its catalogue key; null when there is none.
    using ClipResolver = std::function<std::shared_ptr<AudioClip>(std::string_view key)>;
    /// Replaces how keys are resolved (the asset catalogue plugs in here); an empty resolver restores the
    /// default, which loads <clip folder>/<key>.wav once and keeps it.
    static void SetClipResolver(ClipResolver resolver);
    /// Where the default resolver looks: the generated "audio" folder unless set.
    static void SetClipFolder(std::string folder);
    /// Null and a warning when the key resolves to nothing.
    static std::shared_ptr<AudioClip> GetClip(std::string_view key);
};

} // namespace eng
