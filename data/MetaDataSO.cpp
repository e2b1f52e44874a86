#include "data/MetaDataSO.h"

#include <algorithm>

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

void MetaDataSO::EnsureCache() const {
    if (_isCacheBuilt) return;
    for (const auto& row : properties) {
        if (!row) continue;
        _chapterCache[row->chapter].push_back(row.get());
        _sceneCache[{row->chapter, row->scene}].push_back(row.get());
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
    return _chapterCache.empty() ? 1 : _chapterCache.rbegin()->first;
}

MetaDataSO::Rows MetaDataSO::GetChapterProperties(uint32_t chapter) const {
    EnsureCache();
    auto it = _chapterCache.find(chapter);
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
