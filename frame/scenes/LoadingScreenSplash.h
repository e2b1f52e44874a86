#pragma once
/// The fading overlay as a splash: the logo of the system language and the start-up progress bar.
#include <memory>
#include <vector>

#include "frame/scenes/LoadingScreen.h"

namespace eng {
class Slider;
struct Sprite;
} // namespace eng
class UI_Image;

class LoadingScreenSplash : public LoadingScreen {
public:
    static constexpr const char* TYPE_NAME = "LoadingScreenSplash";
    static constexpr const char* LOGO = "Logo";
    static constexpr const char* LOADING_BAR = "LoadingBar";

    /// Default, Japanese and Korean logo, in this order.
    void SetLogos(std::vector<std::shared_ptr<const eng::Sprite>> logos) { _logos = std::move(logos); }

protected:
    /// The base's wake, then active again (still transparent), with the logo of the system language.
    void Awake() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    std::vector<std::shared_ptr<const eng::Sprite>> _logos;
    UI_Image* _logo = nullptr;
    eng::Slider* _loadingBar = nullptr;
};
