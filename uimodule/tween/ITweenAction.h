#pragma once
/// One open and close transition of the module's views, and what it keeps of each view between its calls.
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace uimodule {

/// A view as its transitions see it: its rect, its alpha group, the sequence last started on it and the id
/// given to that sequence. There is one per view, so the transition of one view never acts on another.
struct TweenBinding {
    eng::WeakRef<eng::RectTransform> rect;
    eng::WeakRef<eng::CanvasGroup> alphaGroup;
    eng::SequenceHandle activeSequence;
    /// "{transition class}_{rect instance id}".
    std::string tweenId;

    eng::RectTransform* Rect() const { return rect.Get(); }
    eng::CanvasGroup* AlphaGroup() const { return alphaGroup.Get(); }
    /// Takes the rect and its alpha group (adding one when it has none) and names the sequences after the
    /// transition.
    void Bind(eng::RectTransform& view, std::string_view transitionName);
};

/// Shared by every view that names its type; every call says which view it is for.
class ITweenAction {
public:
    virtual ~ITweenAction() = default;
    /// Binds the view and puts it into the transition's start state.
    virtual eng::Task<> TweenSetAsync(std::shared_ptr<TweenBinding> view, eng::RectTransform* transform,
                                      eng::CancellationToken cancellationToken = {}) = 0;
    /// True when the open sequence ran to its end.
    virtual eng::Task<bool> PlayTweenAsync(std::shared_ptr<TweenBinding> view,
                                           eng::CancellationToken cancellationToken = {}) = 0;
    /// True when the close sequence ran to its end.
    virtual eng::Task<bool> CloseTweenAsync(std::shared_ptr<TweenBinding> view,
                                            eng::CancellationToken cancellationToken = {}) = 0;
};

} // namespace uimodule
