/*
 * Picks a logo by language code at wake and puts it on the image of the same object.
 */
#include "frame/scenes/SplashLogo.h"

#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

size_t SplashLogo::LogoIndex(std::string_view language) {
    return language == "ko" ? 2 : language == "ja" ? 1 : 0;
}

void SplashLogo::Awake() {
    const size_t index = LogoIndex(eng::Platform::SystemLanguage());
    eng::Image* image = GetGameObject()->GetComponent<eng::Image>();
    // A short list or an empty slot leaves the sprite unchanged.
    if (image && index < _logos.size() && _logos[index]) image->SetSprite(_logos[index]);
}
