#pragma once
/// Fills "{selector}" and "{selector,width:format}" placeholders from arguments through an ordered formatter
/// list.
#include "engine/base/Result.h"
#include "engine/loc/FormatValue.h"
#include "engine/loc/ValueFormatter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Placeholder syntax: "{{" and "}}" are literal braces; in "{selector,width:format}" the selector is a named
/// argument, else a positional index; the optional width pads to that many code points (right-aligned, or
/// left-aligned when negative); the format is "name(options)" to pick formatters by name, or a plain format
/// for the formatters with the empty name. Formatters are tried in list order and the first that handles the
/// value writes it; the list starts with the DefaultFormatter.
class SmartFormatter {
public:
    SmartFormatter();
    SmartFormatter(SmartFormatter&&) = default;
    SmartFormatter& operator=(SmartFormatter&&) = default;

    Result<std::string> Format(std::string_view pattern, const FormatArgs& args) const;

    /// Appends a formatter at the end of the list.
    void AddFormatter(std::unique_ptr<ValueFormatter> formatter);
    const std::vector<std::unique_ptr<ValueFormatter>>& Formatters() const { return _formatters; }
    /// The first formatter answering to name, or null.
    ValueFormatter* FindFormatter(std::string_view name) const;

private:
    Result<std::string> FormatPlaceholder(std::string_view body, const FormatArgs& args) const;

    std::vector<std::unique_ptr<ValueFormatter>> _formatters;
};

} // namespace eng
