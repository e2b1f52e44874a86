/*
 * Shows one required item and answers whether the board holds it. Set fills the slot and clears
 * its check mark; ShowAvailable then switches the mark, and IsAvailable reads it back from the
 * object. Set and ShowAvailable run Initialize themselves, so neither needs it called first. A
 * press goes through the shared openItemCollection hook.
 */
#include "board/orders/OrderMergeItemCell.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

bool OrderMergeItemCell::Initialize() {
    if (!Entity::Initialize()) return false;
    _icon = GetGameObject()->GetOrAddComponent<eng::Button>();
    _check = Extensions::FindChild(GetGameObject(), "check");
    _icon->OnClick().Remove(this);
    _icon->OnClick().Add(this, [this] { ShowItemInfo(); });
    return true;
}

void OrderMergeItemCell::Set(const MergeItemProperty& prop) {
    Initialize();
    GroupValue = IntPair{prop.Group, prop.Value};
    if (auto* image = GetGameObject()->GetComponent<eng::Image>())
        if (ResourceManager* resources = Main::Resource())
            image->SetSprite(resources->GetBoardItemSprite(prop.Group, prop.Value));
    if (_check) _check->SetActive(false);
}

void OrderMergeItemCell::ShowAvailable(bool isAvailable) {
    Initialize();
    if (_check) _check->SetActive(isAvailable);
}

// The check mark's own active flag is the only record of availability, so a slot without a "check"
// child reports false even after ShowAvailable(true).
bool OrderMergeItemCell::IsAvailable() const {
    return _check && _check->ActiveSelf();
}

void OrderMergeItemCell::ShowItemInfo() {
    // 0_0 is the value before Set, so a press on an unfilled slot does nothing.
    if (GroupValue.x == 0 && GroupValue.y == 0) return;
    if (openItemCollection) {
        openItemCollection(GroupValue);
        return;
    }
    eng::Log::InfoF("[OrderMergeItemCell] the item collection is not available ({}_{})", GroupValue.x,
                    GroupValue.y);
}
