#include "hud/UI_OrderList.h"

#include <utility>

#include "board/orders/OrderManager.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_OrderList_Orders.h"
#include "hud/UI_StorageCell.h"
#include "ui/UI_ScrollView.h"

bool UI_OrderList::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _cellList = Extensions::FindChild<UI_ScrollView>(go, "OrderListScrollView");
    _ordersRoot = Extensions::FindChild<UI_OrderList_Orders>(go, "Orders");
    _storageCell = Extensions::FindChild<UI_StorageCell>(go, "UI_StorageCell");
    if (eng::GameObject* quests = Extensions::FindChild(go, "CustomerQuests"))
        _customerQuestTr = &quests->GetTransform();
    else
        eng::Log::Error("customer quest tr null");
    return true;
}

void UI_OrderList::Set() {
    Initialize();
    if (_ordersRoot) _ordersRoot->Initialize();
    _main = Main::Instance();
    if (OrderManager* orders = Main::Order()) orders->SetOrderStrip(this);
    if (_storageCell) _storageCell->Set();
    if (_customerQuestTr) _customerQuestTr->GetGameObject()->SetActive(false);
}

void UI_OrderList::ScrollFirst(std::function<void()> onComplete) {
    eng::RectTransform* content = _cellList ? _cellList->Content() : nullptr;
    if (!content) {
        if (onComplete) onComplete();
        return;
    }
    _scrollTween.Kill(false);
    _scrollTween =
        eng::Tweens::AnchorPosX(*content, 0.0f, SCROLL_FIRST_DURATION).SetLink(content->GetGameObject());
    _scrollTween.OnComplete([done = std::move(onComplete)] {
        if (done) done();
    });
}

eng::Transform* UI_OrderList::StorageCell() const {
    return _storageCell ? &_storageCell->GetTransform() : nullptr;
}

eng::GameObject* UI_OrderList::CardRoot() {
    Initialize();
    return _ordersRoot ? _ordersRoot->GetGameObject() : nullptr;
}

void UI_OrderList::InsertOrder(Order& order) {
    if (_ordersRoot) _ordersRoot->InsertOrder(order);
}

eng::Task<> UI_OrderList::RemoveOrder(Order& order) {
    if (_ordersRoot) co_await _ordersRoot->RemoveOrder(order);
}

void UI_OrderList::SetScrollEnabled(bool enabled) {
    if (_cellList) _cellList->SetEnabled(enabled);
}

void UI_OrderList::OnDestroy() {
    _scrollTween.Kill(false);
    if (!_main.Get()) return;
    if (OrderManager* orders = Main::Order())
        if (orders->Strip() == this) orders->SetOrderStrip(nullptr);
}
