#pragma once
/// A tab of the shop's bottom bar: the selected tab grows taller and its icon larger.
#include "engine/base/Math.h"
#include "ui/UI_Toggle.h"

namespace eng {
class Transform;
}

class UI_Shop_Menu_Toggle : public UI_Toggle {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Shop_Menu_Toggle";
    static constexpr float SCALE_END_VALUE = 1.2f;
    static constexpr float MOVE_DISTANCE = 40;
    static constexpr float SEQUENCE_DURATION = 0.3f;

    bool Initialize() override;
    void SetToggleState() override;

private:
    eng::Transform* _icon = nullptr;
    eng::Vec2 _defaultHeight{};
    float _defaultIconScale = 1;
};
