/*
 * Mirrors the start-up step count on a slider each frame and switches its own object off once the
 * loader beneath is opaque, has come and gone, or does not exist.
 */
#include "frame/scenes/LaunchScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "frame/boot/MainInitializer.h"
#include "frame/scenes/UI_Loader.h"
#include "frame/utilities/Extensions.h"

void LaunchScreen::Awake() {
    _loader = eng::GameObject::FindObjectOfType<UI_Loader>(true);
    _loadingBar = Extensions::FindChild<eng::Slider>(GetGameObject(), LOADING_BAR);
}

void LaunchScreen::Update() {
    if (_loadingBar) {
        float progress = float(MainInitializer::LoadingStep()) / float(MainInitializer::LOADING_STEP_MAX);
        _loadingBar->SetValue(std::clamp(progress, 0.0f, 1.0f));
    }
    UI_Loader* loader = _loader.Get();
    const eng::CanvasGroup* group =
        loader ? loader->GetGameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
    // A loader that was not shown yet also reports not showing, so this latch tells before from
    // after.
    if (loader && loader->IsShowing()) _sawShowing = true;
    const bool covered = group && group->Alpha() >= 1.0f;
    if (!loader || covered || (_sawShowing && !loader->IsShowing())) GetGameObject()->SetActive(false);
}
