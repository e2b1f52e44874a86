#pragma once
/// The save record of the decoration game: the frontier (chapter, scene, group), the spots bought, and the
/// counters when each chapter was first entered.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Prefs/InfoSnapShot.h"
#include "data/Prefs/MetaSceneDecoData.h"
#include "data/Prefs/PrefData.h"
#include "data/Prefs/PrefValue.h"

class ActionLogPrefs;
class MetaDataSO;

class MetaPrefs final : public PrefData {
public:
    static constexpr const char* KEY = "MetaPrefs";
    static constexpr uint32_t INITIAL_CHAPTER = 1;
    static constexpr uint32_t INITIAL_SCENE = 1;
    static constexpr uint32_t INITIAL_GROUP = 1;
    static constexpr const char* TABLE_PATH = "DataSO/meta";

    MetaPrefs();

    PrefValue<uint32_t>& Chapter() { return _chapter; }
    PrefValue<uint32_t>& Scene() { return _scene; }
    PrefValue<uint32_t>& Group() { return _group; }
    uint32_t FrontierChapter() const { return _chapter.Value(); }
    /// The chapter on screen: 1 in a new record, 0 after a load until SetViewingChapter.
    uint32_t ViewingChapter() const { return _viewingChapter; }
    bool IsViewingFrontier() const { return _viewingChapter == _chapter.Value(); }

    /// Each marks the record dirty.
    uint32_t AdvanceGroup();
    void AdvanceScene();
    uint32_t AdvanceChapter();

    /// Not above the frontier and present in the meta table.
    bool IsChapterUnlocked(uint32_t chapter);
    std::vector<uint32_t> GetUnlockedChapters();
    /// Only an unlocked chapter; false and no change otherwise.
    bool SetViewingChapter(uint32_t chapter);
    /// The gold price of the current group's row; 0 without one.
    int64_t GetCurrentDecoCost();

    /// Keeps the first snapshot of a chapter; taking one marks the record dirty.
    void SetChapterStart(uint32_t chapter);
    /// Now minus the chapter's snapshot (elapsed ticks, counter differences, the start level); none when the
    /// chapter has no snapshot.
    std::optional<InfoSnapShot> GetChapterCumulativeInfo(uint32_t chapter);

    static std::string GetDecoKey(uint32_t chapter, uint32_t scene, uint32_t id);
    /// The stored entry, else a new one stored without marking the record; a completed entry without its
    /// experience flag gets it (also unmarked).
    MetaSceneDecoData& GetDecoData(uint32_t chapter, uint32_t scene, uint32_t id);
    void SetDecoCompleted(uint32_t chapter, uint32_t scene, uint32_t decoId, bool isCompleted);
    int GetChapterDecoTotalCount(uint32_t chapter);
    int GetChapterDecoCompletedCount(uint32_t chapter);
    /// Every stored spot of the chapter becomes not bought (experience flags stay); marks the record dirty.
    void ResetChapterDecoData(uint32_t chapter);
    bool IsChapterCompleted(uint32_t chapter) const { return chapter < _chapter.Value(); }
    uint32_t GetCompletedChapterCount() const { return _chapter.Value() - 1; }

    /// Chapter, scene and group 1, no spots, no snapshots, viewing chapter 1.
    void Clear() override;

    static const eng::NrbfClass<MetaPrefs>& NrbfDescribe();

protected:
    void RebindPrefValues() override;
    void OnDeserialized() override;

private:
    const MetaDataSO* Table();
    ActionLogPrefs* ActionLog();

    PrefValue<uint32_t> _chapter;
    PrefValue<uint32_t> _scene;
    PrefValue<uint32_t> _group;
    std::map<std::string, std::shared_ptr<MetaSceneDecoData>> _decoDatas;
    std::map<uint32_t, InfoSnapShot> _chapterStartInfo;
    ActionLogPrefs* _actionPrefs = nullptr;
    uint32_t _viewingChapter = 0;
    std::shared_ptr<MetaDataSO> _metaTable;
};
