#pragma once
/// The pass popup: the attendance, level, merge and order tracks on four tabs, each tab marked while some of
/// its rewards can be claimed.
#include <array>

#include "ui/UI_Popup.h"

namespace eng {
class Canvas;
class GameObject;
} // namespace eng
class PassPrefs;
class UI_Pass_Page;
class UI_ToggleGroup;

class UI_Pass : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Pass";

    bool Initialize() override;
    /// Rebuilds every track and opens the first tab.
    void Set();
    void ActivePage(int index);
    void UpdateAlert();
    /// The menu line sorts two above the popup, between the selected tab and the others.
    void SetOrder(int order) override;
    void OnOpenComplete() override;

    UI_Pass_Page* Page(int index) const { return index >= 0 && index < 4 ? _pages[size_t(index)] : nullptr; }

protected:
    void OnDestroy() override;

private:
    std::array<UI_Pass_Page*, 4> _pages{};
    std::array<eng::GameObject*, 4> _alerts{};
    eng::Canvas* _menuLine = nullptr;
    UI_ToggleGroup* _toggleGroup = nullptr;
    PassPrefs* _passPrefs = nullptr;
};
