#pragma once
/// The daily gift icon of the decoration scene: opens the seven-day calendar and shows an alert while
/// today's gift is waiting.
#include <string>
#include <string_view>

#include "ui/UI_Button.h"

namespace eng {
class GameObject;
}

class UI_Button_DailyGift : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Button_DailyGift";

    bool Initialize() override;
    /// The calendar this button opens.
    virtual std::string Key() const;
    /// The alert shows exactly while today's gift can be taken.
    void CheckAlert();
    void OnButton();

    eng::GameObject* Alert() const { return _alertTr; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::GameObject* _alertTr = nullptr;
};
