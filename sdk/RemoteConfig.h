#pragma once
/// The remote-config service as the game calls it: defaults, fetch with expiry, activate, typed reads.
#include "sdk/Properties.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

/// None before the first fetch; Pending while one runs; then how the last one ended.
enum class FetchStatus : uint8_t { None, Pending, Success, Failure, Cancelled };
const char* FetchStatusName(FetchStatus status);

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    /// Values read when neither fetched nor activated values hold a key (text, booleans or numbers).
    virtual void SetDefaults(const Properties& defaults) = 0;
    /// Fetches new values unless the last successful fetch is younger than `expirySeconds`; `done` follows on
    /// a later frame with Success, Failure or Cancelled. Fetched values take effect only after Activate.
    virtual void Fetch(double expirySeconds, std::function<void(FetchStatus)> done) = 0;
    /// Makes the last fetched values current; `done` follows later, true when that changed anything.
    virtual void Activate(std::function<void(bool changed)> done) = 0;
    /// The current value as text ("" when unknown).
    virtual std::string GetString(const std::string& key) const = 0;
    /// The current value as a boolean: true, "true" or "1" (any case), or a non-zero number; else false.
    virtual bool GetBool(const std::string& key) const = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
};

} // namespace sdk
