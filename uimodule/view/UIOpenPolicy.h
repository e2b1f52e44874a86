#pragma once
/// How the navigator places a requested view, and what happens to a view's object once it has closed.
#include <cstdint>

namespace uimodule {

enum class UIOpenPolicy : int32_t {
    /// Replaces the current single view and every other view on the view stack.
    Single = 0,
    /// Pushed on the view stack over what is open.
    Stack = 1,
    /// Not placed on the navigator's stack.
    Ignore = 2,
};

enum class UIDestroyPolicy : int32_t {
    /// The object stays, inactive, for reuse.
    Deactivate = 0,
    /// The object is destroyed.
    Destroy = 1,
};

} // namespace uimodule
