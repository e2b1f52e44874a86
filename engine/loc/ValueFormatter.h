#pragma once
/// One entry of the smart formatter's list: writes a placeholder's value when it can.
#include "engine/loc/FormatValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ValueFormatter {
public:
    virtual ~ValueFormatter() = default;

    /// Names a placeholder's format uses to pick this formatter ("name(options)"); the empty name means the
    /// formatter also serves plain formats ("{0:N2}", "{0}").
    virtual std::vector<std::string> Names() const = 0;

    /// Appends the value's text to out and returns true, or returns false without writing when the value or
    /// the options are not for this formatter. options is the text inside the parentheses, or the whole plain
    /// format.
    virtual bool TryFormat(const FormatValue& value, std::string_view options, std::string& out) const = 0;
};

} // namespace eng
