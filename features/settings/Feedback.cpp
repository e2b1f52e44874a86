/*
 * Builds a support mail from the player's state and the device's details and passes it to the
 * platform as a mailto link. SendFeedback joins the player block and the device block into the
 * body; OpenMailClient escapes subject and body and opens the link. The address is taken from
 * SupportSettings when the object is built.
 */
#include "features/settings/Feedback.h"

#include <fmt/format.h>

#include "data/Prefs/OrderPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/base/Utf8.h"
#include "features/settings/SupportSettings.h"
#include "frame/managers/LocalizationManager.h"

Feedback::Feedback() : SUPPORT_EMAIL(SupportSettings::Get().SupportEmail()) {}

// Wave 12 and order 3 give 00012_000_00003. Longer numbers are not cut, and both count as 0
// without OrderPrefs.
std::string Feedback::StatusKey() {
    const OrderPrefs* orders = Prefs::Get<OrderPrefs>();
    return fmt::format("{:05}_000_{:05}", orders ? orders->CurrentWave() : 0,
                       orders ? orders->CurrentOrderIdx() : 0);
}

std::string Feedback::GetLocalizedSubject() const {
    // The device's language, Chinese told apart by its region.
    const std::string language = LocalizationManager::SystemLanguageCode();
    // Codes are compared whole, so one outside these four, such as fr, gets the English subject.
    if (language == "ko") return "[Quillhaven] 문의하기";
    if (language == "ja") return "[Quillhaven] お問い合わせ";
    if (language == "zh-CN") return "[Quillhaven] 咨询";
    if (language == "zh-TW") return "[Quillhaven] 咨詢";
    return "[Quillhaven] Inquiry";
}

std::string Feedback::GetInformation() const {
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    std::string info;
    info += "ID: " + eng::Platform::SocialUserId() + "\n";
    // Without PlayPrefs the line still appears, with level 0.
    info += fmt::format("Level: {}\n", play ? play->Level().Value() : 0u);
    info += "Status Code: " + StatusKey() + "\n";
    return info;
}

std::string Feedback::BuildDeviceInfo() const {
    const std::string rule(36, '=');
    const std::string platform = eng::Platform::PlatformName();
    std::string info;
    info += rule + "\n";
    info += "Device Information:\n";
    info += rule + "\n";
    info += fmt::format("App Version: {}({})\n", eng::Platform::AppVersion(), platform);
    info += "Platform: " + platform + "\n";
    info += "Device Model: " + eng::Platform::DeviceModel() + "\n";
    info += "OS: " + eng::Platform::OperatingSystem() + "\n";
    info += "GPU: " + eng::Platform::GraphicsDeviceName() + "\n";
    return info;
}

void Feedback::SendFeedback() {
    OpenMailClient(GetLocalizedSubject(), GetInformation() + "\n\n" + BuildDeviceInfo());
}

bool Feedback::OpenMailClient(const std::string& subject, const std::string& body) const {
    // Without an address the link would name no recipient, so nothing is opened.
    if (SUPPORT_EMAIL.empty()) {
        eng::Log::Error("[Feedback] no support mailbox is configured");
        return false;
    }
    return eng::Platform::OpenUrl("mailto:" + SUPPORT_EMAIL + "?subject=" + EscapeURL(subject) +
                                  "&body=" + EscapeURL(body));
}

// Form encoding writes a space as + and a real plus as %2B, but a mailto link takes + literally.
// Each + left after encoding is therefore a space: "a b+c" becomes a+b%2Bc, then a%20b%2Bc.
std::string Feedback::EscapeURL(std::string_view url) {
    std::string escaped = eng::FormUrlEncode(url);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped)
        if (c == '+')
            out += "%20";
        else
            out += c;
    return out;
}
