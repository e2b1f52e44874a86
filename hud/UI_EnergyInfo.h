#pragma once
/// The energy widget of the top bar: the displayed energy and, below the maximum, the time to the next
/// point. The regeneration tick itself is the EnergyCounter beside it.
#include <cstdint>

#include "engine/base/Math.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class CurrencyPrefs;
class UI_Button;
class UI_Text;

class UI_EnergyInfo : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_EnergyInfo";

    bool Initialize() override;
    void Set();
    /// Value text from the display value; the timer box only while energy is below the maximum.
    void UpdateUI();
    void UpdateUI(int64_t) { UpdateUI(); }

    eng::Vec3 IconPos() const;
    /// Opens the energy shop ("manual"), once the top bar's buttons are unlocked.
    void OnButton();

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override { UpdateUI(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    CurrencyPrefs* _prefs = nullptr;
    eng::Transform* _icon = nullptr;
    UI_Button* _button = nullptr;
    UI_Text* _txtValue = nullptr;
    UI_Text* _txtTimer = nullptr;
};
