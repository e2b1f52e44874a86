#pragma once
/// UTF-8 text: validation, code points, UTF-16 conversion, form URL-encoding and small ASCII string helpers.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// UTF-8 rules: no overlong forms, no surrogates, nothing above U+10FFFF. Malformed bytes decode as U+FFFD,
/// one byte at a time.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    static bool IsValid(std::string_view text);
    /// Decodes the code point at `pos` and moves `pos` past it; `pos` must be inside the text.
    static char32_t Next(std::string_view text, size_t& pos);
    /// Appends the encoding of a code point (U+FFFD for surrogates and values above U+10FFFF).
    static void Append(std::string& out, char32_t codePoint);
    static size_t CodePointCount(std::string_view text);
    /// UTF-16 code units the text takes (two for code points above U+FFFF), as string lengths on the
    /// reference platform count.
    static size_t Utf16Length(std::string_view text);
    static std::u16string ToUtf16(std::string_view text);
    /// Unpaired surrogates become U+FFFD.
    static std::string FromUtf16(std::u16string_view text);

    /// Iterates code points: `for (char32_t c : Utf8::CodePoints(text))`.
    class CodePoints {
    public:
        explicit CodePoints(std::string_view text) : _text(text) {}
        class Iterator {
        public:
            Iterator(std::string_view text, size_t pos) : _text(text), _pos(pos), _next(pos) { Decode(); }
            char32_t operator*() const { return _current; }
            Iterator& operator++() {
                _pos = _next;
                Decode();
                return *this;
            }
            bool operator==(const Iterator& o) const { return _pos == o._pos; }
            /// Byte offset of the current code point.
            size_t Offset() const { return _pos; }

        private:
            void Decode() {
                _next = _pos;
                if (_pos < _text.size()) _current = Utf8::Next(_text, _next);
            }
            std::string_view _text;
            size_t _pos;
            size_t _next;
            char32_t _current = 0;
        };
        Iterator begin() const { return {_text, 0}; }
        Iterator end() const { return {_text, _text.size()}; }

    private:
        std::string_view _text;
    };
};

/// application/x-www-form-urlencoded: letters, digits and "*-._" stay, space becomes '+', every other byte
/// %XX.
std::string FormUrlEncode(std::string_view text);
/// "k1=v1&k2=v2" with both sides encoded, in the given order.
std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& fields);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
/// Splits at every separator; empty parts are kept ("a,,b" gives three parts, "" gives one empty part).
std::vector<std::string> Split(std::string_view text, char separator);
/// Without leading and trailing ASCII blanks (space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

} // namespace eng
