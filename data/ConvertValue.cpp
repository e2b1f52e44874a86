/*
 * Converts table cells into numbers, pairs, arrays and rewards. A scalar converter takes the
 * cell's text, removes commas where its rule says so, parses it and falls back to a fixed failure
 * value. The array converters split the cell first and pass each part to a scalar converter, while
 * both reward parsers cut out triples and share BuildReward. Many helpers return string views into
 * their input, so the string behind them must outlive the parsing.
 */
#include "data/ConvertValue.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace {

std::string WithoutCommas(const CsvValue& val) {
    std::string text = val.Text();
    std::erase(text, ',');
    return text;
}

bool IsBlank(std::string_view text) {
    return NumberText::Trim(text).empty();
}

/// The number rule for one integer width; `failure` for malformed text, logged unless the text is blank.
template <class T>
T ToNumber(const CsvValue& val, std::string_view converter, T failure,
           void (*log)(std::string_view, std::string_view)) {
    // The parse result is an optional, so a written 0 counts as success and is not mistaken for a
    // failure. A blank cell returns the failure value silently; other bad text is logged in its
    // original form, commas included.
    const std::string text = WithoutCommas(val);
    if (auto number = NumberText::ParseInteger<T>(text)) return *number;
    if (!IsBlank(text)) log(converter, val.Text());
    return failure;
}

/// Trims any of the characters in `chars` from both ends.
std::string_view TrimChars(std::string_view text, std::string_view chars) {
    while (!text.empty() && chars.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && chars.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

} // namespace

void ConvertValue::LogInvalid(std::string_view converter, std::string_view text) {
    eng::Log::ErrorF("[ConvertValue] {}: invalid value '{}'", converter, text);
}

std::string_view ConvertValue::TrimUnicodeBlanks(std::string_view text) {
    constexpr std::string_view NO_BREAK_SPACE = "\xC2\xA0";
    constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";
    // Removing one kind of blank can expose another, so the loop runs until a pass removes
    // nothing. The two wide blanks are matched as whole byte sequences, since cutting them
    // bytewise could split a UTF-8 character.
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        if (NumberText::IsWhite(text.front())) {
            text.remove_prefix(1);
            trimmed = true;
        } else if (NumberText::IsWhite(text.back())) {
            text.remove_suffix(1);
            trimmed = true;
        } else {
            for (std::string_view blank : {NO_BREAK_SPACE, IDEOGRAPHIC_SPACE}) {
                if (text.starts_with(blank)) {
                    text.remove_prefix(blank.size());
                    trimmed = true;
                } else if (text.ends_with(blank)) {
                    text.remove_suffix(blank.size());
                    trimmed = true;
                }
            }
        }
    }
    return text;
}

// Keeps empty parts: "a,,b" split at "," gives "a", an empty part and "b". The result has at least
// one part even for empty text, which ExtractValueAtIndex relies on when it takes the last one.
// The parts are views into the given text.
std::vector<std::string_view> ConvertValue::SplitAll(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    // An empty separator would match without moving the start forward, and the loop below would
    // not end.
    if (separator.empty()) return {text};
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + separator.size();
    }
}

