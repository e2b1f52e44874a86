/*
 * Tracks the player's position as chapter, scene and group, the completion of decorations, and a
 * snapshot of counters from the first start of each chapter. The Advance methods move the position
 * forward and reset the finer levels; the meta table then tells which chapters are open and what
 * the current group costs. SetChapterStart stores the running totals once, and
 * GetChapterCumulativeInfo subtracts them from the present ones. Decoration records are created on
 * first use under a key of chapter, scene and id, while the table decides which of them count for
 * a chapter. The table and the action log are fetched when first needed and then kept.
 */
#include "data/Prefs/MetaPrefs.h"

#include <fmt/format.h>

#include "data/LoadTable.h"
#include "data/MetaDataSO.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/GameLibrary.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Clock.h"

// The texts are the field names in the save, so renaming a member must leave its text unchanged.
const eng::NrbfClass<InfoSnapShot>& InfoSnapShot::NrbfDescribe() {
    static const auto c = eng::NrbfClass<InfoSnapShot>("InfoSnapShot", GAME_LIBRARY)
                              .Field("startTicks", &InfoSnapShot::startTicks)
                              .Field("mergeCount", &InfoSnapShot::mergeCount)
                              .Field("spawnCount", &InfoSnapShot::spawnCount)
                              .Field("usedEnergy", &InfoSnapShot::usedEnergy)
                              .Field("usedGold", &InfoSnapShot::usedGold)
                              .Field("usedDia", &InfoSnapShot::usedDia)
                              .Field("expCount", &InfoSnapShot::expCount)
                              .Field("adCount", &InfoSnapShot::adCount)
                              .Field("orderCount", &InfoSnapShot::orderCount)
                              .Field("startLevel", &InfoSnapShot::startLevel)
                              .Field("newCollectionItem", &InfoSnapShot::newCollectionItem)
                              .Field("dailyQuestCount", &InfoSnapShot::dailyQuestCount)
                              .Field("mergePassIndex", &InfoSnapShot::mergePassIndex);
    return c;
}

const eng::NrbfClass<MetaSceneDecoData>& MetaSceneDecoData::NrbfDescribe() {
    static const auto c = eng::NrbfClass<MetaSceneDecoData>("MetaSceneDecoData", GAME_LIBRARY)
                              .Field("chapterId", &MetaSceneDecoData::chapterId)
                              .Field("sceneId", &MetaSceneDecoData::sceneId)
                              .Field("decoId", &MetaSceneDecoData::decoId)
                              .Field("isCompleted", &MetaSceneDecoData::isCompleted)
                              .Field("isExpReceived", &MetaSceneDecoData::isExpReceived);
    return c;
}

MetaPrefs::MetaPrefs() : PrefData(KEY) {
    Clear();
}

const MetaDataSO* MetaPrefs::Table() {
    // A failed load leaves the pointer null, so the next call tries again; callers have to handle
    // null.
    if (!_metaTable) _metaTable = LoadTable<MetaDataSO>(TABLE_PATH);
    return _metaTable.get();
}

ActionLogPrefs* MetaPrefs::ActionLog() {
    // A borrowed pointer, kept to spare the lookup; OnDeserialized resets it.
    if (!_actionPrefs) _actionPrefs = Prefs::Get<ActionLogPrefs>();
    return _actionPrefs;
}

// Does not check the table for a further group; that decision lies with the caller.
uint32_t MetaPrefs::AdvanceGroup() {
    _group.SetValue(_group.Value() + 1);
    OnChanged();
    return _group.Value();
}

// From chapter 2, scene 3, group 4 this leads to chapter 2, scene 4 and the initial group.
void MetaPrefs::AdvanceScene() {
    _scene.SetValue(_scene.Value() + 1);
    _group.SetValue(INITIAL_GROUP);
    OnChanged();
}

uint32_t MetaPrefs::AdvanceChapter() {
    _chapter.SetValue(_chapter.Value() + 1);
    // Scene and group count within their chapter, so both start over.
    _scene.SetValue(INITIAL_SCENE);
    _group.SetValue(INITIAL_GROUP);
    OnChanged();
    return _chapter.Value();
}

bool MetaPrefs::IsChapterUnlocked(uint32_t chapter) {
    const MetaDataSO* table = Table();
    // Being reached is not enough: a chapter without rows in the table stays locked, as happens
    // when the player advances past the last one. Without a table everything is locked.
    return chapter <= _chapter.Value() && table && !table->GetChapterProperties(chapter).empty();
}

