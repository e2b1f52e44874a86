#pragma once
/// The desktop's banner ad: a strip across the top or bottom of the screen in the banner's background
/// colour with a placeholder ad in its middle, drawn over the game while shown. It takes no touches.
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "sdk/AdMediation.h"

namespace eng {
class GameObject;
}

namespace sdk {

class BannerStrip {
public:
    /// Above the game's canvases, below the modal screens.
    static constexpr int SORTING_ORDER = 31000;
    /// In reference units (1080 wide): a 320 x 50 banner on a 360-wide phone.
    static constexpr float HEIGHT = 150;
    static constexpr float AD_WIDTH = 960;
    static constexpr const char* ROOT_NAME = "AdBanner";

    /// Shows the strip (or moves and recolours it); nothing without a running UI.
    void Show(BannerPosition position, eng::Color background);
    void Hide();
    bool IsShown() const;
    eng::GameObject* Root() const;

private:
    eng::WeakRef<eng::GameObject> _root;
};

} // namespace sdk
