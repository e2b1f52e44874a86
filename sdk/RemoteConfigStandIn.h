#pragma once
/// The remote-config stand-in: fetches read "remote_config.json" in the data folder, else give no values.
#include "sdk/CallRecorder.h"
#include "sdk/Delivery.h"
#include "sdk/RemoteConfig.h"
#include "sdk/Script.h"

#include <cstdint>
#include <optional>

namespace sdk {

/// A fetch answers on a later frame; by default it reads the override file (a JSON object of keys to values;
/// missing means no remote values, unreadable means failure). Scripts give other outcomes, values of their
/// own, delays or no answer at all. Calls are recorded to "analytics/remote_config.jsonl". Main thread only.
class RemoteConfigStandIn final : public IRemoteConfig {
public:
    struct FetchOutcome {
        enum class Kind : uint8_t { ReadOverrideFile, Succeed, Fail, Cancel, Never };
        Kind kind = Kind::ReadOverrideFile;
        /// The values of Succeed.
        Properties values = NoProperties();
        Delay delay;
    };

    static constexpr const char* OVERRIDE_FILE = "remote_config.json";
    static constexpr const char* FILE_NAME = "remote_config.jsonl";

    explicit RemoteConfigStandIn(eng::MainThreadQueue& queue = eng::MainThreadQueue::Default());

    void SetDefaults(const Properties& defaults) override;
    void Fetch(double expirySeconds, std::function<void(FetchStatus)> done) override;
    void Activate(std::function<void(bool changed)> done) override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    FetchStatus LastFetchStatus() const override { return _status; }

    OutcomeQueue<FetchOutcome>& FetchScript() { return _fetchScript; }
    void ThrowOnNextCall(std::string message = "scripted failure") { _throw.Arm(std::move(message)); }
    const CallRecorder& Recorder() const { return _recorder; }

private:
    const Properties* Lookup(const std::string& key) const;
    void Complete(FetchStatus status, std::optional<Properties> values,
                  const std::function<void(FetchStatus)>& done);

    Delivery _delivery;
    CallRecorder _recorder{"[RemoteConfig]", FILE_NAME};
    mutable ThrowSwitch _throw;
    OutcomeQueue<FetchOutcome> _fetchScript;
    Properties _defaults = NoProperties();
    Properties _active = NoProperties();
    std::optional<Properties> _fetched;
    std::optional<int64_t> _lastSuccessTicks;
    FetchStatus _status = FetchStatus::None;
};

} // namespace sdk
