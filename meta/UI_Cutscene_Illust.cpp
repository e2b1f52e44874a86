/*
 * Shows the picture a row names and bounces it from nothing to full size. Set replaces a tween
 * that is still running, and OnRelease stops it and leaves the image collapsed for the next use.
 */
#include "meta/UI_Cutscene_Illust.h"

#include "data/CutsceneProperty.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Image.h"

bool UI_Cutscene_Illust::Initialize() {
    if (!UI::Initialize()) return false;
    _illustImage = Extensions::FindChild<UI_Image>(GetGameObject(), "image_Illust");
    return true;
}

void UI_Cutscene_Illust::Set(const CutsceneProperty& prop) {
    Initialize();
    GetTransform().SetLocalScale({1, 1, 1});
    if (!_illustImage) return;
    ResourceManager* resources = Main::Resource();
    // A row without a resource name, or a missing resource manager, clears the sprite, so a reused
    // cell does not keep its previous picture.
    _illustImage->SetSprite(resources && !prop.resource.empty() ? resources->GetSprite(prop.resource)
                                                                : nullptr);
    eng::Transform& image = _illustImage->GetTransform();
    image.SetLocalScale({0, 0, 0});
    _scaleTween.Kill();
    _scaleTween = eng::Tweens::Scale(image, 1.0f, SCALE_DURATION)
                      .SetEase(eng::Ease::OutBounce)
                      .SetLink(_illustImage->GetGameObject());
}

void UI_Cutscene_Illust::OnRelease() {
    _scaleTween.Kill();
    if (_illustImage) _illustImage->GetTransform().SetLocalScale({0, 0, 0});
}
