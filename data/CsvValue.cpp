/*
 * Gives a cell's text form, testing for text and then integer, which leaves float last.
 */
#include "data/CsvValue.h"

#include "frame/utilities/NumberText.h"

std::string CsvValue::Text() const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    if (const auto* number = std::get_if<int32_t>(&_value)) return std::to_string(*number);
    return NumberText::FormatFloat(std::get<float>(_value));
}
