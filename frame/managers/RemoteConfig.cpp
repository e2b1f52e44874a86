/*
 * Runs two separate flows against the remote configuration service. Initialize fetches and
 * activates the values and ends in CheckAppVersion, which marks an update in VersionUpdateChecker
 * when the remote version is higher; a failed fetch goes through OnAttemptedFailed back to
 * Initialize until the shared attempt count is used up. AppServicesInit is a coroutine that turns
 * the services' callbacks into awaited tasks, one step after another. Both flows carry the token
 * of _life, so that answers arriving after destruction leave the client alone.
 */
#include "frame/managers/RemoteConfig.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine/async/CompletionSource.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "frame/managers/VersionUpdateChecker.h"
#include "frame/utilities/NumberText.h"
#include "sdk/Sdk.h"

namespace {

/// The first three dot-separated parts as integers; a missing or non-numeric part is 0.
struct Version {
    int parts[3] = {0, 0, 0};

    explicit Version(std::string_view text) {
        for (int& part : parts) {
            size_t dot = text.find('.');
            std::string_view piece = NumberText::Trim(text.substr(0, dot));
            int value = 0;
            auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            // The number must fill the whole piece, and one too large for int also gives 0. So
            // "1.10" becomes 1, 10, 0 and "1.2b.3" becomes 1, 0, 3.
            part = error == std::errc() && end == piece.data() + piece.size() && !piece.empty() ? value : 0;
            if (dot == std::string_view::npos) break;
            text.remove_prefix(dot + 1);
        }
    }
    bool operator<(const Version& other) const {
        // The first differing part decides, compared as a number: 1.9.0 is lower than 1.10.0,
        // which a text comparison would get wrong.
        for (int i = 0; i < 3; ++i)
            if (parts[i] != other.parts[i]) return parts[i] < other.parts[i];
        return false;
    }
};

/// Waits for a task, giving up when the token is cancelled or the time-out runs out.
template <class T> eng::Task<T> AwaitTask(eng::Task<T> task, eng::CancellationToken token, double timeout) {
    // The task is a by-value parameter, so it lives in this coroutine's frame and the captured
    // reference stays valid across the wait. Awaiting it afterwards passes on its result or its
    // exception.
    co_await eng::WaitUntil([&task] { return task.IsDone(); }, token, timeout);
    co_return co_await std::move(task);
}

eng::Task<> FetchAndActivate(sdk::IRemoteConfig& remote) {
    eng::CompletionSource<sdk::FetchStatus> fetched;
    // The callback holds its own copy of the completion source, so an answer that comes after the
    // awaiting side has given up still has something valid to complete.
    remote.Fetch(0, [fetched](sdk::FetchStatus status) mutable { fetched.TrySetResult(status); });
    sdk::FetchStatus status = co_await fetched.GetTask();
    if (status != sdk::FetchStatus::Success)
        throw std::runtime_error(std::string("remote config fetch ended ") + sdk::FetchStatusName(status));
    eng::CompletionSource<> activated;
    remote.Activate([activated](bool) mutable { activated.TrySetResult(); });
    co_await activated.GetTask();
}

} // namespace

RemoteConfig::RemoteConfig()
    : RemoteConfig(sdk::Sdk::RemoteConfig(), sdk::Sdk::AppAnalytics(), sdk::Sdk::Push()) {}

RemoteConfig::RemoteConfig(sdk::IRemoteConfig& remote, sdk::IAppAnalytics& app, sdk::IPush& push)
    : _remoteInstance(&remote), _app(app), _push(push) {}

RemoteConfig::~RemoteConfig() {
    // Cancelling comes first, so pending callbacks that test the token see it before the members
    // go away.
    _life.Cancel();
    if (_pushHooked) {
        _push.TokenReceived().RemoveAllOf(this);
        _push.MessageReceived().RemoveAllOf(this);
    }
}

void RemoteConfig::Initialize(sdk::IRemoteConfig& remote) {
    // Held as a pointer so that it can be switched here; later retries and AppServicesInit then
    // use the new instance too.
    _remoteInstance = &remote;
    Initialize();
}

void RemoteConfig::Initialize() {
    // The count rises after each failure's delay. The sixth failure raises it to 6, and the call
    // that follows returns here, which ends the retries.
    if (_attempted >= ATTEMPTED_MAX) return;
    sdk::Properties defaults = sdk::NoProperties();
    // With no fetched value the version stays empty and reads as 0.0.0, which is not higher than
    // any ordinary installed version.
    defaults[VERSION_KEY] = "";
    defaults[FORCE_UPDATE_KEY] = false;
    _remoteInstance->SetDefaults(defaults);
    eng::CancellationToken life = _life.Token();
    // The token is captured by value and tested before this is used, because the answer may arrive
    // when the client no longer exists.
    _remoteInstance->Fetch(0, [this, life](sdk::FetchStatus status) {
        if (!life.IsCancellationRequested()) OnFetched(status);
    });
}

