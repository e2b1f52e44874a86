/*
 * Finds the four top-bar widgets by child name and has each one that was found set itself up.
 */
#include "hud/UI_TopInfo.h"

#include "frame/utilities/Extensions.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/UI_CurrencyInfo.h"
#include "hud/UI_EnergyInfo.h"
#include "hud/UI_LevelInfo.h"

bool UI_TopInfo::Initialize() {
    if (!UI::Initialize()) return false;
    _levelInfo = Extensions::FindChild<UI_LevelInfo>(GetGameObject(), "Level");
    _energyInfo = Extensions::FindChild<UI_EnergyInfo>(GetGameObject(), "Energy");
    _goldInfo = Extensions::FindChild<UI_GoldInfo>(GetGameObject(), "Gold");
    _diaInfo = Extensions::FindChild<UI_DiaInfo>(GetGameObject(), "Dia");
    return true;
}

bool UI_TopInfo::ButtonsUnlocked() {
    // Asked afresh on each call, so the buttons can start to act without this bar being set up
    // again.
    return MetaSceneTutorial::IsCompleted(BUTTONS_UNLOCK_STEP);
}

void UI_TopInfo::Set() {
    Initialize();
    if (_levelInfo) _levelInfo->Set();
    if (_energyInfo) _energyInfo->Set();
    if (_goldInfo) _goldInfo->Set();
    if (_diaInfo) _diaInfo->Set();
}
