/*
 * Keeps the open popups as a stack of weak references, bottom first, and gives each a sorting
 * order by its place. Opening a popup blocks board and decoration input; emptying the stack allows
 * it again, raises OnAllPopupClosed and opens the next queued reservation. Popups can also vanish
 * with their scene, so dead entries are purged every frame and before the stack is used. A
 * separate focus popup sits above the stack, and day periods track which popups were already shown
 * today.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/assets/Prefabs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "frame/assets/PoolManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "ui/SaveFailureNotice.h"
#include "ui/UiComponentTypes.h"
#include "ui/UiServices.h"

UIManager::UIManager() = default;
UIManager::~UIManager() {
    SaveFailureNotice::Uninstall(this);
}

bool UIManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    UiComponentTypes::Register();
    SaveFailureNotice::Install(this);
    // Without a Main instance there is no frame watch; dead entries then go when a popup is
    // opened, closed or queued.
    if (Main::Instance()) Main::StartRoutine(WatchOpenList());
    return true;
}

eng::Task<> UIManager::WatchOpenList() {
    // Popups destroyed with their scene leave dead entries; the stack is repaired within a frame.
    while (true) {
        co_await eng::NextFrame();
        PurgeAndRepair();
    }
}

eng::Transform* UIManager::Root() {
    // The root is held weakly: once it is gone it is looked up by name again, and created only
    // when that finds nothing. With no active scene it goes into the persistent one.
    if (!_root.IsUsable()) {
        eng::GameObject* root = eng::GameObject::Find(ROOT_NAME);
        if (!root)
            root = eng::SceneManager::GetActiveScene()
                       ? eng::GameObject::Create(ROOT_NAME)
                       : eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), ROOT_NAME);
        _root = root;
    }
    return &_root.Get()->GetTransform();
}

std::vector<UI_Popup*> UIManager::OpenPopups() const {
    std::vector<UI_Popup*> out;
    for (const auto& ref : _popups)
        if (UI_Popup* p = Live(ref)) out.push_back(p);
    return out;
}

eng::GameObject* UIManager::InstantiateObject(std::string_view key, std::string_view typeName, bool pooling) {
    if (key.empty() || !eng::Prefabs::GetTemplate(key)) {
        eng::Log::ErrorF("[UIManager] Instantiate<{}>(): Failed to load prefab.", typeName);
        return nullptr;
    }
    if (pooling) {
        PoolManager* pool = Main::Pool();
        // The pool's answer is final, even when null; only a missing pool manager falls through to
        // a plain instance under the root.
        if (pool) return pool->Pop(eng::Prefabs::GetTemplate(key));
    }
    return eng::Prefabs::Instantiate(key, Root()->GetGameObject());
}

void UIManager::Destroy(UI* ui) {
    if (!ui) return;
    eng::GameObject* go = ui->GetGameObject();
    // An inactive object is left alone too, so OnRelease does not run for it.
    if (!go || go->IsBeingDestroyed() || !go->ActiveInHierarchy()) return;
    ui->OnRelease();
    PoolManager* pool = Main::Pool();
    // Objects the pool does not take are destroyed.
    if (!pool || !pool->Push(go)) eng::GameObject::Destroy(go);
}

UI_Popup* UIManager::OpenPopup(std::string_view popupKey, std::function<void(UI_Popup*)> onOpened) {
    if (popupKey.empty()) {
        eng::Log::Error("[UIManager] OpenPopup: popupKey is null or empty");
        return nullptr;
    }
    // Dead entries go first, so the new popup gets an order without gaps below it.
    PurgeAndRepair();
    UI_Popup* popup =
        eng::Prefabs::GetTemplate(popupKey) ? Instantiate<UI_Popup>(popupKey, nullptr) : nullptr;
    if (!popup) {
        eng::Log::ErrorF("[UIManager] OpenPopup: Failed to instantiate popup '{}'", popupKey);
        return nullptr;
    }
    PushPopup(popup);
    // Runs once the popup is on the stack and has its order, so the callback may already close or
    // reorder it.
    if (onOpened) onOpened(popup);
    return popup;
}

void UIManager::PushPopup(UI_Popup* popup) {
    SetInputAllowed(false);
    _popups.emplace_back(popup);
    // _popupOrder is the next free order. With two popups at base and base + 1 it is base + 2,
    // which the focus popup takes.
    popup->SetOrder(_popupOrder);
    ++_popupOrder;
    UpdateFocusOrder();
}

void UIManager::InsertPopupAtBottom(UI_Popup* popup) {
    SetInputAllowed(false);
    _popups.insert(_popups.begin(), eng::WeakRef<UI_Popup>(popup));
    // Every other popup moves up one place, so all orders are dealt again.
    ReorderAllPopups();
}

// Closing the top only lowers the next free order: of three popups, base + 3 becomes base + 2.
// Closing a lower one, or having purged dead entries, leaves a gap and needs a full renumbering.
void UIManager::ClosePopup(UI_Popup* popup) {
    const size_t purged = Purge();
    if (_popups.empty()) {
        // The purge alone emptied the stack, so the follow-up is due even though nothing is closed
        // here.
        if (purged > 0) OnStackEmptied();
        return;
    }
    const bool wasTop = _popups.back().Get() == popup;
    _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                                 [popup](const eng::WeakRef<UI_Popup>& ref) { return ref.Get() == popup; }),
                  _popups.end());
    Destroy(popup);
    if (wasTop && purged == 0)
        _popupOrder = INIT_ORDER_POPUP + int(_popups.size());
    else
        ReorderAllPopups();
    UpdateFocusOrder();
    if (_popups.empty()) OnStackEmptied();
}

void UIManager::SetPopupToFront(UI_Popup* popup) {
    auto it = std::find_if(_popups.begin(), _popups.end(),
                           [popup](const eng::WeakRef<UI_Popup>& ref) { return ref.Get() == popup; });
    // A popup that is not on the stack is ignored, not added.
    if (it == _popups.end()) return;
    _popups.erase(it);
    _popups.emplace_back(popup);
    ReorderAllPopups();
}

void UIManager::ReorderAllPopups() {
    _popupOrder = INIT_ORDER_POPUP;
    for (const auto& ref : _popups)
        if (UI_Popup* p = Live(ref)) p->SetOrder(_popupOrder++);
    UpdateFocusOrder();
}

void UIManager::CloseAllPopups() {
    Purge();
    if (_popups.empty()) return;
    // The list is moved out first, so a ClosePopup call from a popup's OnRelease finds an empty
    // stack and does not disturb this loop. Popups go top first.
    auto popups = std::move(_popups);
    _popups.clear();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (UI_Popup* p = Live(*it)) Destroy(p);
    _popupOrder = INIT_ORDER_POPUP;
    UpdateFocusOrder();
    SetInputAllowed(true);
    // Unlike OnStackEmptied, this path raises no event and drops the reservations instead of
    // opening the next.
    ClearPopupQueue();
}

size_t UIManager::Purge() {
    const size_t before = _popups.size();
    _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                                 [](const eng::WeakRef<UI_Popup>& ref) { return !ref.IsUsable(); }),
                  _popups.end());
    return before - _popups.size();
}

void UIManager::PurgeAndRepair() {
    // Nothing purged means nothing to do, which keeps the check every frame cheap and stops an
    // empty stack from reporting itself again.
    if (Purge() == 0) return;
    if (_popups.empty())
        OnStackEmptied();
    else
        ReorderAllPopups();
}

// The order matters: the event's listeners and the queue may open a popup, which takes its order
// from the reset counter and blocks input. Allowing input after them would undo that block.
void UIManager::OnStackEmptied() {
    _popupOrder = INIT_ORDER_POPUP;
    UpdateFocusOrder();
    SetInputAllowed(true);
    GameEvents::OnAllPopupClosed.Raise();
    ProcessNextPopupInQueue();
}

void UIManager::UpdateFocusOrder() {
    if (UI_Popup* focus = Live(_currentFocus)) focus->SetOrder(_popupOrder);
}

void UIManager::SetInputAllowed(bool allow) {
    UiServices::SetBoardInputAllowed(allow);
    UiServices::SetDecorationInputAllowed(allow);
}

void UIManager::CloseFocus() {
    UI_Popup* focus = Live(_currentFocus);
    // Reset before the release, so code run by OnRelease no longer sees this popup as the focus.
    _currentFocus.Reset();
    if (focus) Destroy(focus);
}

void UIManager::CloseFocus(UI_Popup* focus) {
    // A request from a popup that has since lost the focus must not close its successor.
    if (focus && focus == Live(_currentFocus)) CloseFocus();
}

void UIManager::Enqueue(PopupReservation reservation) {
    // Added before the purge: if that empties the stack, OnStackEmptied can already open this
    // reservation, and the test below then sees the result.
    _popupQueue.push_back(std::move(reservation));
    PurgeAndRepair();
    if (_popups.empty() && !_isProcessingQueue) ProcessNextPopupInQueue();
}

void UIManager::ClearPopupQueue() {
    _popupQueue.clear();
    _isProcessingQueue = false;
}

void UIManager::ProcessNextPopupInQueue() {
    if (_isProcessingQueue || _popupQueue.empty()) return;
    // Guards against re-entry: Open may queue another popup or empty the stack, either of which
    // leads back here. The reservation also leaves the queue before it is opened, so it cannot
    // open twice.
    _isProcessingQueue = true;
    PopupReservation next = std::move(_popupQueue.front());
    _popupQueue.pop_front();
    if (next.Open) next.Open(next.PopupKey, next.OnOpened);
    _isProcessingQueue = false;
}

std::string UIManager::BuildTrackedKey(std::string_view popupKey) {
    // The same key serves the map in memory and the saved life cycles.
    return std::string(SHOWN_PREFIX) + std::string(popupKey);
}

void UIManager::InitializePopupLifeCycle(const std::string& trackedKey) {
    _popupShownToday.insert_or_assign(trackedKey,
                                      std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, trackedKey));
}

bool UIManager::IsPopupShownToday(std::string_view popupKey) {
    const std::string tracked = BuildTrackedKey(popupKey);
    if (auto it = _popupShownToday.find(tracked); it != _popupShownToday.end()) {
        if (!it->second->CheckExpired()) return true;
        // A false answer is not a pure query: the expired period is renewed on the way.
        it->second->RefreshEndDate();
        return false;
    }
    DLCPrefs* saved = Prefs::Get<DLCPrefs>();
    // Asked before the tracker is created, so that it tells only of periods saved earlier.
    const bool hadSavedPeriod = saved && saved->HasLifeCycle(tracked);
    InitializePopupLifeCycle(tracked);
    DateLifeCycle& period = *_popupShownToday.at(tracked);
    // A period saved earlier (before a restart too) that still runs means the popup was shown today.
    if (hadSavedPeriod && !period.CheckExpired()) return true;
    if (period.CheckExpired()) period.RefreshEndDate();
    return false;
}

void UIManager::MarkPopupShownToday(std::string_view popupKey) {
    const std::string tracked = BuildTrackedKey(popupKey);
    auto it = _popupShownToday.find(tracked);
    if (it == _popupShownToday.end()) {
        InitializePopupLifeCycle(tracked);
        it = _popupShownToday.find(tracked);
    }
    // A period still running is left as it is, so marking twice in a day does not extend it.
    if (it->second->CheckExpired()) it->second->RefreshEndDate();
}
