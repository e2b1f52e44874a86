#pragma once
/// The formatter of plain formats: values as text, and numbers with fixed decimals or thousands separators.
#include "engine/loc/ValueFormatter.h"

namespace eng {

/// Names "" and "default". An empty format writes the value's text. Numbers also take "N<d>" (thousands
/// separators, d decimals, 2 if absent), "F<d>" (d decimals, 2 if absent), "D<d>" (integers, at least d
/// digits) and patterns of '0', '#', ',' and '.' ("0.00", "#,##0", "0.0#"). Rounding is half away from zero;
/// the separators are ',' and '.' whatever the locale. Any other format is not handled.
class DefaultFormatter : public ValueFormatter {
public:
    std::vector<std::string> Names() const override { return {"", "default"}; }
    bool TryFormat(const FormatValue& value, std::string_view options, std::string& out) const override;
};

} // namespace eng
