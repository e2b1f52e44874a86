/*
 * Sets an image's rectangle to its native size and then shrinks it to maxSize, using the
 * components looked up in Awake.
 */
#include "uimodule/layout/IconResizer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "uimodule/layout/Extensions.h"

namespace uimodule {

void IconResizer::Awake() {
    _rect = GetComponent<eng::RectTransform>();
    _thisImage = GetComponent<eng::Image>();
}

void IconResizer::ResizeIcon() {
    eng::RectTransform* rect = _rect.Get();
    eng::Image* image = _thisImage.Get();
    if (!rect || !image) return;
    // Starting from the native size matters because the shrink never enlarges: a smaller size left
    // by an earlier sprite would otherwise stay.
    image->SetNativeSize();
    Extensions::ResizeIcon(*rect, maxSize);
}

void IconResizer::ResizeIcon(std::shared_ptr<const eng::Sprite> sprite) {
    eng::Image* image = _thisImage.Get();
    if (!_rect.Get() || !image) return;
    image->SetSprite(std::move(sprite));
    ResizeIcon();
}

} // namespace uimodule
