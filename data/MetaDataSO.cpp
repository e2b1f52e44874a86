/*
 * Holds the decoration rows and answers lookups from three maps keyed by chapter, by chapter and
 * scene, and by all three numbers. Loading fills the rows through AddItem, then OnLoaded filters
 * them. Lookups call EnsureCache, which fills the maps from the rows on demand. The maps store raw
 * pointers to rows that the properties list owns, so code that edits that list directly must call
 * ClearCache before the next lookup.
 */
#include "data/MetaDataSO.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/base/Log.h"

namespace {

void LogDropped(const MetaProperty& row, std::string_view why) {
    eng::Log::ErrorF("[MetaDataSO] Row chapter {} scene {} group {} skipped: {}", row.chapter, row.scene,
                     row.group, why);
}

/// The numbers 1..n of the set without a gap; everything from the first missing number on is left out.
uint32_t ContiguousEnd(const std::set<uint32_t>& numbers) {
    // Stops at the first number missing: {1, 2, 4} gives 2, and {2, 3} gives 0 because 1 is
    // absent.
    uint32_t end = 0;
    while (numbers.contains(end + 1))
        ++end;
    return end;
}

} // namespace

void MetaDataSO::ClearCache() {
    _chapterCache.clear();
    _sceneCache.clear();
    _groupCache.clear();
    _isCacheBuilt = false;
}

void MetaDataSO::Clear() {
    properties.clear();
    ClearCache();
}

void MetaDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    properties.push_back(std::dynamic_pointer_cast<MetaProperty>(item));
    ClearCache();
}

void MetaDataSO::OnLoaded() {
    // Row checks first, in table order: the first row of a group or spot id wins.
    std::vector<std::shared_ptr<MetaProperty>> kept;
    // Both sets include chapter and scene in the key, so group numbers and spot ids may repeat in
    // another scene.
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> groups;
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> spots;
    for (const auto& row : properties) {
        if (!row) continue;
        // Zero has to be refused here: the gap check below only drops numbers above the end of the
        // run, and 0 is never above it.
        if (row->chapter == 0 || row->scene == 0 || row->group == 0) {
            LogDropped(*row, "chapter, scene and group numbers start at 1");
            continue;
        }
        if (row->decoGold <= 0) {
            LogDropped(*row, "the price must be above 0");
            continue;
        }
        // A row refused by the checks above has not claimed its key, so a later row of the same
        // group can still take the place.
        if (!groups.insert({row->chapter, row->scene, row->group}).second) {
            LogDropped(*row, "the group is listed twice");
            continue;
        }
        // Repeats inside this row show up in its own set, repeats of earlier kept rows in the
        // scene's spots. The ids are added to the spots only once the whole row passes, so a
        // refused row reserves none.
        std::set<uint32_t> own;
        bool unique = true;
        for (uint32_t id : row->decoItems)
            if (!own.insert(id).second || spots.contains({row->chapter, row->scene, id})) unique = false;
        if (!unique) {
            // Gives the group number back, so that a later row with valid spots can still use it.
            groups.erase({row->chapter, row->scene, row->group});
            LogDropped(*row, "a spot id is used twice in its scene");
            continue;
        }
        for (uint32_t id : row->decoItems)
            spots.insert({row->chapter, row->scene, id});
        kept.push_back(row);
    }

    // The frontier moves one chapter, scene or group at a time, so a number past a gap is never reached.
    // Dropping a scene's last group can open a gap in the scenes, hence the repeat.
    for (bool dropped = true; dropped;) {
        dropped = false;
        // Rebuilt from the surviving rows on each pass. Say scenes 1 and 3 are complete and scene
        // 2 has only group 2: the first pass drops scene 2, the second sees scenes {1, 3} and
        // drops scene 3, the third drops nothing and ends the loop.
        std::set<uint32_t> chapters;
        std::map<uint32_t, std::set<uint32_t>> scenes;
        std::map<std::pair<uint32_t, uint32_t>, std::set<uint32_t>> groupNumbers;
        for (const auto& row : kept) {
            chapters.insert(row->chapter);
            scenes[row->chapter].insert(row->scene);
            groupNumbers[{row->chapter, row->scene}].insert(row->group);
        }
        std::vector<std::shared_ptr<MetaProperty>> next;
        for (const auto& row : kept) {
            const char* gap = nullptr;
            if (row->chapter > ContiguousEnd(chapters))
                gap = "the chapter numbers do not run 1, 2, 3... up to it";
            else if (row->scene > ContiguousEnd(scenes[row->chapter]))
                gap = "the scene numbers do not run 1, 2, 3... up to it";
            else if (row->group > ContiguousEnd(groupNumbers[{row->chapter, row->scene}]))
                gap = "the group numbers do not run 1, 2, 3... up to it";
            if (gap) {
                LogDropped(*row, gap);
                dropped = true;
            } else {
                next.push_back(row);
            }
        }
        kept = std::move(next);
    }
    properties = std::move(kept);
    // The assignment above can free dropped rows, so map entries still pointing to them have to
    // go.
    ClearCache();
}

