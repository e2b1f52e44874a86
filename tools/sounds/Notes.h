#pragma once
/// Note names ("C#5") and chord symbols ("Am7") as MIDI numbers, and MIDI numbers as frequencies.
#include <optional>
#include <string>
#include <vector>

namespace tools::sounds {

/// MIDI number of a note name: letter, optional # or b, octave (C4 = 60, A4 = 440 Hz).
std::optional<int> NoteMidi(const std::string& name);
float MidiFrequency(float midi);

struct Chord {
    int root = 0;               // pitch class 0..11 (C = 0)
    std::vector<int> intervals; // semitones above the root, ascending
};
/// Root letter (+ # or b) then a quality: "", m, 7, maj7, m7, 6, m6, sus2, sus4, add9, dim, 9.
std::optional<Chord> ParseChord(const std::string& symbol);

} // namespace tools::sounds
