#pragma once
/// The cell syntax of every table: numbers, arrays, pairs, enumeration members, single rewards and reward
/// lists. Each converter reads the text form of a cell of any kind, so an integer or float cell converts like
/// its text. Nothing throws: malformed text gives the converter's failure value, and an error log when the
/// text was not blank.
#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/CsvValue.h"
#include "frame/types/IntPair.h"
#include "frame/types/RewardItem.h"
#include "frame/utilities/Enums.h"
#include "frame/utilities/NumberText.h"

class ConvertValue {
public:
    /// Number rule: every comma removed, then a decimal integer of the width with optional blanks and sign;
    /// 0 when malformed or out of range (-1 for ToMinorInt). "1,000" is 1000 and "1,0" is 10.
    static int16_t ToShort(const CsvValue& val);
    static int32_t ToInt(const CsvValue& val);
    /// A negative number is malformed.
    static uint32_t ToUInt(const CsvValue& val);
    static int64_t ToLong(const CsvValue& val);
    static int32_t ToMinorInt(const CsvValue& val);
    /// The number rule without a width limit.
    static mpz_class ToBigInt(const CsvValue& val);
    /// Every comma removed, then the invariant float form; 0 when malformed.
    static float ToFloat(const CsvValue& val);

    /// Pair rule: parts split at every underscore, the first two read as 32-bit integers (blanks allowed, no
    /// comma removal), further parts ignored; (0, 0) for fewer than two parts or a part that is no integer.
    static IntPair ToIntPair(const CsvValue& val);

    /// Enumeration rule: the trimmed text as a member name in any case, else as a decimal integer that is a
    /// defined value; defaultValue for blank text or anything else.
    template <class T> static T ToEnum(const CsvValue& val, T defaultValue) {
        const std::string text = val.Text();
        const std::string_view trimmed = TrimUnicodeBlanks(text);
        if (trimmed.empty()) return defaultValue;
        if (auto member = Enums::FromName<T>(trimmed, true)) return *member;
        const char first = trimmed.front();
        if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
            if (auto number = NumberText::ParseInteger<int64_t>(trimmed)) {
                const auto value = static_cast<T>(*number);
                if (static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)) == *number &&
                    Enums::IsDefined(value))
                    return value;
            }
        }
        LogInvalid(std::string("ToEnum<") + std::string(EnumInfo<T>::NAME) + ">", text);
        return defaultValue;
    }

    /// Array rule: every '[' and ']' removed; empty text gives an empty array; otherwise the text is split
    /// at every comma (empty parts count) and each part, untrimmed, goes through the converter.
    template <class T, class Converter>
    static std::vector<T> ConvertArray(const CsvValue& val, Converter converter) {
        std::vector<T> result;
        std::string text;
        for (char c : val.Text())
            if (c != '[' && c != ']') text += c;
        if (text.empty()) return result;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = text.find(',', start);
            result.push_back(converter(CsvValue(text.substr(start, comma - start))));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return result;
    }
    static std::vector<float> ToFloatArray(const CsvValue& val);
    static std::vector<int32_t> ToIntArray(const CsvValue& val);
    static std::vector<uint32_t> ToUIntArray(const CsvValue& val);
    static std::vector<int16_t> ToShortArray(const CsvValue& val);
    /// Elements keep their blanks: "[101_1, 102_1]" gives "101_1" and " 102_1".
    static std::vector<std::string> ToStringArray(const CsvValue& val);

    /// For each bit i below the member count of T, in ascending order, the value 1 << i when bit i is set.
    template <class T> static std::vector<T> ToBitValues(int32_t val) {
        std::vector<T> result;
        for (std::size_t i = 0; i < Enums::Count<T>() && i < 31; ++i)
            if ((val >> i) & 1) result.push_back(static_cast<T>(1 << i));
        return result;
    }

    /// Part idx of str split at every splitStr (the last part when idx is out of range or str is empty),
    /// read as T (an integer type, float, bool or text); T{} with an error log when it does not read.
    template <class T>
    static T ExtractValueAtIndex(std::string_view str, std::string_view splitStr, int idx) {
        const std::vector<std::string_view> parts = SplitAll(str, splitStr);
        const bool inRange = !str.empty() && idx >= 0 && static_cast<std::size_t>(idx) < parts.size();
        const std::string_view part = inRange ? parts[static_cast<std::size_t>(idx)] : parts.back();
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(part);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (auto flag = ParseBool(part)) return *flag;
        } else if constexpr (std::is_integral_v<T>) {
            if (auto number = NumberText::ParseInteger<T>(part)) return *number;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (auto number = NumberText::ParseFloat(part, true)) return static_cast<T>(*number);
        } else {
            static_assert(std::is_same_v<T, std::string>,
                          "ExtractValueAtIndex reads numbers, bools and text");
        }
        LogInvalid("ExtractValueAtIndex", part);
        return T{};
    }

    /// Reward rule: "(type,item,quantity)"; the all-zero reward for empty text (with a warning) and for fewer
    /// than three parts.
    static RewardItem ParseItem(const CsvValue& itemStr);
    /// Reward list rule: the triples inside the first "[...]" on one line, split at exactly "),("; pieces
    /// with fewer than three parts are left out.
    static std::vector<RewardItem> ParseItemArray(const CsvValue& itemArrayStr);

private:
    static void LogInvalid(std::string_view converter, std::string_view text);
    /// White space trimmed as the reference platform's Trim() does (ASCII and no-break space).
    static std::string_view TrimUnicodeBlanks(std::string_view text);
    static std::vector<std::string_view> SplitAll(std::string_view text, std::string_view separator);
    static std::optional<bool> ParseBool(std::string_view text);
    /// The reward of one triple's parts: type, item text, quantity (each trimmed).
    static RewardItem BuildReward(const std::vector<std::string_view>& parts);
};
