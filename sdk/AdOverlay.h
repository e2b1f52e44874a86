#pragma once
/// The desktop ad: a full-screen overlay above everything, taking all input, with an "Ad" panel that counts a
/// few real seconds down and then offers a close button.
#include "engine/core/Object.h"
#include "sdk/AdPresenter.h"

#include <functional>

namespace eng {
class GameObject;
}

namespace sdk {

/// Closing after the countdown reports watched; "Skip" during the countdown reports skipped. The overlay's
/// objects are "AdOverlay/panel_Ad/{text_Title, text_Countdown, button_Skip, button_Close}". It needs the
/// frame loop running while it shows: pair it with AdLifecycle::FocusLost (a paused engine neither draws nor
/// dispatches input). A second show while one is open, and an overlay destroyed before a button was pressed,
/// are answered skipped on the next frame. Main thread only.
class AdOverlay final : public IAdPresenter {
public:
    static constexpr double DEFAULT_COUNTDOWN_SECONDS = 3;

    explicit AdOverlay(double countdownSeconds = DEFAULT_COUNTDOWN_SECONDS);
    /// Closes an open overlay; its show is answered skipped.
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Show(std::function<void()> onWatched, std::function<void()> onSkipped) override;

    bool IsOpen() const { return _root.IsUsable(); }
    eng::GameObject* Root() const { return _root.Get(); }

private:
    double _countdown;
    eng::WeakRef<eng::GameObject> _root;
};

} // namespace sdk