void RemoteConfig::OnFetched(sdk::FetchStatus status) {
    if (status == sdk::FetchStatus::Success) {
        FetchLoadData();
        return;
    }
    OnAttemptedFailed().Forget("RemoteConfig retry");
    if (status == sdk::FetchStatus::Cancelled)
        eng::Log::Error("[RemoteConfig] OnFetched(): Fetch canceled.");
    else
        eng::Log::Error("[RemoteConfig] OnFetched(): Fetch encountered an error.");
}

eng::Task<> RemoteConfig::OnAttemptedFailed() {
    co_await eng::DelayRealtime(RETRY_DELAY_SECONDS, _life.Token());
    ++_attempted;
    Initialize();
}

void RemoteConfig::FetchLoadData() {
    eng::Log::Info("SUCCESS?");
    if (_remoteInstance->LastFetchStatus() != sdk::FetchStatus::Success) return;
    eng::Log::Info("SUCCESS");
    eng::CancellationToken life = _life.Token();
    // The flag Activate reports is ignored: the version check runs on whatever values the instance
    // then returns.
    _remoteInstance->Activate([this, life](bool) {
        if (!life.IsCancellationRequested()) CheckAppVersion(GetRemoteBoolean(FORCE_UPDATE_KEY));
    });
}

std::string RemoteConfig::GetRemoteString(const std::string& key) const {
    return _remoteInstance->GetString(key);
}

bool RemoteConfig::GetRemoteBoolean(const std::string& key) const {
    return _remoteInstance->GetBool(key);
}

void RemoteConfig::CheckAppVersion(bool force) {
    if (NeedUpdate()) {
        VersionUpdateChecker::SetUpdate(force);
        eng::Log::Info("need update o");
    } else {
        eng::Log::Info("need update x");
    }
    // Set in both cases: it means the comparison was made, not that an update was found.
    _initialized = true;
}

bool RemoteConfig::NeedUpdate() const {
    std::string text = GetRemoteString(VERSION_KEY);
    std::string_view remote = NumberText::Trim(text);
    // The value may arrive wrapped in quotation marks, and a leading one would make the first part
    // non-numeric: "2.1.0" with its quotes would read as 0, 1, 0.
    while (!remote.empty() && remote.front() == '"')
        remote.remove_prefix(1);
    while (!remote.empty() && remote.back() == '"')
        remote.remove_suffix(1);
    // The remote version is recorded even when no update is needed, so calling this const method
    // has an effect outside the object.
    VersionUpdateChecker::SetVersion(std::string(remote));

    Version r(remote);
    std::string installed = eng::Platform::AppVersion();
    Version l(installed);
    eng::Log::InfoF("[RemoteConfig] NeedUpdate(): RemoteVersion is {}.{}.{}, LocalVersion is {}.{}.{}",
                    r.parts[0], r.parts[1], r.parts[2], l.parts[0], l.parts[1], l.parts[2]);
    return l < r;
}

eng::Task<> RemoteConfig::AppServicesInit() {
    // The flag is set at the very end, so a call that stopped early can be repeated.
    if (_abInitialized) co_return;
    eng::CancellationToken life = _life.Token();

    eng::CompletionSource<eng::Result<sdk::DependencyStatus>> checked;
    _app.CheckDependencies([checked](const eng::Result<sdk::DependencyStatus>& result) mutable {
        checked.TrySetResult(result);
    });
    eng::Result<sdk::DependencyStatus> result = co_await AwaitTask(checked.GetTask(), life, eng::NO_TIMEOUT);
    if (!result) {
        eng::Log::ErrorF("[RemoteConfig] AppServicesInit(): dependency check failed: {}", result.ErrorText());
        co_return;
    }
    if (result.Value() != sdk::DependencyStatus::Available) {
        eng::Log::ErrorF("[RemoteConfig] AppServicesInit(): dependencies not available: {}",
                         sdk::DependencyStatusName(result.Value()));
        co_return;
    }

    // Hooked once per client; a repeated call would otherwise log each token and message twice.
    if (!_pushHooked) {
        _pushHooked = true;
        _push.TokenReceived().Add(this, [](const std::string&) {
            eng::Log::Info("[RemoteConfig] Received a push registration token");
        });
        _push.MessageReceived().Add(this, [](const sdk::PushMessage& message) {
            eng::Log::Info("Received a new message from: " + message.from);
        });
    }

    co_await AwaitTask(FetchAndActivate(*_remoteInstance), life, FETCH_TIMEOUT_SECONDS);

    eng::CompletionSource<> tokenArrived;
    // The handler is added before the request, so a token delivered immediately is not missed.
    _push.TokenReceived().Add(&tokenArrived,
                              [tokenArrived](const std::string&) mutable { tokenArrived.TrySetResult(); });
    _push.RequestToken();
    co_await AwaitTask(tokenArrived.GetTask(), life, eng::NO_TIMEOUT);
    _push.TokenReceived().Remove(&tokenArrived);

    _abInitialized = true;
}
