#pragma once
/// Smart-format extension that writes the Korean particle fitting the value before it: "{0:josa(이,가)}".
#include <string_view>

#include "engine/loc/ValueFormatter.h"

/// Options are two forms separated by a comma: the one after a final consonant, then the other. Only the
/// particle is written, never the value.
class KoJosaFormatter final : public eng::ValueFormatter {
public:
    std::vector<std::string> Names() const override { return {"josa", "조사"}; }
    /// Not handled (false) for empty options or fewer than two non-empty forms; an empty value writes
    /// nothing.
    bool TryFormat(const eng::FormatValue& value, std::string_view options, std::string& out) const override;

    /// Whether the last character, after trailing white space, punctuation and symbols, is a Hangul syllable
    /// with a final consonant. Latin letters, digits and lone jamo have none.
    static bool HasFinalConsonant(std::string_view text);
};
