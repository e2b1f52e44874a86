#pragma once
/// What the navigator asks of a view.
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"

namespace uimodule {

class IUIView {
public:
    virtual ~IUIView() = default;
    /// Prepares the view; true when it may be used.
    virtual eng::Task<bool> Initialize() = 0;
    virtual eng::Task<> ShowAsync(eng::CancellationToken token = {}) = 0;
    virtual eng::Task<> CloseAsync(eng::CancellationToken token = {}) = 0;
};

} // namespace uimodule
