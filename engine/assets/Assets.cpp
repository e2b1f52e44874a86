/*
 * Loads the catalogue's labels a few assets per frame and counts, for each loaded asset, the holds
 * that labels have on it. LoadLabel sorts a label's locations into a LabelRecord and hooks Update
 * to the engine's frame; Update runs Advance, which takes assets through LoadOne, and Finish then
 * settles the label's state. All of this shares the one State behind S(). Worker tasks do not
 * touch that State: they hand decoded atlas data back through futures. Lookups search the same
 * asset map, so an asset can be found as soon as it is loaded, before its label is done.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <optional>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteAtlas.h"

namespace eng {

/// The loader's side of an operation handle.
struct AssetOperationWriter {
    static void SetProgress(AssetOperation& op, float progress) { op.SetProgress(progress); }
    static void AddFailure(AssetOperation& op, AssetFailure failure) { op.AddFailure(std::move(failure)); }
};

namespace {
using W = AssetOperationWriter;

// Identity of a loaded asset. Two labels that list the same kind and key share one entry, whatever
// path each gives.
struct AssetId {
    AssetKind kind;
    std::string key;
    // Kind is compared first, so the assets of a kind sit together in the map, ordered by key.
    bool operator<(const AssetId& o) const { return kind != o.kind ? kind < o.kind : key < o.key; }
};

struct LoadedAsset {
    // Holds a shared_ptr to the asset. any_cast matches the exact type, so a loader has to store
    // the very pointer type that Get asks for.
    std::any value;
    /// Loaded labels (and labels being loaded) that hold it.
    int refs = 0;
};

// One label's load from request to release. In the Unloaded and Failed states held is empty, so
// LoadLabel can overwrite the record without losing counts.
struct LabelRecord {
    LabelState state = LabelState::Unloaded;
    // Kept after the load ends, so a repeated LoadLabel returns the same handle.
    std::shared_ptr<AssetOperation> op;
    // The label's locations in load order; filled by LoadLabel and emptied by Finish.
    std::vector<AssetLocation> pending;
    // Index in pending of the first asset not yet taken on.
    size_t next = 0;
    /// What this label holds a count on.
    std::vector<AssetId> held;
    // Set by a release that arrives during the load; a new LoadLabel before the end takes it back.
    bool releaseWhenDone = false;
};

struct State {
    AssetCatalogue catalogue;
    bool ready = false;
    // Not owned; whoever sets it has to keep it alive while atlases or sprites are loaded.
    Renderer* renderer = nullptr;
    std::map<AssetKind, AssetLoader> loaders;
    std::map<AssetId, LoadedAsset> assets;
    std::map<std::string, LabelRecord, std::less<>> labels;
    Engine* pumpEngine = nullptr;
    // Zero means no handler is registered. One handler serves all loading labels.
    int pumpHandler = 0;
    /// Atlas files being read and decoded on the workers, by path; the main thread only makes the texture.
    std::map<std::string, std::shared_future<SpriteAtlasFile>, std::less<>> atlasReads;
    bool readsOverlapFrames = false;
};

State& S() {
    static State state;
    return state;
}

std::optional<Json> ReadJson(const AssetLocation& loc, std::string& error) {
    auto text = AssetRoots::ReadText(loc.path);
    if (!text) {
        error = text.ErrorText();
        return std::nullopt;
    }
    auto json = ParseJson(text.Value());
    if (!json) {
        error = "'" + loc.path + "' is not valid JSON at byte " + std::to_string(json.Err().position) + ": " +
                json.Err().message;
        return std::nullopt;
    }
    return std::move(json).Value();
}

std::any LoadBuiltIn(const AssetLocation& loc, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(loc.path, ec)) {
        error = "file not found: " + loc.path;
        return {};
    }
    switch (loc.kind) {
    // Uses the data a worker has read if there is some, else reads the file here. The texture is
    // made in this call in both cases.
    case AssetKind::Atlas: {
        if (!S().renderer) {
            error = "no renderer to make the atlas texture on";
            return {};
        }
        std::shared_ptr<SpriteAtlas> atlas;
        if (auto read = S().atlasReads.find(loc.path); read != S().atlasReads.end()) {
            // get() blocks until the worker is done. With overlapping reads on, Advance has
            // already held the label back until the result was ready.
            SpriteAtlasFile file = read->second.get();
            // The decoded data is used once; a later load of this atlas, after a release, has to
            // read the file anew.
            S().atlasReads.erase(read);
            atlas = SpriteAtlas::Create(*S().renderer, file);
        } else {
            atlas = SpriteAtlas::Load(*S().renderer, loc.path);
        }
        if (!atlas) {
            error = "cannot load the atlas '" + loc.path + "'";
            return {};
        }
        return atlas;
    }
    case AssetKind::Prefab: {
        auto json = ReadJson(loc, error);
        if (!json) return {};
        if (!json->is_object()) {
            error = "'" + loc.path + "' is not a JSON object";
            return {};
        }
        // Stored as a pointer to const, so it is found by Get<const PrefabAsset> and not by
        // Get<PrefabAsset>.
        return std::shared_ptr<const PrefabAsset>(std::make_shared<PrefabAsset>(PrefabAsset{loc.key, *json}));
    }
    case AssetKind::Settings: {
        auto json = ReadJson(loc, error);
        if (!json) return {};
        auto settings = SettingsTypes::Read(*json, loc.path);
        if (!settings) {
            error = "cannot read settings from '" + loc.path + "'";
            return {};
        }
        return settings;
    }
    case AssetKind::Text: {
        auto text = AssetRoots::ReadText(loc.path);
        if (!text) {
            error = text.ErrorText();
            return {};
        }
        return std::make_shared<TextAsset>(std::move(text).Value());
    }
    case AssetKind::Sprite: {
        if (!S().renderer) {
            error = "no renderer to make the sprite texture on";
            return {};
        }
        auto sprite = SpriteAtlas::LoadLooseSprite(*S().renderer, loc.path, loc.key, error);
        if (!sprite) return {};
        return sprite;
    }
    // These kinds have no reader here: the value is just the path, and a loader set with SetLoader
    // does the real work.
    case AssetKind::AudioClip:
    case AssetKind::Skeleton:
    case AssetKind::Timeline:
        break;
    }
    return std::make_shared<std::string>(loc.path);
}

// A loader set for the kind takes over entirely, including the check that the file exists. What it
// throws as a std::exception becomes the error text, so one bad asset fails its label and does not
// break the frame.
std::any LoadOne(const AssetLocation& loc, std::string& error) {
    auto it = S().loaders.find(loc.kind);
    if (it == S().loaders.end()) return LoadBuiltIn(loc, error);
    try {
        std::any value = it->second(loc, error);
        // Advance judges success by the value alone; this makes sure that the failure it reports
        // has a reason.
        if (!value.has_value() && error.empty()) error = "the loader gave nothing";
        return value;
    } catch (const std::exception& e) {
        error = std::string("the loader threw: ") + e.what();
        return {};
    }
}

// Takes one hold away and unloads the asset with the last one: refs 2 becomes 1 and stays, 1
// becomes 0 and the entry goes. Code that still has a shared_ptr keeps the object itself alive.
void Drop(const AssetId& id) {
    auto it = S().assets.find(id);
    if (it == S().assets.end()) return;
    if (--it->second.refs <= 0) S().assets.erase(it);
}

// A label that lists an asset twice has its id in held twice and counted twice, so dropping every
// entry balances exactly.
void ReleaseHeld(LabelRecord& rec) {
    for (const auto& id : rec.held)
        Drop(id);
    rec.held.clear();
}

// Settles the label's state but leaves op->Finish() to the caller, since completion handlers may
// load or release labels and must see the final state.
void Finish(const std::string& name, LabelRecord& rec) {
    auto op = rec.op;
    rec.pending.clear();
    rec.next = 0;
    if (!op->Failures().empty()) {
        // A failed label gives back what it did load, so it holds nothing and a retry starts from
        // zero.
        ReleaseHeld(rec);
        rec.state = LabelState::Failed;
        Log::ErrorF("[Assets] label '{}' failed to load:\n{}", name, op->FailureText());
    } else {
        rec.state = LabelState::Loaded;
    }
    // A release asked for during the load is carried out now. A label that failed keeps the Failed
    // state, so the error stays visible to GetLabelState.
    if (rec.releaseWhenDone) {
        rec.releaseWhenDone = false;
        ReleaseHeld(rec);
        if (rec.state == LabelState::Loaded) rec.state = LabelState::Unloaded;
    }
    W::SetProgress(*op, 1);
}

bool BuiltInAtlas(const AssetLocation& loc) {
    return loc.kind == AssetKind::Atlas && !S().loaders.contains(AssetKind::Atlas);
}

/// Starts reading the label's atlases that are not loaded on the workers, so decoding their images does not
/// hold up frames. Without a scheduler they are read when their turn comes.
void StartAtlasReads(const std::vector<AssetLocation>& locations) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) return;
    for (const AssetLocation& loc : locations) {
        // A loader set for atlases does its own reading, and a path already in the map is being
        // read or waits to be used, so a prefetch followed by LoadLabel reads the file once.
        if (!BuiltInAtlas(loc) || S().atlasReads.contains(loc.path)) continue;
        if (S().assets.contains(AssetId{loc.kind, loc.key})) continue;
        auto promise = std::make_shared<std::promise<SpriteAtlasFile>>();
        S().atlasReads.emplace(loc.path, promise->get_future().share());
        // The task captures its own copy of the path and a share of the promise, nothing from
        // State, so Reset can drop the future while the task still runs.
        scheduler->Workers().Run([promise, path = loc.path] {
            try {
                promise->set_value(SpriteAtlas::Read(path));
            } catch (const std::exception& e) {
                SpriteAtlasFile failed;
                failed.jsonPath = path;
                failed.error = std::string("reading failed: ") + e.what();
                promise->set_value(std::move(failed));
            }
        });
    }
}

/// Clips and skeletons are only needed when something plays them; every other kind may be needed to build
/// or draw a screen.
bool PlayedOnly(AssetKind kind) {
    return kind == AssetKind::AudioClip || kind == AssetKind::Skeleton;
}

/// The order a label loads in: atlases first (their reads started at once), then what else a screen is built
/// from, then what is only played.
int LoadRank(const AssetLocation& loc) {
    if (loc.kind == AssetKind::Atlas) return 0;
    return PlayedOnly(loc.kind) ? 2 : 1;
}

/// An atlas whose read has not finished yet: the label waits for it without blocking the frame.
bool AtlasStillReading(const AssetLocation& loc) {
    // With overlap off this says no even for an unfinished read; LoadBuiltIn then blocks on it,
    // which keeps the frame in which each asset loads the same from run to run.
    if (!S().readsOverlapFrames || !BuiltInAtlas(loc)) return false;
    auto read = S().atlasReads.find(loc.path);
    return read != S().atlasReads.end() &&
           read->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Loads up to budget assets of the label; true when it has finished.
bool Advance(LabelRecord& rec, int budget) {
    for (; budget > 0 && rec.next < rec.pending.size(); --budget) {
        // Checked before next moves on, so the same atlas is tried again next frame. Assets behind
        // it wait too, which keeps the load order.
        if (AtlasStillReading(rec.pending[rec.next])) return false;
        // Each asset uses up budget, also one that is already loaded or that fails. Ten assets at
        // four a frame bring next to 4, 8 and 10, so the third call returns true.
        const AssetLocation& loc = rec.pending[rec.next++];
        AssetId id{loc.kind, loc.key};
        auto it = S().assets.find(id);
        if (it != S().assets.end()) {
            // Already loaded, by another label or by a duplicate entry in this one: only another
            // hold is taken.
            ++it->second.refs;
            rec.held.push_back(id);
        } else {
            std::string error;
            std::any value = LoadOne(loc, error);
            if (value.has_value()) {
                S().assets[id] = LoadedAsset{std::move(value), 1};
                rec.held.push_back(id);
            } else {
                // The load goes on after a failure, so that the handle ends up naming every asset
                // that failed and not just the first.
                W::AddFailure(*rec.op, {loc.kind, loc.key, error});
            }
        }
        W::SetProgress(*rec.op, float(rec.next) / float(rec.pending.size()));
    }
    return rec.next >= rec.pending.size();
}

void StopPump() {
    State& s = S();
    // The handler is removed only if its engine is still the current one; otherwise the stored
    // pointer may refer to an engine that is gone, and it is just forgotten.
    if (s.pumpHandler && s.pumpEngine == Engine::Current() && s.pumpEngine)
        s.pumpEngine->RemovePhaseHandler(s.pumpHandler);
    s.pumpHandler = 0;
    s.pumpEngine = nullptr;
}

void StartPump() {
    State& s = S();
    Engine* engine = Engine::Current();
    // A different current engine means the old handler no longer drives the loads, so a new one is
    // registered there.
    if (s.pumpHandler && s.pumpEngine == engine) return;
    s.pumpEngine = engine;
    s.pumpHandler = engine->AddPhaseHandler(FramePhase::Update, [] { Assets::Update(); });
}

} // namespace

std::shared_ptr<AssetOperation> Assets::Initialize() {
    auto op = std::make_shared<AssetOperation>();
    State& s = S();
    if (!s.catalogue.Read()) Log::Warning("[Assets] no catalogue could be read; no label has assets");
    // Set even when nothing could be read: LoadLabel then reports its label as unknown and does
    // not read the catalogue again on each call.
    s.ready = true;
    op->Finish();
    return op;
}

bool Assets::IsReady() {
    return S().ready;
}

void Assets::SetRenderer(Renderer* renderer) {
    S().renderer = renderer;
}

void Assets::SetReadsOverlapFrames(bool on) {
    S().readsOverlapFrames = on;
}

// An empty loader removes the entry, which brings back the built-in handling of that kind.
void Assets::SetLoader(AssetKind kind, AssetLoader loader) {
    if (loader)
        S().loaders[kind] = std::move(loader);
    else
        S().loaders.erase(kind);
}

std::vector<std::string> Assets::Labels() {
    std::vector<std::string> out;
    for (const auto& l : S().catalogue.Labels())
        out.push_back(l.name);
    return out;
}

std::vector<AssetLocation> Assets::Locations(std::string_view label, AssetKind kind) {
    std::vector<AssetLocation> out;
    if (const auto* l = S().catalogue.Find(label))
        for (const auto& a : l->assets)
            if (a.kind == kind) out.push_back(a);
    return out;
}

std::optional<AssetLocation> Assets::FindLocation(AssetKind kind, std::string_view key) {
    if (const AssetLocation* loc = S().catalogue.FindLocation(kind, key)) return *loc;
    return std::nullopt;
}

// Asks for a label and returns its handle. Calls are not counted: after two loads of a label, a
// single ReleaseLabel unloads it.
std::shared_ptr<AssetOperation> Assets::LoadLabel(const std::string& label) {
    State& s = S();
    if (!s.ready) Initialize();
    LabelRecord& rec = s.labels[label];
    if (rec.state == LabelState::Loaded || rec.state == LabelState::Loading) {
        // Someone wants the label again, so a release waiting for the end of the load is
        // cancelled.
        rec.releaseWhenDone = false;
        return rec.op;
    }
    // A retry gets a new record and a new handle; the handle of the earlier attempt keeps its own
    // failures.
    rec = LabelRecord{};
    rec.op = std::make_shared<AssetOperation>(label);
    auto op = rec.op;
    const AssetCatalogue::Label* entry = s.catalogue.Find(label);
    if (!entry) {
        op->AddFailure({std::nullopt, label, "no such label in the catalogue"});
        rec.state = LabelState::Failed;
        Log::ErrorF("[Assets] label '{}' is not in the catalogue", label);
        op->Finish();
        return op;
    }
    rec.pending = entry->assets;
    // Stable, so the catalogue's order holds within a rank: clip, prefab, atlas, text have ranks
    // 2, 1, 0, 1 and become atlas, prefab, text, clip.
    std::stable_sort(
        rec.pending.begin(), rec.pending.end(),
        [](const AssetLocation& a, const AssetLocation& b) { return LoadRank(a) < LoadRank(b); });
    rec.state = LabelState::Loading;
    // With no engine there are no frames to spread the work over, and an empty label has nothing
    // to wait for, so both finish inside this call and the handle comes back completed.
    if (!Engine::Current() || rec.pending.empty()) {
        Advance(rec, int(rec.pending.size()));
        Finish(label, rec);
        op->Finish();
        return op;
    }
    StartAtlasReads(rec.pending);
    StartPump();
    return op;
}

// Creates no label record and takes no holds. The decoded data stays in atlasReads until a load
// uses it or Reset drops it.
void Assets::PrefetchAtlases(const std::string& label) {
    State& s = S();
    if (!s.ready) Initialize();
    if (const AssetCatalogue::Label* entry = s.catalogue.Find(label)) StartAtlasReads(entry->assets);
}

void Assets::Update() {
    State& s = S();
    // Keeps a share of each handle, so a completion handler that reloads its label, and so
    // replaces rec.op, does not destroy the operation being finished.
    std::vector<std::pair<std::string, std::shared_ptr<AssetOperation>>> finished;
    bool pending = false;
    for (auto& [name, rec] : s.labels) {
        if (rec.state != LabelState::Loading) continue;
        if (Advance(rec, ASSETS_PER_FRAME)) {
            Finish(name, rec);
            finished.emplace_back(name, rec.op);
        } else {
            pending = true;
        }
    }
    // Has to come before the completion handlers: one that calls LoadLabel starts the pump again,
    // and stopping it afterwards would leave that load with nothing to drive it.
    if (!pending) StopPump();
    // Completion handlers run last: they may start or release labels.
    for (auto& [name, op] : finished)
        op->Finish();
}

void Assets::ReleaseLabel(std::string_view label) {
    auto it = S().labels.find(label);
    if (it == S().labels.end() || it->second.state == LabelState::Unloaded ||
        it->second.state == LabelState::Failed) {
        Log::WarningF("[Assets] release of label '{}', which is not loaded", label);
        return;
    }
    LabelRecord& rec = it->second;
    // The load is not cut short; Finish sees the flag and gives the holds back.
    if (rec.state == LabelState::Loading) {
        rec.releaseWhenDone = true;
        return;
    }
    ReleaseHeld(rec);
    rec.state = LabelState::Unloaded;
}

bool Assets::ScreenAssetsLoaded(std::string_view label) {
    auto it = S().labels.find(label);
    if (it == S().labels.end()) return false;
    const LabelRecord& rec = it->second;
    if (rec.state == LabelState::Loaded) return true;
    if (rec.state != LabelState::Loading) return false;
    // Looks only at what is still to come. With atlas, prefab, clip, clip pending, next at 1 gives
    // false because of the prefab, and next at 2 gives true.
    return std::all_of(rec.pending.begin() + std::ptrdiff_t(rec.next), rec.pending.end(),
                       [](const AssetLocation& loc) { return PlayedOnly(loc.kind); });
}

LabelState Assets::GetLabelState(std::string_view label) {
    auto it = S().labels.find(label);
    return it == S().labels.end() ? LabelState::Unloaded : it->second.state;
}

bool Assets::IsLoaded(AssetKind kind, std::string_view key) {
    // A sprite counts as loaded when any loaded atlas contains it, not only as a loose sprite.
    if (kind == AssetKind::Sprite) return FindSpriteShared(key) != nullptr;
    return FindLoaded(kind, key) != nullptr;
}

// The pointer leads into the asset map and is good only until that asset is dropped.
const std::any* Assets::FindLoaded(AssetKind kind, std::string_view key) {
    auto it = S().assets.find(AssetId{kind, std::string(key)});
    return it == S().assets.end() ? nullptr : &it->second.value;
}

std::shared_ptr<SpriteAtlas> Assets::GetAtlas(std::string_view key) {
    return Get<SpriteAtlas>(AssetKind::Atlas, key);
}

std::shared_ptr<const Sprite> Assets::FindSpriteShared(std::string_view name) {
    // Atlases are visited in key order, so if "enemies" and "ui" both have the name, the one in
    // "enemies" wins.
    for (auto& [id, asset] : S().assets) {
        if (id.kind != AssetKind::Atlas) continue;
        auto* atlas = std::any_cast<std::shared_ptr<SpriteAtlas>>(&asset.value);
        if (atlas && *atlas && (*atlas)->Contains(name))
            return std::shared_ptr<const Sprite>(*atlas, (*atlas)->GetSprite(name));
    }
    return FindLooseSprite(name);
}

std::shared_ptr<const Sprite> Assets::FindLooseSprite(std::string_view name) {
    const std::any* value = FindLoaded(AssetKind::Sprite, name);
    auto* sprite = value ? std::any_cast<std::shared_ptr<const Sprite>>(value) : nullptr;
    return sprite ? *sprite : nullptr;
}

// The handle ends with this call, so the raw pointer lasts only while the asset stays loaded or
// someone else keeps it alive.
const Sprite* Assets::FindSprite(std::string_view name) {
    return FindSpriteShared(name).get();
}

int Assets::LoadedCount() {
    return int(S().assets.size());
}

void Assets::Reset() {
    // Comes first, while the handler id is still known, so no later frame calls Update for labels
    // that are gone.
    StopPump();
    State& s = S();
    s.labels.clear();
    s.assets.clear();
    s.loaders.clear();
    // A read still running finishes into its own shared state.
    s.atlasReads.clear();
    s.readsOverlapFrames = false;
    s.catalogue.Clear();
    s.ready = false;
    s.renderer = nullptr;
}

} // namespace eng
