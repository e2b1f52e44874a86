/*
 * Keeps the books on which labels hold which assets and answers lookups from them. LoadLabel waits
 * for the catalogue, then records each loaded asset through Hold, and ReleaseNow walks the same
 * entries back, dropping an asset's record when its last holder goes. Atlases also feed a name map
 * and a sprite cache that GetSprite reads, so both are updated whenever an atlas comes or goes.
 * The routines share this state without locks and can interleave at their awaits, which is why the
 * loading flags and release ids exist.
 */
#include "frame/assets/ResourceManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>

#include "engine/async/FrameWaits.h"

namespace {

/// Kinds recorded per label, in load order; atlases come after them.
constexpr eng::AssetKind LOADED_KINDS[] = {
    eng::AssetKind::Prefab,   eng::AssetKind::AudioClip, eng::AssetKind::Settings, eng::AssetKind::Text,
    eng::AssetKind::Skeleton, eng::AssetKind::Timeline,  eng::AssetKind::Sprite};

// ReleaseNow splits this text at the colon to get the kind and the key back.
std::string Entry(eng::AssetKind kind, std::string_view key) {
    return std::string(eng::AssetKindName(kind)) + ":" + std::string(key);
}

std::string WithoutClone(std::string name) {
    static constexpr std::string_view CLONE = "(Clone)";
    // The search starts from the front after each cut, so repeated suffixes go too:
    // "gem(Clone)(Clone)" becomes "gem(Clone)", then "gem".
    for (size_t at = name.find(CLONE); at != std::string::npos; at = name.find(CLONE))
        name.erase(at, CLONE.size());
    return name;
}

} // namespace

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() {
    _lifetime.Cancel();
}

std::string ResourceManager::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is freed with free once copied; on
    // failure the pointer is null, which free accepts, and the raw name is used instead. The cuts
    // below turn "eng::AudioClip" into "AudioClip".
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.rfind("const ", 0) == 0) name.erase(0, 6);
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

bool ResourceManager::Initialize() {
    if (!CoreManager::Initialize()) return false;
    auto task = InitializeAsync();
    // Tied to the manager's lifetime before it is let go, because the routine uses members after
    // each await.
    task.StopOn(_lifetime.Token());
    task.Forget("ResourceManager start-up");
    return true;
}

eng::Task<> ResourceManager::InitializeAsync() {
    try {
        if (!eng::Assets::IsReady()) {
            auto init = eng::Assets::Initialize();
            // The operation is captured by value, so it lives as long as the predicate that polls
            // it.
            std::function<bool()> done = [init] { return init->IsDone(); };
            co_await eng::WaitUntil(done);
        }
        // Labels load one after another. The first failure throws to the handler below, so
        // _isInitialized stays false and Get keeps returning null.
        for (const auto& label : _coreLabels)
            if (!co_await LoadLabel(label))
                throw std::runtime_error("the label '" + label + "' did not load");
        _isInitialized = true;
        eng::Log::Info("[ResourceManager] All Resources loaded successfully.");
    } catch (const eng::OperationCanceledException&) {
        // Passed on so that a cancelled start-up is not logged as a failed one.
        throw;
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[ResourceManager] Initialization failed: {}", e.what());
    }
}

eng::Task<bool> ResourceManager::LoadLabel(std::string label) {
    auto task = LoadLabelAsync(std::move(label));
    task.StopOn(_lifetime.Token());
    return task;
}

