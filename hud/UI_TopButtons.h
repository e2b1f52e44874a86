#pragma once
/// The board screen's row of top buttons: the energy-booster button, shown once the double booster is
/// unlocked, with the sprite of the current booster level; a tap opens the booster popup.
#include <array>
#include <memory>

#include "ui/UI.h"
#include "ui/UI_Button.h"

namespace eng {
struct Sprite;
}

/// One sprite per booster level (1 to 3), set on the placed object.
using BoosterSprites = std::array<std::shared_ptr<const eng::Sprite>, 3>;

class UI_TopButton_EnergyBooster : public UI_Button {
public:
    static constexpr std::string_view TYPE_NAME = "UI_TopButton_EnergyBooster";

    bool Initialize() override;
    /// Keeps the level and shows its sprite; follows GameEvents::OnEnergyBoosterChanged.
    void Set(int level);
    /// Opens the booster popup at the level shown.
    void OnButton();
    int Level() const { return _level; }

    BoosterSprites levelSprites;

protected:
    void OnDestroy() override;

private:
    int _level = 1;
};

class UI_TopButtons : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_TopButtons";

    bool Initialize() override;
    /// The booster button shows exactly when the double booster is unlocked, at the saved level.
    void Set();
    UI_TopButton_EnergyBooster* EnergyBoosterButton() const { return _energyBoosterButton; }

private:
    UI_TopButton_EnergyBooster* _energyBoosterButton = nullptr;
};

/// The sprite of a booster level out of a level-sprite set; the first for a level out of range.
std::shared_ptr<const eng::Sprite> BoosterSprite(const BoosterSprites& sprites, int level);
