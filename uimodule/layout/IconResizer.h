#pragma once
/// Fits an image to its sprite's own size, then shrinks it, keeping its proportions, to a maximum side.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Image;
class RectTransform;
struct Sprite;
} // namespace eng

namespace uimodule {

class IconResizer final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "IconResizer";

    float maxSize = 100;

    void ResizeIcon();
    /// Shows the sprite, then fits it.
    void ResizeIcon(std::shared_ptr<const eng::Sprite> sprite);

protected:
    void Awake() override;
    void Start() override { ResizeIcon(); }
    bool WantsUpdate() const override { return false; }

private:
    eng::WeakRef<eng::RectTransform> _rect;
    eng::WeakRef<eng::Image> _thisImage;
};

} // namespace uimodule
