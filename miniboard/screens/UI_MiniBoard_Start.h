#pragma once
/// Announces a new event: its remaining time and a start button that gives the start gift and leads to the
/// event board. One asset per event type ("UI_MiniBoard_Start_" + type name).
#include "data/MiniBoardEventType.h"
#include "ui/UI_Popup.h"

class UI_Button;
class UI_Text;

class UI_MiniBoard_Start : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Start";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_Start_";
    static constexpr const char* ENTER_TRIGGER = "miniboard_event_start";
    static constexpr int START_GIFT_VALUE = 1;
    static constexpr int START_GIFT_COUNT = 10;

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    /// The remaining time; closes the popup once it is over.
    void UpdateUI();
    /// In the decoration scene only: the start gift, once per occurrence, then the way to the board.
    void OnButton();
    MiniBoardEventType CurrentType() const { return _currentType; }

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override { UpdateUI(); }

private:
    UI_Text* _remainTimeText = nullptr;
    UI_Button* _startButton = nullptr;
    MiniBoardEventType _currentType = MiniBoardEventType::None;
    bool _leaving = false;
};
