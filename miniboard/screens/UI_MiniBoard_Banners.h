#pragma once
/// The event's four banners: its daily gift, its board, its packages and its parade. One asset per event
/// type ("UI_MiniBoard_Banners_" + type name).
#include "data/MiniBoardEventType.h"
#include "ui/UI_Popup.h"

class UI_Button;

class UI_MiniBoard_Banners : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Banners";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_Banners_";
    static constexpr const char* ENTER_TRIGGER = "miniboard_banner_button";

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    void OnDailyGiftButton();
    void OnBoardButton();
    void OnPackageButton();
    void OnParadeButton();
    MiniBoardEventType EventType() const { return _eventType; }

private:
    UI_Button* _attendanceCell = nullptr;
    UI_Button* _boardCell = nullptr;
    UI_Button* _packageCell = nullptr;
    UI_Button* _paradeCell = nullptr;
    MiniBoardEventType _eventType = MiniBoardEventType::None;
};
