#pragma once
/// Draws a sprite in the world at its object's transform: colour, flips, sorting layer and order, world
/// bounds, and the "_FillAmount" reveal look of its material.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/render/MaterialOwner.h"
#include "engine/world/SortingPlace.h"
#include "engine/world/WorldDrawItem.h"

namespace eng {

struct Sprite;

class SpriteRenderer final : public Component,
                             public WorldDrawable,
                             public SortingPlace,
                             public MaterialOwner {
public:
    /// The handle keeps the sprite's atlas alive.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) {
        _sprite = std::move(sprite);
        Redraw::Mark();
    }
    Color GetColor() const { return _color; }
    void SetColor(Color color) {
        _color = color;
        Redraw::Mark();
    }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) {
        _flipX = flip;
        Redraw::Mark();
    }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) {
        _flipY = flip;
        Redraw::Mark();
    }

    /// The drawn sprite's world-space axis-aligned bounds; a zero-size rect at the position without a sprite.
    Rect Bounds() const;

    /// A draw item for every active and enabled renderer with a sprite, unsorted.
    static void CollectDraws(const OrthoCamera& camera, std::vector<WorldDrawItem>& out);
    void DrawWorld(Renderer& renderer, const OrthoCamera& camera) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace eng