eng::Task<bool> ResourceManager::LoadLabelAsync(std::string label) {
    // This comes before the loaded test: a label waiting for its release still counts as loaded,
    // and without the cancel the caller would be told true and lose the assets a frame later.
    if (_labelUnloadTokens.count(label)) {
        CancelPendingRelease(label);
        eng::Log::Info("[ResourceManager] Cancelled pending unload for label '" + label + "'");
    }
    if (IsLabelLoaded(label)) {
        eng::Log::Info("[ResourceManager] Label '" + label + "' is already loaded");
        co_return true;
    }
    if (_labelLoadingState[label]) {
        eng::Log::Info("[ResourceManager] Label '" + label + "' is already loading, waiting...");
        // A named predicate: GCC 12 mishandles lambda temporaries inside a co_await expression.
        std::function<bool()> loading = [this, label] { return _labelLoadingState[label]; };
        co_await eng::WaitWhile(loading);
        // The flag drops on success and on failure alike, so the outcome is read from the label's
        // record, which a failed load does not create.
        co_return IsLabelLoaded(label);
    }

    // Set before the first await, so that another load of this label arriving meanwhile waits
    // instead of starting its own.
    _labelLoadingState[label] = true;
    eng::Log::Info("[ResourceManager] Loading label '" + label + "'...");
    std::shared_ptr<eng::AssetOperation> op = eng::Assets::LoadLabel(label);
    if (!op->IsDone()) {
        std::function<bool()> done = [op] { return op->IsDone(); };
        co_await eng::WaitUntil(done);
    }
    if (!op->Succeeded()) {
        // The catalogue keeps nothing of a failed label, so a later load starts afresh.
        _labelLoadingState[label] = false;
        eng::Log::ErrorF("[ResourceManager] Failed to load label '{}': {}", label, op->FailureText());
        co_return false;
    }
    // Creates the entry even when the label turns out to hold no assets, because IsLabelLoaded
    // tests for the entry and not for its contents.
    _labelToResourceKeys[label];
    for (eng::AssetKind kind : LOADED_KINDS)
        RecordKind(label, kind);
    RecordAtlases(label);
    _handles[label] = op;
    // Cleared after the records are complete; there is no await in between, so a waiting load sees
    // the finished state.
    _labelLoadingState[label] = false;
    eng::Log::Info("[ResourceManager] Label '" + label + "' loaded successfully");
    co_return true;
}

bool ResourceManager::Hold(const std::string& label, eng::AssetKind kind, const std::string& key) {
    auto& entries = _labelToResourceKeys[label];
    std::string entry = Entry(kind, key);
    // A label counts once per asset. With two labels holding the same key the count is 2, and
    // recording it again for either one leaves it at 2.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return false;
    entries.push_back(std::move(entry));
    ++_resources[kind][key];
    return true;
}

void ResourceManager::RecordKind(const std::string& label, eng::AssetKind kind) {
    int loaded = 0;
    for (const auto& location : eng::Assets::Locations(label, kind)) {
        // The catalogue's locations are filtered by what is really loaded, so an asset that is
        // listed but absent gets no hold.
        if (!eng::Assets::IsLoaded(kind, location.key)) continue;
        Hold(label, kind, location.key);
        ++loaded;
    }
    if (loaded > 0)
        eng::Log::InfoF("[ResourceManager] Loaded {} {} assets with label '{}'.", loaded,
                        eng::AssetKindName(kind), label);
}

void ResourceManager::RecordAtlases(const std::string& label) {
    auto locations = eng::Assets::Locations(label, eng::AssetKind::Atlas);
    if (locations.empty()) return;
    int atlases = 0;
    int sprites = 0;
    for (const auto& location : locations) {
        std::shared_ptr<eng::SpriteAtlas> atlas = eng::Assets::GetAtlas(location.key);
        if (!atlas) continue;
        Hold(label, eng::AssetKind::Atlas, location.key);
        _atlasCache[location.key] = atlas;
        // Replacing lets the atlas recorded last win when two atlases have a sprite of the same
        // name.
        MapSprites(location.key, *atlas, true);
        ++atlases;
        sprites += atlas->Count();
    }
    eng::Log::InfoF("[ResourceManager] Loaded {} atlases ({} sprites) with label '{}'.", atlases, sprites,
                    label);
}

