#pragma once
/// The decoration table: per chapter, scene and group the decoration spots, with lookups by chapter, scene
/// and group. The caches are built by the first lookup and dropped by Clear, AddItem and ClearCache.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "data/BaseDataSo.h"
#include "data/MetaProperty.h"
#include "data/OrderedMap.h"

class MetaDataSO : public BaseDataSo {
public:
    using Row = MetaProperty;
    using Rows = std::vector<const MetaProperty*>;

    /// The rows in table order; a null entry (a row of another class) is skipped by every lookup.
    std::vector<std::shared_ptr<MetaProperty>> properties;

    void ClearCache();
    void Clear() override;
    /// Appends the row (another class appends a null entry) and drops the caches.
    void AddItem(std::shared_ptr<ICsvGenerate> item) override;
    /// Drops, with an error log each, the rows the decoration game cannot play: a price of 0 or less, a
    /// spot id already used in its scene, a group repeated, and rows past a gap in the chapter, scene or
    /// group numbers (each must run 1, 2, 3...). The loader runs it once the rows are in.
    void OnLoaded();

    bool IsChapterExist(uint32_t chapter) const;
    /// The highest chapter number; 1 for an empty table.
    uint32_t GetMaxChapter() const;
    /// The chapter's rows in table order; empty when none.
    Rows GetChapterProperties(uint32_t chapter) const;
    /// Scene to that scene's rows of the chapter, scenes in order of first appearance.
    OrderedMap<uint32_t, Rows> GetChapterPropDic(uint32_t chapter) const;
    Rows GetSceneProperties(uint32_t chapter, uint32_t scene) const;
    /// Group to that group's rows of the scene, groups in order of first appearance.
    OrderedMap<uint32_t, Rows> GetScenePropDic(uint32_t chapter, uint32_t scene) const;
    /// The row of the group (a later duplicate wins), or null.
    const MetaProperty* GetGroup(uint32_t chapter, uint32_t scene, uint32_t group) const;
    const MetaProperty* GetCurrentGroup(uint32_t currentChapter, uint32_t currentScene,
                                        uint32_t currentGroup) const;
    /// The spot's number within its chapter from 1: the spots of earlier scenes and groups, plus the spots of
    /// its own group with a lower id, plus 1; -1 when the chapter has no rows.
    int GetDecoIndexInChapter(uint32_t chapter, uint32_t scene, uint32_t group, uint32_t decoId) const;

private:
    void EnsureCache() const;

    mutable std::map<uint32_t, Rows> _chapterCache;
    mutable std::map<std::pair<uint32_t, uint32_t>, Rows> _sceneCache;
    mutable std::map<std::tuple<uint32_t, uint32_t, uint32_t>, const MetaProperty*> _groupCache;
    mutable bool _isCacheBuilt = false;
};
