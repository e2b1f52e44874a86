#pragma once
/// The reward fly effect: icons of a granted reward pop out where it was earned and fly to the element that
/// counts it; each landing icon advances that counter's display value by its share.
#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "frame/types/RewardItem.h"

class UI_Scene;

/// The grant is the caller's; this only moves icons and advances display values. Positions are screen
/// pixels (origin bottom-left).
class ItemCollector {
public:
    static constexpr float FLIGHT_DURATION = 0.5f;
    static constexpr float ICON_INTERVAL = 0.075f;
    static constexpr float ICON_INTERVAL_JITTER = 0.05f;
    /// A flight that has not landed by then counts as landed, so no display value is left behind and the
    /// routine ends.
    static constexpr float LANDING_TIMEOUT = 4.0f;
    static constexpr const char* ICON_TEMPLATE = "ItemDisplayUI";

    /// Flies to the counter of the reward's type on the current scene screen. Without a screen or top bar
    /// no icon flies: the display value catches up at once and onComplete runs.
    static void Collect(const RewardItem& reward, eng::Vec3 startPosition, bool autoCurve,
                        std::function<void()> onComplete = {});
    /// The same to an explicit screen point. A quantity of 0 or less flies nothing and calls nothing.
    static void Collect(const RewardItem& reward, eng::Vec3 startPosition, eng::Vec3 targetPosition,
                        bool autoCurve, std::function<void()> onComplete = {});
    /// The screen point of a world position (a board item's view, a screen element) through the scene camera:
    /// the start a caller passes.
    static eng::Vec3 ScreenPoint(eng::Vec3 world);
    /// One icon's arrival: a weak vibration and the reward type's sound.
    static void SFX(RewardType type);

    /// The world position a reward of this type flies to on that screen; none without a top bar.
    static std::optional<eng::Vec3> TargetWorldPosition(const UI_Scene* screen, RewardType type);

    /// Makes the board's reward hooks fly through this effect and lets landed icons advance the game
    /// data's display values (once per process; calling again is harmless).
    static void Install();
};
