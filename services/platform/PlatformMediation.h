#pragma once
/// Starts the ad-mediation SDK through its start-up asset and tells whether it has started.
#include <functional>

/// Each call looks the asset up again; without a registered asset Initialize logs an error and does nothing,
/// and Initialized is false. Never throws. Main thread.
class PlatformMediation {
public:
    static bool Initialized();
    /// Returns at once; the start goes on in the background.
    static void Initialize(std::function<void()> onInitializeComplete = {});
};