void MetaDataSO::EnsureCache() const {
    if (_isCacheBuilt) return;
    for (const auto& row : properties) {
        if (!row) continue;
        _chapterCache[row->chapter].push_back(row.get());
        _sceneCache[{row->chapter, row->scene}].push_back(row.get());
        // Assignment keeps the last row of a repeated group here, while OnLoaded keeps the first;
        // once OnLoaded has run no repeats are left.
        _groupCache[{row->chapter, row->scene, row->group}] = row.get();
    }
    _isCacheBuilt = true;
}

bool MetaDataSO::IsChapterExist(uint32_t chapter) const {
    EnsureCache();
    return _chapterCache.contains(chapter);
}

uint32_t MetaDataSO::GetMaxChapter() const {
    EnsureCache();
    // The map is sorted by key, so its last entry has the highest chapter.
    return _chapterCache.empty() ? 1 : _chapterCache.rbegin()->first;
}

MetaDataSO::Rows MetaDataSO::GetChapterProperties(uint32_t chapter) const {
    EnsureCache();
    auto it = _chapterCache.find(chapter);
    // The caller gets its own list, but the rows in it stay valid only as long as the table keeps
    // them.
    return it == _chapterCache.end() ? Rows{} : it->second;
}

OrderedMap<uint32_t, MetaDataSO::Rows> MetaDataSO::GetChapterPropDic(uint32_t chapter) const {
    OrderedMap<uint32_t, Rows> scenes;
    for (const MetaProperty* row : GetChapterProperties(chapter))
        scenes[row->scene].push_back(row);
    return scenes;
}

MetaDataSO::Rows MetaDataSO::GetSceneProperties(uint32_t chapter, uint32_t scene) const {
    EnsureCache();
    auto it = _sceneCache.find({chapter, scene});
    return it == _sceneCache.end() ? Rows{} : it->second;
}

OrderedMap<uint32_t, MetaDataSO::Rows> MetaDataSO::GetScenePropDic(uint32_t chapter, uint32_t scene) const {
    OrderedMap<uint32_t, Rows> groups;
    for (const MetaProperty* row : GetSceneProperties(chapter, scene))
        groups[row->group].push_back(row);
    return groups;
}

const MetaProperty* MetaDataSO::GetGroup(uint32_t chapter, uint32_t scene, uint32_t group) const {
    EnsureCache();
    auto it = _groupCache.find({chapter, scene, group});
    return it == _groupCache.end() ? nullptr : it->second;
}

const MetaProperty* MetaDataSO::GetCurrentGroup(uint32_t currentChapter, uint32_t currentScene,
                                                uint32_t currentGroup) const {
    return GetGroup(currentChapter, currentScene, currentGroup);
}

int MetaDataSO::GetDecoIndexInChapter(uint32_t chapter, uint32_t scene, uint32_t group,
                                      uint32_t decoId) const {
    // The position comes from comparing numbers, not from table order. With group 1 holding spots
    // {1, 2, 3} and group 2 {4, 5, 6} in scene 1, spot 5 of group 2 gives 3 + 1 + 1 = 5. The id
    // itself is not looked up, so the caller must pass one that belongs to the group.
    const Rows rows = GetChapterProperties(chapter);
    if (rows.empty()) return -1;
    int sum = 0;
    for (const MetaProperty* row : rows) {
        if (row->scene < scene || (row->scene == scene && row->group < group))
            sum += static_cast<int>(row->decoItems.size());
        else if (row->scene == scene && row->group == group)
            sum += static_cast<int>(
                std::ranges::count_if(row->decoItems, [decoId](uint32_t id) { return id < decoId; }));
    }
    return sum + 1;
}
