#pragma once
/// The sprite manifest (assets/sprites/manifest.json) read into sprite definitions, with its fonts and
/// settings.
#include "tools/atlas/SpriteDef.h"

#include <map>
#include <string>
#include <vector>

namespace tools::atlas {

struct Manifest {
    int supersample = 2;
    int padding = 2;
    int maxPageSize = 2048;
    std::string emojiFont;
    std::map<std::string, std::string> textFonts; // name -> file (first existing candidate)
    std::vector<std::string> labels;              // in first-use order
    std::vector<SpriteDef> sprites;               // templates applied, item groups expanded

    /// Reads and expands the manifest; false with a message naming the faulty entry.
    static bool Load(const std::string& path, Manifest& out, std::string& error);
};

} // namespace tools::atlas
