#pragma once
/// A screen element drawing an image: its sprite, colour and fill.
#include <memory>

#include "engine/base/Math.h"
#include "ui/UI.h"

namespace eng {
class Image;
struct Sprite;
class Material;
} // namespace eng

class UI_Image : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Image";

    bool Initialize() override;

    const eng::Sprite* Sprite() const;
    void SetSprite(std::shared_ptr<const eng::Sprite> sprite);
    const eng::Material* Material() const;
    eng::RectTransform* Rect() const;
    /// The engine image on the object, once initialised (none when the object has none).
    eng::Image* ImageComponent() const { return _image; }

    /// Paints the image when the object has one.
    UI_Image* SetColor(eng::Color color);
    /// 0..1.
    UI_Image* SetFill(float amount);

protected:
    eng::Image* _image = nullptr;
};
