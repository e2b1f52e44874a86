/*
 * Keeps the level a locked cell needs, draws it on the badge and puts it into a localized toast
 * when the badge is tapped. Set has to run before a tap, otherwise the message carries level 0.
 */
#include "board/views/CellLockClicker.h"

#include <string>

#include "board/views/BoardToast.h"
#include "data/CellUnlockData.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UIManager.h"

bool CellLockClicker::Initialize() {
    if (!Entity::Initialize()) return false;
    _levelText = Extensions::FindChild<eng::Text>(this, LEVEL_TEXT);
    return true;
}

void CellLockClicker::Set(const CellUnlockData* data) {
    Initialize();
    _requiredLevel = data ? data->requiredLevel : 0;
    if (_levelText) _levelText->SetText(std::to_string(_requiredLevel));
}

void CellLockClicker::OnClick() {
    LocalizationManager* locale = Main::Locale();
    // The message degrades in steps: the formatted text, the unformatted pattern if formatting
    // fails, or the bare key if there is no localization manager.
    std::string message = MESSAGE_KEY;
    if (locale) {
        const std::string pattern = locale->Get(LocaleTable::General, MESSAGE_KEY);
        // The level is argument 0: a pattern such as "Level {0}" with a required level of 7
        // becomes "Level 7".
        eng::Result<std::string> formatted =
            locale->Tables().Formatter().Format(pattern, eng::FormatArgs{eng::FormatValue(_requiredLevel)});
        if (formatted) {
            message = std::move(formatted).Value();
        } else {
            eng::Log::WarningF("[CellLockClicker] '{}' did not format: {}", MESSAGE_KEY, pattern);
            message = pattern;
        }
    }
    UIManager* ui = Main::UI();
    UI_ToastMessage* toast = ui ? ui->Instantiate<UI_ToastMessage>(true) : nullptr;
    if (toast) toast->SetSimpleText(std::move(message), BoardToast::MESSAGE_ORDER);
}
