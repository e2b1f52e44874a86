/*
 * Adds a logo chosen by system language and a slider, fed each frame from the start-up step count,
 * to the plain fading overlay.
 */
#include "frame/scenes/LoadingScreenSplash.h"

#include <algorithm>
#include <string>

#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "frame/boot/MainInitializer.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Image.h"

void LoadingScreenSplash::Awake() {
    LoadingScreenBase::Awake();
    // The base wake has just switched the object off; it goes on again so that Update can feed the
    // bar.
    GetGameObject()->SetActive(true);
    _logo = Extensions::FindChild<UI_Image>(GetGameObject(), LOGO);
    _loadingBar = Extensions::FindChild<eng::Slider>(GetGameObject(), LOADING_BAR);
    const std::string language = eng::Platform::SystemLanguage();
    const size_t index = language == "ko" ? 2 : language == "ja" ? 1 : 0;
    if (_logo && index < _logos.size()) _logo->SetSprite(_logos[index]);
}

void LoadingScreenSplash::Update() {
    if (!_loadingBar) return;
    float progress = float(MainInitializer::LoadingStep()) / float(MainInitializer::LOADING_STEP_MAX);
    _loadingBar->SetValue(std::clamp(progress, 0.0f, 1.0f));
}
