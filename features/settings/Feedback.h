#pragma once
/// The support mail: a subject in the device's language and a body with the player's and the device's
/// details, opened in the mail application. Every value is escaped in the link; nothing identifying the
/// device for advertising goes into it.
#include <string>
#include <string_view>

class Feedback {
public:
    /// The support mailbox (a setting, config/support.json).
    const std::string SUPPORT_EMAIL;

    Feedback();

    void SendFeedback();
    std::string GetLocalizedSubject() const;
    /// Social id, level and status code, one line each.
    std::string GetInformation() const;
    /// Version, platform, device model, system and graphics device under a header.
    std::string BuildDeviceInfo() const;
    /// The mailto link; false (nothing opened) without a support mailbox.
    bool OpenMailClient(const std::string& subject, const std::string& body) const;
    /// Web-form percent-encoding with spaces as "%20".
    static std::string EscapeURL(std::string_view url);
    /// "{0:D5}_000_{1:D5}" of the current order wave and order index.
    static std::string StatusKey();
};
