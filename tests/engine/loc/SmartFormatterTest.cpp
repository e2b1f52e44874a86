/*
 * Checks how patterns with brace placeholders are turned into text and how formatters are chosen.
 * A placeholder holds a selector, an optional width after a comma and an optional format after a
 * colon. A format written as name(options) goes to formatters with that name, and a plain format
 * goes to those with the empty name, in the order they were added. A formatter that returns false
 * passes the value on, and if none accepts it, Format returns an error. The two small formatter
 * classes here exercise that order and the lookup by name.
 */
#include "engine/loc/SmartFormatter.h"
#include "engine/base/Utf8.h"
#include "engine/loc/Unicode.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace eng {
namespace {

struct FormatCase {
    const char* pattern;
    FormatArgs args;
    std::string expected;
};

// A named argument "0" wins over the positional one. Width counts characters rather than bytes, so
// "가나" gets two spaces for width 4, and a longer text is never cut. The value 1.005 is stored
// slightly below that number and gives 1.00, while 0.125 is an exact tie and gives 0.13. A result
// that rounds to zero loses its minus sign. The smallest int64_t is included because its magnitude
// does not fit in int64_t.
TEST(SmartFormatter, FormatsPlaceholders) {
    const FormatCase cases[] = {
        // Selectors
        {"{0}개", {3}, "3개"},
        {"{1} then {0}", {"a", "b"}, "b then a"},
        {"{name} has {count}", FormatArgs().Set("name", "Tamsel").Set("count", 2), "Tamsel has 2"},
        {"{0}", FormatArgs{1}.Set("0", "named"), "named"},
        {"{0} {0}", {"x"}, "x x"},
        // Escaped braces
        {"{{0}} is {0}", {5}, "{0} is 5"},
        {"}}{{", {}, "}{"},
        {"{{{0}}}", {5}, "{5}"},
        // Plain values
        {"{0}", {1.5}, "1.5"},
        {"{0}", {2.0}, "2"},
        {"{0}", {true}, "true"},
        {"[{0}]", {FormatValue()}, "[]"},
        {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        // Padding counts code points
        {"{0,5}|", {42}, "   42|"},
        {"{0,-5}|", {42}, "42   |"},
        {"{0,4}", {"가나"}, "  가나"},
        {"{0,2}", {"long"}, "long"},
        // Decimals, rounding half away from zero on the exact value
        {"{0:0.00}", {3.14159}, "3.14"},
        {"{0:0.00}", {0.125}, "0.13"},
        {"{0:0.00}", {1.005}, "1.00"},
        {"{0:0}", {2.5}, "3"},
        {"{0:0}", {-2.5}, "-3"},
        {"{0:0.0#}", {1.5}, "1.5"},
        {"{0:0.0#}", {1.567}, "1.57"},
        {"{0:F1}", {2}, "2.0"},
        {"{0:F}", {0.5}, "0.50"},
        {"{0:0.00}", {9.999}, "10.00"},
        {"{0:N2}", {-0.001}, "0.00"},
        // Thousands
        {"{0:N2}", {1234567.891}, "1,234,567.89"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N0}", {-1234}, "-1,234"},
        {"{0:n0}", {999}, "999"},
        {"{0:#,##0}", {1000000}, "1,000,000"},
        {"{0:#,##0}", {0}, "0"},
        {"{0:#,##0.00}", {1234.5}, "1,234.50"},
        {"{0:N0}", {std::numeric_limits<int64_t>::min()}, "-9,223,372,036,854,775,808"},
        {"{0,9:N1}", {1234.56}, "  1,234.6"},
        {"{0:D3}", {7}, "007"},
        // The default formatter by name
        {"{0:default(N0)}", {1500}, "1,500"},
    };
    SmartFormatter formatter;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Result<std::string> result = formatter.Format(c.pattern, c.args);
        ASSERT_TRUE(result.Ok()) << result.ErrorText();
        EXPECT_EQ(result.Value(), c.expected);
    }
}

struct FailCase {
    const char* pattern;
    FormatArgs args;
    // Positions in the messages count from 0: in "open {0" the brace is at 5. The text need only
    // occur somewhere in the message.
    std::string fragment;
};

TEST(SmartFormatter, FailsWithAMessage) {
    const FailCase cases[] = {
        {"open {0", {1}, "'{' at 5 is never closed"},
        {"a}b", {}, "'}' at 1 has no opening '{'"},
        {"{0{1}}", {1, 2}, "opens inside a placeholder"},
        {"{1}", {1}, "{1}: no argument '1'"},
        {"{name}", {}, "no argument 'name'"},
        {"{}", {}, "no selector"},
        {"{0,x}", {1}, "bad width 'x'"},
        {"{0:bogus(x)}", {1}, "no formatter named 'bogus'"},
        {"{0:N2}", {"abc"}, "no formatter can write 'abc' with format 'N2'"},
        {"{0:Q}", {5}, "no formatter can write"},
        {"{0:D2}", {1.5}, "no formatter can write"},
        {"{0:#,}", {1000}, "no formatter can write"},
    };
    SmartFormatter formatter;
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Result<std::string> result = formatter.Format(c.pattern, c.args);
        ASSERT_FALSE(result.Ok()) << result.Value();
        EXPECT_NE(result.ErrorText().find(c.fragment), std::string::npos) << result.ErrorText();
    }
}

