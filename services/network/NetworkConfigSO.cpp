/*
 * Builds settings objects from JSON and hands out one shared, read-only copy. Instance() fills the
 * shared pointer on first use through Load(), which reads and parses the file and passes the
 * result to FromJson(). One mutex guards the pointer, and callers get their own shared_ptr, so
 * settings in use outlive a SetInstance().
 */
#include "services/network/NetworkConfigSO.h"

#include <mutex>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"

namespace {

std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

// Touch the returned reference only while holding InstanceLock().
std::shared_ptr<const NetworkConfigSO>& SharedInstance() {
    static std::shared_ptr<const NetworkConfigSO> instance;
    return instance;
}

/// The strings of a JSON array; the fallback when the field is missing or not an array.
std::vector<std::string> StringList(const eng::Json& json, std::string_view key,
                                    std::vector<std::string> fallback) {
    const eng::Json* list = eng::JsonFind(json, key);
    if (!list || !list->is_array()) return fallback;
    std::vector<std::string> values;
    // Entries that are not strings are dropped: ["a", 5, "b"] gives two values. An empty array
    // gives an empty list, not the fallback.
    for (const auto& entry : *list)
        if (entry.is_string()) values.push_back(entry.get<std::string>());
    return values;
}

} // namespace

std::shared_ptr<const NetworkConfigSO> NetworkConfigSO::FromJson(const eng::Json& json) {
    // The new object's member initialisers serve as the fallbacks below, so the defaults are kept
    // in one place, the header.
    auto config = std::make_shared<NetworkConfigSO>();
    config->_httpUrls = StringList(json, "httpUrls", config->_httpUrls);
    config->_httpTimeout = eng::JsonGet(json, "httpTimeout", config->_httpTimeout);
    config->_pingHosts = StringList(json, "pingHosts", config->_pingHosts);
    config->_pingTimeout = eng::JsonGet(json, "pingTimeout", config->_pingTimeout);
    config->_baseRetryInterval = eng::JsonGet(json, "baseRetryInterval", config->_baseRetryInterval);
    config->_maxRetryInterval = eng::JsonGet(json, "maxRetryInterval", config->_maxRetryInterval);
    config->_retryBackoffMultiplier =
        eng::JsonGet(json, "retryBackoffMultiplier", config->_retryBackoffMultiplier);
    config->_isVerboseLog = eng::JsonGet(json, "isVerboseLog", config->_isVerboseLog);
    return config;
}

std::shared_ptr<const NetworkConfigSO> NetworkConfigSO::Load(std::string_view path) {
    std::string file = eng::AssetRoots::ShippedPath("resources/" + std::string(path) + ".json");
    auto text = eng::AssetRoots::ReadText(file);
    if (!text) return nullptr;
    auto json = eng::ParseJson(text.Value());
    if (!json) {
        eng::Log::WarningF("[NetworkConfigSO] '{}' is not valid JSON at byte {}: {}", path,
                           json.Err().position, json.Err().message);
        return nullptr;
    }
    return FromJson(json.Value());
}

std::shared_ptr<const NetworkConfigSO> NetworkConfigSO::Instance() {
    // Held during the load, so threads racing for the first use read the file once. The mutex is
    // not recursive: Load() must not call Instance().
    std::lock_guard lock(InstanceLock());
    auto& instance = SharedInstance();
    if (instance) return instance;
    instance = Load("NetworkConfig");
    if (!instance) {
        eng::Log::Error(
            "NetworkConfig를 찾을 수 없습니다. Resources 폴더에 NetworkConfig가 있는지 확인하세요.");
        // The defaults are stored too, so the error is logged once and the file is not tried again
        // until SetInstance(nullptr).
        instance = std::make_shared<NetworkConfigSO>();
    }
    return instance;
}

void NetworkConfigSO::SetInstance(std::shared_ptr<const NetworkConfigSO> config) {
    std::lock_guard lock(InstanceLock());
    SharedInstance() = std::move(config);
}
