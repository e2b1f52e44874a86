/*
 * Picks one of two particle forms by whether the value's last meaningful character is a Hangul
 * syllable with a final consonant. TryFormat splits the options, and HasFinalConsonant decides
 * between the first two forms.
 */
#include "frame/managers/KoJosaFormatter.h"

#include <vector>

#include "engine/base/Utf8.h"
#include "engine/loc/Unicode.h"
#include "frame/utilities/NumberText.h"

namespace {

constexpr char32_t HANGUL_FIRST = 0xAC00;
constexpr char32_t HANGUL_LAST = 0xD7A3;
/// Syllables come in runs of 28 per initial and medial: the first of each run has no final consonant.
constexpr char32_t FINALS_PER_SYLLABLE = 28;

bool Skipped(char32_t cp) {
    return eng::Unicode::IsWhiteSpace(cp) || eng::Unicode::IsPunctuation(cp) || eng::Unicode::IsSymbol(cp);
}

} // namespace

bool KoJosaFormatter::TryFormat(const eng::FormatValue& value, std::string_view options,
                                std::string& out) const {
    if (options.empty()) return false;
    std::vector<std::string_view> forms;
    size_t start = 0;
    while (start <= options.size()) {
        size_t comma = options.find(',', start);
        size_t end = comma == std::string_view::npos ? options.size() : comma;
        // Empty pieces are dropped, so "a,,b" still gives two forms; a third form is ignored.
        if (end > start) forms.push_back(options.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (forms.size() < 2) return false;

    std::string text = value.ToText();
    // True without output marks the placeholder as handled.
    if (text.empty()) return true;
    out += NumberText::Trim(HasFinalConsonant(text) ? forms[0] : forms[1]);
    return true;
}

bool KoJosaFormatter::HasFinalConsonant(std::string_view text) {
    char32_t last = 0;
    bool found = false;
    for (char32_t cp : eng::Utf8::CodePoints(text)) {
        if (Skipped(cp)) continue;
        last = cp;
        found = true;
    }
    if (!found) return false;
    // The offset within a run of 28 is the final consonant. U+AC00 gives 0, so the second form;
    // U+AC01 gives 1, so the first; U+AC1C gives 28 % 28 = 0 again.
    return last >= HANGUL_FIRST && last <= HANGUL_LAST && (last - HANGUL_FIRST) % FINALS_PER_SYLLABLE != 0;
}
