/*
 * Turns note names and chord symbols into numbers by peeling off the letter and accidental, then
 * matching the rest as an octave or a chord quality. An unknown letter or quality gives nullopt,
 * which callers turn into their own error. Frequency is a separate step, taken from the MIDI
 * number.
 */
#include "tools/sounds/Notes.h"

#include <cmath>
#include <map>

namespace tools::sounds {
namespace {

// Semitones of the leading letter plus its accidental (may be -1 or 12: Cb, B#); used = characters read.
std::optional<int> LetterSemitones(const std::string& s, size_t& used) {
    static const std::map<char, int> LETTERS = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    if (s.empty() || !LETTERS.count(s[0])) return std::nullopt;
    int semis = LETTERS.at(s[0]);
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        semis += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    return semis;
}

} // namespace

std::optional<int> NoteMidi(const std::string& name) {
    size_t used = 0;
    auto semis = LetterSemitones(name, used);
    // A note needs an octave after its letter, so a bare "C#" is refused.
    if (!semis || used >= name.size()) return std::nullopt;
    std::string octave = name.substr(used);
    bool number = octave.find_first_not_of("-0123456789") == std::string::npos && octave != "-";
    // A minus may only lead the octave: "C-1" passes, "C5-" does not.
    if (!number || octave.find('-', 1) != std::string::npos) return std::nullopt;
    // C#5 gives (5 + 1) * 12 + 1 = 73, and Cb4 gives 59, just below C4.
    return (std::stoi(octave) + 1) * 12 + *semis;
}

float MidiFrequency(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

std::optional<Chord> ParseChord(const std::string& symbol) {
    static const std::map<std::string, std::vector<int>> QUALITIES = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},   {"add9", {0, 4, 7, 14}}, {"dim", {0, 3, 6}},   {"9", {0, 4, 7, 10, 14}}};
    size_t used = 0;
    auto semis = LetterSemitones(symbol, used);
    if (!semis) return std::nullopt;
    auto q = QUALITIES.find(symbol.substr(used));
    if (q == QUALITIES.end()) return std::nullopt;
    // Brings Cb (-1) to 11 and B# (12) to 0.
    return Chord{(*semis + 12) % 12, q->second};
}

} // namespace tools::sounds
