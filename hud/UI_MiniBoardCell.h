#pragma once
/// The mini-board event's cell of the order strip: the event's icon, its missions done out of seven, the
/// items waiting in its storage and the time left; it hides itself when the event ends, and a tap opens the
/// event's board.
#include "data/MiniBoardEventType.h"
#include "ui/UI_Button.h"

class UI_Image;
class UI_Text;

class UI_MiniBoardCell : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MiniBoardCell";
    static constexpr int MISSION_COUNT = 7;
    /// The event's item groups are the event type plus this.
    static constexpr int ICON_GROUP_OFFSET = 300;

    bool Initialize() override;
    void Set(MiniBoardEventType type);
    void UpdateUI();
    /// Hides the cell once the event has ended; otherwise the time left.
    void UpdateLeftTime();
    void OnButton();
    MiniBoardEventType EventType() const { return _eventType; }

    /// The storage count as the badge shows it: the number below 100, else "99+".
    static std::string QtyText(int64_t stored);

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
};
