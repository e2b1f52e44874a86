#pragma once
/// The launch screen of the boot scene: the splash art with the start-up progress, opaque above everything
/// from the first frame the boot scene is drawn, until the loading overlay beneath has faded in (or has gone
/// again). It then switches itself off for good, so the identical splash of the overlay takes over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Slider;
}
class UI_Loader;

class LaunchScreen : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "LaunchScreen";
    static constexpr const char* LOADING_BAR = "LoadingBar";

protected:
    void Awake() override;
    void Update() override;

private:
    eng::WeakRef<UI_Loader> _loader;
    eng::Slider* _loadingBar = nullptr;
    bool _sawShowing = false;
};
