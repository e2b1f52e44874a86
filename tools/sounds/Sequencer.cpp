/*
 * Lays a music recipe out in time. The chord list fixes the number of bars and with it the loop
 * length; each track then becomes a list of hits measured in beats, with one branch per play kind,
 * and a final pass turns the hits into voices through the VoiceFactory and appends them to the
 * clip. Voices are not cut at the loop's end, because Mixer::Render wraps what runs past it.
 * Pattern and accent lists start afresh in every bar.
 */
#include "tools/sounds/Sequencer.h"

#include "tools/sounds/Notes.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace tools::sounds {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw RecipeError(where + ": " + what);
}

std::vector<float> Floats(const json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected a list of numbers");
    std::vector<float> out;
    for (const json& v : j) {
        if (!v.is_number()) Fail(where, "expected a list of numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

// Chord tones in close position: the basic tones fold into the octave starting at C{octave}, extensions
// (9ths) sit above. Sorted low to high.
std::vector<int> ChordTones(const Chord& chord, int octave) {
    int base = (octave + 1) * 12;
    std::vector<int> tones;
    for (int i : chord.intervals) {
        int m = base + chord.root + i;
        // Am7 in octave 4 starts as 69, 72, 76, 79; the upper three drop an octave, giving 60, 64,
        // 67, 69 after sorting. The lowest tone therefore need not be the root.
        if (i < 12 && m >= base + 12) m -= 12;
        tones.push_back(m);
    }
    std::sort(tones.begin(), tones.end());
    return tones;
}

// One note or strike of a track, kept in beats until Expand builds the voices.
struct Hit {
    float beat = 0;  // from the loop's start
    float beats = 1; // length
    float midi = -1; // -1 = the voice's own pitch
    float accent = 1;
};

} // namespace

void Sequencer::Expand(const json& m, const VoiceFactory& voices, Clip& out, const std::string& where) {
    static const std::set<std::string> KEYS = {"key",    "bpm",  "beatsPerBar", "chords",
                                               "tracks", "peak", "reverb",      "echo"};
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (!KEYS.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
    }
    float bpm = m.value("bpm", 100.0f);
    int perBar = m.value("beatsPerBar", 4);
    if (bpm <= 0 || perBar <= 0) Fail(where, "bpm and beatsPerBar must be positive");
    std::vector<Chord> chords;
    for (const json& c : m.value("chords", json::array())) {
        auto chord = c.is_string() ? ParseChord(c.get<std::string>()) : std::nullopt;
        if (!chord) Fail(where, "bad chord " + c.dump());
        chords.push_back(*chord);
    }
    if (chords.empty()) Fail(where, "a music loop needs \"chords\" (one per bar)");
    const float beatSec = 60.0f / bpm;
    const int bars = int(chords.size());
    // Four chords of four beats at 120 bpm give 16 * 0.5 = 8 seconds.
    out.length = float(bars * perBar) * beatSec;

    const json& tracks = m.value("tracks", json::array());
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const json& t = tracks[ti];
        std::string tw = fmt::format("{} tracks[{}]", where, ti);
        static const std::set<std::string> TRACK_KEYS = {"play",  "voice", "octave",  "beats",  "len",
                                                         "vol",   "step",  "pattern", "accent", "bars",
                                                         "notes", "tones", "comment"};
        for (auto it = t.begin(); it != t.end(); ++it) {
            if (!TRACK_KEYS.count(it.key())) Fail(tw, "unknown key '" + it.key() + "'");
        }
        if (!t.contains("voice")) Fail(tw, "a track needs a \"voice\"");
        std::string play = t.value("play", "hits");
        int octave = t.value("octave", 4);
        float len = t.value("len", 1.0f);
        float vol = t.value("vol", 1.0f);
        std::vector<float> beats = Floats(t.value("beats", json::array({0})), tw + " beats");
        std::vector<float> accent = Floats(t.value("accent", json::array({1})), tw + " accent");
        // An empty list is replaced, since it is indexed modulo its size.
        if (accent.empty()) accent = {1};
        std::vector<float> pattern = Floats(t.value("pattern", json::array({0})), tw + " pattern");
        if (pattern.empty()) pattern = {0};
        int firstBar = 1, lastBar = bars;
        if (t.contains("bars")) {
            auto range = Floats(t["bars"], tw + " bars");
            if (range.size() != 2) Fail(tw, "bars is [first, last]");
            // Bars count from 1 and both ends are included. A range beyond the loop is clipped,
            // and if nothing is left the bar loop below does not run.
            firstBar = std::max(1, int(range[0]));
            lastBar = std::min(bars, int(range[1]));
        }

        std::vector<Hit> hits;
        // Melody beats count from the start of the loop, not of a bar, so this branch makes no use
        // of bars, beats or accent.
        if (play == "melody") {
            for (const json& n : t.value("notes", json::array())) {
                if (!n.is_array() || n.size() != 3 || !n[0].is_string() || !n[1].is_number() ||
                    !n[2].is_number()) {
                    Fail(tw, "a melody note is [\"E5\", beat, beats], got " + n.dump());
                }
                auto midi = NoteMidi(n[0].get<std::string>());
                if (!midi) Fail(tw, "bad note " + n[0].dump());
                hits.push_back({n[1].get<float>(), n[2].get<float>(), float(*midi), 1});
            }
        } else {
            for (int bar = firstBar; bar <= lastBar; ++bar) {
                const Chord& chord = chords[size_t(bar - 1)];
                float barBeat = float((bar - 1) * perBar);
                if (play == "arp") {
                    float step = t.value("step", 0.5f);
                    if (step <= 0) Fail(tw, "step must be positive");
                    std::vector<int> tones = ChordTones(chord, octave);
                    // The small addition saves the last step when the quotient lands just under a
                    // whole number; 4 beats at step 0.5 give 8 steps.
                    int steps = int(float(perBar) / step + 0.001f);
                    for (int s = 0; s < steps; ++s) {
                        int k = int(pattern[size_t(s) % pattern.size()]);
                        int n = int(tones.size());
                        // Pattern entries index the sorted tones and carry on into other octaves:
                        // with three tones, 4 is the second tone an octave up and -1 the top tone
                        // an octave down. Adding n is needed because % keeps the sign of k.
                        int midi = tones[size_t(((k % n) + n) % n)] + 12 * (k >= 0 ? k / n : -1);
                        hits.push_back(
                            {barBeat + float(s) * step, len, float(midi), accent[size_t(s) % accent.size()]});
                    }
                    continue;
                }
                for (size_t h = 0; h < beats.size(); ++h) {
                    float at = barBeat + beats[h];
                    float acc = accent[h % accent.size()];
                    if (play == "chord") {
                        std::vector<int> tones = ChordTones(chord, octave);
                        // "tones" picks by position from the lowest tone up, so [0, 2] keeps the
                        // first and third; an absent or empty list keeps all.
                        std::vector<float> pick =
                            t.contains("tones") ? Floats(t["tones"], tw + " tones") : std::vector<float>{};
                        for (size_t i = 0; i < tones.size(); ++i) {
                            bool wanted =
                                pick.empty() || std::find(pick.begin(), pick.end(), float(i)) != pick.end();
                            if (wanted) hits.push_back({at, len, float(tones[i]), acc});
                        }
                    } else if (play == "bass") {
                        // Unlike arp, the pattern walks the intervals up from the root without
                        // folding, so 0 is the root in every chord: Am7 in octave 2 gives 45 for 0
                        // and 48 for 1.
                        int k = int(pattern[h % pattern.size()]);
                        int n = int(chord.intervals.size());
                        int root = (octave + 1) * 12 + chord.root;
                        int midi =
                            root + chord.intervals[size_t(((k % n) + n) % n)] + 12 * (k >= 0 ? k / n : -1);
                        hits.push_back({at, len, float(midi), acc});
                    } else if (play == "hits") {
                        hits.push_back({at, len, -1, acc});
                    } else {
                        Fail(tw, "unknown play '" + play + "' (chord, arp, bass, hits, melody)");
                    }
                }
            }
        }

        for (const Hit& hit : hits) {
            // A fresh copy per hit, so the pitch and length set on it do not carry over to the
            // next one.
            json recipeJson = t["voice"];
            if (hit.midi >= 0) recipeJson["note"] = MidiFrequency(hit.midi);
            // A melody note has its own length; other tracks use "len" when given, else the voice's "dur".
            if (play == "melody" || t.contains("len")) recipeJson["dur"] = hit.beats * beatSec;
            for (Voice v : voices.Make(recipeJson, tw)) {
                // Added to the voice's own start, which preserves its "t" offset and the spacing
                // of repeats.
                v.start += hit.beat * beatSec;
                v.vol *= vol * hit.accent;
                // The voice's index in the clip feeds the seed, so hits of the same voice get
                // different noise.
                v.seed = v.seed * 31u + uint32_t(out.voices.size());
                out.voices.push_back(v);
            }
        }
    }
}

} // namespace tools::sounds
