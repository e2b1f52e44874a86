#pragma once
/// The daily roulette: a wheel of rewards that depends on the day's spin number. The prize is drawn and
/// granted at once; the wheel then turns for four seconds to it while the frame lights blink, and the popup
/// cannot be closed meanwhile.
#include <memory>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "frame/types/RewardItem.h"
#include "ui/UI_Popup.h"

namespace eng {
class Transform;
}
class RewardItemCell;
class RouletteDataSO;
class UI_Button;
class UI_Image;
class UI_Text;

class UI_Roulette : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Roulette";
    static constexpr float BLINK_INTERVAL = 0.4f;
    static constexpr int BLINK_COUNT = 3;
    static constexpr float SEQUENTIAL_INTERVAL = 0.2f;
    static constexpr float SPIN_DURATION = 4;
    static constexpr const char* PLACEMENT_KEY = "roulette";
    static constexpr float FULL_TURNS_DEGREES = 1440;
    /// Children of "Body" before its cells: the wheel's art.
    static constexpr int WHEEL_PARTS = 4;

    bool Initialize() override;
    void Set();
    /// Only between spins.
    void Close() override;

    void OnDiaButton();
    void OnAdButton();
    /// Grants the prize of the cell and turns the wheel to it.
    void SpinRoulette(int index);

    bool CanClose() const { return _canClose; }
    /// The table of the wheels (set in the template).
    void SetData(std::shared_ptr<const RouletteDataSO> data) { dataSo = std::move(data); }
    const std::vector<RewardItemCell*>& Cells() const { return _cells; }
    /// The wheel's end angle for a prize: four full turns beyond the prize cell's angle.
    static float TargetAngle(int index, int cellCount);

    std::shared_ptr<const RouletteDataSO> dataSo;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    void OnDisable() override;

private:
    void LightAnimation();
    void SetLights(bool on, int parity);
    void OnSpinEnd(int index);
    void SendStartEvent(int round, int price) const;
    void SendCompleteEvent(int round, int price, const RewardItem& prize) const;

    eng::Transform* _body = nullptr;
    eng::Transform* _lightParent = nullptr;
    UI_Button* _diaButton = nullptr;
    UI_Image* _diaIcon = nullptr;
    UI_Text* _diaQtyText = nullptr;
    UI_Button* _adButton = nullptr;
    UI_Text* _remainTimeText = nullptr;
    std::vector<UI_Image*> _lights;
    std::vector<RewardItemCell*> _cells;
    bool _canClose = true;
    bool _spinning = false;
    /// The prize of the running spin.
    RewardItem _prize;
    eng::SequenceHandle _sequence;
    eng::TweenHandle _spin;
};
