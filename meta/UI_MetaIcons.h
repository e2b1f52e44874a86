#pragma once
/// The decoration screen's side icons: the daily gift and the mini-board event on the left, the one-time
/// offer on the right, each placed while its condition holds, rebuilt whenever the screen shows.
#include <functional>
#include <string>
#include <vector>

#include "ui/UI.h"

namespace eng {
class GameObject;
}

/// One icon: its button template, the popup it belongs to (kept with it, not read here) and its condition
/// (none: always).
struct IconData {
    std::string IconKey;
    std::string PopupKey;
    std::function<bool()> IsAvailable;
};

class UI_MetaIcons : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MetaIcons";
    static constexpr const char* LEFT = "HUD_LeftIcons";
    static constexpr const char* RIGHT = "HUD_RightIcons";
    static constexpr int DAILY_GIFT_LEVEL = 4;
    static constexpr const char* ONLY_ONE_CHANCE_SKU = "xqr_only_one_chance";

    /// First call only: the two sides, the icon table and the rebuild on every mini-board change.
    bool Initialize() override;
    void Set();
    void RefreshAll();
    void AddLeftIcon(IconData icon);
    void AddRightIcon(IconData icon);
    static bool IsLevelReached(int level);
    static bool IsChapterReached(int chapter);

    eng::GameObject* LeftSide() const { return _leftTr; }
    eng::GameObject* RightSide() const { return _rightTr; }

protected:
    void OnDestroy() override;

private:
    /// Empties the side and places the available icons in list order.
    void RefreshIcons(eng::GameObject* parent, const std::vector<IconData>& icons);

    eng::GameObject* _leftTr = nullptr;
    eng::GameObject* _rightTr = nullptr;
    std::vector<IconData> _leftIcons;
    std::vector<IconData> _rightIcons;
    bool _followsMiniBoard = false;
};
