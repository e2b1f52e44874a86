#pragma once
/// Opens, orders and closes the popups: takes each from its pool by template name, stacks them from sort
/// order 110 up with the newest on top, keeps the board's input off while any is open, queues reserved
/// popups, remembers which were shown today, holds the tutorial spotlight apart and creates the scene
/// screens.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/managers/ContentManager.h"
#include "frame/utilities/DateLifeCycle.h"
#include "ui/UI_Popup.h"

class UIManager : public ContentManager {
public:
    static constexpr int INIT_ORDER_POPUP = 110;
    static constexpr const char* ROOT_NAME = "@UI_Root";
    static constexpr const char* SHOWN_PREFIX = "Popup_Shown_";

    /// A popup waiting for the screen to be free.
    struct PopupReservation {
        /// The class to open (its name) and its template key.
        std::string PopupType;
        std::string PopupKey;
        std::function<void(UI_Popup*)> OnOpened;
        /// Opens the class with a key, as OpenPopup<T> does.
        std::function<UI_Popup*(const std::string& key, std::function<void(UI_Popup*)> onOpened)> Open;
    };

    UIManager();
    ~UIManager() override;

    /// First call only: makes the screen element types known to prefabs and starts watching for popups that
    /// went away with their scene.
    bool Initialize() override;

    bool IsAdShowing() const { return _isAdShowing; }
    void SetAdShowing(bool showing) { _isAdShowing = showing; }
    /// Some popup is on the stack.
    bool UIOpened() const { return !_popups.empty(); }
    /// The next sort order: 110 + the number of open popups. Toasts over popups sort one above it.
    int PopupOrder() const { return _popupOrder; }
    /// "@UI_Root", the parent of screens that are not pooled; found by name or created.
    eng::Transform* Root();

