/*
 * Shows a decoration spot as unrevealed or filled, and plays the change between the two. Set binds
 * the model and picks the starting look; PurchaseAnimation tweens the fill to 1, and
 * ForceCompletePurchaseVisual reaches the same end at once. All of them share one tween handle and
 * one button reference, so each kills the tween before it sets a new state.
 */
#include "meta/MetaDecoItemObject.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world/SpriteRenderer.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/SFXType.h"
#include "frame/utilities/Extensions.h"
#include "meta/MetaDecoItem.h"
#include "meta/MetaInputController.h"
#include "meta/MetaPurchaseBtn.h"
#include "meta/MetaScene.h"

bool MetaDecoItemObject::Initialize() {
    if (!Entity::Initialize()) return false;
    _spriter = GetGameObject()->GetComponent<eng::SpriteRenderer>();
    // Stays null when the prefab has no such child; the spot's own transform then serves as
    // anchor.
    if (eng::GameObject* point = GetGameObject()->FindChild(CAMERA_TR)) _cameraTr = &point->GetTransform();
    return true;
}

void MetaDecoItemObject::Set(MetaDecoItem* item) {
    Initialize();
    // Leftovers of an earlier binding go first, or an old tween would keep writing over the new
    // fill and the old button would remain.
    _fillTweener.Kill();
    _fillTweener = {};
    ReleasePurchaseButton();
    _decoItem = item;
    // No item looks the same as a bought one: filled, without a button.
    if (!item || item->IsPurchased()) {
        SetFillAmount(1);
        return;
    }
    SetFillAmount(0);
    ObjectManager* objects = Main::Object();
    MetaPurchaseBtn* button =
        objects ? objects->Instantiate<MetaPurchaseBtn>(PURCHASE_BUTTON, GetGameObject()) : nullptr;
    if (!button) return;
    _purchaseBtn = button;
    const eng::Transform& anchor = _cameraTr ? *_cameraTr : GetTransform();
    button->GetTransform().SetPosition(anchor.Position());
    button->Set(item);
}

void MetaDecoItemObject::SetFillAmount(float value) {
    // Stored even without a sprite, because the reveal tween reads its start value from here.
    _fillAmount = value;
    if (_spriter) _spriter->SetMaterialFloat(FILL_AMOUNT, value);
}

eng::Task<> MetaDecoItemObject::MoveCamera() {
    MetaScene* scene = MetaScene::Current();
    MetaInputController* camera = scene ? scene->MetaController() : nullptr;
    if (!camera) co_return;
    const eng::Transform& anchor = _cameraTr ? *_cameraTr : GetTransform();
    co_await camera->FocusTo(anchor.Position().XY(), MetaDecoItem::FOCUS_ZOOM, MetaDecoItem::MOVE_DURATION,
                             MetaDecoItem::ZOOM_DURATION);
}

eng::Task<> MetaDecoItemObject::PurchaseAnimation() {
    if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::DecoItem, 1);
    _fillTweener.Kill();
    _fillTweener = eng::Tweens::To([this] { return _fillAmount; }, [this](float v) { SetFillAmount(v); },
                                   1.0f, FILL_DURATION)
                       .SetEase(eng::Ease::Linear)
                       .SetLink(GetGameObject());
    // The view may be destroyed during the wait, so no member is touched before this check.
    const eng::WeakRef<MetaDecoItemObject> self(this);
    co_await Extensions::ToAwaitable(_fillTweener);
    if (!self.IsUsable()) co_return;
    _fillTweener = {};
    ReleasePurchaseButton();
}

void MetaDecoItemObject::ForceCompletePurchaseVisual() {
    Initialize();
    _fillTweener.Kill();
    _fillTweener = {};
    SetFillAmount(1);
    ReleasePurchaseButton();
}

void MetaDecoItemObject::ReleasePurchaseButton() {
    MetaPurchaseBtn* button = _purchaseBtn.Get();
    // Cleared before the button is destroyed, so a second call finds nothing to release.
    _purchaseBtn.Reset();
    if (!button) return;
    if (ObjectManager* objects = Main::Object()) objects->Destroy(button);
}

void MetaDecoItemObject::OnDestroy() {
    // The tween's callbacks capture this, so it must not run on.
    _fillTweener.Kill();
    Entity::OnDestroy();
}

MetaPurchaseBtn* MetaDecoItemObject::PurchaseBtn() const {
    return _purchaseBtn.Get();
}
