/*
 * Turns JSON key lists into checked, time-sorted keys and loads the documents that hold them.
 * Faults inside a document are thrown as KeyFormatError with the caller's where text in front,
 * while a file that cannot be read or parsed is reported through the error string, so callers must
 * handle both.
 */
#include "engine/anim/KeyReading.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRoots.h"

namespace eng {

float KeyNumber(const Json& value, const std::string& where) {
    if (!value.is_number()) throw KeyFormatError(where + ": expected a number, got " + DumpJson(value));
    // The finite check follows the narrowing to float, because 1e39 fits a double but not a float.
    float v = value.get<float>();
    if (!std::isfinite(v)) throw KeyFormatError(where + ": the number is out of range");
    return v;
}

KeyCurve ParseCurve(std::string_view name, const std::string& where) {
    if (name == "linear") return KeyCurve::Linear;
    if (name == "stepped") return KeyCurve::Stepped;
    if (name == "smooth") return KeyCurve::Smooth;
    throw KeyFormatError(where + ": unknown curve '" + std::string(name) + "' (linear, stepped, smooth)");
}

std::vector<ParsedKey> ReadKeys(const Json& keys, size_t minValues, size_t maxValues, KeyCurve fallback,
                                const std::string& where) {
    if (!keys.is_array()) throw KeyFormatError(where + " must be a list of keys");
    std::vector<ParsedKey> out;
    out.reserve(keys.size());
    for (const Json& k : keys) {
        if (!k.is_array() || k.empty())
            throw KeyFormatError(where + ": a key is [time, value...], got " + DumpJson(k));
        size_t n = k.size();
        ParsedKey key;
        key.curve = fallback;
        // [0.5, 10, "smooth"] has n = 3; the trailing text sets the curve and n drops to 2, the
        // time and one value.
        if (k[n - 1].is_string()) {
            key.curve = ParseCurve(k[n - 1].get<std::string>(), where);
            --n;
        }
        // n still counts the time, hence the added 1. The check must precede reading k[0]: a key
        // holding only a curve name has n = 0 and is refused here. maxValues may not exceed 3, the
        // size of ParsedKey::values.
        if (n < 1 + minValues || n > 1 + maxValues)
            throw KeyFormatError(where + ": a key needs " + std::to_string(minValues) +
                                 (minValues == maxValues ? "" : " to " + std::to_string(maxValues)) +
                                 " values after its time, got " + DumpJson(k));
        key.time = KeyNumber(k[0], where);
        if (key.time < 0) throw KeyFormatError(where + ": negative key time");
        key.count = int(n - 1);
        for (size_t i = 1; i < n; ++i)
            key.values[i - 1] = KeyNumber(k[i], where);
        out.push_back(key);
    }
    // FindSegment searches by halves and needs this order. A stable sort keeps keys at the same
    // time, such as a sudden jump, in file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ParsedKey& a, const ParsedKey& b) { return a.time < b.time; });
    return out;
}

std::optional<Json> ReadJsonDocument(const std::string& path, std::string& error) {
    auto text = AssetRoots::ReadText(path);
    if (!text) {
        error = text.ErrorText();
        return std::nullopt;
    }
    auto json = ParseJson(text.Value());
    if (!json) {
        error = "'" + path + "' is not valid JSON at byte " + std::to_string(json.Err().position) + ": " +
                json.Err().message;
        return std::nullopt;
    }
    return std::move(json).Value();
}

} // namespace eng