    /// The first open popup, bottom first, that is a T (the focus popup is not searched).
    template <class T> T* GetPopup() const {
        for (const auto& ref : _popups)
            if (UI_Popup* p = Live(ref))
                if (T* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    /// The open popups, bottom first (entries gone with their scene are skipped).
    std::vector<UI_Popup*> OpenPopups() const;
    UI_Popup* CurrentFocus() const { return Live(_currentFocus); }

    /// An instance of the template named like T: from its pool (left under the pool's root), or new under
    /// Root().
    template <class T> T* Instantiate(bool pooling) {
        eng::GameObject* go = InstantiateObject(UiTypeName<T>(), UiTypeName<T>(), pooling);
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }
    /// A pooled instance of the template objName, moved under parent (none: the top of the scene).
    template <class T> T* Instantiate(std::string_view objName, eng::GameObject* parent) {
        eng::GameObject* go = InstantiateObject(objName, UiTypeName<T>(), true);
        if (!go) return nullptr;
        go->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
        return go->GetOrAddComponent<T>();
    }
    /// A scene's permanent screen, under Root().
    template <class T> T* OpenSceneUI() { return Instantiate<T>(false); }
    /// Releases a screen: its release hook, then back to its pool (destroyed when no pool takes it). Nothing
    /// for none or an inactive (already pooled) object.
    void Destroy(UI* ui);

    /// Opens T on top of the stack (its template and once-a-day key: T's name, or popupKey). An open T that
    /// allows no duplicate is brought to the front and handed to onOpened instead.
    template <class T> T* OpenPopup(std::function<void(T*)> onOpened = {}) {
        return OpenPopup<T>(UiTypeName<T>(), std::move(onOpened));
    }
    template <class T> T* OpenPopup(std::string_view popupKey, std::function<void(T*)> onOpened = {});
    /// The same, beneath every open popup.
    template <class T> T* OpenPopupBackground(std::function<void(T*)> onOpened = {}) {
        return OpenPopupBackground<T>(UiTypeName<T>(), std::move(onOpened));
    }
    template <class T>
    T* OpenPopupBackground(std::string_view popupKey, std::function<void(T*)> onOpened = {});
    /// Opens any template on top, without the duplicate test or once-a-day mark.
    UI_Popup* OpenPopup(std::string_view popupKey, std::function<void(UI_Popup*)> onOpened);

    /// Takes a popup off the stack and back to its pool; the last one to go gives the input back, raises
    /// GameEvents::OnAllPopupClosed and opens the next reservation.
    void ClosePopup(UI_Popup* popup);
    void SetPopupToFront(UI_Popup* popup);
    /// Renumbers the stack from 110.
    void ReorderAllPopups();
    /// Releases every open popup at once and drops the reservations.
    void CloseAllPopups();

    /// The tutorial spotlight: one at a time, kept off the stack, sorted above every popup.
    template <class T> T* OpenFocus(std::function<void(T*)> onOpened = {});
    void CloseFocus();
    void CloseFocus(UI_Popup* focus);

    template <class T> void ReservePopup(std::function<void(T*)> onOpened = {}) {
        ReservePopup<T>(UiTypeName<T>(), std::function<bool()>{}, std::move(onOpened));
    }
    template <class T> void ReservePopup(std::string_view popupKey, std::function<void(T*)> onOpened = {}) {
        ReservePopup<T>(popupKey, std::function<bool()>{}, std::move(onOpened));
    }
    /// The condition is asked once, now: false drops the request.
    template <class T> void ReservePopup(std::function<bool()> condition, std::function<void(T*)> onOpened) {
        ReservePopup<T>(UiTypeName<T>(), std::move(condition), std::move(onOpened));
    }
    template <class T>
    void ReservePopup(std::string_view popupKey, std::function<bool()> condition,
                      std::function<void(T*)> onOpened);
    void ClearPopupQueue();
    size_t QueuedCount() const { return _popupQueue.size(); }

    /// True when the popup was shown today (its day period runs, also one saved before a restart). A false
    /// answer starts today's period: the caller is expected to show the popup now.
    bool IsPopupShownToday(std::string_view popupKey);
    template <class T> bool IsPopupShownToday() { return IsPopupShownToday(UiTypeName<T>()); }
    void MarkPopupShownToday(std::string_view popupKey);
    template <class T> void MarkPopupShownToday() { MarkPopupShownToday(UiTypeName<T>()); }
    static std::string BuildTrackedKey(std::string_view popupKey);
    /// The day period of the tracked key, from its saved end or ending at the next UTC midnight.
    void InitializePopupLifeCycle(const std::string& trackedKey);

private:
    static UI_Popup* Live(const eng::WeakRef<UI_Popup>& ref) { return ref.IsUsable() ? ref.Get() : nullptr; }
    eng::GameObject* InstantiateObject(std::string_view key, std::string_view typeName, bool pooling);
    /// First open T allowing no duplicate, or none (the walk stops at the first T).
    template <class T> T* FindSingle() const;
    void PushPopup(UI_Popup* popup);
    void InsertPopupAtBottom(UI_Popup* popup);
    /// Drops entries whose popup is gone; how many went.
    size_t Purge();
    /// Drops gone entries and repairs the stack: renumbered, or emptied with the input back.
    void PurgeAndRepair();
    void OnStackEmptied();
    void UpdateFocusOrder();
    void SetInputAllowed(bool allow);
    void ProcessNextPopupInQueue();
    void Enqueue(PopupReservation reservation);
    eng::Task<> WatchOpenList();

    bool _isAdShowing = false;
    int _popupOrder = INIT_ORDER_POPUP;
    std::vector<eng::WeakRef<UI_Popup>> _popups;
    eng::WeakRef<eng::GameObject> _root;
    eng::WeakRef<UI_Popup> _currentFocus;
    std::map<std::string, std::unique_ptr<DateLifeCycle>, std::less<>> _popupShownToday;
    std::deque<PopupReservation> _popupQueue;
    bool _isProcessingQueue = false;
};

template <class T> T* UIManager::FindSingle() const {
    for (const auto& ref : _popups) {
        UI_Popup* p = Live(ref);
        if (!p) continue;
        if (T* t = dynamic_cast<T*>(p)) return t->AllowDuplicate() ? nullptr : t;
    }
    return nullptr;
}

template <class T> T* UIManager::OpenPopup(std::string_view popupKey, std::function<void(T*)> onOpened) {
    static_assert(std::is_base_of_v<UI_Popup, T>, "OpenPopup opens popups");
    PurgeAndRepair();
    if (T* single = FindSingle<T>()) {
        SetInputAllowed(false);
        SetPopupToFront(single);
        if (onOpened) onOpened(single);
        return single;
    }
    const std::string key(popupKey);
    T* popup = Instantiate<T>(key, nullptr);
    if (!popup) return nullptr;
    PushPopup(popup);
    MarkPopupShownToday(key);
    if (onOpened) onOpened(popup);
    return popup;
}

template <class T>
T* UIManager::OpenPopupBackground(std::string_view popupKey, std::function<void(T*)> onOpened) {
    static_assert(std::is_base_of_v<UI_Popup, T>, "OpenPopupBackground opens popups");
    PurgeAndRepair();
    if (T* single = FindSingle<T>()) {
        SetInputAllowed(false);
        if (onOpened) onOpened(single);
        return single;
    }
    const std::string key(popupKey);
    T* popup = Instantiate<T>(key, nullptr);
    if (!popup) return nullptr;
    InsertPopupAtBottom(popup);
    MarkPopupShownToday(key);
    if (onOpened) onOpened(popup);
    return popup;
}

template <class T> T* UIManager::OpenFocus(std::function<void(T*)> onOpened) {
    static_assert(std::is_base_of_v<UI_Popup, T>, "OpenFocus opens popups");
    CloseFocus();
    // At the top of the scene like the stacked popups, so it goes with the scene it points into.
    T* focus = Instantiate<T>(UiTypeName<T>(), nullptr);
    if (!focus) return nullptr;
    _currentFocus = focus;
    UpdateFocusOrder();
    MarkPopupShownToday(UiTypeName<T>());
    if (onOpened) onOpened(focus);
    return focus;
}

template <class T>
void UIManager::ReservePopup(std::string_view popupKey, std::function<bool()> condition,
                             std::function<void(T*)> onOpened) {
    static_assert(std::is_base_of_v<UI_Popup, T>, "ReservePopup opens popups");
    if (condition && !condition()) return;
    PopupReservation reservation;
    reservation.PopupType = std::string(UiTypeName<T>());
    reservation.PopupKey = popupKey.empty() ? reservation.PopupType : std::string(popupKey);
    if (onOpened)
        reservation.OnOpened = [onOpened = std::move(onOpened)](UI_Popup* p) {
            onOpened(dynamic_cast<T*>(p));
        };
    reservation.Open = [this](const std::string& key, std::function<void(UI_Popup*)> opened) -> UI_Popup* {
        return OpenPopup<T>(key, [opened = std::move(opened)](T* t) {
            if (opened) opened(t);
        });
    };
    Enqueue(std::move(reservation));
}
