/*
 * Reads the recipe JSON and builds the list of clips that Mixer renders. Parse walks the sounds
 * and the music; voice objects go through VoiceFactory::Make, which fills in the instrument,
 * parses the voice and lays out its repeats. Sounds are then transposed per variant, while music
 * loops are handed to Sequencer::Expand, which uses the same factory. Mistakes go to Fail with a
 * path such as sounds[3] that grows on the way down, and unknown top-level, sound and voice keys
 * count as mistakes, so a typo there is not silently ignored.
 */
#include "tools/sounds/Recipe.h"

#include "tools/common/JsonInput.h"
#include "tools/sounds/Notes.h"
#include "tools/sounds/Sequencer.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>

namespace tools::sounds {
namespace {

using nlohmann::json;

// Checks the count up front so that callers can index the result freely; for an optional last
// value they still test the size.
std::vector<float> Nums(const json& j, size_t minCount, size_t maxCount, const std::string& where) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        Fail(where, fmt::format("expected {} to {} numbers, got {}", minCount, maxCount, j.dump()));
    }
    std::vector<float> out;
    for (const json& v : j)
        out.push_back(Num(v, where));
    return out;
}

float Pitch(const json& j, const std::string& where) {
    // A bare number is hertz, not a MIDI number; Sequencer relies on this when it puts a computed
    // frequency into "note".
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) {
        if (auto m = NoteMidi(j.get<std::string>())) return MidiFrequency(float(*m));
    }
    Fail(where, "expected a note name like \"C5\" or a frequency, got " + j.dump());
}

const std::set<std::string> VOICE_KEYS = {"use",    "wave", "note",    "freq",   "to",     "glide",
                                          "t",      "dur",  "env",     "vol",    "decay",  "partials",
                                          "detune", "fm",   "vibrato", "filter", "repeat", "seed"};

// The recipe with its instrument chain ("use") filled in underneath; the recipe's own keys win.
json Resolve(const json& recipeJson, const json& instruments, const std::string& where, int depth = 0) {
    if (!recipeJson.is_object()) Fail(where, "a voice is an object");
    if (!recipeJson.contains("use")) return recipeJson;
    // No visited names are kept, so a circle shows up as depth: nine links of "use" pass and a
    // tenth fails.
    if (depth > 8) Fail(where, "instruments use each other in a circle");
    std::string name = recipeJson["use"].get<std::string>();
    if (!instruments.contains(name)) Fail(where, "unknown instrument '" + name + "'");
    // The instrument is resolved first and then overwritten key by key: vol 0.5 and dur 1 under a
    // voice with dur 2 give vol 0.5 and dur 2. The merge is shallow, so a voice's own "filter"
    // replaces the instrument's filter whole.
    json merged = Resolve(instruments[name], instruments, where + " (" + name + ")", depth + 1);
    for (auto it = recipeJson.begin(); it != recipeJson.end(); ++it) {
        if (it.key() != "use") merged[it.key()] = it.value();
    }
    return merged;
}

Voice::Wave ParseWave(const std::string& w, const std::string& where) {
    if (w == "sine") return Voice::Wave::Sine;
    if (w == "triangle") return Voice::Wave::Triangle;
    if (w == "square") return Voice::Wave::Square;
    if (w == "saw") return Voice::Wave::Saw;
    if (w == "noise") return Voice::Wave::Noise;
    if (w == "pluck") return Voice::Wave::Pluck;
    Fail(where, "unknown wave '" + w + "' (sine, triangle, square, saw, noise, pluck)");
}

FilterSpec ParseFilter(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a filter is {\"type\", \"freq\", \"to\", \"q\"}");
    FilterSpec f;
    std::string type = j.value("type", "lowpass");
    if (type == "lowpass")
        f.type = FilterSpec::Type::Lowpass;
    else if (type == "highpass")
        f.type = FilterSpec::Type::Highpass;
    else if (type == "bandpass")
        f.type = FilterSpec::Type::Bandpass;
    else
        Fail(where, "unknown filter type '" + type + "'");
    f.freq = Num(j.value("freq", json(1000)), where);
    f.to = j.contains("to") ? Num(j["to"], where) : 0;
    f.q = j.contains("q") ? Num(j["q"], where) : 0.707f;
    return f;
}

// Moves pitch, glide target and filter cutoffs by one factor, so the filter keeps its place
// relative to the note: 12 semitones double them all. A target of 0 stays 0 and still means none.
void Transpose(Voice& v, float semitones) {
    float k = std::pow(2.0f, semitones / 12.0f);
    v.freq *= k;
    v.to *= k;
    v.filter.freq *= k;
    v.filter.to *= k;
}

