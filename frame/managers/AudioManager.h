#pragma once
/// Plays the background music and the sound effects, and keeps the player's four sound and feedback
/// switches (music, sound effects, vibration, merge hint) in the key-value store.
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/managers/BGMType.h"
#include "frame/managers/ContentManager.h"
#include "frame/managers/SFXType.h"

namespace eng {
class AudioSource;
}
class ResourceManager;

/// Main thread only. The root "@AudioPlayer" with its music source "BGM Player" and the effect sources
/// "SFX Player NN" live for the whole process; effect sources are reused when idle and never removed.
/// Clips come from the resource manager (Main's unless another is given).
class AudioManager : public ContentManager {
public:
    /// Seconds of game time within which the same effect is not started again.
    static constexpr double MIN_PLAY_INTERVAL = 0.033;
    static constexpr const char* ROOT_NAME = "@AudioPlayer";
    static constexpr const char* BGM_PLAYER_NAME = "BGM Player";
    /// Key-value store switches: 1 on, 0 off, absent on.
    static constexpr const char* BGM_KEY = "SettingBGM";
    static constexpr const char* SFX_KEY = "SettingsSFX";
    static constexpr const char* VIBE_KEY = "SettingsVibe";
    static constexpr const char* MERGE_KEY = "SettingsMerge";

    explicit AudioManager(ResourceManager* resources = nullptr) : _resources(resources) {}

    /// Makes the music source, then applies the stored switches through their setters (music, effects,
    /// vibration, merge hint), side effects included. True on the first call only.
    bool Initialize() override;

    /// "@AudioPlayer", made and kept across scene loads when missing.
    eng::GameObject* Root();

    bool OnBGM() const { return _onBGM; }
    /// Mutes or unmutes the music and stores the switch; the store is written at its next save.
    void SetOnBGM(bool on);
    bool OnSFX() const { return _onSFX; }
    /// Mutes or unmutes every effect source, stores the switch and saves the store.
    void SetOnSFX(bool on);
    bool OnVibe() const { return _onVibe; }
    /// Sets the haptics switch too, stores the switch and saves the store.
    void SetOnVibe(bool on);
    bool OnMergeAlert() const { return _onMergeAlert; }
    /// Stores the switch, saves the store and drops the current item selection.
    void SetOnMergeAlert(bool on);

    /// Starts the track looping at full volume (volume is not applied); the track already playing is not
    /// restarted unless replay. A missing clip is logged and the current music goes on.
    void PlayBGM(BGMType bgm, float volume = 1, bool replay = false);
    /// Plays the effect once on the first idle source (a new one when all play), unless effects are off or
    /// the same effect started less than MIN_PLAY_INTERVAL ago.
    void PlaySFX(SFXType sfx, float volume = 1);
    /// The merge sound of an item level: Spawn for 1, Merge_1 for 2 up to Merge_8 for 9 and above; nothing
    /// for levels below 1.
    void MergeSFX(int itemValue);
    /// A new effect source "SFX Player NN" (NN its index, two digits at least) under the root.
    eng::AudioSource* NewSource();

    /// The music source (made again under the root when missing).
    eng::AudioSource* BgmSource();
    /// The effect sources that exist, in order of creation.
    std::vector<eng::AudioSource*> Sources();

private:
    ResourceManager* Resources() const;

    ResourceManager* _resources;
    bool _onBGM = false;
    bool _onSFX = false;
    bool _onVibe = false;
    bool _onMergeAlert = false;
    eng::WeakRef<eng::GameObject> _root;
    eng::WeakRef<eng::AudioSource> _bgmSource;
    std::vector<eng::WeakRef<eng::AudioSource>> _sources;
    /// Game time in seconds at which each effect was last started.
    std::map<SFXType, double> _lastSFXPlayTimes;
};
