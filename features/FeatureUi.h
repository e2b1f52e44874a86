#pragma once
/// Small lookups the feature popups share: texts of the General and Item tables, board item sprites, the
/// screen point of a control and the toast shown above the open popups.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace eng {
class Component;
struct Sprite;
} // namespace eng

class FeatureUi {
public:
    /// The General text of the key; the key in brackets without a localization manager.
    static std::string General(std::string_view key);
    /// The General text of the key used as a format whose only argument {0} is the value.
    static std::string GeneralFormat(std::string_view key, int64_t value);
    /// The Item table's group name "item_group_{group}".
    static std::string ItemGroupName(int group);
    /// The board sprite of an item level (none, with the resource manager's log line, when unknown).
    static std::shared_ptr<const eng::Sprite> BoardItemSprite(int group, int value);
    /// A sprite by name from the loaded art.
    static std::shared_ptr<const eng::Sprite> Sprite(std::string_view name);
    /// Where a control sits on the screen: its world position, which on the popups' overlay canvases is the
    /// screen point the reward flight starts from.
    static eng::Vec3 ScreenPosition(const eng::Component* control);
    /// A toast with the General text of the key, one sort order above the open popups.
    static void ToastAbovePopups(std::string_view key);
    /// Event item groups (10000 to 19999) belong to the mini-board event.
    static bool IsEventGroup(int group) { return group - 10000 >= 0 && group - 10000 <= 9999; }
};
