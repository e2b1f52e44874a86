#include "hud/UI_OrderList.h"

#include <utility>

#include "board/orders/OrderManager.h"
#include "board/scene/GameContentsManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_MiniBoardCell.h"
#include "hud/UI_OrderList_Orders.h"
#include "hud/UI_SceneButton.h"
#include "hud/UI_StorageCell.h"
#include "ui/UI_ScrollView.h"

bool UI_OrderList::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _cellList = Extensions::FindChild<UI_ScrollView>(go, "OrderListScrollView");
    _ordersRoot = Extensions::FindChild<UI_OrderList_Orders>(go, "Orders");
    _storageCell = Extensions::FindChild<UI_StorageCell>(go, "UI_StorageCell");
    _goMetaButton = Extensions::FindChild<UI_SceneButton>(go, "UI_GoMetaCell");
    _miniBoardCell = Extensions::FindChild<UI_MiniBoardCell>(go, "UI_MiniBoardCell");
    GameEvents::OnSceneChanged.Remove(this, &UI_OrderList::CheckMiniBoardCell);
    GameEvents::OnSceneChanged.Add(this, &UI_OrderList::CheckMiniBoardCell);
    _followsScenes = true;
    if (CurrencyPrefs* currency = Prefs::IsInitialized() ? Prefs::Get<CurrencyPrefs>() : nullptr) {
        currency->Gold().OnValueChanged.Remove(this, &UI_OrderList::OnGoldChanged);
        currency->Gold().OnValueChanged.Add(this, &UI_OrderList::OnGoldChanged);
        _followsGold = true;
    }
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
    CheckGoMetaCell();
    CheckMiniBoardCell();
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

void UI_OrderList::OnGoldChanged(int64_t) {
    CheckGoMetaCell();
}

void UI_OrderList::CheckGoMetaCell() {
    if (!_goMetaButton) return;
    CurrencyPrefs* currency = Prefs::IsInitialized() ? Prefs::Get<CurrencyPrefs>() : nullptr;
    MetaPrefs* meta = Prefs::IsInitialized() ? Prefs::Get<MetaPrefs>() : nullptr;
    const int64_t gold = currency ? currency->Gold().Value() : 0;
    const int64_t cost = meta ? meta->GetCurrentDecoCost() : 0;
    _goMetaButton->GetGameObject()->SetActive(gold >= cost);
}

void UI_OrderList::CheckMiniBoardCell() {
    if (!_miniBoardCell) return;
    const GameContentsManager* contents = Main::GameContents();
    const MiniBoardEventType type = contents ? contents->CurrentEventType() : MiniBoardEventType::None;
    const bool shown = type != MiniBoardEventType::None && contents->IsCurrentUnlocked();
    _miniBoardCell->GetGameObject()->SetActive(shown);
    if (shown) _miniBoardCell->Set(type);
}

eng::Transform* UI_OrderList::MiniBoardCell() const {
    return _miniBoardCell ? &_miniBoardCell->GetTransform() : nullptr;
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
    if (_followsScenes) GameEvents::OnSceneChanged.Remove(this, &UI_OrderList::CheckMiniBoardCell);
    _followsScenes = false;
    if (!_main.Get()) return;
    if (_followsGold)
        if (CurrencyPrefs* currency = Prefs::IsInitialized() ? Prefs::Get<CurrencyPrefs>() : nullptr)
            currency->Gold().OnValueChanged.Remove(this, &UI_OrderList::OnGoldChanged);
    if (OrderManager* orders = Main::Order())
        if (orders->Strip() == this) orders->SetOrderStrip(nullptr);
}
