#pragma once
/// Small helpers for the module's coroutines: continuing on the main loop under a token, and the plain class
/// name of an object for log lines.
#include <string>
#include <typeinfo>

#include "engine/base/Cancellation.h"

namespace uimodule {

/// Everything in the module already runs on the main loop, so continuing there only honours the token: a
/// cancelled token ends the caller's step with a cancellation.
inline void SwitchToMainThread(const eng::CancellationToken& token) {
    if (token.IsCancellationRequested()) throw eng::OperationCanceledException();
}

/// The class name without its namespaces ("UpDown", "ShopView").
std::string ClassNameOf(const std::type_info& type);

} // namespace uimodule
