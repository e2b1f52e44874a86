/*
 * Keeps weak references to the registered views by class, the views in use, the open stack and the
 * history of replaced single views. GetView initializes a view if it is not yet in use, then
 * starts its placement without waiting for it. Placement, closing all, closing to a root, going
 * back and going to the root each hold a single transition turn while they wait for views to close
 * or show. CloseView does not take that turn, so the lists can change during a wait; the code
 * therefore iterates over copies and resolves weak references again afterwards.
 */
#include "uimodule/view/UINavigation.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/Prefabs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "uimodule/components/BlockDim.h"
#include "uimodule/utility/AsyncUtility.h"
#include "uimodule/utility/MainLoop.h"

namespace uimodule {

bool UINavigation::Contains(const Views& views, const UIView* view) {
    return std::any_of(views.begin(), views.end(), [&](const auto& v) { return v.Get() == view; });
}

void UINavigation::Remove(Views& views, const UIView* view) {
    auto it = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.Get() == view; });
    if (it != views.end()) views.erase(it);
}

namespace {

/// A view destroyed during its close ends the close as cancelled; the navigation goes on without it.
eng::Task<> CloseQuietly(UIView* view, eng::CancellationToken token = {}) {
    // Only cancellation is absorbed here; other exceptions reach the calling operation, which logs
    // them and gives up its remaining steps.
    try {
        co_await view->CloseAsync(token);
    } catch (const eng::OperationCanceledException&) {
    }
}

} // namespace

void UINavigation::Awake() {
    _instance = this;
    // The key is the object's most derived class, so a class has one entry and a later view of the
    // same class replaces the earlier one.
    for (UIView* view : GetGameObject()->GetComponentsInChildren<UIView>(true))
        _views[std::type_index(typeid(*view))] = view;
    if (BlockDim* dim = _blockDim.Get()) {
        dim->GetGameObject()->SetActive(false);
        dim->GetTransform().SetAsFirstSibling();
    }
}

void UINavigation::OnDestroy() {
    _life.Cancel();
}

void UINavigation::DynamicViewRegister(UIView* view) {
    UINavigation* navigation = Instance();
    if (!navigation || !view) return;
    navigation->_views[std::type_index(typeid(*view))] = view;
}

void UINavigation::DynamicViewUnRegister(UIView* view) {
    UINavigation* navigation = Instance();
    if (!navigation || !view) return;
    navigation->_views.erase(std::type_index(typeid(*view)));
}

eng::Task<UIView*> UINavigation::GetView(ViewType viewType) {
    // The lambda takes the null as a parameter and captures nothing: a coroutine keeps its
    // parameters in its frame, but captures would die with the temporary lambda.
    if (!viewType.isView) return [](UIView* none) -> eng::Task<UIView*> { co_return none; }(nullptr);
    return Guarded(GetViewRunAsync(viewType.type));
}

eng::Task<UIView*> UINavigation::GetViewRunAsync(std::type_index type) {
    UIView* view = nullptr;
    if (auto active = _activeViews.find(type); active != _activeViews.end() && active->second.IsUsable()) {
        view = active->second.Get();
    } else {
        auto entry = _views.find(type);
        if (entry == _views.end())
            throw std::out_of_range(
                fmt::format("[UINavigation] no view of class {} is registered", type.name()));
        if (!entry->second.IsUsable()) co_return nullptr;
        const eng::WeakRef<UIView> candidate = entry->second;
        // Recorded before the wait, so a second request during initialization finds the view in
        // use and does not initialize it again.
        _activeViews[type] = candidate;
        const bool initialized = co_await candidate->Initialize();
        // The view may have been destroyed while it initialized, so the weak reference is checked
        // again before the view is placed.
        if (!initialized || !candidate.IsUsable()) co_return nullptr;
        view = candidate.Get();
    }
    HandlingUIView(view);
    co_return view;
}

// Each acquire must be matched by one ReleaseTransition, on failure too, or later operations wait
// for ever. There is no suspension between testing and setting the guard, so two callers on the
// main loop cannot both take it. Waiters are served in order of arrival.
eng::Task<> UINavigation::AcquireTransition() {
    if (!_isProcessingViewTransition) {
        _isProcessingViewTransition = true;
        co_return;
    }
    eng::CompletionSource<> turn;
    _waitingTransitions.push_back(turn);
    co_await turn.GetTask();
}

void UINavigation::ReleaseTransition() {
    // The next waiting operation takes the turn over, so the guard stays set.
    if (!_waitingTransitions.empty()) {
        // The waiter is copied out and removed before it is completed, so the queue is already
        // consistent if the resumed operation uses it. With A running and B and C waiting, A's
        // release passes the turn to B, B's to C, and C's clears the guard.
        eng::CompletionSource<> next = _waitingTransitions.front();
        _waitingTransitions.pop_front();
        next.TrySetResult();
        return;
    }
    _isProcessingViewTransition = false;
}

