#pragma once
/// JSON glue: insertion-ordered values, parsing that reports failures with a position, typed field reads.
#include "engine/base/Result.h"

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

/// Objects keep their keys in insertion order, so files and prefab properties keep their written order.
using Json = nlohmann::ordered_json;

struct JsonError {
    std::string message;
    /// Byte offset in the text where parsing stopped.
    size_t position = 0;
};

/// Parses the text; a syntax error is a failure value, never an exception.
inline Result<Json, JsonError> ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string message = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; keep the description.
        if (size_t tag = message.find("] ");
            !message.empty() && message[0] == '[' && tag != std::string::npos)
            message.erase(0, tag + 2);
        return JsonError{std::move(message), e.byte > 0 ? e.byte - 1 : 0};
    } catch (const std::exception& e) {
        return JsonError{e.what(), 0};
    }
}

/// Serialises without throwing: invalid UTF-8 in strings becomes U+FFFD. indent < 0 gives one line.
inline std::string DumpJson(const Json& value, int indent = -1) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

/// The member of an object, or nullptr when the value is not an object or has no such key.
inline const Json* JsonFind(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

/// Reads a member as T (bool, an integer type, float, double or std::string). A missing member, another JSON
/// type, or an integer out of T's range gives the fallback. Integers are accepted for floating-point fields.
template <class T> T JsonGet(const Json& object, std::string_view key, T fallback) {
    const Json* v = JsonFind(object, key);
    if (!v) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return v->is_boolean() ? v->get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        if (v->is_number_unsigned()) {
            auto u = v->get<uint64_t>();
            return u <= uint64_t(std::numeric_limits<T>::max()) ? T(u) : fallback;
        }
        if (v->is_number_integer()) {
            auto i = v->get<int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < int64_t(std::numeric_limits<T>::min()) || i > int64_t(std::numeric_limits<T>::max()))
                    return fallback;
                return T(i);
            } else {
                return (i >= 0 && uint64_t(i) <= uint64_t(std::numeric_limits<T>::max())) ? T(i) : fallback;
            }
        }
        return fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
        return v->is_number() ? T(v->get<double>()) : fallback;
    } else {
        static_assert(std::is_same_v<T, std::string>, "JsonGet reads bool, integers, floats and strings");
        return v->is_string() ? v->get<std::string>() : fallback;
    }
}

/// Text fields read with a literal fallback.
inline std::string JsonGet(const Json& object, std::string_view key, const char* fallback) {
    return JsonGet<std::string>(object, key, std::string(fallback));
}

} // namespace eng
