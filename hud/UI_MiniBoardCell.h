#pragma once
/// The order strip's event cell: the event's medal on its own colours, the missions done out of seven, the
/// items waiting in the event's storage, the time left, and the event board on a tap.
#include "data/MiniBoardEventType.h"
#include "ui/UI_Button.h"

namespace eng {
class GameObject;
}
class UI_Image;
class UI_Text;

class UI_MiniBoardCell : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoardCell";
    static constexpr int MISSION_COUNT = 7;
    static constexpr int BOX_OFFSET = 300;
    static constexpr const char* BG_PREFIX = "MN_Icon_BG_";

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    void UpdateUI();
    /// The time left; the cell hides itself once the event is over.
    void UpdateLeftTime();
    void OnButton();
    MiniBoardEventType EventType() const { return _eventType; }

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override { UpdateLeftTime(); }
    void OnDestroy() override;

private:
    UI_Image* _iconImage = nullptr;
    UI_Image* _bgImage = nullptr;
    UI_Text* _progressText = nullptr;
    UI_Image* _progressImage = nullptr;
    UI_Text* _remainTimeText = nullptr;
    eng::GameObject* _alertTr = nullptr;
    UI_Text* _qtyText = nullptr;
    MiniBoardEventType _eventType = MiniBoardEventType::None;
    bool _followsUpdates = false;
};
