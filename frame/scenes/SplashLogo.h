#pragma once
/// The splash logo in the device's language: the Korean or Japanese logo on such devices, else the default.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
struct Sprite;
}

class SplashLogo : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "SplashLogo";

    /// Default, Japanese and Korean logo, in this order.
    void SetLogos(std::vector<std::shared_ptr<const eng::Sprite>> logos) { _logos = std::move(logos); }
    /// The index into the logos for a language code: 2 Korean, 1 Japanese, 0 otherwise.
    static size_t LogoIndex(std::string_view language);

protected:
    /// Sets the image on its object to the system language's logo.
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    std::vector<std::shared_ptr<const eng::Sprite>> _logos;
};
