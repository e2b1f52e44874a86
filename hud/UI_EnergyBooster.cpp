/*
 * Cycles the energy booster's level from a popup. A tap on the toggle reaches SetLevelCycle, which
 * finds the highest level on offer and passes the next one to Set; Set hands it to the contents
 * manager, then updates the toggle and description.
 */
#include "hud/UI_EnergyBooster.h"

#include "board/scene/GameContentsManager.h"
#include "engine/core/GameObject.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Text.h"

void UI_Toggle_EnergyBooster::Set(int level) {
    Initialize();
    // A level without a sprite leaves the current one in place.
    if (auto sprite = BoosterSprite(levelSprites, level)) SetSprite(sprite);
}

bool UI_EnergyBooster::Initialize() {
    if (!UI_Popup::Initialize()) return false;
    _descText = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Desc");
    auto toggles = GetGameObject()->GetComponentsInChildren<UI_Toggle_EnergyBooster>(true);
    // Only the first toggle found is wired up.
    _energyBoosterToggle = toggles.empty() ? nullptr : toggles.front();
    if (_energyBoosterToggle) _energyBoosterToggle->SetEvent(this, &UI_EnergyBooster::SetLevelCycle);
    return true;
}

void UI_EnergyBooster::Set(int level) {
    Initialize();
    // Must precede UpdateDescText, which reads _level.
    _level = level;
    if (GameContentsManager* contents = Main::GameContents()) contents->SetEnergyBoosterLevel(level);
    if (_energyBoosterToggle) _energyBoosterToggle->Set(level);
    UpdateDescText();
}

int UI_EnergyBooster::NextLevel(int level, int highest) {
    // With highest 2, level 1 gives 2 and level 2 wraps to 1; with highest 3, level 2 gives 3.
    return level + 1 > highest ? 1 : level + 1;
}

void UI_EnergyBooster::SetLevelCycle() {
    GameContentsManager* contents = Main::GameContents();
    // Without a contents manager the third level counts as locked.
    const bool quadruple =
        contents && contents->IsUnlockedContents(GameContentsManager::ENERGY_BOOSTER_QUADRUPLE);
    Set(NextLevel(_level, quadruple ? 3 : 2));
}

void UI_EnergyBooster::UpdateDescText() {
    if (!_descText) return;
    // Level 1 uses "energybooster_msg2", higher levels "energybooster_msg1"; without a
    // localization manager the key itself is shown.
    const char* key = _level < 2 ? "energybooster_msg2" : "energybooster_msg1";
    LocalizationManager* locale = Main::Locale();
    _descText->SetText(locale ? locale->Get(LocaleTable::General, key) : std::string(key));
}
