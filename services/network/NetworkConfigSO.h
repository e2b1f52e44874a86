#pragma once
/// Settings of the reachability checker: probe targets, time-outs, retry pauses and the verbose switch.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"

/// Read from the JSON settings file "NetworkConfig" in the resources folder. Values are used as stored: the
/// ranges an author is meant to keep to (time-out 1 to 10 s, ping time-out 500 to 5000 ms, ...) are not
/// enforced. Immutable once made, so checks in flight can share it.
class NetworkConfigSO {
public:
    static constexpr const char* DEFAULT_HTTP_URL = "https://example.com/";
    static constexpr const char* DEFAULT_PING_HOST = "1.1.1.1";

    /// Pages probed by the HTTP check, in order.
    const std::vector<std::string>& HttpUrls() const { return _httpUrls; }
    /// Seconds: the time-out of one HTTP request (rounded up to whole seconds) and the HTTP check's budget.
    float HttpTimeout() const { return _httpTimeout; }
    /// Hosts probed by the ping check, in order.
    const std::vector<std::string>& PingHosts() const { return _pingHosts; }
    /// Milliseconds: the time-out of one ping and the ping check's budget.
    int PingTimeout() const { return _pingTimeout; }
    /// Milliseconds: the first pause between attempts.
    int BaseRetryInterval() const { return _baseRetryInterval; }
    /// Milliseconds: the longest pause between attempts.
    int MaxRetryInterval() const { return _maxRetryInterval; }
    float RetryBackoffMultiplier() const { return _retryBackoffMultiplier; }
    /// Write the checker's information logs.
    bool IsVerboseLog() const { return _isVerboseLog; }

    /// The settings of `json`; a missing or mistyped field keeps its default.
    static std::shared_ptr<const NetworkConfigSO> FromJson(const eng::Json& json);
    /// Reads "<path>.json" in the resources folder; null (and a warning for a broken file) when that fails.
    static std::shared_ptr<const NetworkConfigSO> Load(std::string_view path);
    /// The shared settings: "NetworkConfig" loaded on first use, or the defaults with an error log when it
    /// cannot be loaded.
    static std::shared_ptr<const NetworkConfigSO> Instance();
    /// Replaces the shared settings (tests); null makes the next Instance() load the file again.
    static void SetInstance(std::shared_ptr<const NetworkConfigSO> config);

private:
    std::vector<std::string> _httpUrls{DEFAULT_HTTP_URL};
    float _httpTimeout = 3;
    std::vector<std::string> _pingHosts{DEFAULT_PING_HOST};
    int _pingTimeout = 3000;
    int _baseRetryInterval = 100;
    int _maxRetryInterval = 5000;
    float _retryBackoffMultiplier = 1.5f;
    bool _isVerboseLog = false;
};