void UINavigation::HandlingUIView(UIView* view) {
    Guarded(PlaceAsync(eng::WeakRef<UIView>(view))).Forget("[UINavigation] placement");
}

eng::Task<> UINavigation::PlaceAsync(eng::WeakRef<UIView> weak) {
    co_await AcquireTransition();
    try {
        // The wait for the turn may outlast the view; then nothing is placed, but the turn is
        // still released below.
        if (UIView* view = weak.Get()) {
            switch (view->OpenMode()) {
            case UIOpenPolicy::Single:
                co_await Guarded(HandleSingleMode(view));
                break;
            case UIOpenPolicy::Stack:
                HandleStackMode(view);
                break;
            case UIOpenPolicy::Ignore:
                break;
            default: {
                // An unlisted policy is logged and handled as Single.
                eng::Task<> single = Guarded(HandleSingleMode(view));
                eng::Log::Error(fmt::format("[UIManager] Unknown UI open mode: {}", int(view->OpenMode())));
                co_await single;
                break;
            }
            }
        }
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Exception("[UINavigation] placement", e);
    }
    ReleaseTransition();
}

// Makes the view the only one open. With A as the current single view and P also on the stack,
// opening B puts A in the history, closes A and then P, and leaves B alone on the stack. P does
// not enter the history, so going back returns to A only.
eng::Task<> UINavigation::HandleSingleMode(UIView* newView) {
    const eng::WeakRef<UIView> incoming(newView);
    if (newView == _currentSingleView.Get()) {
        if (!Contains(_viewStack, newView)) _viewStack.emplace_back(newView);
        co_return;
    }
    if (UIView* current = _currentSingleView.Get()) {
        if (!Contains(_singleViewHistory, current)) _singleViewHistory.emplace_back(current);
        current->MarkAsBeingReplaced(true);
        co_await CloseQuietly(current);
    }
    // Copied newest first, because a closing view may call CloseView, which erases from the stack
    // and would invalidate a loop over it.
    const Views listed(_viewStack.rbegin(), _viewStack.rend());
    _viewStack.clear();
    for (const auto& entry : listed) {
        UIView* view = entry.Get();
        if (!view || view == incoming.Get() || view == _currentSingleView.Get()) continue;
        view->MarkAsBeingReplaced(true);
        co_await CloseQuietly(view);
    }
    // The new view may have been destroyed while the others closed, so it is checked before it is
    // recorded.
    if (!incoming.IsUsable()) co_return;
    _currentSingleView = incoming;
    _viewStack.push_back(incoming);
}

void UINavigation::HandleStackMode(UIView* newView) {
    if (!Contains(_viewStack, newView)) _viewStack.emplace_back(newView);
}

void UINavigation::CloseView(ViewType viewType, UIDestroyPolicy policy) {
    auto it = _activeViews.find(viewType.type);
    if (it == _activeViews.end()) return;
    UIView* view = it->second.Get();
    // For a view that no longer exists the pointer is null, and Remove then takes out the first
    // dead reference on the stack.
    Remove(_viewStack, view);
    if (view && _currentSingleView.Get() == view) _currentSingleView.Reset();
    _activeViews.erase(it);
    if (!view) return;
    // Raised after the lists are updated and before any destruction, so handlers receive a live
    // view that no longer counts as open.
    OnViewClosed.Raise(view);
    AsyncUtility::CancelAndCleanup(view);
    if (policy == UIDestroyPolicy::Destroy) eng::GameObject::Destroy(view->GetGameObject());
}

eng::Task<bool> UINavigation::CloseAll(eng::CancellationToken token) {
    return Guarded(CloseAllRunAsync(token));
}

eng::Task<bool> UINavigation::CloseAllRunAsync(eng::CancellationToken token) {
    co_await AcquireTransition();
    // Copied because CloseView erases from the active map while the closes run.
    std::vector<eng::WeakRef<UIView>> listed;
    for (const auto& [type, view] : _activeViews)
        listed.push_back(view);
    try {
        for (const auto& entry : listed)
            if (UIView* view = entry.Get()) co_await view->CloseAsync(token);
    } catch (...) {
        // A cancelled or failed close passes the turn on and reaches the caller; the final
        // clearing is skipped, so the lists stay as the closes so far left them.
        ReleaseTransition();
        throw;
    }
    _activeViews.clear();
    _viewStack.clear();
    _singleViewHistory.clear();
    _currentSingleView.Reset();
    ReleaseTransition();
    co_return true;
}

UIView* UINavigation::GetTopView() const {
    for (auto it = _viewStack.rbegin(); it != _viewStack.rend(); ++it)
        if (UIView* view = it->Get()) return view;
    return nullptr;
}

