/*
 * Finds the screen's bars and icons among its children and drives them as one group. Set ties the
 * screen to a scene and its camera and then sets up each part, while HideUI switches the same
 * parts and the listed purchase buttons on or off. A part that was not found stays null and is
 * skipped. Purchase buttons add and remove themselves and are held by weak reference, so the list
 * does not keep them alive.
 */
#include "meta/UI_MetaScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_TopInfo.h"
#include "meta/MetaPurchaseBtn.h"
#include "meta/MetaScene.h"
#include "meta/UI_MetaBottom.h"
#include "meta/UI_MetaIcons.h"

bool UI_MetaScene::Initialize() {
    if (!UI_Scene::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    SetTopHud(Extensions::FindChild<UI_TopInfo>(go, "HUD_TopInfo"));
    _bottomHud = Extensions::FindChild<UI_MetaBottom>(go, "HUD_GameBottom");
    _icons = Extensions::FindChild<UI_MetaIcons>(go, "HUD_Icons");
    return true;
}

void UI_MetaScene::Set(MetaScene* scene) {
    // Set and HideUI both initialize first, so either may be the first call on the screen.
    Initialize();
    _scene = scene;
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetSceneUI(this);
    // Drawn by this scene's camera, which may not have been the main one when the screen first woke.
    if (_canvas && scene) {
        eng::GameObject* cameraObject = scene->MetaCamera();
        // Without a camera object or camera component the canvas keeps the camera it had.
        if (eng::Camera* camera = cameraObject ? cameraObject->GetComponent<eng::Camera>() : nullptr)
            ScreenManager::SetCanvasCamera(*_canvas, camera);
    }
    if (_canvas) _canvas->SetSortingOrder(SORTING_ORDER);
    if (_topHud) _topHud->Set();
    if (_bottomHud) _bottomHud->Set();
    if (_icons) _icons->Set();
}

void UI_MetaScene::HideUI(bool isShown) {
    Initialize();
    _isShown = isShown;
    if (_topHud) _topHud->GetGameObject()->SetActive(isShown);
    if (_bottomHud) _bottomHud->GetGameObject()->SetActive(isShown);
    if (_icons) _icons->GetGameObject()->SetActive(isShown);
    // PurchaseButtons returns a separate vector, so a button that leaves the list while it is
    // being switched does not disturb this loop.
    for (MetaPurchaseBtn* button : PurchaseButtons())
        button->GetGameObject()->SetActive(isShown);
    // Rebuilt after the icons are active again, so conditions that changed while they were hidden
    // are taken into account.
    if (isShown && _icons) _icons->Set();
}

void UI_MetaScene::AddPurchaseButton(MetaPurchaseBtn* button) {
    if (!button) return;
    // Removing first keeps a button in the list once; one that is added again moves to the end.
    RemovePurchaseButton(button);
    _purchaseButtons.emplace_back(button);
}

void UI_MetaScene::RemovePurchaseButton(MetaPurchaseBtn* button) {
    // Also drops entries whose button is gone, so the list does not grow with dead references.
    std::erase_if(_purchaseButtons, [button](const eng::WeakRef<MetaPurchaseBtn>& ref) {
        return !ref.IsAlive() || ref.Get() == button;
    });
}

std::vector<MetaPurchaseBtn*> UI_MetaScene::PurchaseButtons() const {
    std::vector<MetaPurchaseBtn*> live;
    for (const auto& ref : _purchaseButtons)
        if (MetaPurchaseBtn* button = ref.Get()) live.push_back(button);
    return live;
}

std::optional<eng::Vec3> UI_MetaScene::BoardItemTarget() const {
    // Without a bottom bar there is no button to fly to, and the caller gets no target.
    if (!_bottomHud) return std::nullopt;
    return _bottomHud->BoardBtnPos();
}
