#pragma once
/// The module's click-sound hook.
namespace uimodule {

class SoundWrapping {
public:
    /// The game's button click effect.
    static void Click();
};

} // namespace uimodule