// Lookups use the name without "(Clone)", while the location keeps the sprite's own name, which
// the atlas is asked for. With replace false, names already mapped stay as they are.
void ResourceManager::MapSprites(const std::string& atlasKey, const eng::SpriteAtlas& atlas, bool replace) {
    for (const auto& sprite : atlas.Sprites()) {
        std::string name = WithoutClone(sprite.name);
        if (!replace && _spriteToAtlasMap.count(name)) continue;
        _spriteToAtlasMap[name] = {atlasKey, sprite.name};
        // A sprite cached under this name may come from the atlas mapped before, so the next
        // lookup has to fetch it anew.
        _spriteFromAtlasCache.erase(name);
    }
}

std::shared_ptr<const eng::Sprite> ResourceManager::GetSprite(std::string_view name) {
    if (auto it = _spriteFromAtlasCache.find(name); it != _spriteFromAtlasCache.end()) return it->second;
    if (auto it = _spriteToAtlasMap.find(name); it != _spriteToAtlasMap.end()) {
        auto atlas = _atlasCache.find(it->second.atlas);
        if (atlas != _atlasCache.end() && atlas->second->Contains(it->second.sprite)) {
            // This shared pointer points at the sprite but shares ownership of the atlas, so a
            // sprite still in use keeps its atlas alive after DropAtlas has removed it from the
            // cache.
            std::shared_ptr<const eng::Sprite> sprite(atlas->second,
                                                      atlas->second->GetSprite(it->second.sprite));
            _spriteFromAtlasCache.emplace(std::string(name), sprite);
            return sprite;
        }
    }
    // Loose sprites are not cached here; the hold is tested at each lookup, so they stop being
    // found once their last label is released.
    if (IsHeld(eng::AssetKind::Sprite, name))
        if (auto loose = eng::Assets::FindLooseSprite(name)) return loose;
    eng::Log::Warning("[ResourceManager] Sprite not found: " + std::string(name));
    return nullptr;
}

std::shared_ptr<const eng::Sprite> ResourceManager::GetBoardItemSprite(int group, int value) {
    if (!_artNames.boardItem) {
        eng::Log::ErrorF("[ResourceManager] GetBoardItemSprite({}, {}): no item table", group, value);
        return nullptr;
    }
    const std::optional<std::string> name = _artNames.boardItem(group, value);
    if (!name) {
        eng::Log::ErrorF("[ResourceManager] GetBoardItemSprite({}, {}): no such item", group, value);
        return nullptr;
    }
    return GetSprite(*name);
}

std::string ResourceManager::CharacterSpriteName(int characterId) const {
    return _artNames.character ? _artNames.character(characterId) : std::string();
}

bool ResourceManager::IsHeld(eng::AssetKind kind, std::string_view key) const {
    auto bucket = _resources.find(kind);
    return bucket != _resources.end() && bucket->second.count(key) > 0;
}

void ResourceManager::CancelPendingRelease(const std::string& label) {
    auto it = _labelUnloadTokens.find(label);
    if (it == _labelUnloadTokens.end()) return;
    // The entry is taken out of the map before the cancel, so that whatever the cancel sets off
    // finds the map already updated.
    PendingRelease pending = std::move(it->second);
    _labelUnloadTokens.erase(it);
    pending.source.Cancel();
}

void ResourceManager::ReleaseLabel(const std::string& label) {
    CancelPendingRelease(label);
    // Tells this release from earlier ones of the same label. If release 1 is replaced by release
    // 2, the entry carries id 2, and routine 1 leaves it alone when it ends.
    uint64_t id = ++_nextReleaseId;
    PendingRelease& pending = _labelUnloadTokens[label];
    pending.id = id;
    auto task = ReleaseLabelAsync(label, pending.source.Token(), id);
    task.StopOn(_lifetime.Token());
    task.Forget("ResourceManager release");
}

