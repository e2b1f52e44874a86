/*
 * Answers the application frame's reads and writes by fetching the record concerned on each call
 * and keeping no pointer or copy between calls. Two helpers carry the rule for missing records:
 * reads go through Record, which is silent before start-up, and writes go through RecordForWrite,
 * which logs. Each method then only picks the record, the value and, for reads, the fallback.
 */
#include "data/Prefs/PrefsFrameRecords.h"

#include <algorithm>
#include <cctype>

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "data/QuestProperty.h"
#include "engine/base/Log.h"
#include "frame/utilities/Enums.h"

namespace {

/// The record while the save library runs, else null (Prefs::Get would log for every frame-level read).
template <class T> T* Record() {
    // TryGet tests the initialised flag before looking anything up, which keeps early reads
    // silent.
    return Prefs::TryGet<T>();
}

/// A write that cannot reach the records would be lost without a trace otherwise.
template <class T> T* RecordForWrite(std::string_view what) {
    T* record = Record<T>();
    if (!record)
        eng::Log::ErrorF("[FrameRecords] {}: the save records are not loaded; nothing was stored", what);
    // Null tells the caller to skip its write; the error is already logged here, so callers add
    // none of their own.
    return record;
}

// Gives the action type's text in lower case, for example "MERGE" becomes "merge".
std::string LowerName(GameActionType type) {
    std::string text = Enums::ToString(type);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The fallback is used at two levels: here when the records are not loaded, and inside the record,
// which receives it along with the key.
bool PrefsFrameRecords::GetBool(std::string_view key, bool fallback) const {
    const SimplePrefs* prefs = Record<SimplePrefs>();
    return prefs ? prefs->Get<bool>(std::string(key), fallback) : fallback;
}

// The key also serves as the text of the error log, so a lost write can be traced to its setting.
void PrefsFrameRecords::SetBool(std::string_view key, bool value) {
    if (SimplePrefs* prefs = RecordForWrite<SimplePrefs>(key)) prefs->Set<bool>(std::string(key), value);
}

int64_t PrefsFrameRecords::GetLong(std::string_view key, int64_t fallback) const {
    const SimplePrefs* prefs = Record<SimplePrefs>();
    return prefs ? prefs->Get<int64_t>(std::string(key), fallback) : fallback;
}

void PrefsFrameRecords::SetLong(std::string_view key, int64_t value) {
    if (SimplePrefs* prefs = RecordForWrite<SimplePrefs>(key)) prefs->Set<int64_t>(std::string(key), value);
}

// False can mean two things: the key is not stored, or the records are not loaded yet.
bool PrefsFrameRecords::HasKey(std::string_view key) const {
    const SimplePrefs* prefs = Record<SimplePrefs>();
    return prefs && prefs->HasKey(std::string(key));
}

void PrefsFrameRecords::ClearAllLifeCycles() {
    if (DLCPrefs* prefs = RecordForWrite<DLCPrefs>("ClearAllLifeCycles")) prefs->ClearAllLifeCycles();
}

// A result of 0 is also the answer before the records are loaded, so callers cannot tell the two
// apart by the number.
uint32_t PrefsFrameRecords::PlayerLevel() const {
    PlayPrefs* play = Record<PlayPrefs>();
    return play ? play->Level().Value() : 0;
}

int64_t PrefsFrameRecords::Energy() const {
    CurrencyPrefs* currency = Record<CurrencyPrefs>();
    return currency ? currency->Energy().Value() : 0;
}

int64_t PrefsFrameRecords::Gold() const {
    CurrencyPrefs* currency = Record<CurrencyPrefs>();
    return currency ? currency->Gold().Value() : 0;
}

int64_t PrefsFrameRecords::Dia() const {
    CurrencyPrefs* currency = Record<CurrencyPrefs>();
    return currency ? currency->Dia().Value() : 0;
}

// Chapter, scene and group fall back to the INITIAL constants of MetaPrefs rather than to 0, so an
// early caller sees the starting position.
int PrefsFrameRecords::CurrentChapter() const {
    MetaPrefs* meta = Record<MetaPrefs>();
    return meta ? int(meta->Chapter().Value()) : int(MetaPrefs::INITIAL_CHAPTER);
}

int PrefsFrameRecords::CurrentScene() const {
    MetaPrefs* meta = Record<MetaPrefs>();
    return meta ? int(meta->Scene().Value()) : int(MetaPrefs::INITIAL_SCENE);
}

int PrefsFrameRecords::CurrentGroup() const {
    MetaPrefs* meta = Record<MetaPrefs>();
    return meta ? int(meta->Group().Value()) : int(MetaPrefs::INITIAL_GROUP);
}

// The chapter is read from the same record within the call, so the count belongs to the chapter
// CurrentChapter would report at that moment. The total below works the same way.
int PrefsFrameRecords::ChapterDecoCompletedCount() const {
    MetaPrefs* meta = Record<MetaPrefs>();
    return meta ? meta->GetChapterDecoCompletedCount(meta->Chapter().Value()) : 0;
}

int PrefsFrameRecords::ChapterDecoTotalCount() const {
    MetaPrefs* meta = Record<MetaPrefs>();
    return meta ? meta->GetChapterDecoTotalCount(meta->Chapter().Value()) : 0;
}

int PrefsFrameRecords::MergeCount() const {
    const ActionLogPrefs* log = Record<ActionLogPrefs>();
    return log ? log->GetCumulativeCount(GameActionType::MERGE, "") : 0;
}

// Joins two sources for each of today's quests: id, action, goal and reward come from the property
// row, while progress and the event flag are looked up in the record by the row's id. The result
// is a copy in row order, so later progress shows only after another call. It is empty before the
// records are loaded.
std::vector<DailyQuestProgress> PrefsFrameRecords::TodayQuests() const {
    std::vector<DailyQuestProgress> quests;
    DailyQuestPrefs* daily = Record<DailyQuestPrefs>();
    if (!daily) return quests;
    for (const QuestProperty* row : daily->GetTodayQuestProperties()) {
        DailyQuestProgress quest;
        quest.id = row->id;
        quest.actionType = LowerName(row->actionType);
        quest.progress = daily->GetQuestProgress(row->id);
        quest.goal = row->goal;
        quest.reward = row->rewardItem;
        quest.completedEventSent = daily->IsQuestCompletedEventSent(row->id);
        quests.push_back(std::move(quest));
    }
    return quests;
}

int PrefsFrameRecords::CompletedQuestCount() const {
    DailyQuestPrefs* daily = Record<DailyQuestPrefs>();
    return daily ? daily->GetCompletedQuestCount() : 0;
}

// Before the records are loaded the mark is lost, with an error, and the quest stays unmarked.
void PrefsFrameRecords::MarkQuestCompletedEventSent(int questId) {
    if (DailyQuestPrefs* daily = RecordForWrite<DailyQuestPrefs>("MarkQuestCompletedEventSent"))
        daily->MarkQuestCompletedEventSent(questId);
}
