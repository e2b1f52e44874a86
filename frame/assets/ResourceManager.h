#pragma once
/// Loads the labelled assets the game draws, spawns or plays from the engine's catalogue, and answers typed
/// lookups by name; sprites are found by name across the loaded labels' atlases.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetOperation.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "frame/assets/ResourcePath.h"
#include "frame/managers/CoreManager.h"

namespace eng {
class AudioClip;
class SkeletonData;
class TimelineAsset;
} // namespace eng

/// Which catalogue kind a looked-up type lives in. Templates are `const eng::PrefabAsset`, sprites
/// `const eng::Sprite`, skeletons `const eng::SkeletonData`, timelines `const eng::TimelineAsset`; every
/// settings type shares the settings kind.
template <class T> struct ResourceKindOf {
    static_assert(std::is_base_of_v<eng::SettingsAsset, T>, "no asset kind holds this type");
    static constexpr eng::AssetKind KIND = eng::AssetKind::Settings;
};
template <> struct ResourceKindOf<const eng::PrefabAsset> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::Prefab;
};
template <> struct ResourceKindOf<eng::AudioClip> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::AudioClip;
};
template <> struct ResourceKindOf<eng::TextAsset> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::Text;
};
template <> struct ResourceKindOf<eng::SpriteAtlas> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::Atlas;
};
template <> struct ResourceKindOf<const eng::Sprite> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::Sprite;
};
template <> struct ResourceKindOf<const eng::SkeletonData> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::Skeleton;
};
template <> struct ResourceKindOf<const eng::TimelineAsset> {
    static constexpr eng::AssetKind KIND = eng::AssetKind::Timeline;
};

/// Main thread only; every await resumes on the frame loop. An asset that two loaded labels hold stays until
/// both are released. A label that fails to load is reported as failed, keeps nothing and can be loaded
/// again.
class ResourceManager : public CoreManager {
public:
    ResourceManager();
    ~ResourceManager() override;

    /// On the first call starts loading the core labels without waiting; true on that call only.
    bool Initialize() override;
    /// True once the core labels are loaded; never reset.
    bool IsInitialized() const { return _isInitialized; }

    /// Loads one label; true when it is loaded (also when it already was). A second load of a label that is
    /// loading waits for the first and reports its outcome.
    eng::Task<bool> LoadLabel(std::string label);
    /// Releases the label one frame later, unless a load or another release of it comes first.
    void ReleaseLabel(const std::string& label);
    bool IsLabelLoaded(std::string_view label) const { return _labelToResourceKeys.count(label) > 0; }

    /// The loaded asset of type T under key; null (with a warning before start-up is done, else an error
    /// for an unknown key) when there is none.
    template <class T> std::shared_ptr<T> Get(std::string_view key) {
        if (!_isInitialized) {
            eng::Log::WarningF("[ResourceManager] Get<{}>({}): Not initialized yet!", TypeName(typeid(T)),
                               key);
            return nullptr;
        }
        if constexpr (std::is_same_v<T, const eng::Sprite>) {
            return GetSprite(key);
        } else {
            if (IsHeld(ResourceKindOf<T>::KIND, key))
                return eng::Assets::Get<T>(ResourceKindOf<T>::KIND, key);
            eng::Log::ErrorF("[ResourceManager] Get<{}>({}): Key not found.", TypeName(typeid(T)), key);
            return nullptr;
        }
    }
    /// The kind of T holds the key (no start-up test, no log).
    template <class T> bool IsExist(std::string_view key) const {
        return IsHeld(ResourceKindOf<T>::KIND, key);
    }

    /// From the loaded atlases, each sprite taken out once and then served from the cache, else the loaded
    /// loose sprite of that name; null and a warning when neither has it.
    std::shared_ptr<const eng::Sprite> GetSprite(std::string_view name);
    /// The sprite the item table names for the item level, with "_c" for a chest that goes away when used
    /// up; null and an error when the table or the row is missing.
    std::shared_ptr<const eng::Sprite> GetBoardItemSprite(int group, int value);

    /// The sprite names the game's tables give. The tables belong to the game data; the composition root
    /// hands the lookups in.
    struct ArtNames {
        /// The item level's sprite name, "_c" already added for a used-up chest; nothing when the table lacks
        /// the level.
        std::function<std::optional<std::string>(int group, int value)> boardItem;
        /// The story character's sprite name; empty when the table lacks the character.
        std::function<std::string(int characterId)> character;
    };
    void SetArtNames(ArtNames names) { _artNames = std::move(names); }
    /// Empty without a character lookup.
    std::string CharacterSpriteName(int characterId) const;

    /// Cancels pending releases, releases every label and forgets every asset; IsInitialized stays.
    void ClearCache();

    /// The unqualified class name of a type, as log lines and default template names use it.
    static std::string TypeName(const std::type_info& type);

private:
    struct PendingRelease {
        eng::CancellationSource source;
        uint64_t id = 0;
    };
    /// Where a sprite name (without "(Clone)") is found.
    struct SpriteLocation {
        std::string atlas;
        std::string sprite;
    };

    eng::Task<> InitializeAsync();
    eng::Task<bool> LoadLabelAsync(std::string label);
    eng::Task<> ReleaseLabelAsync(std::string label, eng::CancellationToken token, uint64_t id);
    void RecordKind(const std::string& label, eng::AssetKind kind);
    void RecordAtlases(const std::string& label);
    /// Adds the label's hold on an asset; false when the label already held it.
    bool Hold(const std::string& label, eng::AssetKind kind, const std::string& key);
    void ReleaseNow(const std::string& label);
    void DropAtlas(const std::string& atlas);
    void MapSprites(const std::string& atlasKey, const eng::SpriteAtlas& atlas, bool replace);
    bool IsHeld(eng::AssetKind kind, std::string_view key) const;
    void CancelPendingRelease(const std::string& label);

    /// Per kind, per key: how many loaded labels hold the asset (the asset itself stays in the catalogue).
    std::map<eng::AssetKind, std::map<std::string, int, std::less<>>> _resources;
    /// Per label, the catalogue load it holds.
    std::map<std::string, std::shared_ptr<eng::AssetOperation>, std::less<>> _handles;
    /// Per label, one "kind:key" entry per asset it holds.
    std::map<std::string, std::vector<std::string>, std::less<>> _labelToResourceKeys;
    std::map<std::string, std::shared_ptr<eng::SpriteAtlas>, std::less<>> _atlasCache;
    std::map<std::string, SpriteLocation, std::less<>> _spriteToAtlasMap;
    std::map<std::string, std::shared_ptr<const eng::Sprite>, std::less<>> _spriteFromAtlasCache;
    std::map<std::string, PendingRelease, std::less<>> _labelUnloadTokens;
    std::map<std::string, bool, std::less<>> _labelLoadingState;
    std::vector<std::string> _coreLabels{ResourcePath::LABEL_BASE};
    bool _isInitialized = false;
    ArtNames _artNames;

    uint64_t _nextReleaseId = 0;
    /// Cancelled on destruction: the manager's routines never resume after it is gone.
    eng::CancellationSource _lifetime;
};
