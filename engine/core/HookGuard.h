#pragma once
/// Runs a lifecycle hook so that an exception from game code is logged instead of unwinding the frame loop.
#include <exception>
#include <string_view>

#include "engine/base/Log.h"

namespace eng {

template <class F> void GuardedHook(std::string_view hook, const Object& target, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::ErrorF("[Engine] {} of '{}' threw: {}", hook, target.GetName(), e.what());
    } catch (...) {
        Log::ErrorF("[Engine] {} of '{}' threw an unknown exception", hook, target.GetName());
    }
}

} // namespace eng
