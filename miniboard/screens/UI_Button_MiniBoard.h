#pragma once
/// The event's icon among the decoration screen's side icons: the event's own picture, an alert dot while
/// its daily gift can be received, and the banners on a tap.
#include "data/MiniBoardEventType.h"
#include "ui/UI_Button.h"

namespace eng {
class GameObject;
}

class UI_Button_MiniBoard : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Button_MiniBoard";
    static constexpr const char* ICON_PREFIX = "MN_Home_";

    bool Initialize() override;
    /// Reads the current event: shown only while it is unlocked, with its picture, click and dot.
    void Set();
    void UpdateUI();
    void OnButton();
    MiniBoardEventType CurrentType() const { return _currentType; }
    bool IsAlertShown() const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::GameObject* _alertTr = nullptr;
    MiniBoardEventType _currentType = MiniBoardEventType::None;
    bool _followsUpdates = false;
};
