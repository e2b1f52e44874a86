/*
 * Takes a snapshot of the player's records and shows it as plain texts. Set looks up the widgets
 * through Initialize, fetches the play and action-log records once and writes each text; nothing
 * here updates them until Set runs again. Missing records count as zero, and a missing widget is
 * passed over.
 */
#include "features/settings/UI_Setting_PlayInfo.h"

#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Calendar.h"
#include "engine/base/Platform.h"
#include "features/settings/Feedback.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Text.h"

namespace {

/// "MM/dd/yyyy" of a date-time value.
std::string DateText(int64_t binary) {
    // A value that does not decode counts as tick 0, so the caller still gets a date. Month 3, day
    // 7, year 2024 gives "03/07/2024".
    const eng::DateTime date = eng::Calendar::FromTicks(eng::Calendar::TicksFromBinary(binary).value_or(0));
    return eng::Calendar::Pad(date.month, 2) + "/" + eng::Calendar::Pad(date.day, 2) + "/" +
           eng::Calendar::Pad(date.year, 4);
}

} // namespace

bool UI_Setting_PlayInfo::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _textLevel = Utilities::FindChild<UI_Text>(this, "text_Level");
    _textOrderComplete = Utilities::FindChild<UI_Text>(this, "text_OrderComplete");
    _textMerge = Utilities::FindChild<UI_Text>(this, "text_Merge");
    _textStartDate = Utilities::FindChild<UI_Text>(this, "text_StartDate");
    _textKey = Utilities::FindChild<UI_Text>(this, "text_Key");
    _textSocial = Utilities::FindChild<UI_Text>(this, "text_Social");
    return true;
}

void UI_Setting_PlayInfo::Set() {
    Initialize();
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    if (_textLevel) _textLevel->SetText(std::to_string(play ? play->Level().Value() : 0u));
    if (_textOrderComplete)
        _textOrderComplete->SetText(
            std::to_string(log ? log->GetCumulativeCount(GameActionType::ORDER_COMPLETE, "") : 0));
    if (_textMerge)
        _textMerge->SetText(std::to_string(log ? log->GetCumulativeCount(GameActionType::MERGE, "") : 0));
    // Without play records, 0 goes through the same conversion.
    if (_textStartDate) _textStartDate->SetText(DateText(play ? play->FirstSessionTime() : 0));
    // Taken from Feedback rather than built here, so the key's format stays in one place.
    if (_textKey) _textKey->SetText(Feedback::StatusKey());
    if (_textSocial) _textSocial->SetText(eng::Platform::SocialUserId());
}
