#pragma once
/// Renders a clip: its voices mixed (wrapping around for loops), then echo, reverb and normalisation.
#include "tools/sounds/Recipe.h"

#include <vector>

namespace tools::sounds {

class Mixer {
public:
    static std::vector<float> Render(const Clip& clip, int sampleRate);
};

} // namespace tools::sounds