// Expects an object whose "use" is already resolved. Absent keys leave the Voice defaults in
// place, so pitch and duration are only checked at the end.
Voice ParseOne(const json& j, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!VOICE_KEYS.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
    }
    Voice v;
    v.wave = ParseWave(j.value("wave", "sine"), where);
    if (j.contains("note")) v.freq = Pitch(j["note"], where);
    // Read after "note", so "freq" wins when both are present.
    if (j.contains("freq")) v.freq = Pitch(j["freq"], where);
    if (j.contains("to")) v.to = Pitch(j["to"], where);
    if (j.contains("glide")) v.glide = Num(j["glide"], where);
    if (j.contains("t")) v.start = Num(j["t"], where);
    if (j.contains("dur")) v.dur = Num(j["dur"], where);
    if (j.contains("env")) {
        auto e = Nums(j["env"], 4, 4, where + " env");
        v.env = {e[0], e[1], e[2], e[3]};
    }
    if (j.contains("vol")) v.vol = Num(j["vol"], where);
    if (j.contains("decay")) v.decay = Num(j["decay"], where);
    if (j.contains("partials")) {
        for (const json& p : j["partials"]) {
            auto v3 = Nums(p, 2, 3, where + " partials");
            v.partials.push_back({v3[0], v3[1], v3.size() > 2 ? v3[2] : 0.0f});
        }
    }
    if (j.contains("detune")) v.detune = Nums(j["detune"], 1, 16, where + " detune");
    if (j.contains("fm")) {
        auto fm = Nums(j["fm"], 2, 3, where + " fm");
        v.fmRatio = fm[0];
        v.fmIndex = fm[1];
        v.fmDecay = fm.size() > 2 ? fm[2] : 0.0f;
    }
    if (j.contains("vibrato")) {
        auto vib = Nums(j["vibrato"], 2, 2, where + " vibrato");
        v.vibratoRate = vib[0];
        v.vibratoDepth = vib[1];
    }
    if (j.contains("filter")) v.filter = ParseFilter(j["filter"], where);
    if (j.contains("seed")) v.seed = uint32_t(Num(j["seed"], where));
    // Voice::Render divides by freq when it glides or sets the filter, so a pitch of 0 must not
    // get through.
    if (v.dur <= 0 || v.freq <= 0) Fail(where, "a voice needs a positive \"dur\" and pitch");
    return v;
}

// Builds one clip from a sound entry. Variant 0 is a plain sound whose key stays as written; from
// 1 up the number replaces the first {n}, so the caller must have checked that the key has one.
Clip ParseSound(const json& j, const VoiceFactory& factory, const std::string& where, int variant,
                float shift) {
    Clip c;
    c.key = j["key"].get<std::string>();
    if (variant > 0) {
        size_t pos = c.key.find("{n}");
        c.key.replace(pos, 3, std::to_string(variant));
    }
    c.length = j.contains("length") ? Num(j["length"], where) : 0.0f;
    c.peak = j.contains("peak") ? Num(j["peak"], where) : 0.8f;
    if (j.contains("echo")) {
        auto e = Nums(j["echo"], 3, 3, where + " echo");
        c.echo = {e[0], e[1], e[2]};
    }
    if (!j.contains("voices") || !j["voices"].is_array()) Fail(where, "a sound needs \"voices\"");
    uint32_t seed = 1;
    for (size_t i = 0; i < j["voices"].size(); ++i) {
        for (Voice v : factory.Make(j["voices"][i], fmt::format("{} voices[{}]", where, i))) {
            Transpose(v, shift);
            // Mixes in the voice's place in the clip, so voices with the same recipe seed get
            // different noise: two voices with seed 1 become 7920 and 7921. The count restarts for
            // each variant, so variants share their noise and differ in pitch.
            v.seed = v.seed * 7919u + seed++;
            c.voices.push_back(v);
        }
    }
    return c;
}

Reverb ParseReverb(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a reverb is {\"mix\", \"size\", \"damp\"}");
    Reverb r;
    // An empty reverb object still turns the effect on with mix 0.2, whereas a clip without one
    // keeps the struct's mix of 0.
    r.mix = Num(j.value("mix", json(0.2)), where);
    r.size = Num(j.value("size", json(0.8)), where);
    r.damp = Num(j.value("damp", json(0.3)), where);
    return r;
}

