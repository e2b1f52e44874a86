#pragma once
/// The decoration screen's bottom bar: the button back to the board and the collection book, roulette and
/// pass buttons, each shown once the decoration tutorial has introduced it.
#include "engine/base/Math.h"
#include "ui/UI.h"

namespace eng {
class Transform;
}
class UI_CollectionBookButton;
class UI_PassButton;
class UI_RouletteButton;
class UI_SceneButton;

class UI_MetaBottom : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_MetaBottom";

    bool Initialize() override;
    /// Each feature button shows exactly when its tutorial step is done; the board button stays as placed.
    void Set();

    /// World position of the board button: where board items granted here fly.
    eng::Vec3 BoardBtnPos() const;
    UI_SceneButton* MergeButton() const { return _mergeButton; }
    eng::Transform* CollectionButton() const;
    eng::Transform* RouletteButton() const;
    eng::Transform* PassButton() const;

private:
    UI_SceneButton* _mergeButton = nullptr;
    UI_CollectionBookButton* _collectionBookButton = nullptr;
    UI_RouletteButton* _rouletteButton = nullptr;
    UI_PassButton* _passButton = nullptr;
};
