#pragma once
/// The asset catalogue at run time: labels loaded over frames and released, assets counted per label that
/// holds them, and lookup of loaded assets by kind and key (sprites by name across the loaded atlases).
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetOperation.h"
#include "engine/assets/SettingsAsset.h"

namespace eng {

class Renderer;
class SpriteAtlas;
struct Sprite;

enum class LabelState : uint8_t { Unloaded, Loading, Loaded, Failed };

/// Loads the asset at a location; an empty value with error set on failure.
using AssetLoader = std::function<std::any(const AssetLocation& location, std::string& error)>;

class Assets {
public:
    /// Assets a label load takes on per frame.
    static constexpr int ASSETS_PER_FRAME = 4;

    /// Reads the catalogue (see AssetCatalogue) from the current roots. It completes at once; the handle is
    /// there so callers can wait on it the same way as on a label load.
    static std::shared_ptr<AssetOperation> Initialize();
    static bool IsReady();
    /// Atlas textures are made on this renderer; without one, atlases fail to load.
    static void SetRenderer(Renderer* renderer);
    /// On: a label's atlases are read and decoded on the workers while frames go on, the label waiting for
    /// them. Off (the default): a frame that comes to an atlas waits for its read, so a run whose frames do
    /// not follow the clock (headless, tests) loads in the same frames every time.
    static void SetReadsOverlapFrames(bool on);
    /// Replaces how a kind is loaded (the audio module's clips are plugged in here). A kind without a loader
    /// only checks that its file exists and holds its path (Get<std::string>).
    static void SetLoader(AssetKind kind, AssetLoader loader);

    static std::vector<std::string> Labels();
    static std::vector<AssetLocation> Locations(std::string_view label, AssetKind kind);
    /// Where the catalogue has an asset, in whichever label lists it first.
    static std::optional<AssetLocation> FindLocation(AssetKind kind, std::string_view key);

    /// Starts loading every asset of the label, ASSETS_PER_FRAME a frame (all at once without a running
    /// engine): atlases first, audio clips and skeletons last. Any failure fails the label: it stays
    /// unloaded, every failure is named, and it can be loaded again. Loading a label that is loaded or
    /// loading gives its handle.
    static std::shared_ptr<AssetOperation> LoadLabel(const std::string& label);
    /// Starts reading and decoding the label's atlases on the workers, so a LoadLabel later finds them read
    /// or under way (no renderer is needed yet). An unknown label does nothing; LoadLabel reports it.
    static void PrefetchAtlases(const std::string& label);
    /// Unloads the label's assets that no other loaded label holds. A release while loading takes effect when
    /// the load finishes.
    static void ReleaseLabel(std::string_view label);
    static LabelState GetLabelState(std::string_view label);
    /// True once a loading label has loaded everything but its audio clips and skeletons (loaded last, as
    /// only playing needs them), so a screen built from it draws whole; true when it is loaded.
    static bool ScreenAssetsLoaded(std::string_view label);
    /// Runs one frame's share of the pending loads (the frame loop calls it).
    static void Update();

    static bool IsLoaded(AssetKind kind, std::string_view key);
    /// A loaded asset as T; null when it is not loaded or is not a T. Sprites are Get<const Sprite>(Sprite,
    /// name).
    template <class T> static std::shared_ptr<T> Get(AssetKind kind, std::string_view key) {
        if constexpr (std::is_same_v<T, const Sprite>)
            if (kind == AssetKind::Sprite) return FindSpriteShared(key);
        const std::any* value = FindLoaded(kind, key);
        if (!value) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<T>>(value)) return *p;
        if constexpr (std::is_base_of_v<SettingsAsset, T>)
            if (auto* p = std::any_cast<std::shared_ptr<SettingsAsset>>(value))
                return std::dynamic_pointer_cast<T>(*p);
        return nullptr;
    }
    static std::shared_ptr<SpriteAtlas> GetAtlas(std::string_view key);
    /// A sprite of any loaded atlas, else a loose sprite; null (no log) when none has it.
    static const Sprite* FindSprite(std::string_view name);
    /// The same, keeping its atlas alive while the handle lives; a loose sprite of that name when no atlas
    /// has it.
    static std::shared_ptr<const Sprite> FindSpriteShared(std::string_view name);
    /// Only the loaded loose sprite (a catalogue "sprite" entry) of that name; null (no log) when none.
    static std::shared_ptr<const Sprite> FindLooseSprite(std::string_view name);
    /// Number of loaded assets (each counted once however many labels hold it).
    static int LoadedCount();

    /// Drops every label, asset, loader and the catalogue (shutdown and tests).
    static void Reset();

private:
    static const std::any* FindLoaded(AssetKind kind, std::string_view key);
};

} // namespace eng
