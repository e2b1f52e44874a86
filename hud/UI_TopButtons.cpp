/*
 * Keeps the energy-booster button in step with the booster level. UI_TopButtons::Set decides
 * whether the button is active and hands it the starting level; afterwards the button's own Set
 * runs again through GameEvents::OnEnergyBoosterChanged until OnDestroy unsubscribes it. The level
 * kept by the last Set is the one a tap passes to the popup.
 */
#include "hud/UI_TopButtons.h"

#include <algorithm>

#include "board/scene/GameContentsManager.h"
#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_EnergyBooster.h"
#include "ui/UIManager.h"

std::shared_ptr<const eng::Sprite> BoosterSprite(const BoosterSprites& sprites, int level) {
    // Levels count from 1 and the array from 0: level 3 reads index 2, while 0 or 4 falls back to
    // index 0.
    const int index = level >= 1 && level <= int(sprites.size()) ? level - 1 : 0;
    return sprites[size_t(index)];
}

bool UI_TopButton_EnergyBooster::Initialize() {
    if (!UI_Button::Initialize()) return false;
    SetEvent(this, &UI_TopButton_EnergyBooster::OnButton);
    // Removing before adding leaves one subscription even if this handler is already registered.
    GameEvents::OnEnergyBoosterChanged.Remove(this, &UI_TopButton_EnergyBooster::Set);
    GameEvents::OnEnergyBoosterChanged.Add(this, &UI_TopButton_EnergyBooster::Set);
    return true;
}

void UI_TopButton_EnergyBooster::Set(int level) {
    Initialize();
    _level = level;
    if (auto sprite = BoosterSprite(levelSprites, level)) SetSprite(sprite);
}

void UI_TopButton_EnergyBooster::OnButton() {
    UIManager* ui = Main::UI();
    if (!ui) return;
    const int level = _level;
    ui->OpenPopup<UI_EnergyBooster>([level](UI_EnergyBooster* popup) { popup->Set(level); });
}

void UI_TopButton_EnergyBooster::OnDestroy() {
    GameEvents::OnEnergyBoosterChanged.Remove(this, &UI_TopButton_EnergyBooster::Set);
    UI_Button::OnDestroy();
}

bool UI_TopButtons::Initialize() {
    if (!UI::Initialize()) return false;
    _energyBoosterButton =
        Extensions::FindChild<UI_TopButton_EnergyBooster>(GetGameObject(), "button_EnergyBooster");
    return true;
}

void UI_TopButtons::Set() {
    Initialize();
    if (!_energyBoosterButton) return;
    GameContentsManager* contents = Main::GameContents();
    const bool unlocked =
        contents && contents->IsUnlockedContents(GameContentsManager::ENERGY_BOOSTER_DOUBLE);
    _energyBoosterButton->GetGameObject()->SetActive(unlocked);
    // Without a contents manager the button is hidden above but still gets the minimum level.
    _energyBoosterButton->Set(contents ? contents->EnergyBoosterLevel()
                                       : GameContentsManager::MIN_BOOSTER_LEVEL);
}