std::vector<uint32_t> MetaPrefs::GetUnlockedChapters() {
    std::vector<uint32_t> chapters;
    // Chapters count from 1. With the player in chapter 3 and rows for 1 and 2 only, the result is
    // 1, 2.
    for (uint32_t chapter = 1; chapter <= _chapter.Value(); ++chapter)
        if (IsChapterUnlocked(chapter)) chapters.push_back(chapter);
    return chapters;
}

bool MetaPrefs::SetViewingChapter(uint32_t chapter) {
    if (!IsChapterUnlocked(chapter)) return false;
    // The chapter on screen is not part of the save, so the record is not marked dirty. A refused
    // chapter leaves the previous one in place.
    _viewingChapter = chapter;
    return true;
}

int64_t MetaPrefs::GetCurrentDecoCost() {
    const MetaDataSO* table = Table();
    const MetaProperty* row =
        table ? table->GetGroup(_chapter.Value(), _scene.Value(), _group.Value()) : nullptr;
    // 0 stands for both a free group and a position without a row, so the cost alone does not show
    // whether a group exists.
    return row ? row->decoGold : 0;
}

void MetaPrefs::SetChapterStart(uint32_t chapter) {
    // The first start wins: entering the chapter again must not move the baseline that
    // GetChapterCumulativeInfo subtracts.
    if (_chapterStartInfo.count(chapter)) return;
    const ActionLogPrefs* log = ActionLog();
    // Without an action log every counter starts at 0. The empty second argument has to match the
    // one in GetChapterCumulativeInfo, so that both read the same totals.
    auto count = [log](GameActionType type) { return log ? log->GetCumulativeCount(type, "") : 0; };
    InfoSnapShot snapshot;
    snapshot.startTicks = eng::UtcClock::NowTicks();
    snapshot.mergeCount = count(GameActionType::MERGE);
    snapshot.usedEnergy = count(GameActionType::USE_ENERGY);
    snapshot.usedGold = count(GameActionType::USE_GOLD);
    snapshot.usedDia = count(GameActionType::USE_DIA);
    snapshot.expCount = count(GameActionType::ADD_EXP);
    snapshot.adCount = count(GameActionType::SHOW_AD);
    snapshot.orderCount = count(GameActionType::ORDER_COMPLETE);
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    snapshot.startLevel = play ? play->Level().Value() : 0;
    _chapterStartInfo.emplace(chapter, snapshot);
    // Saved with the record, so a chapter's duration counts from its first entry across restarts.
    OnChanged();
}

std::optional<InfoSnapShot> MetaPrefs::GetChapterCumulativeInfo(uint32_t chapter) {
    auto it = _chapterStartInfo.find(chapter);
    // A chapter that was never started gives no result, as opposed to a snapshot full of zeros.
    if (it == _chapterStartInfo.end()) return std::nullopt;
    const InfoSnapShot& start = it->second;
    const ActionLogPrefs* log = ActionLog();
    auto count = [log](GameActionType type) { return log ? log->GetCumulativeCount(type, "") : 0; };
    InfoSnapShot diff;
    diff.startTicks = eng::UtcClock::NowTicks() - start.startTicks;
    // 120 merges at the start and 150 now give 30. A counter added here must also be filled in
    // SetChapterStart, or its full total would appear as the difference.
    diff.mergeCount = count(GameActionType::MERGE) - start.mergeCount;
    diff.usedEnergy = count(GameActionType::USE_ENERGY) - start.usedEnergy;
    diff.usedGold = count(GameActionType::USE_GOLD) - start.usedGold;
    diff.usedDia = count(GameActionType::USE_DIA) - start.usedDia;
    diff.expCount = count(GameActionType::ADD_EXP) - start.expCount;
    diff.adCount = count(GameActionType::SHOW_AD) - start.adCount;
    diff.orderCount = count(GameActionType::ORDER_COMPLETE) - start.orderCount;
    // Copied, not subtracted: the result carries the level the player had at the start of the
    // chapter.
    diff.startLevel = start.startLevel;
    return diff;
}