void UINavigation::CloseToViewRootStack(std::type_index type) {
    Guarded(CloseToViewRootStackRunAsync(type)).Forget("[UINavigation] close to root");
}

// Closes from the top until a view of the given class is on top: [R, A, B] with R's class closes
// B, then A. If no view on the stack has that class, all of them are closed.
eng::Task<> UINavigation::CloseToViewRootStackRunAsync(std::type_index type) {
    co_await AcquireTransition();
    try {
        while (!_viewStack.empty()) {
            const eng::WeakRef<UIView> top = _viewStack.back();
            if (top.Get() && std::type_index(typeid(*top.Get())) == type) break;
            // Popped before the close, so the loop advances whether or not the close removes the
            // view itself.
            _viewStack.pop_back();
            if (UIView* view = top.Get()) {
                co_await CloseQuietly(view);
                if (_currentSingleView.Get() == top.Get()) _currentSingleView.Reset();
            }
        }
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Exception("[UINavigation] close to root", e);
    }
    ReleaseTransition();
}

void UINavigation::GoBack() {
    if (_singleViewHistory.empty()) {
        if (UIView* current = _currentSingleView.Get()) {
            current->MarkAsBeingReplaced(false);
            current->CloseAsync().Forget("[UINavigation] go back");
        }
        return;
    }
    // A second go-back (or one during a placement) is dropped, not queued.
    if (_isProcessingViewTransition) return;
    // The guard is taken here rather than through AcquireTransition, so a further call is refused
    // at once; GoBackRunAsync releases it.
    _isProcessingViewTransition = true;
    Guarded(GoBackRunAsync()).Forget("[UINavigation] go back");
}

// Expects the guard to be held already. With history [A, B] and C current, it closes C, shows B
// and leaves [A].
eng::Task<> UINavigation::GoBackRunAsync() {
    try {
        if (UIView* current = _currentSingleView.Get()) co_await CloseQuietly(current);
        eng::WeakRef<UIView> previous;
        if (!_singleViewHistory.empty()) {
            previous = _singleViewHistory.back();
            _singleViewHistory.pop_back();
        }
        if (UIView* view = previous.IsUsable() ? previous.Get() : nullptr) {
            // Closing removes a view from the active map, so it is entered again here; it is shown
            // without another Initialize.
            _activeViews.try_emplace(std::type_index(typeid(*view)), previous);
            _currentSingleView = previous;
            if (!Contains(_viewStack, view)) _viewStack.push_back(previous);
            co_await view->ShowAsync();
        }
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Exception("[UINavigation] go back", e);
    }
    ReleaseTransition();
}

void UINavigation::GoToRoot() {
    if (_viewStack.size() < 2) return;
    Guarded(GoToRootRunAsync()).Forget("[UINavigation] go to root");
}

// For the stack [R, A, B] the copy is [B, A, R]: B and A are popped and closed, and at R one entry
// is left, which becomes the root. The size is read on each pass because the stack can also shrink
// during the closes.
eng::Task<> UINavigation::GoToRootRunAsync() {
    co_await AcquireTransition();
    try {
        const Views listed(_viewStack.rbegin(), _viewStack.rend());
        eng::WeakRef<UIView> root;
        for (const auto& entry : listed) {
            if (_viewStack.size() == 1) {
                root = entry;
                break;
            }
            if (_viewStack.empty()) break;
            const eng::WeakRef<UIView> top = _viewStack.back();
            _viewStack.pop_back();
            if (UIView* view = top.IsUsable() ? top.Get() : nullptr) co_await CloseQuietly(view);
        }
        if (UIView* view = root.IsUsable() ? root.Get() : nullptr) {
            _viewStack.assign(1, root);
            _currentSingleView = root;
            co_await view->ShowAsync();
        }
    } catch (const eng::OperationCanceledException&) {
    } catch (const std::exception& e) {
        eng::Log::Exception("[UINavigation] go to root", e);
    }
    ReleaseTransition();
}

void UINavigation::Preload(std::type_index type, const std::string& templatePath) {
    if (_uiTemplateCache.count(type)) return;
    // A template that is not found is not cached, so a later call tries again.
    if (auto found = eng::Prefabs::GetTemplate(templatePath)) _uiTemplateCache[type] = std::move(found);
}

std::vector<UIView*> UINavigation::ViewStack() const {
    std::vector<UIView*> out;
    for (const auto& v : _viewStack)
        if (UIView* view = v.Get()) out.push_back(view);
    return out;
}

std::vector<UIView*> UINavigation::History() const {
    std::vector<UIView*> out;
    for (const auto& v : _singleViewHistory)
        if (UIView* view = v.Get()) out.push_back(view);
    return out;
}

} // namespace uimodule
