#pragma once
/// Starts the app-analytics SDK (with crash reports) through its start-up asset; tells whether it started.
#include <functional>

/// Each call looks the asset up again; without a registered asset Initialize logs an error and does nothing,
/// and Initialized is false. Never throws. Main thread.
class PlatformAppMetrics {
public:
    static bool Initialized();
    /// Returns at once; the start goes on in the background.
    static void Initialize(std::function<void()> onInitializeComplete = {});
};
