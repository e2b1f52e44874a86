#pragma once
/// The scene's navigator of the view stack: the registry of the scene's views by class, the placement of a
/// requested view by its open policy, the view stack with the single-view history, and the shared dim layer.
/// Placements, going back, going to the root and closing down the stack run one after another.
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/PrefabAsset.h"
#include "engine/async/CompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "uimodule/view/IUINavigation.h"
#include "uimodule/view/UIView.h"

namespace uimodule {

class BlockDim;

class UINavigation final : public eng::Component, public IUINavigation {
public:
    static constexpr std::string_view TYPE_NAME = "UINavigation";

    /// Raised by every view when its show has ended.
    static inline eng::Event<UIView*> OnViewOpened;
    /// Raised by CloseView.
    static inline eng::Event<UIView*> OnViewClosed;

    /// The navigator of the scene, set when it wakes.
    static UINavigation* Instance() { return _instance.Get(); }
    BlockDim* Dim() const { return _blockDim.Get(); }
    /// The dim layer, where the navigator is placed (before it wakes).
    void SetDim(BlockDim* dim) { _blockDim = dim; }

    /// A class that is not a view gives none; one that is neither active nor registered fails the task with
    /// std::out_of_range; a registered entry that is gone gives none. Does not show the view.
    eng::Task<UIView*> GetView(ViewType viewType) override;
    template <class T> eng::Task<T*> GetView();
    /// The active view of class T, without placing it.
    template <class T> T* GetExistView() const {
        auto it = _activeViews.find(std::type_index(typeid(T)));
        return it == _activeViews.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
    void CloseView(ViewType viewType, UIDestroyPolicy policy = UIDestroyPolicy::Deactivate) override;
    /// Closes every active view one after another and empties the stacks; true.
    eng::Task<bool> CloseAll(eng::CancellationToken token = {}) override;
    /// Whether the view of class T is active (taken into use and not closed since).
    template <class T> bool IsRegistered() const {
        return _activeViews.count(std::type_index(typeid(T))) > 0;
    }
    bool IsActive(ViewType viewType) const {
        return viewType.isView && _activeViews.count(viewType.type) > 0;
    }
    UIView* GetTopView() const override;
    /// Closes views from the top of the stack down to the first one of class T (all when there is none).
    template <class T> void CloseToViewRootStack() { CloseToViewRootStack(std::type_index(typeid(T))); }
    bool CanGoBack() const override { return !_singleViewHistory.empty(); }
    /// Closes the current single view and shows the previous one; ignored while another navigation runs.
    void GoBack() override;
    void ClearHistory() override { _singleViewHistory.clear(); }
    /// Closes everything above the bottom view of the stack and shows that view again.
    void GoToRoot() override;
    /// Keeps the template at the path for the class; nothing in the module reads it.
    template <class T> void PreloadUI(const std::string& templatePath) {
        Preload(std::type_index(typeid(T)), templatePath);
    }

    /// Enters a view in the navigator's registry under its class, replacing an earlier entry.
    static void DynamicViewRegister(UIView* view);
    static void DynamicViewUnRegister(UIView* view);

    /// The view stack bottom first, and the history oldest first (tests and scene code).
    std::vector<UIView*> ViewStack() const;
    std::vector<UIView*> History() const;
    UIView* CurrentSingleView() const { return _currentSingleView.Get(); }
    bool HasTemplate(std::type_index type) const { return _uiTemplateCache.count(type) > 0; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    using Views = std::vector<eng::WeakRef<UIView>>;

    eng::Task<UIView*> GetViewRunAsync(std::type_index type);
    void HandlingUIView(UIView* view);
    eng::Task<> PlaceAsync(eng::WeakRef<UIView> view);
    eng::Task<> HandleSingleMode(UIView* newView);
    void HandleStackMode(UIView* newView);
    eng::Task<bool> CloseAllRunAsync(eng::CancellationToken token);
    eng::Task<> GoBackRunAsync();
    eng::Task<> GoToRootRunAsync();
    void CloseToViewRootStack(std::type_index type);
    eng::Task<> CloseToViewRootStackRunAsync(std::type_index type);
    void Preload(std::type_index type, const std::string& templatePath);
    /// Navigation operations wait their turn here, first come first served.
    eng::Task<> AcquireTransition();
    void ReleaseTransition();
    template <class T> eng::Task<T> Guarded(eng::Task<T> task) {
        task.StopOn(_life.Token());
        return task;
    }
    static bool Contains(const Views& views, const UIView* view);
    static void Remove(Views& views, const UIView* view);

    bool _isProcessingViewTransition = false;
    std::deque<eng::CompletionSource<>> _waitingTransitions;
    eng::WeakRef<BlockDim> _blockDim;
    static inline eng::WeakRef<UINavigation> _instance;
    std::unordered_map<std::type_index, eng::WeakRef<UIView>> _views;
    std::unordered_map<std::type_index, eng::WeakRef<UIView>> _activeViews;
    /// Bottom first.
    Views _viewStack;
    /// Oldest first.
    Views _singleViewHistory;
    eng::WeakRef<UIView> _currentSingleView;
    std::unordered_map<std::type_index, std::shared_ptr<const eng::PrefabAsset>> _uiTemplateCache;
    eng::CancellationSource _life;
};

template <class T> eng::Task<T*> UINavigation::GetView() {
    UIView* view = co_await GetView(ViewType::Of<T>());
    co_return static_cast<T*>(view);
}

} // namespace uimodule
