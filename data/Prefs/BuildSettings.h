#pragma once
/// Values fixed per build, read once from the shipped file config/build_settings.json.
#include <string>
#include <string_view>

/// The save cipher key is one of them: 16 lower-case ASCII letters and digits, shared by the save library
/// and the framework's preference store. It is a secret of the build and is never logged.
class BuildSettings {
public:
    static constexpr const char* FILE = "config/build_settings.json";
    static constexpr size_t CIPHER_KEY_LENGTH = 16;

    /// The settings, read from the shipped folder on first use (main thread, before writer threads start).
    static const BuildSettings& Get();
    /// Reads the settings from this file instead (tests; call while no save is being written).
    static void LoadFrom(const std::string& path);

    /// Empty when the file lacks a valid key (an error was logged then).
    const std::string& SaveCipherKey() const { return _saveCipherKey; }

    static bool IsValidCipherKey(std::string_view key);

private:
    static BuildSettings Read(const std::string& path);
    std::string _saveCipherKey;
};
