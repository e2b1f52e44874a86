/*
 * Collects a load's failures into text and tells listeners, late ones included, when it ends.
 */
#include "engine/assets/AssetOperation.h"

#include <fmt/format.h>

namespace eng {

std::string AssetOperation::FailureText() const {
    std::string text;
    for (const auto& f : _failures) {
        if (!text.empty()) text += "\n";
        if (f.kind)
            text += fmt::format("{} '{}': {}", AssetKindName(*f.kind), f.key, f.message);
        else
            text += fmt::format("'{}': {}", f.key, f.message);
    }
    return text;
}

void AssetOperation::OnCompleted(std::function<void(AssetOperation&)> fn) {
    if (!fn) return;
    if (_done) {
        fn(*this);
        return;
    }
    // The heap copy's address identifies this registration, and the lambda's capture keeps it
    // alive.
    auto shared = std::make_shared<std::function<void(AssetOperation&)>>(std::move(fn));
    Completed.Add(shared.get(), [shared](AssetOperation* op) { (*shared)(*op); });
}

void AssetOperation::Finish() {
    if (_done) return;
    _progress = 1;
    // Set before raising, so that a handler calling OnCompleted runs its function at once.
    _done = true;
    Completed.Raise(this);
}

} // namespace eng
