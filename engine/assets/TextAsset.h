#pragma once
/// The whole text of a file (tables, localization, plain data), loaded by the catalogue or by resource path.
#include <string>

namespace eng {

class TextAsset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

} // namespace eng