void Parse(const json& root, RecipeBook& book) {
    for (auto it = root.begin(); it != root.end(); ++it) {
        static const std::set<std::string> TOP = {"about", "sampleRate", "instruments", "sounds", "music"};
        if (!TOP.count(it.key())) Fail("recipes", "unknown key '" + it.key() + "'");
    }
    book.sampleRate = int(Num(root.value("sampleRate", json(44100)), "sampleRate"));
    static const json EMPTY = json::object();
    // Both sides are existing objects, so this binds a reference and copies nothing. The factory
    // keeps that reference, so root must outlive it.
    const json& instruments = root.contains("instruments") ? root["instruments"] : EMPTY;
    VoiceFactory factory(instruments);

    const json& sounds = root.value("sounds", json::array());
    for (size_t i = 0; i < sounds.size(); ++i) {
        const json& s = sounds[i];
        std::string where = fmt::format("sounds[{}]", i);
        if (!s.contains("key") || !s["key"].is_string()) Fail(where, "a sound needs a \"key\"");
        where += " '" + s["key"].get<std::string>() + "'";
        for (auto it = s.begin(); it != s.end(); ++it) {
            static const std::set<std::string> KEYS = {"key", "variants", "length", "peak", "echo", "voices"};
            if (!KEYS.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
        }
        if (s.contains("variants")) {
            // "SFX_Merge_{n}" with variants [0, 2, 4]: one clip per entry, n from 1, shifted by that many
            // semitones.
            if (s["key"].get<std::string>().find("{n}") == std::string::npos)
                Fail(where, "variants need {n} in the key");
            auto shifts = Nums(s["variants"], 1, 64, where + " variants");
            for (size_t v = 0; v < shifts.size(); ++v) {
                book.clips.push_back(ParseSound(s, factory, where, int(v) + 1, shifts[v]));
            }
        } else {
            book.clips.push_back(ParseSound(s, factory, where, 0, 0));
        }
    }

    const json& music = root.value("music", json::array());
    for (size_t i = 0; i < music.size(); ++i) {
        const json& m = music[i];
        std::string where = fmt::format("music[{}]", i);
        if (!m.contains("key") || !m["key"].is_string()) Fail(where, "a music loop needs a \"key\"");
        // Length and voices are still empty here; Sequencer::Expand fills both and also checks the
        // entry's keys.
        Clip c;
        c.key = m["key"].get<std::string>();
        where += " '" + c.key + "'";
        c.loop = true;
        c.peak = m.contains("peak") ? Num(m["peak"], where) : 0.7f;
        if (m.contains("reverb")) c.reverb = ParseReverb(m["reverb"], where + " reverb");
        if (m.contains("echo")) {
            auto e = Nums(m["echo"], 3, 3, where + " echo");
            c.echo = {e[0], e[1], e[2]};
        }
        Sequencer::Expand(m, factory, c, where);
        book.clips.push_back(std::move(c));
    }

    // Checked after the variants are expanded, since "Pop_{n}" can produce a "Pop_1" that clashes
    // with a plain sound of that key.
    std::set<std::string> keys;
    for (const Clip& c : book.clips) {
        if (!keys.insert(c.key).second) Fail("recipes", "clip key '" + c.key + "' is used twice");
    }
}

} // namespace

// The instrument is resolved before "repeat" is looked up, so an instrument can bring its own
// repeat; a voice turns that off by setting "repeat" to null.
std::vector<Voice> VoiceFactory::Make(const json& recipeJson, const std::string& where) const {
    json j = Resolve(recipeJson, _instruments, where);
    json rep = j.contains("repeat") ? j["repeat"] : json();
    if (!rep.is_null()) j.erase("repeat");
    Voice v = ParseOne(j, where);
    if (rep.is_null()) return {v};
    // A train of copies: every `every` seconds, the gap scaled by `grow`, each `step` semitones higher
    // and `fade` times as loud as the one before.
    if (!rep.is_object()) Fail(where, "repeat is {\"count\", \"every\", \"grow\", \"step\", \"fade\"}");
    int count = int(Num(rep.value("count", json(1)), where));
    float every = Num(rep.value("every", json(0.1)), where);
    float grow = Num(rep.value("grow", json(1)), where);
    float step = Num(rep.value("step", json(0)), where);
    float fade = Num(rep.value("fade", json(1)), where);
    if (count < 1 || count > 1000 || every <= 0) Fail(where, "repeat needs count 1..1000 and every > 0");
    std::vector<Voice> out;
    float t = v.start, gap = every, vol = v.vol;
    // With t 0, every 0.1 and grow 2 the copies start at 0, 0.1, 0.3 and 0.7 s.
    for (int i = 0; i < count; ++i) {
        Voice c = v;
        c.start = t;
        c.vol = vol;
        c.seed = v.seed + uint32_t(i) * 101u;
        Transpose(c, step * float(i));
        out.push_back(c);
        t += gap;
        gap *= grow;
        vol *= fade;
    }
    return out;
}

// Parses into a local book and moves it over at the end, so out keeps its old content when Parse
// throws halfway.
bool RecipeBook::Load(const std::string& path, RecipeBook& out, std::string& error) {
    return LoadJsonFile(path, error, [&](const json& root) {
        RecipeBook book;
        Parse(root, book);
        out = std::move(book);
    });
}

} // namespace tools::sounds
