/*
 * Runs a view's show and close as numbered, cancellable runs and keeps the dim layer and the pause
 * count in step with them. ShowAsync and CloseAsync go through a guard flag into an animation
 * coroutine, which calls the Before and After steps around an optional delay and transition.
 * Starting either run cancels the one in progress, and comparing the run number with _lastRun
 * tells a coroutine whether it was overtaken. Destroying the view cancels _life, which stops
 * whatever is still waiting. The pause count is static and shared by all views, so a pause taken
 * must be given back exactly once.
 */
#include "uimodule/view/UIView.h"

#include <exception>
#include <typeindex>

#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "uimodule/components/BlockDim.h"
#include "uimodule/components/EventBtn.h"
#include "uimodule/time/TimeController.h"
#include "uimodule/tween/UITweenSystem.h"
#include "uimodule/utility/MainLoop.h"
#include "uimodule/view/UINavigation.h"

namespace uimodule {
namespace {

BlockDim* SharedDim() {
    UINavigation* navigation = UINavigation::Instance();
    return navigation ? navigation->Dim() : nullptr;
}

// The tick source resumes only on the step from 1 to 0: with two pausing views, the first release
// leaves 1 and everything stays paused.
void ReleasePause(int& count) {
    if (count > 0 && --count == 0) TimeController::ResumeAllUpdates();
}

// The reference is used after the wait, so it must outlive the view; the caller passes the static
// _pausingViews.
eng::Task<> ReleasePauseAtEndOfFrame(int& count) {
    co_await eng::EndOfFrame();
    ReleasePause(count);
}

} // namespace

std::string UIView::ClassName() const {
    return ClassNameOf(typeid(*this));
}

eng::Task<bool> UIView::Initialize() {
    // Both transitions need _rect; while it is empty they are skipped and only the delays apply.
    _rect = GetComponent<eng::RectTransform>();
    GetTransform().SetAsLastSibling();
    OnInitialize.Raise();
    co_await eng::NextFrame(_life.Token());
    co_return true;
}

eng::Task<> UIView::ShowAsync(eng::CancellationToken token) {
    eng::Task<> run = ShowRunAsync(token);
    run.StopOn(_life.Token());
    return run;
}

eng::Task<> UIView::CloseAsync(eng::CancellationToken token) {
    eng::Task<> run = CloseRunAsync(token);
    run.StopOn(_life.Token());
    return run;
}

eng::Task<> UIView::ShowRunAsync(eng::CancellationToken token) {
    // The flag stays set until AfterShow, RollBackShow or a close clears it, so a second call in
    // that time does not touch the dim or restart the transition.
    if (_isOpening) co_return;
    _isOpening = true;
    SetUpBlockDim();
    eng::Task<> show = ShowAnimationAsync(token);
    show.StopOn(_life.Token());
    co_await show;
}

eng::Task<> UIView::CloseRunAsync(eng::CancellationToken token) {
    if (_isClosing) co_return;
    _isClosing = true;
    eng::Task<> close = CloseAnimationAsync(token);
    close.StopOn(_life.Token());
    co_await close;
}

void UIView::SetUpBlockDim() {
    BlockDim* dim = SharedDim();
    if (!dim) return;
    if (!useDim) {
        dim->Hide();
        return;
    }
    // The dim is shared and keeps the callback, so it holds a weak reference: a tap after the view
    // is gone does nothing.
    const eng::WeakRef<UIView> self(this);
    dim->SetDimClickCallback(closeDimClick, [self] {
        if (UIView* view = self.Get()) view->CloseAction();
    });
    dim->Show(this);
}

// Example: a show is run 1 and a close then starts run 2. When the cancelled show resumes it finds
// _lastRun at 2, skips its rollback and leaves the new source alone.
uint64_t UIView::StartRun(const eng::CancellationToken& token) {
    CancelRunningAnimation();
    _run = ++_lastRun;
    _animationCts = std::make_unique<eng::CancellationSource>(eng::CancellationSource::CreateLinked({token}));
    return _run;
}

eng::Task<> UIView::ShowAnimationAsync(eng::CancellationToken token) {
    const uint64_t run = StartRun(token);
    // A show takes over a close that is still running.
    _isClosing = false;
    const eng::CancellationToken t = _animationCts->Token();
    bool cancelled = false;
    try {
        SwitchToMainThread(t);
        BeforeShow();
        if (useAnimation) {
            if (showDelay > 0) co_await eng::Delay(showDelay, t);
            // The transition's result does not matter: a cancelled or failed one still ends the show.
            if (_rect && GetGameObject()->ActiveInHierarchy())
                co_await UITweenSystem::PlayOpenAnimationAsync(_rect.Get(), tweenType, t);
        }
        AfterShow();
    } catch (const eng::OperationCanceledException&) {
        cancelled = true;
    } catch (const std::exception& e) {
        eng::Log::Error("[" + ClassName() + "] Error in ShowAnimationAsync: " + e.what() + "\n");
        // A failed show still ends as shown, so listeners are told, buttons are unlocked and
        // _isOpening does not stay set.
        AfterShow();
    }
    if (cancelled) {
        eng::Log::Info("[" + ClassName() + "] ShowAnimationAsync was cancelled");
        // Stopped by the caller or by the view's deactivation rather than by a close or show taking over.
        if (_lastRun == run) RollBackShow();
    }
    DisposeCts(run);
}

eng::Task<> UIView::CloseAnimationAsync(eng::CancellationToken token) {
    const uint64_t run = StartRun(token);
    // A close takes over a show that is still running.
    _isOpening = false;
    const eng::CancellationToken t = _animationCts->Token();
    bool cancelled = false;
    try {
        SwitchToMainThread(t);
        BeforeClose();
        if (useAnimation) {
            if (hideDelay > 0) co_await eng::Delay(hideDelay, t);
            if (_rect && GetGameObject()->ActiveInHierarchy()) {
                const bool ended = co_await UITweenSystem::PlayCloseAnimationAsync(_rect.Get(), tweenType, t);
                // Cleanup is only for a transition that reports it ended.
                if (ended) UITweenSystem::CleanupAnimation(_rect.Get());
            }
        }
    } catch (const eng::OperationCanceledException&) {
        cancelled = true;
    } catch (const std::exception&) {
    }
    // A close overtaken by a new show leaves the view open; one stopped in its own waits ends quietly.
    if (_lastRun == run) {
        // An exception other than cancellation leaves `cancelled` false, so a failed transition
        // still closes the view.
        if (cancelled)
            _isClosing = false;
        else
            AfterClose();
    }
    DisposeCts(run);
}

void UIView::CancelRunningAnimation() {
    if (_animationCts && !_animationCts->IsCancellationRequested()) _animationCts->Cancel();
}

void UIView::DisposeCts(uint64_t run) {
    // Only the run that owns the source may drop it; an overtaken run would otherwise destroy its
    // successor's.
    if (!_animationCts || _run != run) return;
    _animationCts.reset();
    _run = 0;
}

void UIView::CleanupAnimations() {
    CancelRunningAnimation();
    _animationCts.reset();
    _run = 0;
}

void UIView::CloseAction() {
    CloseAsync().Forget("[UIView] close on a dim tap");
}

void UIView::TakePause() {
    ++_pausingViews;
    if (TimeController::IsRunning()) TimeController::PauseAllUpdates();
}

// Example of the deferred case: the old view holds 1, the new one raises the count to 2 in the
// same frame, and the end of the frame lowers it to 1, so the count never reaches 0.
void UIView::GivePauseBack(bool deferred) {
    if (deferred)
        ReleasePauseAtEndOfFrame(_pausingViews).Forget("[UIView] pause hand-over");
    else
        ReleasePause(_pausingViews);
}

void UIView::BeforeShow() {
    if (useOpenPause) {
        // Showing a view that already holds a pause must not count it twice, since its close gives
        // back only one.
        if (!_hasTimeControlled) TakePause();
        _hasTimeControlled = true;
    } else if (_hasTimeControlled) {
        GivePauseBack(false);
        _hasTimeControlled = false;
    }
    GetGameObject()->SetActive(true);
    OnBeforeShow.Raise();
}

void UIView::AfterShow() {
    UINavigation::OnViewOpened.Raise(this);
    OnViewShown.Raise();
    EventBtn::UnlockAllBtn();
    // Cleared last, so a show requested by one of the listeners above is still ignored.
    _isOpening = false;
}

void UIView::BeforeClose() {
    OnBeforeHidden.Raise();
}

void UIView::AfterClose() {
    OnViewHidden.Raise();
    _isClosing = false;
    GetGameObject()->SetActive(false);
    if (useDim)
        if (BlockDim* dim = SharedDim()) dim->HandleUIClose(this);
    // typeid of the object gives its most derived class, the key the navigator uses for its views.
    if (UINavigation* navigation = UINavigation::Instance())
        navigation->CloseView(ViewType{std::type_index(typeid(*this)), true}, closeMode);
    if (_hasTimeControlled) {
        GivePauseBack(_isBeingReplaced);
        _hasTimeControlled = false;
    }
    _isBeingReplaced = false;
}

void UIView::RollBackShow() {
    _isOpening = false;
    if (_hasTimeControlled) {
        GivePauseBack(false);
        _hasTimeControlled = false;
    }
    if (useDim)
        if (BlockDim* dim = SharedDim()) dim->HandleUIClose(this);
    GetGameObject()->SetActive(false);
}

void UIView::OnDisable() {
    CleanupAnimations();
}

void UIView::OnDestroy() {
    _life.Cancel();
    // A view destroyed while open never reaches AfterClose; without this the count would stay
    // above 0 and the tick source paused.
    if (_hasTimeControlled) {
        GivePauseBack(false);
        _hasTimeControlled = false;
    }
}

} // namespace uimodule
