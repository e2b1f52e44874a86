#pragma once
/// The event's two packages side by side with the event's time left; closes itself when the event ends.
/// One asset per event type ("UI_MiniBoard_Package_" + type name).
#include "data/MiniBoardEventType.h"
#include "ui/UI_Popup.h"

class UI_MiniBoard_Package_Cell;
class UI_Text;

class UI_MiniBoard_Package : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoard_Package";
    static constexpr const char* ASSET_PREFIX = "UI_MiniBoard_Package_";

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    /// The remaining time; closes the popup once it is over.
    void UpdateUI();
    MiniBoardEventType EventType() const { return _eventType; }
    UI_MiniBoard_Package_Cell* DiaPackCell() const { return _diaPackCell; }
    UI_MiniBoard_Package_Cell* EnergyPackCell() const { return _energyPackCell; }

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;

private:
    UI_Text* _remainTimeText = nullptr;
    UI_MiniBoard_Package_Cell* _diaPackCell = nullptr;
    UI_MiniBoard_Package_Cell* _energyPackCell = nullptr;
    MiniBoardEventType _eventType = MiniBoardEventType::None;
};
