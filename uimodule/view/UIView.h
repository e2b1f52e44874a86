#pragma once
/// The base of every view of the module's view stack: a screen or panel under the scene's navigator, shown
/// and closed with its transition, an optional dim layer under it and an optional pause of the tick source
/// while it is open.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "uimodule/tween/UITweenType.h"
#include "uimodule/view/IUIView.h"
#include "uimodule/view/UIOpenPolicy.h"

namespace eng {
class RectTransform;
}

namespace uimodule {

class UIView : public eng::Component, public IUIView {
public:
    static constexpr std::string_view TYPE_NAME = "UIView";

    // Settings, set where the view is placed.
    /// Play the transition on show and on close.
    bool useAnimation = true;
    /// The transition used for both opening and closing.
    UITweenType tweenType = UITweenType::None;
    /// Game seconds before the open and before the close transition.
    float showDelay = 0;
    float hideDelay = 0;
    /// The navigator's dim layer lies under the view while it is open.
    bool useDim = true;
    /// A tap on the dim closes the view.
    bool closeDimClick = false;
    UIOpenPolicy openMode = UIOpenPolicy::Single;
    UIDestroyPolicy closeMode = UIDestroyPolicy::Deactivate;
    /// Pause the tick source while the view is open.
    bool useOpenPause = true;

    /// When the navigator initialises the view.
    eng::Event<> OnInitialize;
    /// The view is active, its open transition about to play.
    eng::Event<> OnBeforeShow;
    eng::Event<> OnViewShown;
    eng::Event<> OnBeforeHidden;
    /// The close transition has ended; the view is about to be deactivated.
    eng::Event<> OnViewHidden;

    /// Takes the rect, moves the view over its siblings, raises OnInitialize and waits a frame; true.
    eng::Task<bool> Initialize() override;
    /// Ignored while a show is in progress. A show stopped in its own waits (the delay) is undone: the view
    /// leaves the dim, gives back its pause and is deactivated, unless a close has taken over.
    eng::Task<> ShowAsync(eng::CancellationToken token = {}) final;
    /// Ignored while a close is in progress. A close stopped in its own waits leaves the view open.
    eng::Task<> CloseAsync(eng::CancellationToken token = {}) final;
    /// The navigator marks a view it closes to make room for another single view.
    void MarkAsBeingReplaced(bool replaced) { _isBeingReplaced = replaced; }

    UIOpenPolicy OpenMode() const { return openMode; }
    UIDestroyPolicy CloseMode() const { return closeMode; }
    bool IsOpening() const { return _isOpening; }
    bool IsClosing() const { return _isClosing; }
    bool IsBeingReplaced() const { return _isBeingReplaced; }
    /// Views that hold a pause of the tick source now; it runs again when the last one gives it back.
    static int PausingViewCount() { return _pausingViews; }

protected:
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    /// The class name for log lines.
    std::string ClassName() const;

private:
    eng::Task<> ShowRunAsync(eng::CancellationToken token);
    eng::Task<> CloseRunAsync(eng::CancellationToken token);
    eng::Task<> ShowAnimationAsync(eng::CancellationToken token);
    eng::Task<> CloseAnimationAsync(eng::CancellationToken token);
    void SetUpBlockDim();
    /// A new source linked to the caller's token; returns the run's number.
    uint64_t StartRun(const eng::CancellationToken& token);
    void CancelRunningAnimation();
    void DisposeCts(uint64_t run);
    void CleanupAnimations();
    void CloseAction();
    void BeforeShow();
    void AfterShow();
    void BeforeClose();
    void AfterClose();
    void RollBackShow();
    void TakePause();
    /// A view closed for a replacement gives its pause back at the end of the frame, so the view replacing
    /// it can take one first and the tick source does not run in between.
    void GivePauseBack(bool deferred);

    std::unique_ptr<eng::CancellationSource> _animationCts;
    /// Number of the show or close that owns _animationCts.
    uint64_t _run = 0;
    uint64_t _lastRun = 0;
    bool _hasTimeControlled = false;
    eng::WeakRef<eng::RectTransform> _rect;
    bool _isOpening = false;
    bool _isClosing = false;
    bool _isBeingReplaced = false;
    eng::CancellationSource _life;
    static inline int _pausingViews = 0;
};

} // namespace uimodule
