#pragma once
/// A fair coin from the game's shared random generator.
namespace uimodule {

class ExtendedRandom {
public:
    static bool TrueFalse();
};

} // namespace uimodule
