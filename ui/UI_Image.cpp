/*
 * Caches the engine image at setup and forwards sprite, colour and fill to it. The setters
 * initialise first and skip a missing image, while Sprite and Material read only what is cached
 * and return null before setup. Rect looks its component up on each call.
 */
#include "ui/UI_Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

bool UI_Image::Initialize() {
    if (!UI::Initialize()) return false;
    _image = GetGameObject()->GetComponent<eng::Image>();
    return true;
}

const eng::Sprite* UI_Image::Sprite() const {
    return _image ? _image->GetSprite() : nullptr;
}

void UI_Image::SetSprite(std::shared_ptr<const eng::Sprite> sprite) {
    Initialize();
    if (_image) _image->SetSprite(std::move(sprite));
}

const eng::Material* UI_Image::Material() const {
    return _image ? &_image->GetMaterial() : nullptr;
}

eng::RectTransform* UI_Image::Rect() const {
    return GetGameObject()->GetComponent<eng::RectTransform>();
}

UI_Image* UI_Image::SetColor(eng::Color color) {
    Initialize();
    if (_image) _image->SetColor(color);
    return this;
}

UI_Image* UI_Image::SetFill(float amount) {
    Initialize();
    if (_image) _image->SetFillAmount(amount);
    return this;
}
