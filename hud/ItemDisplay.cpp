#include "hud/ItemDisplay.h"

#include <fmt/format.h>

#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frame/assets/GameResLoader.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "ui/UI_Image.h"

void ItemDisplay::Set(const RewardItem& item, eng::Vec3) {
    Initialize();
    _item = item;
}

void ItemDisplay::Destroy() {
    if (ObjectManager* objects = Main::Object())
        objects->Destroy(this);
    else if (eng::GameObject* go = GetGameObject())
        go->SetActive(false);
}

void ItemDisplay::OnDisable() {
    // The quantity is reported once: a second deactivation of the same use reports nothing.
    const int64_t qty = _item.qty;
    _item.qty = 0;
    if (qty > 0) OnItemReceived.Raise(_item.rewardType, qty);
}

namespace {

/// The scene's overlay; a scene without one gets it from its template.
eng::Transform* FindOverlay() {
    eng::GameObject* overlay = eng::GameObject::Find(ItemDisplayUI::OVERLAY);
    if (!overlay && eng::Prefabs::GetTemplate(ItemDisplayUI::OVERLAY))
        overlay = eng::Prefabs::Instantiate(ItemDisplayUI::OVERLAY);
    return overlay ? &overlay->GetTransform() : nullptr;
}

} // namespace

bool ItemDisplayUI::Initialize() {
    if (!ItemDisplay::Initialize()) return false;
    _imgIcon = Extensions::FindChild<UI_Image>(GetGameObject(), "");
    return true;
}

void ItemDisplayUI::Set(const RewardItem& item, eng::Vec3 position) {
    ItemDisplay::Set(item, position);
    // The overlay belongs to the scene: look again on every use, the last one may have gone with its scene.
    _overlayUI = FindOverlay();
    if (_overlayUI) GetTransform().SetParent(_overlayUI, false);
    GetTransform().SetPosition(position);
    if (_imgIcon)
        _imgIcon->SetSprite(
            GameResLoader::Item(item.rewardType, fmt::format("{}_{}", item.group, item.value)));
}
