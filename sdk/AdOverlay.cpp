/*
 * Builds the panel for one ad and lets a driver component on its root run it. The driver counts
 * down against a fixed deadline, swaps Skip for Close when time is up and gives a single answer,
 * from a button or from its own destruction. AdOverlay keeps only a weak reference to the root, so
 * a root destroyed elsewhere needs no reset here before the next show.
 */
#include "sdk/AdOverlay.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ModalUi.h"

#include <cmath>
#include <memory>

namespace sdk {
namespace {

constexpr eng::Color DIM{0, 0, 0, 0.92f};
constexpr eng::Color PANEL{0.16f, 0.14f, 0.22f, 1};
constexpr eng::Color SKIP{0.35f, 0.35f, 0.4f, 1};
constexpr eng::Color CLOSE{0.2f, 0.6f, 0.3f, 1};
constexpr int COUNTDOWN_FONT = 200;
constexpr int DONE_FONT = 90;

/// Runs the countdown and ends the overlay once, on a button or when its object goes away.
class AdOverlayDriver final : public eng::Component {
public:
    void Begin(double seconds, std::function<void()> onWatched, std::function<void()> onSkipped,
               eng::Text* countdown, eng::Button* skip, eng::Button* close) {
        _deadline = eng::MonotonicClock::NowSeconds() + seconds;
        _onWatched = std::move(onWatched);
        _onSkipped = std::move(onSkipped);
        _countdown = countdown;
        _skip = skip;
        _close = close;
        _skip->OnClick().AddOwned(this, [this] { End(false); });
        _close->OnClick().AddOwned(this, [this] { End(true); });
        // Sets the first number and hides Close at once, without waiting for the next frame.
        Update();
    }

    void Update() override {
        if (_ended) return;
        double remaining = _deadline - eng::MonotonicClock::NowSeconds();
        bool counting = remaining > 0;
        if (_countdown.IsAlive()) {
            _countdown->SetFontSize(counting ? COUNTDOWN_FONT : DONE_FONT);
            // Rounded up, so 2.4 seconds left reads 3 and 0.2 reads 1; a 0 is never shown.
            _countdown->SetText(counting ? std::to_string(int(std::ceil(remaining))) : "Reward ready");
        }
        if (_skip.IsAlive()) _skip->GetGameObject()->SetActive(counting);
        if (_close.IsAlive()) _close->GetGameObject()->SetActive(!counting);
    }

    void OnDestroy() override {
        // Taken away without a button (shutdown, someone destroyed it): the ad counts as skipped.
        if (_ended) return;
        _ended = true;
        // Posted and not called, so the answer doesn't run in the middle of the teardown.
        eng::MainThreadQueue::Default().Post(std::move(_onSkipped));
    }

private:
    void End(bool watched) {
        if (_ended) return;
        // Set before Destroy, so that OnDestroy returns early and doesn't post a skip on top of
        // this answer.
        _ended = true;
        eng::GameObject::Destroy(GetGameObject());
        auto answer = watched ? std::move(_onWatched) : std::move(_onSkipped);
        if (answer) answer();
    }

    double _deadline = 0;
    std::function<void()> _onWatched;
    std::function<void()> _onSkipped;
    eng::WeakRef<eng::Text> _countdown;
    eng::WeakRef<eng::Button> _skip;
    eng::WeakRef<eng::Button> _close;
    bool _ended = false;
};

} // namespace

AdOverlay::AdOverlay(double countdownSeconds) : _countdown(countdownSeconds) {}

AdOverlay::~AdOverlay() {
    // The driver's OnDestroy then answers the open show, without needing this object.
    if (eng::GameObject* root = _root.Get()) eng::GameObject::Destroy(root);
}

void AdOverlay::Show(std::function<void()> onWatched, std::function<void()> onSkipped) {
    if (IsOpen()) {
        // The ad already open keeps its own callbacks; only the new request is answered.
        eng::MainThreadQueue::Default().Post(std::move(onSkipped));
        return;
    }
    eng::GameObject* root = modal::MakeRoot("AdOverlay", DIM);
    eng::GameObject* panel = modal::MakeBox(root, "panel_Ad", {860, 1100}, {0, 0}, PANEL);
    modal::MakeText(panel, "text_Title", "Ad", 120, {800, 200}, {0, 380});
    eng::Text* countdown = modal::MakeText(panel, "text_Countdown", "", COUNTDOWN_FONT, {800, 300}, {0, 60});
    eng::Button* skip = modal::MakeButton(panel, "button_Skip", "Skip", {360, 120}, {0, -380}, SKIP);
    // Lies exactly over Skip; the driver keeps just one of the two active.
    eng::Button* close = modal::MakeButton(panel, "button_Close", "Close", {360, 120}, {0, -380}, CLOSE);
    root->AddComponent<AdOverlayDriver>()->Begin(_countdown, std::move(onWatched), std::move(onSkipped),
                                                 countdown, skip, close);
    _root = root;
}

} // namespace sdk
