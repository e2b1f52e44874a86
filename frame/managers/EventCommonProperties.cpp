/*
 * Builds the property set the analytics service asks for through the callback EventManager
 * registers; the records are looked up again on each call, while the session id stays the one
 * given at construction.
 */
#include "frame/managers/EventCommonProperties.h"

#include <fmt/format.h>

#include "frame/managers/FrameRecords.h"
#include "frame/managers/LocalizationManager.h"

EventCommonProperties::EventCommonProperties(std::string sessionId, const LocalizationManager* locale)
    : _currentSessionId(std::move(sessionId)), _locale(locale) {}

sdk::Properties EventCommonProperties::GetDynamicSuperProperties() const {
    const FrameRecords& records = FrameRecords::Current();
    int total = records.ChapterDecoTotalCount();
    // A chapter without decoration spots reports 0 instead of dividing by zero; otherwise 3 of 12
    // spots give 0.25, the casts keeping the division from truncating to 0.
    float progress = total == 0 ? 0.0f : float(records.ChapterDecoCompletedCount()) / float(total);

    sdk::Properties properties = sdk::NoProperties();
    properties["player_level"] = records.PlayerLevel();
    properties["energy_balance"] = records.Energy();
    properties["gold_balance"] = records.Gold();
    properties["dia_balance"] = records.Dia();
    // Each number is padded to two digits: chapter 1, scene 2, group 3 give "01_02_03".
    properties["current_chapter_group_id"] = fmt::format("{:02}_{:02}_{:02}", records.CurrentChapter(),
                                                         records.CurrentScene(), records.CurrentGroup());
    properties["current_chapter_progress"] = progress;
    properties["current_miniboard_event"] = records.CurrentMiniBoardEventName();
    properties["session_id"] = _currentSessionId;
    properties["language_code"] = _locale ? _locale->LocaleCode() : std::string();
    return properties;
}
