#pragma once
/// Where the support mail and the policy pages go, read once from the shipped file config/support.json: the
/// support mailbox and the privacy-policy and terms pages (addresses without their language suffix).
#include <string>

class SupportSettings {
public:
    static constexpr const char* FILE = "config/support.json";

    static const SupportSettings& Get();
    /// Reads another file instead (tests).
    static void LoadFrom(const std::string& path);

    /// Empty when the file holds no plain mail address (an error was logged then).
    const std::string& SupportEmail() const { return _supportEmail; }
    /// Empty when the file holds no https address.
    const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }
    const std::string& TermsUrl() const { return _termsUrl; }

    /// Letters, digits and ".-_+" around a single "@": nothing that could add to a mail link.
    static bool IsPlainAddress(const std::string& address);

private:
    static SupportSettings Read(const std::string& path);

    std::string _supportEmail;
    std::string _privacyPolicyUrl;
    std::string _termsUrl;
};
