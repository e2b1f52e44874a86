#pragma once
/// The event's seven-day gift: the main daily gift calendar under the event's own key and table, with the
/// event's time left; it closes itself when the event ends and tells the event's screens of each receipt.
#include "data/MiniBoardEventType.h"
#include "features/daily/UI_DailyGift.h"

class UI_Text;

class UI_MiniBoard_DailyGift : public UI_DailyGift {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_DailyGift";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_DailyGift_";

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    /// The time left; closes the popup once the event is over.
    void UpdateUI();
    std::string Key() const override;
    /// The event's calendar does not start over: it runs out with its seven days.
    bool IsLooping() const override { return false; }
    bool OnReceive() override;
    MiniBoardEventType EventType() const { return _eventType; }

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;

private:
    UI_Text* _remainTimeText = nullptr;
    MiniBoardEventType _eventType = MiniBoardEventType::None;
};
