/*
 * Shows one package and ties its buy button to the event. Set stores the event and the package,
 * prepares the button, builds the reward cells and refreshes the count; after that
 * OnMiniBoardUpdated drives the refreshes. A tap only records which event the sku is bought for.
 */
#include "miniboard/purchases/UI_MiniBoard_Package_Cell.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "frame/managers/GameEvents.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/purchases/MiniBoardPurchases.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_IAPButton.h"
#include "ui/UI_Text.h"

bool UI_MiniBoard_Package_Cell::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* items = Extensions::FindChild(go, "Items")) _itemRoot = &items->GetTransform();
    _purchaseCountText = Extensions::FindChild<UI_Text>(go, "text_PurchaseCount");
    _iapButton = Extensions::FindChild<UI_IAPButton>(go, "button_IAP");
    if (_iapButton) _iapButton->SetEvent(this, &UI_MiniBoard_Package_Cell::OnBuy);
    // Removing first keeps a single subscription even if this point is reached twice.
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoard_Package_Cell::UpdateUI);
    GameEvents::OnMiniBoardUpdated.Add(this, &UI_MiniBoard_Package_Cell::UpdateUI);
    return true;
}

void UI_MiniBoard_Package_Cell::OnDestroy() {
    // The event list is static and outlives the cell, so a subscription left behind would call
    // into a destroyed object.
    GameEvents::OnMiniBoardUpdated.Remove(this, &UI_MiniBoard_Package_Cell::UpdateUI);
    UI::OnDestroy();
}

void UI_MiniBoard_Package_Cell::Set(MiniBoardEventType eventType, MiniBoardPackageType packageType) {
    Initialize();
    _eventType = eventType;
    _packageType = packageType;
    // Comes before GenerateItems, which builds nothing while the button's sku is empty.
    if (_iapButton) _iapButton->Set();
    GenerateItems();
    UpdateUI();
}

void UI_MiniBoard_Package_Cell::GenerateItems() {
    if (!_iapButton || _iapButton->SkuId().empty()) return;
    _rewards = GetRewards();
    GenerateCellsFromData().GenerateUI<RewardItem, RewardItemCell>(
        _rewards, _itemRoot, [](const RewardItem& reward, RewardItemCell* cell) { cell->Set(reward); });
}

void UI_MiniBoard_Package_Cell::UpdateUI() {
    // The update event can arrive after Initialize but before Set, when no package is chosen yet.
    if (_packageType == MiniBoardPackageType::None) return;
    const int count = MiniBoardPurchases::PurchaseCount(_eventType, _packageType);
    const int limit = MiniBoardPurchases::PACKAGE_LIMIT;
    if (_iapButton) _iapButton->SetActive(MiniBoardPurchases::CanBuyPackage(_eventType, _packageType), true);
    // With the limit of 6 and 2 purchases made this ends in "4/6"; a count above the limit shows 0
    // instead of a negative number.
    if (_purchaseCountText)
        _purchaseCountText->SetText(fmt::format("{0} {1}/{2}", MiniBoardScreens::Text(AVAILABLE_KEY),
                                                std::max(0, limit - count), limit));
}

std::vector<RewardItem> UI_MiniBoard_Package_Cell::GetRewards() const {
    return MiniBoardPurchases::PackageRewards(_eventType, _packageType);
}

void UI_MiniBoard_Package_Cell::OnBuy() {
    // Without this mark the grant would go to whichever event is current at delivery, which may no
    // longer be this cell's event.
    if (_iapButton && !_iapButton->SkuId().empty())
        MiniBoardPurchases::MarkPurchaseEvent(_iapButton->SkuId(), _eventType);
}