std::string MetaPrefs::GetDecoKey(uint32_t chapter, uint32_t scene, uint32_t id) {
    // The separators keep keys apart: chapter 1, scene 12 and chapter 11, scene 2 give "1_12_3"
    // and "11_2_3" for id 3. The keys are saved with the map, so a new format would no longer find
    // old entries.
    return fmt::format("{}_{}_{}", chapter, scene, id);
}

MetaSceneDecoData& MetaPrefs::GetDecoData(uint32_t chapter, uint32_t scene, uint32_t id) {
    // The lookup inserts a missing key, so merely asking for a decoration adds a record to the
    // map. The null check below covers new keys as well as entries stored as null.
    std::shared_ptr<MetaSceneDecoData>& entry = _decoDatas[GetDecoKey(chapter, scene, id)];
    if (!entry) {
        entry = std::make_shared<MetaSceneDecoData>();
        entry->chapterId = chapter;
        entry->sceneId = scene;
        entry->decoId = id;
    }
    // SetDecoCompleted sets isCompleted after this check has run, so the experience flag follows
    // at the next fetch of the completed decoration.
    if (entry->isCompleted && !entry->isExpReceived) entry->isExpReceived = true;
    return *entry;
}

void MetaPrefs::SetDecoCompleted(uint32_t chapter, uint32_t scene, uint32_t decoId, bool isCompleted) {
    GetDecoData(chapter, scene, decoId).isCompleted = isCompleted;
    OnChanged();
}

// Counts ids in the table, whether or not a record exists for them, which makes it the upper bound
// for GetChapterDecoCompletedCount.
int MetaPrefs::GetChapterDecoTotalCount(uint32_t chapter) {
    const MetaDataSO* table = Table();
    if (!table) return 0;
    int total = 0;
    for (const MetaProperty* row : table->GetChapterProperties(chapter))
        if (row) total += int(row->decoItems.size());
    return total;
}

int MetaPrefs::GetChapterDecoCompletedCount(uint32_t chapter) {
    const MetaDataSO* table = Table();
    if (!table) return 0;
    int completed = 0;
    for (const MetaProperty* row : table->GetChapterProperties(chapter)) {
        if (!row) continue;
        for (uint32_t id : row->decoItems) {
            // Uses find instead of GetDecoData, so counting neither creates records nor touches
            // the experience flag. Records whose id is not listed in the table are left out.
            auto it = _decoDatas.find(GetDecoKey(chapter, row->scene, id));
            if (it != _decoDatas.end() && it->second && it->second->isCompleted) ++completed;
        }
    }
    return completed;
}

void MetaPrefs::ResetChapterDecoData(uint32_t chapter) {
    for (auto& [key, entry] : _decoDatas)
        if (entry && entry->chapterId == chapter) entry->isCompleted = false;
    OnChanged();
}

// Leaves the loaded table and the action log pointer alone, and does not mark the record dirty
// itself.
void MetaPrefs::Clear() {
    _decoDatas.clear();
    _chapter = PrefValue<uint32_t>(INITIAL_CHAPTER, this);
    _scene = PrefValue<uint32_t>(INITIAL_SCENE, this);
    _group = PrefValue<uint32_t>(INITIAL_GROUP, this);
    _chapterStartInfo.clear();
    _viewingChapter = INITIAL_CHAPTER;
}

// Gives the position values this record as their owner; a further PrefValue member belongs here
// too.
void MetaPrefs::RebindPrefValues() {
    _chapter.Rebind(this);
    _scene.Rebind(this);
    _group.Rebind(this);
}

void MetaPrefs::OnDeserialized() {
    PrefData::OnDeserialized();
    // Not saved: a record read back has no chapter on screen and fetches the action log again.
    _viewingChapter = 0;
    _actionPrefs = nullptr;
}

// The viewed chapter, the table and the action log pointer are left out because they exist only at
// run time.
const eng::NrbfClass<MetaPrefs>& MetaPrefs::NrbfDescribe() {
    static const auto c = eng::NrbfClass<MetaPrefs>(KEY, GAME_LIBRARY)
                              .Field("_chapter", &MetaPrefs::_chapter)
                              .Field("_scene", &MetaPrefs::_scene)
                              .Field("_group", &MetaPrefs::_group)
                              .Field("_decoDatas", &MetaPrefs::_decoDatas)
                              .Field("_chapterStartInfo", &MetaPrefs::_chapterStartInfo);
    return c;
}
