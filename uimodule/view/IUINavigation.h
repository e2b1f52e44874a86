#pragma once
/// The navigation operations of the view stack.
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "uimodule/view/UIOpenPolicy.h"
#include "uimodule/view/ViewType.h"

namespace uimodule {

class UIView;

class IUINavigation {
public:
    virtual ~IUINavigation() = default;
    /// Takes the view of that class into use and places it by its open policy; the caller shows it.
    virtual eng::Task<UIView*> GetView(ViewType viewType) = 0;
    /// Forgets a view that has closed (the view calls it at the end of its close).
    virtual void CloseView(ViewType viewType, UIDestroyPolicy policy = UIDestroyPolicy::Deactivate) = 0;
    virtual eng::Task<bool> CloseAll(eng::CancellationToken token = {}) = 0;
    virtual UIView* GetTopView() const = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    virtual void ClearHistory() = 0;
    virtual void GoToRoot() = 0;
};

} // namespace uimodule
