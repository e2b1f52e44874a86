#pragma once
/// Client of the remote configuration service: fetches the newest published version and whether updating is
/// compulsory, compares it with the installed version and records the result in VersionUpdateChecker.
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/Push.h"
#include "sdk/RemoteConfig.h"

/// Main thread only; the services' answers arrive on the frame loop. Nothing creates one yet: an owner makes
/// it once the app-analytics service is ready.
class RemoteConfig {
public:
    /// At most this many fetch attempts are made (with Attempted 0 to 5).
    static constexpr int ATTEMPTED_MAX = 6;
    static constexpr const char* VERSION_KEY = "AOS_Version";
    static constexpr const char* FORCE_UPDATE_KEY = "ForceUpdate";
    /// Real-time pause before a failed fetch is tried again.
    static constexpr double RETRY_DELAY_SECONDS = 0.5;
    /// Time-out of the fetch and activation of the service entry point.
    static constexpr double FETCH_TIMEOUT_SECONDS = 3.0;

    /// The services of the process. The services must outlive the client.
    RemoteConfig();
    RemoteConfig(sdk::IRemoteConfig& remote, sdk::IAppAnalytics& app, sdk::IPush& push);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// Uses this remote configuration instance, then Initialize().
    void Initialize(sdk::IRemoteConfig& remote);
    /// One fetch attempt of the version check.
    void Initialize();
    /// The service entry point: dependency check, push handlers, fetch and activation (3 s time-out), push
    /// token. A time-out or failure of the fetch or the token ends the task with that error.
    eng::Task<> AppServicesInit();

    std::string GetRemoteString(const std::string& key) const;
    bool GetRemoteBoolean(const std::string& key) const;
    /// Records the update when NeedUpdate(); then the check counts as done.
    void CheckAppVersion(bool force);
    /// Whether the installed version is lower than the remote one, comparing three numbers; a missing or
    /// non-numeric part counts as 0, so an empty remote version never asks for an update.
    bool NeedUpdate() const;

    /// The version check has completed.
    bool Initialized() const { return _initialized; }
    /// The service entry point has completed.
    bool AbInitialized() const { return _abInitialized; }
    /// Failed fetches so far, shared by every instance.
    static int Attempted() { return _attempted; }
    static void SetAttempted(int attempted) { _attempted = attempted; }

private:
    void OnFetched(sdk::FetchStatus status);
    eng::Task<> OnAttemptedFailed();
    void FetchLoadData();

    static inline int _attempted = 0;
    sdk::IRemoteConfig* _remoteInstance;
    sdk::IAppAnalytics& _app;
    sdk::IPush& _push;
    bool _initialized = false;
    bool _abInitialized = false;
    bool _pushHooked = false;
    /// Cancelled when this client is destroyed: its pending retries and answers then do nothing.
    eng::CancellationSource _life;
};
