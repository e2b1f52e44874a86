#pragma once
/// Reading keys written as JSON arrays [time, value..., "curve"], shared by the skeleton and timeline files.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/KeyCurve.h"
#include "engine/base/Json.h"

namespace eng {

/// A fault in a skeleton or timeline document, naming where it is.
struct KeyFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParsedKey {
    float time = 0;
    std::array<float, 3> values{};
    int count = 0;
    KeyCurve curve = KeyCurve::Linear;
};

/// A finite number; throws otherwise.
float KeyNumber(const Json& value, const std::string& where);
/// "linear", "stepped" or "smooth"; throws otherwise.
KeyCurve ParseCurve(std::string_view name, const std::string& where);
/// A list of keys with minValues..maxValues numbers after the time, sorted by time (keys at equal times keep
/// their order). Throws on a malformed key or a negative time.
std::vector<ParsedKey> ReadKeys(const Json& keys, size_t minValues, size_t maxValues, KeyCurve fallback,
                                const std::string& where);
/// A whole JSON file; nothing, with error set, when it cannot be read or parsed.
std::optional<Json> ReadJsonDocument(const std::string& path, std::string& error);

} // namespace eng