/// A stand-in for the game's Korean particle formatter: writes the first option after a final consonant.
class FakeJosa : public ValueFormatter {
public:
    // Both names lead to the same formatter object, so a pattern may use either one.
    std::vector<std::string> Names() const override { return {"josa", "조사"}; }
    bool TryFormat(const FormatValue& value, std::string_view options, std::string& out) const override {
        std::vector<std::string> forms;
        for (const std::string& part : Split(options, ','))
            if (!part.empty()) forms.emplace_back(Trim(part));
        // Returning false leaves out untouched and lets Format go on looking; with no other
        // formatter of that name the caller gets an error.
        if (forms.size() < 2) return false;
        const std::string text = value.ToText();
        // An empty value counts as handled with nothing written, so no particle appears on its
        // own.
        if (text.empty()) return true;
        char32_t last = 0;
        // Keeps the last character that is not a space, punctuation or symbol, so "수박!! " is
        // judged by 박.
        for (char32_t cp : Utf8::CodePoints(text))
            if (!Unicode::IsWhiteSpace(cp) && !Unicode::IsPunctuation(cp) && !Unicode::IsSymbol(cp))
                last = cp;
        // Hangul syllables are laid out in groups of 28 that differ only in the final consonant,
        // with the first of each group having none. For 박, U+BC15, the offset is 4117 and 4117 %
        // 28 = 1, so it has one; for 과, U+ACFC, 252 % 28 = 0. Anything outside the syllable block,
        // such as "e" or "7", takes the second form.
        const bool finalConsonant = last >= 0xAC00 && last <= 0xD7A3 && (last - 0xAC00) % 28 != 0;
        out += finalConsonant ? forms[0] : forms[1];
        return true;
    }
};

TEST(SmartFormatter, AppendedFormatterIsChosenByName) {
    SmartFormatter formatter;
    EXPECT_NE(formatter.Format("{0:josa(이,가)}", {"사과"}).ErrorText().find("no formatter named 'josa'"),
              std::string::npos);

    formatter.AddFormatter(std::make_unique<FakeJosa>());
    // The new object comes after the built-in formatter, and the formatter now owns it.
    ASSERT_EQ(formatter.Formatters().size(), 2u);
    EXPECT_NE(dynamic_cast<FakeJosa*>(formatter.Formatters().back().get()), nullptr);
    EXPECT_EQ(formatter.FindFormatter("조사"), formatter.Formatters().back().get());

    struct JosaCase {
        FormatValue value;
        std::string expected;
    };
    const JosaCase cases[] = {
        {"사과", "사과가 왔다"},   {"수박", "수박이 왔다"}, {"수박!! ", "수박!! 이 왔다"},
        {"Apple", "Apple가 왔다"}, {7, "7가 왔다"},         {"", " 왔다"},
    };
    for (const JosaCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // The first placeholder writes the value itself and the second adds the particle. The
        // space before 가 shows that options are trimmed.
        Result<std::string> result = formatter.Format("{0}{0:josa(이, 가)} 왔다", {c.value});
        ASSERT_TRUE(result.Ok()) << result.ErrorText();
        EXPECT_EQ(result.Value(), c.expected);
    }
    EXPECT_EQ(formatter.Format("{0}{0:조사(을,를)}", {"책"}).Value(), "책을");

    // Empty parts are dropped, so "이,," leaves one form and FakeJosa declines.
    Result<std::string> onePart = formatter.Format("{0:josa(이,,)}", {"책"});
    ASSERT_FALSE(onePart.Ok());
    EXPECT_NE(onePart.ErrorText().find("no formatter can write"), std::string::npos);
}

/// Handles only values of one kind, to show the list order.
class KindFormatter : public ValueFormatter {
public:
    KindFormatter(std::string name, bool integers, std::string mark)
        : _name(std::move(name)), _integers(integers), _mark(std::move(mark)) {}
    std::vector<std::string> Names() const override { return {_name}; }
    bool TryFormat(const FormatValue& value, std::string_view options, std::string& out) const override {
        // With integers set this accepts int64_t values; without it, whatever is not an int64_t. A
        // mismatch returns before anything is added to out.
        if (_integers != std::holds_alternative<int64_t>(value.Get())) return false;
        out += _mark + std::string(options);
        return true;
    }

private:
    std::string _name;
    bool _integers;
    std::string _mark;
};

TEST(SmartFormatter, FirstFormatterThatHandlesWrites) {
    SmartFormatter formatter;
    // Two formatters share the name "pick": the text "s" is declined by the first and reaches the
    // second.
    formatter.AddFormatter(std::make_unique<KindFormatter>("pick", true, "int:"));
    formatter.AddFormatter(std::make_unique<KindFormatter>("pick", false, "other:"));
    formatter.AddFormatter(std::make_unique<KindFormatter>("", false, "plain:"));

    EXPECT_EQ(formatter.Format("{0:pick(x)}", {1}).Value(), "int:x");
    EXPECT_EQ(formatter.Format("{0:pick(y)}", {"s"}).Value(), "other:y");
    // A plain format the default formatter declines reaches the next formatter with the empty name.
    EXPECT_EQ(formatter.Format("{0:upper}", {"s"}).Value(), "plain:upper");
    // The added formatter with the empty name declines integers, so this text must come from the
    // default one.
    EXPECT_EQ(formatter.Format("{0:N0}", {1000}).Value(), "1,000");
}

} // namespace
} // namespace eng
