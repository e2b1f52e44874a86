#pragma once
/// Handle of a catalogue initialise or a label load: progress 0..1, done flag, named failures, completion
/// event.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/core/Event.h"

namespace eng {

class AssetOperation {
public:
    explicit AssetOperation(std::string label = {}) : _label(std::move(label)) {}

    /// The label being loaded (empty for the catalogue's initialise).
    const std::string& Label() const { return _label; }
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    /// Done without failures.
    bool Succeeded() const { return _done && _failures.empty(); }
    const std::vector<AssetFailure>& Failures() const { return _failures; }
    /// One line per failure, for logs and test messages.
    std::string FailureText() const;

    /// Raised once when the operation finishes.
    Event<AssetOperation*> Completed;
    /// Runs fn when the operation finishes, or at once when it already has.
    void OnCompleted(std::function<void(AssetOperation&)> fn);

private:
    friend class Assets;
    friend struct AssetOperationWriter;
    void SetProgress(float progress) { _progress = progress; }
    void AddFailure(AssetFailure failure) { _failures.push_back(std::move(failure)); }
    void Finish();

    std::string _label;
    float _progress = 0;
    bool _done = false;
    std::vector<AssetFailure> _failures;
};

} // namespace eng
