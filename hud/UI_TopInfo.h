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

    bool Initialize() override;
    /// Sets the level, energy, gold and diamond widgets up, in that order.
    void Set();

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
