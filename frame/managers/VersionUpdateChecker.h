#pragma once
/// Keeps the first result of the version check for the process: whether an update is compulsory.
#include <string>

class VersionUpdateChecker {
public:
    enum class UpdateType : int { Force = 0, Optional = 1 };

    /// Only the first call has an effect.
    static void SetUpdate(bool force);
    /// Nothing yet: no screen offers the update.
    static void OpenUpdatePanel() {}

    /// The remote version text read by the last check.
    static const std::string& Version() { return _version; }
    static void SetVersion(std::string version) { _version = std::move(version); }
    /// SetUpdate has run.
    static bool IsSet() { return _isInitialized; }
    static UpdateType Type() { return _type; }

    /// Back to the start state (tests).
    static void ResetForTests();

private:
    static inline std::string _version;
    static inline bool _isInitialized = false;
    static inline UpdateType _type = UpdateType::Optional;
};
