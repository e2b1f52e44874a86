/*
 * Decides which cells of the order strip are visible and rebuilds the customer quest cells. Set
 * finds the children, registers the strip with the OrderManager and runs each check once; after
 * that, gold changes, game actions, scene changes and quest events rerun the matching check. Order
 * cards are passed on to UI_OrderList_Orders. The kept Main reference tells the teardown whether
 * the managers and records may still be reached.
 */
#include "hud/UI_OrderList.h"

#include <utility>

#include "board/orders/CustomerQuestManager.h"
#include "board/orders/OrderManager.h"
#include "board/scene/GameContentsManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "hud/UI_CustomerQuestCell.h"
#include "hud/UI_DailyQuestCell.h"
#include "hud/UI_MiniBoardCell.h"
#include "hud/UI_OrderList_Orders.h"
#include "hud/UI_SceneButton.h"
#include "hud/UI_StorageCell.h"
#include "ui/UI_ScrollView.h"
#include "ui/UIManager.h"

bool UI_OrderList::Initialize() {
    if (!UI::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _cellList = Extensions::FindChild<UI_ScrollView>(go, "OrderListScrollView");
    _ordersRoot = Extensions::FindChild<UI_OrderList_Orders>(go, "Orders");
    _storageCell = Extensions::FindChild<UI_StorageCell>(go, "UI_StorageCell");
    _goMetaButton = Extensions::FindChild<UI_SceneButton>(go, "UI_GoMetaCell");
    _dailyQuestCell = Extensions::FindChild<UI_DailyQuestCell>(go, "UI_DailyQuestCell");
    _miniBoardCell = Extensions::FindChild<UI_MiniBoardCell>(go, "UI_MiniBoardCell");
    // The flag is set just when a record was there to subscribe to, so UnfollowGold knows whether
    // there is anything to undo.
    if (CurrencyPrefs* currency = Prefs::TryGet<CurrencyPrefs>()) {
        currency->Gold().OnValueChanged.Remove(this, &UI_OrderList::OnGoldChanged);
        currency->Gold().OnValueChanged.Add(this, &UI_OrderList::OnGoldChanged);
        _followsGold = true;
    }
    if (eng::GameObject* quests = Extensions::FindChild(go, "CustomerQuests"))
        _customerQuestTr = &quests->GetTransform();
    else
        eng::Log::Error("customer quest tr null");
    // Each handler is removed before it is added, so running this again doesn't make one event
    // call it twice.
    GameEvents::OnSceneChanged.Remove(this, &UI_OrderList::CheckMiniBoardCell);
    GameEvents::OnSceneChanged.Add(this, &UI_OrderList::CheckMiniBoardCell);
    GameEvents::OnCustomerQuestInvoke.Remove(this, &UI_OrderList::InstantiateCustomerQuests);
    GameEvents::OnCustomerQuestInvoke.Add(this, &UI_OrderList::InstantiateCustomerQuests);
    GameEvents::OnGameAction.Remove(this, &UI_OrderList::CheckDailyQuestCell);
    GameEvents::OnGameAction.Add(this, &UI_OrderList::CheckDailyQuestCell);
    return true;
}

void UI_OrderList::Set() {
    Initialize();
    // Done before the strip is registered, so the card area is set up by the time the OrderManager
    // can reach it through InsertOrder.
    if (_ordersRoot) _ordersRoot->Initialize();
    _main = Main::Instance();
    if (OrderManager* orders = Main::Order()) orders->SetOrderStrip(this);
    if (_storageCell) _storageCell->Set();
    CheckGoMetaCell();
    CheckDailyQuestCell();
    CheckMiniBoardCell();
    InstantiateCustomerQuests();
}

void UI_OrderList::ScrollFirst(std::function<void()> onComplete) {
    eng::RectTransform* content = _cellList ? _cellList->Content() : nullptr;
    if (!content) {
        // With nothing to scroll, the callback still runs, at once, so a caller waiting on it can
        // go on.
        if (onComplete) onComplete();
        return;
    }
    // Ends an earlier scroll first; otherwise two tweens would drive the same position.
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
    CurrencyPrefs* currency = Prefs::TryGet<CurrencyPrefs>();
    MetaPrefs* meta = Prefs::TryGet<MetaPrefs>();
    const int64_t gold = currency ? currency->Gold().Value() : 0;
    const int64_t cost = meta ? meta->GetCurrentDecoCost() : 0;
    // Having exactly the cost is enough: with a cost of 100, 100 gold shows the button and 99
    // hides it.
    _goMetaButton->GetGameObject()->SetActive(gold >= cost);
}

void UI_OrderList::CheckDailyQuestCell() {
    if (!_dailyQuestCell) return;
    PlayPrefs* play = Prefs::TryGet<PlayPrefs>();
    DailyQuestPrefs* quests = Prefs::TryGet<DailyQuestPrefs>();
    // Needs both records, the required level and a total reward not yet claimed. It runs on each
    // game action, so the cell appears or goes without a new Set.
    const bool show =
        play && quests && play->Level().Value() >= DAILY_QUEST_LEVEL && !quests->IsTotalRewardClaimed();
    _dailyQuestCell->GetGameObject()->SetActive(show);
}

void UI_OrderList::CheckMiniBoardCell() {
    if (!_miniBoardCell) return;
    GameContentsManager* contents = Main::GameContents();
    const MiniBoardEventType type = contents ? contents->CurrentEventType() : MiniBoardEventType::None;
    // The type can differ from None just when contents exists, so the test order guards the call
    // on it.
    const bool show = type != MiniBoardEventType::None && contents->IsCurrentUnlocked();
    _miniBoardCell->GetGameObject()->SetActive(show);
    // Set again on each showing, since the current event may have changed since the last check.
    if (show) _miniBoardCell->Set(type);
}

float UI_OrderList::QuestContainerWidth(int n) {
    // Gaps lie between cells, so there is one fewer than cells: three cells take three widths and
    // two spacings, one cell takes no spacing.
    return n <= 0 ? 0 : QUEST_CELL_WIDTH * float(n) + QUEST_CELL_SPACING * float(n - 1);
}

void UI_OrderList::InstantiateCustomerQuests() {
    CustomerQuestManager* quests = Main::CustomerQuest();
    const std::vector<int> active = quests ? quests->GetActiveQuests() : std::vector<int>{};
    // Cleared before the cells are destroyed and before the early return, so GetCustomerQuestCell
    // can't hand out a pointer to an old cell.
    customerQuestCells.clear();
    if (!_customerQuestTr) return;
    // The old cells go for good: a new cell subscribes afresh when it is made.
    for (int i = _customerQuestTr->ChildCount() - 1; i >= 0; --i) {
        // Counting down keeps the remaining indexes valid as children leave. Each is detached
        // before Destroy, so the container no longer holds it when the new cells come in, whenever
        // the destruction happens.
        eng::GameObject* child = _customerQuestTr->GetChild(i)->GetGameObject();
        child->GetTransform().SetParent(nullptr, false);
        eng::GameObject::Destroy(child);
    }
    eng::GameObject* container = _customerQuestTr->GetGameObject();
    if (active.empty()) {
        container->SetActive(false);
        return;
    }
    UIManager* ui = Main::UI();
    for (int questId : active) {
        UI_CustomerQuestCell* cell = ui ? ui->Instantiate<UI_CustomerQuestCell>(false) : nullptr;
        // A cell that couldn't be made is skipped and the other quests still get theirs.
        if (!cell) continue;
        cell->GetTransform().SetParent(_customerQuestTr, false);
        cell->GetGameObject()->SetActive(true);
        cell->Set(questId);
        customerQuestCells.push_back(cell);
    }
    if (auto* rect = container->GetComponent<eng::RectTransform>()) {
        // Sized by the cells made, not the active quests: three quests with one failed cell give
        // the width of two. The height is kept, and the width is set before the rebuild so the
        // layout uses it.
        rect->SetSizeDelta({QuestContainerWidth(int(customerQuestCells.size())), rect->SizeDelta().y});
        container->SetActive(true);
        eng::LayoutRebuilder::ForceRebuild(rect);
    } else {
        container->SetActive(true);
    }
}

// Returns null when the quest has no cell. The pointer holds until the next
// InstantiateCustomerQuests, which replaces the cells.
UI_CustomerQuestCell* UI_OrderList::GetCustomerQuestCell(int questId) const {
    for (UI_CustomerQuestCell* cell : customerQuestCells)
        if (cell && cell->QuestId() == questId) return cell;
    return nullptr;
}

eng::Transform* UI_OrderList::StorageCell() const {
    return _storageCell ? &_storageCell->GetTransform() : nullptr;
}

eng::Transform* UI_OrderList::DailyQuestCell() const {
    return _dailyQuestCell ? &_dailyQuestCell->GetTransform() : nullptr;
}

eng::Transform* UI_OrderList::MiniBoardCell() const {
    return _miniBoardCell ? &_miniBoardCell->GetTransform() : nullptr;
}

eng::GameObject* UI_OrderList::CardRoot() {
    // Lets the card root be asked for before Set has run.
    Initialize();
    return _ordersRoot ? _ordersRoot->GetGameObject() : nullptr;
}

void UI_OrderList::InsertOrder(Order& order) {
    if (_ordersRoot) _ordersRoot->InsertOrder(order);
}

eng::Task<> UI_OrderList::RemoveOrder(Order& order) {
    // Finishes when the card area's own removal does, or straight away without one. The order is
    // held by reference, so it must outlive the task.
    if (_ordersRoot) co_await _ordersRoot->RemoveOrder(order);
}

void UI_OrderList::SetScrollEnabled(bool enabled) {
    if (_cellList) _cellList->SetEnabled(enabled);
}

void UI_OrderList::UnfollowGold() {
    if (!_followsGold) return;
    // Cleared first, so a destroy that follows a disable doesn't try to remove the handler again.
    _followsGold = false;
    if (CurrencyPrefs* currency = Prefs::TryGet<CurrencyPrefs>())
        currency->Gold().OnValueChanged.Remove(this, &UI_OrderList::OnGoldChanged);
}

void UI_OrderList::OnDisable() {
    if (_main.Get()) UnfollowGold();
}

void UI_OrderList::OnDestroy() {
    _scrollTween.Kill(false);
    // These events are static and don't depend on Main, so they are left before the check that may
    // return early.
    GameEvents::OnSceneChanged.Remove(this, &UI_OrderList::CheckMiniBoardCell);
    GameEvents::OnCustomerQuestInvoke.Remove(this, &UI_OrderList::InstantiateCustomerQuests);
    GameEvents::OnGameAction.Remove(this, &UI_OrderList::CheckDailyQuestCell);
    if (!_main.Get()) return;
    UnfollowGold();
    if (OrderManager* orders = Main::Order())
        if (orders->Strip() == this) orders->SetOrderStrip(nullptr);
}
