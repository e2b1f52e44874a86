#pragma once
/// Turns a music recipe (tempo, one chord per bar, tracks) into the voices of one seamless loop.
#include "tools/sounds/Recipe.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tools::sounds {

class Sequencer {
public:
    /// Track kinds: chord (all chord tones), arp (one tone per step by pattern), bass (root-based pattern),
    /// hits (unpitched, on beats), melody (explicit [note, beat, beats] list).
    static void Expand(const nlohmann::json& music, const VoiceFactory& voices, Clip& out,
                       const std::string& where);
};

} // namespace tools::sounds
