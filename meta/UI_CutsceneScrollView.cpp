/*
 * Judges on release whether a press was a tap: time and position stored on pointer down are
 * compared with those on pointer up, and both must stay strictly below their limits.
 */
#include "meta/UI_CutsceneScrollView.h"

#include "engine/core/Time.h"

void UI_CutsceneScrollView::OnPointerDown(eng::PointerEventData& data) {
    _pointerDownTime = eng::Time::TimeSinceStart();
    _pointerDownPos = data.position;
}

void UI_CutsceneScrollView::OnPointerUp(eng::PointerEventData& data) {
    const double held = eng::Time::TimeSinceStart() - _pointerDownTime;
    const float moved = eng::Vec2::Distance(data.position, _pointerDownPos);
    if (held < CLICK_TIME_THRESHOLD && moved < CLICK_DISTANCE) OnClickDetected.Raise();
}
