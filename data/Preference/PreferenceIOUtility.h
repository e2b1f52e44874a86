#pragma once
/// Object graphs of the preference files to and from bytes, failures logged.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Log.h"
#include "engine/serial/NrbfClass.h"

namespace Halvmark::Preference {

class PreferenceIOUtility {
public:
    /// The graph's bytes; none when the object cannot be written (logged).
    template <eng::NrbfDescribed T>
    static std::optional<std::vector<uint8_t>> SerializeToBytes(const T& obj) {
        auto bytes = eng::NrbfSerialize(obj);
        if (!bytes) {
            eng::Log::Error("[PreferenceFileIO] Serialize Error: " + bytes.Error());
            return std::nullopt;
        }
        return std::move(bytes).Value();
    }
    /// The object read from the bytes; none when they are no valid graph of a T (logged).
    template <eng::NrbfDescribed T>
    static std::optional<T> DeserializeFromBytes(std::span<const uint8_t> data) {
        auto obj = eng::NrbfDeserialize<T>(data);
        if (!obj) {
            eng::Log::Error("[PreferenceFileUtility] DeserializeFromBytes Error: " + obj.Error());
            return std::nullopt;
        }
        return std::move(obj).Value();
    }
};

} // namespace Halvmark::Preference
