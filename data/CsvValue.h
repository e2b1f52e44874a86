#pragma once
/// One table cell as the CSV reader typed it (a 32-bit integer, a single-precision float or text), and the
/// row map of column name to cell.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

class CsvValue {
public:
    CsvValue() : _value(std::string()) {}
    CsvValue(int32_t value) : _value(value) {}
    CsvValue(float value) : _value(value) {}
    CsvValue(std::string value) : _value(std::move(value)) {}
    CsvValue(std::string_view value) : _value(std::string(value)) {}
    CsvValue(const char* value) : _value(std::string(value)) {}

    bool IsInt() const { return std::holds_alternative<int32_t>(_value); }
    bool IsFloat() const { return std::holds_alternative<float>(_value); }
    bool IsText() const { return std::holds_alternative<std::string>(_value); }

    /// The text form every converter works on: the text itself, an integer in decimal, a float in the
    /// reference platform's shortest form (NumberText::FormatFloat).
    std::string Text() const;

    bool operator==(const CsvValue&) const = default;

private:
    std::variant<int32_t, float, std::string> _value;
};

/// One data row: column name to cell. A column the row lacks is absent.
using CsvRowMap = std::map<std::string, CsvValue, std::less<>>;
