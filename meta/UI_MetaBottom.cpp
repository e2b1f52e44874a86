/*
 * Finds the bar's buttons by type, shows or hides the feature buttons by tutorial progress, and
 * hands out their places. Set runs Initialize itself; the getters do not, and until the buttons
 * are found they give null, or the zero vector for the board button.
 */
#include "meta/UI_MetaBottom.h"

#include "engine/core/GameObject.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/UI_SceneButton.h"
#include "meta/UI_MetaFeatureButton.h"

namespace {

template <class T> void ShowWhen(T* button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}

template <class T> eng::Transform* TransformOf(T* button) {
    return button ? &button->GetTransform() : nullptr;
}

} // namespace

bool UI_MetaBottom::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    // The search includes inactive children, since a feature button may be hidden until its
    // tutorial step is done.
    _mergeButton = go->GetComponentInChildren<UI_SceneButton>(true);
    _collectionBookButton = go->GetComponentInChildren<UI_CollectionBookButton>(true);
    _rouletteButton = go->GetComponentInChildren<UI_RouletteButton>(true);
    _passButton = go->GetComponentInChildren<UI_PassButton>(true);
    return true;
}

// Reads the progress at the moment of the call, so it has to run again after a step completes for
// that button to appear.
void UI_MetaBottom::Set() {
    Initialize();
    ShowWhen(_collectionBookButton, MetaSceneTutorial::IsCompleted("collection_book"));
    ShowWhen(_rouletteButton, MetaSceneTutorial::IsCompleted("roulette"));
    ShowWhen(_passButton, MetaSceneTutorial::IsCompleted("pass"));
}

eng::Vec3 UI_MetaBottom::BoardBtnPos() const {
    return _mergeButton ? _mergeButton->GetTransform().Position() : eng::Vec3{};
}

eng::Transform* UI_MetaBottom::CollectionButton() const {
    return TransformOf(_collectionBookButton);
}

eng::Transform* UI_MetaBottom::RouletteButton() const {
    return TransformOf(_rouletteButton);
}

eng::Transform* UI_MetaBottom::PassButton() const {
    return TransformOf(_passButton);
}
