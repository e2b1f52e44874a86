#pragma once
/// What the board and the decoration tutorial share: their spotlight with the guide's message, screen points
/// of world and screen-element positions, and their analytics calls.
#include <functional>
#include <optional>
#include <string>

#include "data/CharacterAnimState.h"
#include "engine/base/Math.h"

namespace eng {
class Transform;
}
class UI_Focus;

namespace TutorialFocus {

/// The bubble's default place: this far above the target, in reference units.
constexpr float DEFAULT_MSG_RISE = 400;

/// Opens the spotlight on a screen point with the General text of localeKey in the bubble at the target
/// plus msgOffset (reference units; none: DEFAULT_MSG_RISE above). Null when the spotlight cannot open.
UI_Focus* CreateFocus(eng::Vec2 target, const std::string& localeKey, float radius,
                      CharacterAnimState animType, std::optional<eng::Vec2> msgOffset,
                      std::function<void()> onFocus);
/// The same with the bubble's text itself.
UI_Focus* CreateFocusWithText(eng::Vec2 target, std::string desc, float radius, CharacterAnimState animType,
                              std::optional<eng::Vec2> msgOffset, std::function<void()> onFocus);
/// Screen pixels per reference unit of the spotlight's canvas (1 before it exists).
float ReferenceToScreen();
/// The scene camera's screen point of a world position (screen-camera canvases included); the position's
/// x and y without a camera.
eng::Vec2 WorldToScreen(eng::Vec3 world);
/// The screen point of a transform's position: through its canvas for a screen element, else the camera.
eng::Vec2 ScreenPointOf(const eng::Transform& transform);
/// The centre of a screen element's rectangle on the screen; ScreenPointOf for anything else.
eng::Vec2 ScreenCentreOf(const eng::Transform& transform);
/// A General text; the key itself without the localization manager.
std::string GeneralText(const std::string& key);

void StartTutorial(const std::string& key);
void StepComplete(int step, const std::string& key, const std::string& type, bool skipped);
void TutorialComplete();

} // namespace TutorialFocus