eng::Task<> ResourceManager::ReleaseLabelAsync(std::string label, eng::CancellationToken token, uint64_t id) {
    try {
        co_await eng::NextFrame(token);
        // Cancellation can show up as a set token here or as an exception from the await; both end
        // without releasing anything.
        if (token.IsCancellationRequested()) {
            eng::Log::Info("[ResourceManager] Unload cancelled for label '" + label + "'");
        } else if (_labelLoadingState[label]) {
            eng::Log::Warning("[ResourceManager] Cannot release '" + label + "' - currently loading!");
        } else {
            eng::Log::Info("[ResourceManager] Releasing label '" + label + "'...");
            ReleaseNow(label);
            eng::Log::Info("[ResourceManager] Label '" + label + "' released successfully");
        }
    } catch (const eng::OperationCanceledException&) {
        eng::Log::Info("[ResourceManager] Release cancelled for label '" + label + "'");
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[ResourceManager] Failed to release label '{}': {}", label, e.what());
    }
    // Runs after success, refusal, cancellation and handled failure alike, and removes the entry
    // just when it still belongs to this release.
    if (auto it = _labelUnloadTokens.find(label); it != _labelUnloadTokens.end() && it->second.id == id)
        _labelUnloadTokens.erase(it);
}

void ResourceManager::ReleaseNow(const std::string& label) {
    if (auto handle = _handles.find(label); handle != _handles.end()) {
        eng::Assets::ReleaseLabel(label);
        _handles.erase(handle);
    }
    auto keys = _labelToResourceKeys.find(label);
    if (keys == _labelToResourceKeys.end()) return;
    // Moved out and erased first, so the label already counts as not loaded while its holds are
    // given back.
    std::vector<std::string> entries = std::move(keys->second);
    _labelToResourceKeys.erase(keys);
    for (const auto& entry : entries) {
        size_t colon = entry.find(':');
        if (colon == std::string::npos || entry.find(':', colon + 1) != std::string::npos) continue;
        auto kind = eng::ParseAssetKind(std::string_view(entry).substr(0, colon));
        if (!kind) continue;
        std::string key = entry.substr(colon + 1);
        auto bucket = _resources.find(*kind);
        if (bucket == _resources.end()) continue;
        auto held = bucket->second.find(key);
        // An asset held by two labels goes from 2 to 1 on the first release and is kept; the
        // second takes it to 0, and its record is dropped below.
        if (held == bucket->second.end() || --held->second > 0) continue;
        bucket->second.erase(held);
        if (*kind == eng::AssetKind::Atlas) DropAtlas(key);
    }
}

void ResourceManager::DropAtlas(const std::string& atlas) {
    auto cached = _atlasCache.find(atlas);
    if (cached == _atlasCache.end()) return;
    for (auto it = _spriteToAtlasMap.begin(); it != _spriteToAtlasMap.end();) {
        if (it->second.atlas == atlas) {
            // The cached sprite goes with its mapping, since GetSprite looks in the cache first
            // and would go on serving it.
            _spriteFromAtlasCache.erase(it->first);
            it = _spriteToAtlasMap.erase(it);
        } else {
            ++it;
        }
    }
    // Removed before the loop below, which would otherwise map the dropped atlas's sprites again.
    _atlasCache.erase(cached);
    // A sprite name that another loaded atlas also has is found there again.
    for (const auto& [key, other] : _atlasCache)
        MapSprites(key, *other, false);
}

void ResourceManager::ClearCache() {
    auto pending = std::move(_labelUnloadTokens);
    _labelUnloadTokens.clear();
    // The member map is already empty here, so a routine that ends through its cancelled token
    // finds no entry to remove.
    for (auto& [label, release] : pending)
        release.source.Cancel();
    for (const auto& [label, op] : _handles)
        eng::Assets::ReleaseLabel(label);
    _handles.clear();
    _resources.clear();
    _labelToResourceKeys.clear();
    _atlasCache.clear();
    _spriteToAtlasMap.clear();
    _spriteFromAtlasCache.clear();
    _labelLoadingState.clear();
    eng::Log::Info("[ResourceManager] Cache cleared.");
}
