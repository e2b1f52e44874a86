#include "board/orders/OrderCellObject.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/orders/Order.h"
#include "board/orders/OrderManager.h"
#include "board/orders/OrderMergeItemCell.h"
#include "board/views/ItemObject.h"
#include "data/CharacterAnimState.h"
#include "engine/async/WhenAll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "meta/Character.h"
#include "meta/CharacterObject.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"

namespace {

void SetActive(eng::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

std::vector<RewardItemCell*> FillRewards(eng::GameObject* root, const std::vector<RewardItem>& rewards) {
    if (!root) return {};
    root->SetActive(!rewards.empty());
    return GenerateCellsFromData().GenerateUI<RewardItem, RewardItemCell>(
        rewards, &root->GetTransform(),
        [](const RewardItem& reward, RewardItemCell* cell) { cell->Set(reward); });
}

} // namespace

bool OrderCellObject::Initialize() {
    if (!Entity::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* character = Extensions::FindChild(go, "Character"))
        _character = character->GetComponent<CharacterObject>();
    _effect = Extensions::FindChild(go, "Effect");
    _completeButton = Extensions::FindChild<eng::Button>(go, "CompleteBtn");
    _basicRoot = Extensions::FindChild(go, "BasicReward");
    _extraRoot = Extensions::FindChild(go, "ExtraReward");
    _orderMergeItems = go->GetComponentsInChildren<OrderMergeItemCell>(false);
    if (auto* label = Extensions::FindChild<eng::Text>(go, "text_Complete"))
        if (LocalizationManager* locale = Main::Locale())
            label->SetText(locale->Get(LocaleTable::General, "order_btn_complete"));
    return true;
}

void OrderCellObject::OnRelease() {
    Entity::OnRelease();
    CleanupResources();
    _order.reset();
    _characterModel.reset();
}

void OrderCellObject::Set(Order* order) {
    Initialize();
    _order = order ? order->weak_from_this() : std::weak_ptr<Order>();
    _isDestroyed = false;
    if (!order) return;
    const OrderProperty& prop = order->Prop();
    GetGameObject()->SetName(fmt::format("Order[{}_{}]", prop.wave, prop.orderNum));
    // The strip scales a new card in; without one the card shows at once.
    OrderManager* orders = Main::Order();
    GetTransform().SetLocalScale(orders && orders->Strip() ? eng::Vec3{0, 0, 0} : eng::Vec3{1, 1, 1});
    SetActive(_effect, false);
    if (_completeButton) _completeButton->GetGameObject()->SetActive(false);

    _characterModel = std::make_shared<Character>(prop.characterId);
    _characterModel->SetObject(_character, true);

    _activeOrderItems.clear();
    const size_t used = std::min(prop.mergeItems.size(), _orderMergeItems.size());
    for (size_t i = 0; i < _orderMergeItems.size(); ++i) {
        OrderMergeItemCell* slot = _orderMergeItems[i];
        slot->GetGameObject()->SetActive(i < used);
        if (i >= used) continue;
        // The used slots stand centred in their row, whatever their number.
        if (auto* rect = slot->GetGameObject()->GetComponent<eng::RectTransform>()) {
            eng::Vec2 at = rect->AnchoredPosition();
            at.x = (float(i) - float(used - 1) * 0.5f) * SLOT_SPACING;
            rect->SetAnchoredPosition(at);
        }
        slot->Set(prop.mergeItems[i]);
        _activeOrderItems.push_back(slot);
    }
    _basicRewards = FillRewards(_basicRoot, prop.rewardItems);
    _extraRewards = FillRewards(_extraRoot, prop.extraRewardItems);

    UpdateCell();
    GameEvents::OnSetItem.Remove(this, &OrderCellObject::UpdateCell);
    GameEvents::OnSetItem.Add(this, &OrderCellObject::UpdateCell);
    if (_completeButton) {
        _completeButton->OnClick().Clear();
        _completeButton->OnClick().Add(this, [this] { OnCompletePressed(); });
    }
}

void OrderCellObject::OnCompletePressed() {
    std::shared_ptr<Order> order = _order.lock();
    if (_isDestroyed || !order) return;
    UnregisterEvents();
    if (OrderManager* orders = Main::Order())
        if (!orders->CompleteOrder(order)) {
            // Refused (an item left the board meanwhile): the card keeps following the board.
            GameEvents::OnSetItem.Remove(this, &OrderCellObject::UpdateCell);
            GameEvents::OnSetItem.Add(this, &OrderCellObject::UpdateCell);
            UpdateCell();
        }
}

void OrderCellObject::UpdateCell() {
    Order* order = GetOrder();
    if (_isDestroyed || !order || !GetGameObject()) return;
    const auto matched = order->MatchItems();
    for (size_t i = 0; i < _activeOrderItems.size(); ++i)
        _activeOrderItems[i]->ShowAvailable(i < matched.size() && matched[i] != nullptr);
    CheckAndUpdateCompleteButton();
}

void OrderCellObject::CheckAndUpdateCompleteButton() {
    Order* order = GetOrder();
    if (_isDestroyed || !order || !_completeButton || !_effect || !_character) return;
    const bool can = order->CanComplete();
    _completeButton->GetGameObject()->SetActive(can);
    _effect->SetActive(can);
    if (_characterModel)
        _characterModel->SetAnimState(can ? CharacterAnimState::B_Happy : CharacterAnimState::A_Idle01);
}

void OrderCellObject::HideCompleteButton() {
    if (_completeButton) _completeButton->GetGameObject()->SetActive(false);
}

bool OrderCellObject::IsCompleteShown() const {
    return _completeButton && _completeButton->GetGameObject()->ActiveSelf();
}

bool OrderCellObject::IsGlowShown() const {
    return _effect && _effect->ActiveSelf();
}

OrderMergeItemCell* OrderCellObject::FirstCell() const {
    return _activeOrderItems.empty() ? nullptr : _activeOrderItems.front();
}

eng::Task<> OrderCellObject::CompleteWithItems(std::vector<eng::WeakRef<ItemObject>> views) {
    HideCompleteButton();
    std::vector<eng::Task<>> flights;
    for (size_t i = 0; i < views.size(); ++i) {
        OrderMergeItemCell* slot = _activeOrderItems.empty()
                                       ? nullptr
                                       : _activeOrderItems[std::min(i, _activeOrderItems.size() - 1)];
        flights.push_back(SubmitItem(views[i], slot));
    }
    co_await eng::WhenAll(std::move(flights));
}

eng::Task<> OrderCellObject::SubmitItem(eng::WeakRef<ItemObject> view, OrderMergeItemCell* slot) {
    ItemObject* v = view.Get();
    if (!v) co_return;
    if (!slot || _isDestroyed) {
        if (ObjectManager* objects = Main::Object()) objects->Destroy(v);
        co_return;
    }
    co_await v->SubmitItem(Extensions::GetWorldPosition(&slot->GetTransform(), 0));
}

void OrderCellObject::UnregisterEvents() {
    GameEvents::OnSetItem.Remove(this, &OrderCellObject::UpdateCell);
}

void OrderCellObject::CleanupResources() {
    if (_isDestroyed) return;
    _isDestroyed = true;
    UnregisterEvents();
    _activeOrderItems.clear();
}
