#pragma once
/// The event's parade: the reward track with its progress saved in the event's record, the event's time
/// left, closing itself when the event ends. One asset per event type ("UI_MiniBoard_Parade_" + type name).
#include "data/MiniBoardEventType.h"
#include "miniboard/parade/UI_Parade_Body.h"

class UI_Text;

class UI_MiniBoard_Parade : public UI_Parade_Body {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Parade";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_Parade_";

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    /// The remaining time; closes the popup once it is over.
    void UpdateUI();
    int Progress() const override;
    void SetProgress(int progress) override;
    void OnPurchaseStarted(const std::string& sku) override;
    MiniBoardEventType EventType() const { return _eventType; }

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;

private:
    MiniBoardEventType _eventType = MiniBoardEventType::None;
    UI_Text* _remainTimeText = nullptr;
};
