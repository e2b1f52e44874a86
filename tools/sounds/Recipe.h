#pragma once
/// The sound recipes (assets/audio/recipes.json) read into clips: effects as voice lists, music loops
/// expanded from chords and tracks.
#include "tools/common/JsonInput.h"
#include "tools/sounds/Effects.h"
#include "tools/sounds/Voice.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tools::sounds {

/// A recipe mistake; the message names the entry.
using RecipeError = InputError;

struct Clip {
    std::string key;
    std::vector<Voice> voices;
    bool loop = false; // a music loop: exactly `length` seconds, tails wrap to the start
    float length = 0;  // seconds; 0 = until the last voice and effect tail end
    float peak = 0.8f; // normalised loudest sample
    Echo echo;
    Reverb reverb;
};

struct RecipeBook {
    int sampleRate = 44100;
    std::vector<Clip> clips;

    /// Reads and expands the recipes; false with a message naming the faulty entry.
    static bool Load(const std::string& path, RecipeBook& out, std::string& error);
};

/// Builds voices from recipe objects, filling in named instruments ("use").
class VoiceFactory {
public:
    explicit VoiceFactory(const nlohmann::json& instruments) : _instruments(instruments) {}
    /// One voice, or several when the object has "repeat"; throws RecipeError on bad input.
    std::vector<Voice> Make(const nlohmann::json& recipeJson, const std::string& where) const;

private:
    const nlohmann::json& _instruments;
};

} // namespace tools::sounds
