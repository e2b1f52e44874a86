#pragma once
/// Building blocks of the stand-ins' desktop screens (the ad overlay, the purchase confirmation): a modal
/// canvas above everything that takes every pointer, panels, texts and buttons.
#include "engine/base/Math.h"

#include <string>

namespace eng {
class Button;
class GameObject;
class Text;
} // namespace eng

namespace sdk::modal {

/// Above every game canvas.
inline constexpr int SORTING_ORDER = 32000;

/// A root object kept across scene loads with an overlay canvas at the sort order, scaled to the 1080 x 1920
/// reference with that match; it takes no pointers.
eng::GameObject* MakeOverlayRoot(const std::string& name, int sortingOrder, float matchWidthOrHeight);
/// A root object kept across scene loads: an overlay canvas scaled to the 1080 x 1920 reference, its
/// raycaster, and a full-screen dim of this colour that catches every pointer.
eng::GameObject* MakeRoot(const std::string& name, eng::Color dim);
/// A centred box; `offset` moves its centre from the parent's.
eng::GameObject* MakeBox(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 offset,
                         eng::Color color);
eng::Text* MakeText(eng::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                    eng::Vec2 size, eng::Vec2 offset);
/// A box with a label that raises its button's click.
eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& label,
                        eng::Vec2 size, eng::Vec2 offset, eng::Color color);

} // namespace sdk::modal
