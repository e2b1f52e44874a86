/*
 * Keeps one flash in a shared static state: Trigger sets its start and end on the monotonic clock,
 * and Draw derives the fading colour from them.
 */
#include "engine/render/EdgeFlash.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
struct State {
    double start = 0;
    double end = 0;
};
State& S() {
    static State state;
    return state;
}
} // namespace

void EdgeFlash::Trigger(int milliseconds) {
    if (milliseconds <= 0) return;
    double now = MonotonicClock::NowSeconds();
    double end = now + std::max(milliseconds / 1000.0, MIN_SECONDS);
    // Checked before the end moves: a running flash keeps its start, so the fade stretches over
    // the lengthened span.
    if (!IsShowing()) S().start = now;
    S().end = std::max(S().end, end);
}

bool EdgeFlash::IsShowing() {
    return MonotonicClock::NowSeconds() < S().end;
}

void EdgeFlash::Draw(Renderer& renderer) {
    double now = MonotonicClock::NowSeconds();
    const State& s = S();
    if (now >= s.end) return;
    // Fades out over the flash.
    float left = float((s.end - now) / std::max(s.end - s.start, 1e-6));
    Color color(1, 0.85f, 0.4f, 0.75f * std::clamp(left, 0.0f, 1.0f));
    float w = float(renderer.Width()), h = float(renderer.Height());
    renderer.FillRect({0, 0, w, WIDTH}, color);
    renderer.FillRect({0, h - WIDTH, w, WIDTH}, color);
    // The side bars leave out the corners, which the translucent top and bottom bars already
    // cover, so none is blended twice.
    renderer.FillRect({0, WIDTH, WIDTH, h - 2 * WIDTH}, color);
    renderer.FillRect({w - WIDTH, WIDTH, WIDTH, h - 2 * WIDTH}, color);
}

void EdgeFlash::Reset() {
    S() = {};
}

} // namespace eng
