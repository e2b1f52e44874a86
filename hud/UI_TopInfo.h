#pragma once
/// The top bar of a scene screen: the level, energy, gold and diamond widgets that reward icons fly to.
#include "ui/UI.h"

class UI_LevelInfo;
class UI_EnergyInfo;
class UI_GoldInfo;
class UI_DiaInfo;

/// A widget missing in the template leaves its part empty.
class UI_TopInfo : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_TopInfo";
    /// The decoration tutorial step after which the top bar's buttons open their screens.
    static constexpr const char* BUTTONS_UNLOCK_STEP = "first_deco";

    bool Initialize() override;
    /// Sets the level, energy, gold and diamond widgets up, in that order.
    void Set();
    /// Whether a tap on the level, energy, diamond or settings button acts: only once the player has bought
    /// the first decoration in the tutorial.
    static bool ButtonsUnlocked();

    UI_LevelInfo* LevelInfo() const { return _levelInfo; }
    UI_EnergyInfo* EnergyInfo() const { return _energyInfo; }
    UI_GoldInfo* GoldInfo() const { return _goldInfo; }
    UI_DiaInfo* DiaInfo() const { return _diaInfo; }

private:
    UI_LevelInfo* _levelInfo = nullptr;
    UI_EnergyInfo* _energyInfo = nullptr;
    UI_GoldInfo* _goldInfo = nullptr;
    UI_DiaInfo* _diaInfo = nullptr;
};
