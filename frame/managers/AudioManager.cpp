/*
 * Plays music through one looping source and sound effects through a pool that grows when no
 * source is idle, all under one root object in the persistent scene. The objects are held weakly:
 * root and music source are made again on demand once destroyed, and dead pool entries are
 * dropped. Initialize reads the four switches from the key-value store and passes them through
 * their setters, which apply a switch as well as write it.
 */
#include "frame/managers/AudioManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"

namespace {

bool ReadSwitch(const char* key) {
    // A switch that was never stored reads as 1, which is on.
    return eng::KeyValueStore::GetInt(key, 1) == 1;
}

void WriteSwitch(const char* key, bool on) {
    eng::KeyValueStore::SetInt(key, on ? 1 : 0);
}

} // namespace

bool AudioManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    BgmSource();
    SetOnBGM(ReadSwitch(BGM_KEY));
    SetOnSFX(ReadSwitch(SFX_KEY));
    SetOnVibe(ReadSwitch(VIBE_KEY));
    SetOnMergeAlert(ReadSwitch(MERGE_KEY));
    return true;
}

ResourceManager* AudioManager::Resources() const {
    // A resource manager set on this object takes precedence over Main's.
    return _resources ? _resources : Main::Resource();
}

eng::GameObject* AudioManager::Root() {
    // An object already being destroyed counts as gone, since players created under it would be
    // destroyed with it.
    if (eng::GameObject* root = _root.Get(); root && !root->IsBeingDestroyed()) return root;
    eng::GameObject* root = eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), ROOT_NAME);
    _root = root;
    return root;
}

eng::AudioSource* AudioManager::BgmSource() {
    if (eng::AudioSource* source = _bgmSource.Get(); source && !source->IsBeingDestroyed()) return source;
    eng::GameObject* player = eng::GameObject::Create(BGM_PLAYER_NAME, Root());
    auto* source = player->AddComponent<eng::AudioSource>();
    source->SetLoop(true);
    // A source made later has to take over the current switch; SetOnBGM mutes just the source of
    // its time.
    source->SetMute(!_onBGM);
    _bgmSource = source;
    return source;
}

std::vector<eng::AudioSource*> AudioManager::Sources() {
    // Cleared of dead entries on each call, so the pointers are meant for use at once and not for
    // keeping.
    std::erase_if(_sources, [](const auto& s) { return !s.IsUsable(); });
    std::vector<eng::AudioSource*> out;
    for (const auto& s : _sources)
        out.push_back(s.Get());
    return out;
}

void AudioManager::SetOnBGM(bool on) {
    _onBGM = on;
    BgmSource()->SetMute(!on);
    WriteSwitch(BGM_KEY, on);
}

void AudioManager::SetOnSFX(bool on) {
    _onSFX = on;
    for (eng::AudioSource* source : Sources())
        source->SetMute(!on);
    WriteSwitch(SFX_KEY, on);
    eng::KeyValueStore::Save();
}

void AudioManager::SetOnVibe(bool on) {
    _onVibe = on;
    Haptic::SetUsing(on);
    WriteSwitch(VIBE_KEY, on);
    eng::KeyValueStore::Save();
}

void AudioManager::SetOnMergeAlert(bool on) {
    _onMergeAlert = on;
    WriteSwitch(MERGE_KEY, on);
    eng::KeyValueStore::Save();
    // Raised without an item, so handlers have to accept null, also during Initialize.
    GameEvents::OnItemSelect.Raise(nullptr);
}

void AudioManager::PlayBGM(BGMType bgm, float volume, bool replay) {
    if (bgm == BGMType::None) return;
    ResourceManager* resources = Resources();
    std::string name = Enums::ToString(bgm);
    auto clip = resources ? resources->Get<eng::AudioClip>("BGM_" + name) : nullptr;
    if (!clip) {
        eng::Log::ErrorF("[AudioManager] BGM {} not found", name);
        return;
    }
    eng::AudioSource* source = BgmSource();
    // Asking again for the clip already set does not restart it unless replay is true.
    if (source->Clip() == clip && !replay) return;
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
}

void AudioManager::PlaySFX(SFXType sfx, float volume) {
    if (sfx == SFXType::None || !_onSFX) return;
    double now = eng::Time::TimeSinceStart();
    if (auto last = _lastSFXPlayTimes.find(sfx);
        last != _lastSFXPlayTimes.end() && now - last->second < MIN_PLAY_INTERVAL)
        return;
    // Stamped before the clip is looked up, so a missing clip is also logged at most once per
    // interval.
    _lastSFXPlayTimes[sfx] = now;

    std::vector<eng::AudioSource*> sources = Sources();
    auto idle =
        std::find_if(sources.begin(), sources.end(), [](eng::AudioSource* s) { return !s->IsPlaying(); });
    // NewSource sets no mute state, which fits because this point is reached only with effects on.
    eng::AudioSource* source = idle != sources.end() ? *idle : NewSource();

    std::string name = Enums::ToString(sfx);
    ResourceManager* resources = Resources();
    auto clip = resources ? resources->Get<eng::AudioClip>("SFX_" + name) : nullptr;
    if (!clip) {
        eng::Log::ErrorF("[AudioManager] SFX {} not found", name);
        return;
    }
    source->SetVolume(volume);
    source->SetClip(clip);
    source->Play();
}

void AudioManager::MergeSFX(int itemValue) {
    if (itemValue < 1) return;
    // Value 1 gives the enum entry 0 and value 3 the entry 2; values past Merge_8 share its sound.
    // The entries from 0 to Merge_8 therefore have to stay in merge order.
    PlaySFX(static_cast<SFXType>(std::min(itemValue - 1, static_cast<int>(SFXType::Merge_8))), 1);
}

eng::AudioSource* AudioManager::NewSource() {
    // The number is the count of live sources: the first is 00, and if one of 00 to 02 is
    // destroyed, the next is 02 again.
    size_t index = Sources().size();
    eng::GameObject* player = eng::GameObject::Create(fmt::format("SFX Player {:02}", index), Root());
    auto* source = player->AddComponent<eng::AudioSource>();
    source->SetVolume(1);
    source->SetLoop(false);
    _sources.emplace_back(source);
    return source;
}