std::optional<bool> ConvertValue::ParseBool(std::string_view text) {
    const std::string_view trimmed = TrimUnicodeBlanks(text);
    // Only the cell's side is lowered, so the word passed in must be lower case. The size test
    // comes first to keep std::equal within the word, and the cast is needed because std::tolower
    // is undefined for negative char values.
    auto is = [trimmed](std::string_view word) {
        return trimmed.size() == word.size() &&
               std::equal(trimmed.begin(), trimmed.end(), word.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

int16_t ConvertValue::ToShort(const CsvValue& val) {
    return ToNumber<int16_t>(val, "ToShort", 0, LogInvalid);
}

int32_t ConvertValue::ToInt(const CsvValue& val) {
    return ToNumber<int32_t>(val, "ToInt", 0, LogInvalid);
}

uint32_t ConvertValue::ToUInt(const CsvValue& val) {
    return ToNumber<uint32_t>(val, "ToUInt", 0, LogInvalid);
}

int64_t ConvertValue::ToLong(const CsvValue& val) {
    return ToNumber<int64_t>(val, "ToLong", 0, LogInvalid);
}

// Failing with -1 lets callers tell a blank or malformed cell from a written 0.
int32_t ConvertValue::ToMinorInt(const CsvValue& val) {
    return ToNumber<int32_t>(val, "ToMinorInt", -1, LogInvalid);
}

mpz_class ConvertValue::ToBigInt(const CsvValue& val) {
    const std::string text = WithoutCommas(val);
    std::string_view digits = NumberText::Trim(text);
    const bool negative = !digits.empty() && digits.front() == '-';
    // The sign is taken off by hand so that the check below sees digits only, and because GMP does
    // not accept a leading plus. "-1,234" becomes "1234" and is negated at the end; a lone "-"
    // leaves no digits and gives 0.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (!IsBlank(text)) LogInvalid("ToBigInt", val.Text());
        return 0;
    }
    mpz_class number(std::string(digits), 10);
    return negative ? mpz_class(-number) : number;
}

float ConvertValue::ToFloat(const CsvValue& val) {
    const std::string text = WithoutCommas(val);
    if (auto number = NumberText::ParseFloat(text, false)) return *number;
    if (!IsBlank(text)) LogInvalid("ToFloat", val.Text());
    return 0.0f;
}

IntPair ConvertValue::ToIntPair(const CsvValue& val) {
    const std::string text = val.Text();
    const std::optional<IntPair> identity = IntPair::ParseGroupValue(text);
    if (!identity) {
        LogInvalid("ToIntPair", text);
        return {};
    }
    return *identity;
}

std::vector<float> ConvertValue::ToFloatArray(const CsvValue& val) {
    return ConvertArray<float>(val, ToFloat);
}

// The split comes before comma removal, so "[1,000]" gives 1 and 0, not 1000. An empty part keeps
// its place: "[1,,3]" gives 1, 0, 3.
std::vector<int32_t> ConvertValue::ToIntArray(const CsvValue& val) {
    return ConvertArray<int32_t>(val, ToInt);
}

std::vector<uint32_t> ConvertValue::ToUIntArray(const CsvValue& val) {
    return ConvertArray<uint32_t>(val, ToUInt);
}

std::vector<int16_t> ConvertValue::ToShortArray(const CsvValue& val) {
    return ConvertArray<int16_t>(val, ToShort);
}

std::vector<std::string> ConvertValue::ToStringArray(const CsvValue& val) {
    return ConvertArray<std::string>(val, [](const CsvValue& part) { return part.Text(); });
}

// The caller must pass at least three parts, as the first three are read unchecked; further parts
// are ignored.
RewardItem ConvertValue::BuildReward(const std::vector<std::string_view>& parts) {
    const auto type = ToEnum<RewardType>(CsvValue(TrimUnicodeBlanks(parts[0])), RewardType{});
    const std::string_view item = TrimUnicodeBlanks(parts[1]);
    const int32_t quantity = ToInt(CsvValue(TrimUnicodeBlanks(parts[2])));
    return RewardItem(type, item, quantity);
}

RewardItem ConvertValue::ParseItem(const CsvValue& itemStr) {
    const std::string text = itemStr.Text();
    if (text.empty()) {
        eng::Log::Warning("[ConvertValue] ParseItem: Empty or null string provided");
        return {};
    }
    // Outer blanks go first, since they would otherwise shield the parentheses: " (1,2,3) "
    // becomes "1,2,3".
    const std::string_view inner = TrimChars(TrimUnicodeBlanks(text), "()");
    const std::vector<std::string_view> parts = SplitAll(inner, ",");
    if (parts.size() < 3) {
        LogInvalid("ParseItem", text);
        return {};
    }
    return BuildReward(parts);
}

std::vector<RewardItem> ConvertValue::ParseItemArray(const CsvValue& itemArrayStr) {
    const std::string text = itemArrayStr.Text();
    std::vector<RewardItem> rewards;
    // The first "[" from which a "]" follows on the same line, and the nearest such "]".
    std::string_view inner;
    bool found = false;
    for (std::size_t open = text.find('['); open != std::string::npos && !found;
         open = text.find('[', open + 1)) {
        // Meeting a line break before "]" means this bracket is not closed on its line, so the
        // search moves on to the next "[".
        const std::size_t close = text.find_first_of("]\n", open + 1);
        if (close != std::string::npos && text[close] == ']') {
            inner = std::string_view(text).substr(open + 1, close - open - 1);
            found = true;
        }
    }
    if (!found) {
        if (!IsBlank(text)) LogInvalid("ParseItemArray", text);
        return rewards;
    }
    // "(1,2,3),(4,5,6)" splits into "(1,2,3" and "4,5,6)", and the trim below removes the
    // parentheses left at the ends.
    for (std::string_view piece : SplitAll(inner, "),(")) {
        const std::string_view trimmed = TrimChars(piece, "() ");
        const std::vector<std::string_view> parts = SplitAll(trimmed, ",");
        if (parts.size() < 3) {
            // "[]" yields one empty piece, which is skipped without a log and leaves the list
            // empty.
            if (!trimmed.empty()) LogInvalid("ParseItemArray", piece);
            continue;
        }
        rewards.push_back(BuildReward(parts));
    }
    return rewards;
}
