/*
 * Expands the placeholders of a pattern in one pass from left to right. Format copies literal
 * text, collapses doubled braces and hands the text between single braces to FormatPlaceholder,
 * which finds the argument and offers it to the formatters in list order. The first error ends the
 * call, and the output built so far is dropped.
 */
#include "engine/loc/SmartFormatter.h"

#include "engine/base/Utf8.h"
#include "engine/loc/DefaultFormatter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

namespace eng {
namespace {

bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters, so non-ASCII names pass.
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           u == '_';
}

/// Splits "name(options)"; false when the format has another shape (then it is a plain format).
bool SplitNamed(std::string_view format, std::string_view& name, std::string_view& options) {
    const std::size_t open = format.find('(');
    // The npos test comes first so that back() never runs on an empty format. On false, name and
    // options keep their values; FormatPlaceholder relies on this, as it ignores the result.
    if (open == std::string_view::npos || open == 0 || format.back() != ')') return false;
    std::string_view candidate = format.substr(0, open);
    if (!std::all_of(candidate.begin(), candidate.end(), IsNameChar)) return false;
    name = candidate;
    // Spans from the first '(' to the final ')', so "name(a(b))" gives "a(b)" and "name()" gives
    // empty options.
    options = format.substr(open + 1, format.size() - open - 2);
    return true;
}

bool Answers(const ValueFormatter& formatter, std::string_view name) {
    const std::vector<std::string> names = formatter.Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

SmartFormatter::SmartFormatter() {
    // Being first, it answers "{0}" ahead of any added formatter; those see a plain format only
    // when this one refuses it.
    _formatters.push_back(std::make_unique<DefaultFormatter>());
}

void SmartFormatter::AddFormatter(std::unique_ptr<ValueFormatter> formatter) {
    // Dropping null here lets the loops over the list dereference each element unchecked.
    if (formatter) _formatters.push_back(std::move(formatter));
}

ValueFormatter* SmartFormatter::FindFormatter(std::string_view name) const {
    for (const auto& f : _formatters)
        if (Answers(*f, name)) return f.get();
    return nullptr;
}

Result<std::string> SmartFormatter::Format(std::string_view pattern, const FormatArgs& args) const {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // "{{{0}}}" with the argument 5 gives "{5}": a literal brace, a placeholder, a literal
        // brace. Repeated ordinary characters set this flag too, but only braces advance by two.
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if (c == '{' && !doubled) {
            const std::size_t close = pattern.find('}', i + 1);
            if (close == std::string_view::npos) return Fail(fmt::format("'{{' at {} is never closed", i));
            const std::size_t inner = pattern.find('{', i + 1);
            if (inner < close) return Fail(fmt::format("'{{' at {} opens inside a placeholder", inner));
            auto text = FormatPlaceholder(pattern.substr(i + 1, close - i - 1), args);
            if (!text) return text.Err();
            out += text.Value();
            i = close + 1;
        } else if (c == '}' && !doubled) {
            return Fail(fmt::format("'}}' at {} has no opening '{{'", i));
        } else {
            out += c;
            i += (c == '{' || c == '}') ? 2 : 1;
        }
    }
    return out;
}

Result<std::string> SmartFormatter::FormatPlaceholder(std::string_view body, const FormatArgs& args) const {
    // The colon is split off before the comma, so the comma in "{0:#,##0}" is not taken for a
    // width. "{0,-8:N2}" gives selector "0", width -8 and format "N2".
    const std::size_t colon = body.find(':');
    std::string_view head = body.substr(0, colon);
    std::string_view format = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);

    const std::size_t comma = head.find(',');
    std::string_view selector = head.substr(0, comma);
    int width = 0;
    if (comma != std::string_view::npos) {
        std::string_view w = head.substr(comma + 1);
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
        // Spaces are not skipped, so "{0, 5}" is an error, as is the empty width in "{0,}".
        if (w.empty() || ec != std::errc() || end != w.data() + w.size())
            return Fail(fmt::format("{{{}}}: bad width '{}'", body, w));
    }
    if (selector.empty()) return Fail(fmt::format("{{{}}}: no selector", body));
    const FormatValue* value = args.Find(selector);
    if (!value) return Fail(fmt::format("{{{}}}: no argument '{}'", body, selector));

    std::string_view name;
    std::string_view options = format;
    SplitNamed(format, name, options);

    std::string text;
    bool anyNamed = false;
    for (const auto& f : _formatters) {
        if (!Answers(*f, name)) continue;
        anyNamed = true;
        if (f->TryFormat(*value, options, text)) {
            // Counted in code points, so a three-byte Hangul syllable takes one place. Text
            // already longer than the width is not cut.
            const std::size_t length = Utf8::CodePointCount(text);
            const std::size_t target = static_cast<std::size_t>(std::abs(width));
            if (length < target) {
                const std::string pad(target - length, ' ');
                text = width < 0 ? text + pad : pad + text;
            }
            return text;
        }
        // Keeps anything a refusing formatter appended out of the next one's result.
        text.clear();
    }
    if (!anyNamed) return Fail(fmt::format("{{{}}}: no formatter named '{}'", body, name));
    return Fail(
        fmt::format("{{{}}}: no formatter can write '{}' with format '{}'", body, value->ToText(), options));
}

} // namespace eng
