#pragma once
/// The energy-booster popup: each tap on its toggle moves the booster to the next level (1, 2, then 3 once
/// the quadruple booster is unlocked, then back to 1), which is saved at once and followed by every booster
/// button.
#include "hud/UI_TopButtons.h"
#include "ui/UI_Button.h"
#include "ui/UI_Popup.h"

class UI_Text;

class UI_Toggle_EnergyBooster : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Toggle_EnergyBooster";

    /// Shows the level's sprite.
    void Set(int level);

    BoosterSprites levelSprites;
};

class UI_EnergyBooster : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_EnergyBooster";

    bool Initialize() override;
    bool AllowDuplicate() const override { return false; }
    /// Makes the level the booster's (saved, announced), shows it on the toggle and describes it.
    void Set(int level);
    /// The toggle's tap: the next level.
    void SetLevelCycle();
    void UpdateDescText();
    int Level() const { return _level; }

    /// The level after `level` when the highest level offered is `highest`.
    static int NextLevel(int level, int highest);

private:
    UI_Text* _descText = nullptr;
    UI_Toggle_EnergyBooster* _energyBoosterToggle = nullptr;
    int _level = 1;
};
