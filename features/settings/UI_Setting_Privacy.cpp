/*
 * Opens one of two configured web pages on a button press. Each click fetches its address from
 * SupportSettings and passes it to OpenPage, which adds the language suffix or, for an empty
 * address, logs an error and opens nothing.
 */
#include "features/settings/UI_Setting_Privacy.h"

#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "features/settings/SupportSettings.h"
#include "frame/utilities/Utilities.h"
#include "ui/UI_Button.h"

namespace {

void OpenPage(const std::string& address) {
    if (address.empty()) {
        eng::Log::Error("[UI_Setting_Privacy] the page address is not configured");
        return;
    }
    // The suffix goes straight on the end: an address ending in "terms" ends in "terms-kr" on a
    // Korean device.
    eng::Platform::OpenUrl(address + UI_Setting_Privacy::GetLanguageCode());
}

} // namespace

bool UI_Setting_Privacy::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _btnPrivacy = Utilities::FindChild<UI_Button>(this, "btn_PrivacyPolicy");
    _btnTerms = Utilities::FindChild<UI_Button>(this, "btn_Terms");
    if (_btnPrivacy) _btnPrivacy->SetEvent(this, &UI_Setting_Privacy::OnClickPrivacyPolicy);
    if (_btnTerms) _btnTerms->SetEvent(this, &UI_Setting_Privacy::OnClickTerms);
    return true;
}

std::string UI_Setting_Privacy::GetLanguageCode() {
    // The device's language decides here, not the one chosen in the settings popup.
    const std::string language = eng::Platform::SystemLanguage();
    if (language == "ko") return "-kr";
    if (language == "ja") return "-jp";
    return "-en";
}

void UI_Setting_Privacy::OnClickPrivacyPolicy() {
    OpenPage(SupportSettings::Get().PrivacyPolicyUrl());
}

void UI_Setting_Privacy::OnClickTerms() {
    OpenPage(SupportSettings::Get().TermsUrl());
}
