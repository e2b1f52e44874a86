#pragma once
/// The developer keypad's settings, read once from the shipped file config/dev_panel.json: the access code
/// (never logged) and how many wrong codes in a row pause the keypad, and for how long.
#include <string>

class DevPanelSettings {
public:
    static constexpr const char* FILE = "config/dev_panel.json";
    static constexpr int DEFAULT_MAX_ATTEMPTS = 3;
    static constexpr double DEFAULT_PAUSE_SECONDS = 60;

    static const DevPanelSettings& Get();
    /// Reads another file instead (tests).
    static void LoadFrom(const std::string& path);

    /// Empty (no code opens the panel) when the file lacks a code of decimal digits; an error was logged.
    const std::string& AccessCode() const { return _accessCode; }
    int MaxAttempts() const { return _maxAttempts; }
    double PauseSeconds() const { return _pauseSeconds; }

private:
    static DevPanelSettings Read(const std::string& path);

    std::string _accessCode;
    int _maxAttempts = DEFAULT_MAX_ATTEMPTS;
    double _pauseSeconds = DEFAULT_PAUSE_SECONDS;
};
