/*
 * Moves and zooms the decoration scene's camera by touch, by tween and by following an object. It
 * never positions the camera itself: it moves a target object that the camera's rig follows, and
 * it sets the rig's size. Update turns pointers into drags and pinches, while MoveTo, ZoomTo and
 * FocusTo run awaited tweens that are dropped when the controller is busy. Both paths end in
 * SetPosition, which keeps the view inside world bounds that depend on the zoom, so a zoom change
 * has to recalculate the bounds before it clamps.
 */
#include "meta/MetaInputController.h"

#include <algorithm>
#include <cmath>

#include "board/scene/GameState.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraFollow.h"
#include "frame/managers/GamePlayInput.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "meta/MetaScene.h"
#include "ui/UIManager.h"

namespace {

/// Critically damped spring towards target (the usual game-camera smoothing), no speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below from meeting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e to the power of -x without calling the exponential. Going from 10 to 8 at
    // rest, with smoothTime 0.1 and a step of 0.05, omega is 20, x is 1 and exp about 0.368;
    // change and temp are both 2, so the result is 8 + 4 * 0.368, about 9.47.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

/// The rig on the scene camera: it follows the camera target and gives the camera its size.
eng::CameraFollow* RigOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::CameraFollow>() : nullptr;
}

} // namespace

MetaInputController::MetaInputController(eng::GameObject* camera) : _camera(camera) {
    // The object the rig will follow. A camera without a rig gets one, and a null camera is
    // tolerated: Zoom() then answers with _targetZoom.
    eng::GameObject* target = eng::GameObject::Create(CAMERA_TARGET);
    target->GetTransform().SetPosition({0, 0, 0});
    _cameraTarget = target;
    eng::CameraFollow* rig = RigOf(camera);
    if (!rig && camera) rig = camera->AddComponent<eng::CameraFollow>();
    if (rig) {
        rig->SetTarget(&target->GetTransform());
        rig->SetOrthographicSize(DEFAULT_ZOOM);
    }
    // Runs after the rig has its size, since the bounds are worked out from Zoom().
    CalculateClampedBounds();

    _inputActions = std::make_unique<GamePlayInput>();
    _inputActions->Enable();
    GamePlayInput::MetaActionActions meta = _inputActions->MetaAction();
    _actionPosition = meta.TouchPosition();
    _actionPress = meta.TouchPress();
    if (_actionPress) {
        _actionPress->Started().Add(this, &MetaInputController::OnTouchStarted);
        _actionPress->Canceled().Add(this, &MetaInputController::OnTouchCanceled);
    }
}

MetaInputController::~MetaInputController() {
    OnDestroy();
}

// Input needs both the shared flag and no open UI; without a UI manager the flag alone decides.
bool MetaInputController::AllowInput() {
    if (!_allowInput) return false;
    UIManager* ui = Main::UI();
    return !ui || !ui->UIOpened();
}

void MetaInputController::SetAllowInput(bool allow) {
    // The flag is static, so switching it off holds for any controller, including one created
    // later, until it is switched on again.
    _allowInput = allow;
}

void MetaInputController::OnDestroy() {
    // The destructor calls this too, so a second pass must do nothing.
    if (_destroyed) return;
    _destroyed = true;
    // Cancelled before the tweens are killed, so awaiting moves end with a cancellation instead of
    // going on to use the controller.
    _life.Cancel();
    _moveTween.Kill();
    _zoomTween.Kill();
    if (_actionPress) {
        _actionPress->Started().Remove(this, &MetaInputController::OnTouchStarted);
        _actionPress->Canceled().Remove(this, &MetaInputController::OnTouchCanceled);
    }
    // Both actions come from _inputActions, so the handlers are removed and the pointers dropped
    // before it is disposed.
    _actionPress = nullptr;
    _actionPosition = nullptr;
    if (_inputActions) {
        _inputActions->Disable();
        _inputActions->Dispose();
        _inputActions.reset();
    }
    // The rig points at the target's transform and has to let go before the target is destroyed.
    if (eng::CameraFollow* rig = RigOf(_camera.Get())) rig->SetTarget(nullptr);
    if (eng::GameObject* target = _cameraTarget.Get()) eng::GameObject::Destroy(target);
    _cameraTarget.Reset();
    _followTarget.Reset();
}

void MetaInputController::Update() {
    if (_destroyed) return;
    // Following works even while input is blocked. Gestures and zoom easing below do not.
    if (_isFollowing && _followTarget.IsUsable()) FollowStep();
    if (!AllowInput() || MetaScene::GetGameState() == GameState::InTutorial) return;

    const int pointers = ActivePointerCount();
    if (pointers >= 2) {
        PinchStep();
    } else if (pointers == 1) {
        DragStep();
    } else {
        // Both gestures are reset once no pointer is down; this is what allows dragging again
        // after a pinch.
        _isDragging = false;
        _isPinching = false;
    }
    ZoomEasingStep();
}

int MetaInputController::ActivePointerCount() const {
    const int touches = eng::Input::ActiveTouchCount();
    if (touches > 0) return touches;
    // The desktop's mouse is the finger the phone would have.
    return eng::Input::PointerPressed() ? 1 : 0;
}

void MetaInputController::OnTouchStarted(const eng::InputActionContext&) {
    if (!AllowInput()) return;
    // Taking the press position as the starting point makes the first drag delta small instead of
    // a jump from the last touch. A press made while input is blocked starts no drag, even if
    // input is allowed before it is lifted.
    _previousTouchPosition = _actionPosition ? _actionPosition->ReadValue() : eng::Vec2{};
    _isDragging = true;
}

void MetaInputController::OnTouchCanceled(const eng::InputActionContext&) {
    // Not gated by AllowInput, so a drag ends even if a popup opened meanwhile.
    _isDragging = false;
}

void MetaInputController::DragStep() {
    // When one finger of a pinch is lifted, the other does not start to drag: _isPinching holds
    // until no pointer is left.
    if (!_isDragging || _isPinching) return;
    const eng::Vec2 p = _actionPosition ? _actionPosition->ReadValue() : eng::Vec2{};
    const eng::Vec2 delta = p - _previousTouchPosition;
    // The shift grows with the visible size: the same finger movement covers twice the world
    // distance at size 10 as at size 5. It is subtracted so that the scene goes along with the
    // finger.
    const float scale = DRAG_SPEED * Zoom();
    SetPosition(Position() - delta * scale);
    _previousTouchPosition = p;
}

void MetaInputController::PinchStep() {
    const eng::TouchSlot a = eng::Input::GetTouchSlot(0);
    const eng::TouchSlot b = eng::Input::GetTouchSlot(1);
    const float distance = eng::Vec2::Distance(a.position, b.position);
    // The first frame with two fingers only records their distance, since there is nothing to
    // compare it with yet. Later frames change _targetZoom, and ZoomEasingStep moves the camera
    // towards it.
    if (_isPinching) {
        _targetZoom =
            std::clamp(_targetZoom - (distance - _previousPinchDistance) * ZOOM_SPEED, MIN_ZOOM, MAX_ZOOM);
    } else {
        _isDragging = false;
        _isPinching = true;
    }
    _previousPinchDistance = distance;
}

void MetaInputController::ZoomEasingStep() {
    const float current = Zoom();
    // Whoever sets the size directly must set _targetZoom too, as ZoomTo and SetZoomImmediate do,
    // or this step would draw the size back to the old goal.
    if (eng::Approximately(current, _targetZoom)) return;
    SetZoom(SmoothDamp(current, _targetZoom, _zoomVelocity, ZOOM_SMOOTH_TIME, eng::Time::DeltaTime()));
    RecalculateBoundsIfNeeded();
    ClampCameraPosition();
}

void MetaInputController::FollowStep() {
    RecalculateBoundsIfNeeded();
    const eng::Vec3 p = _followTarget.Get()->GetTransform().Position();
    SetPosition({p.x, p.y});
}

float MetaInputController::Zoom() const {
    eng::CameraFollow* rig = RigOf(_camera.Get());
    return rig ? rig->OrthographicSize() : _targetZoom;
}

void MetaInputController::SetZoom(float size) {
    if (eng::CameraFollow* rig = RigOf(_camera.Get())) rig->SetOrthographicSize(size);
}

eng::Vec2 MetaInputController::Position() const {
    eng::GameObject* target = _cameraTarget.Get();
    return target ? target->GetTransform().Position().XY() : eng::Vec2{};
}

// Drags, tweens and following all pass through here, so each is held inside the bounds. std::clamp
// needs min not above max, which CalculateClampedBounds guarantees by collapsing crossed limits.
// The depth is left as it was.
void MetaInputController::SetPosition(eng::Vec2 position) {
    eng::GameObject* target = _cameraTarget.Get();
    if (!target) return;
    const float x = std::clamp(position.x, _clampedMinBounds.x, _clampedMaxBounds.x);
    const float y = std::clamp(position.y, _clampedMinBounds.y, _clampedMaxBounds.y);
    const eng::Vec3 old = target->GetTransform().Position();
    target->GetTransform().SetPosition({x, y, old.z});
}

void MetaInputController::RecalculateBoundsIfNeeded() {
    if (!eng::Approximately(Zoom(), _lastCalculatedZoom)) CalculateClampedBounds();
}

// Shrinks the world by half the view on each side. With a world 20 high from -10 to 10 and size 5,
// the centre may go from -5 to 5; at size 12 the limits would cross at 2 and -2, so both become 0.
// Half the width is the size times the aspect ratio: 5 on a 1080 by 1920 screen gives 2.8125.
void MetaInputController::CalculateClampedBounds() {
    const float size = Zoom();
    _lastCalculatedZoom = size;
    const eng::Vec2 screen = eng::Camera::ScreenSize();
    // Without a usable screen size the earlier limits are kept and no division by zero can occur.
    if (screen.x <= 0 || screen.y <= 0) return;
    const float halfWidth = size * (screen.x / screen.y);
    _clampedMinBounds = {_worldMinBounds.x + halfWidth, _worldMinBounds.y + size};
    _clampedMaxBounds = {_worldMaxBounds.x - halfWidth, _worldMaxBounds.y - size};
    // A view wider (or taller) than the world stays centred on it.
    if (_clampedMinBounds.x > _clampedMaxBounds.x)
        _clampedMinBounds.x = _clampedMaxBounds.x = (_worldMinBounds.x + _worldMaxBounds.x) / 2;
    if (_clampedMinBounds.y > _clampedMaxBounds.y)
        _clampedMinBounds.y = _clampedMaxBounds.y = (_worldMinBounds.y + _worldMaxBounds.y) / 2;
}

void MetaInputController::ClampCameraPosition() {
    SetPosition(Position());
}

eng::Task<> MetaInputController::MoveTo(eng::Vec2 targetPosition, float duration) {
    if (_destroyed || IsBusy()) co_return;
    _isMoving = true;
    // Marks this move as the current one. If ResetAnimationFlags raises the count from 4 to 5
    // during the wait, move 4 sees the difference and returns without clearing flags that may
    // belong to a newer move.
    const uint64_t generation = ++_moveGeneration;
    const eng::Vec2 start = Position();
    const eng::Vec2 end = targetPosition;
    // Shared by the two callbacks, so the value lives as long as the tween does, even if this
    // routine ends earlier.
    auto progress = std::make_shared<float>(0.0f);
    _moveTween = eng::Tweens::To([progress] { return *progress; },
                                 [this, progress, start, end](float v) {
                                     *progress = v;
                                     // An end point outside the bounds is not refused; the camera
                                     // simply stops at the edge.
                                     SetPosition(eng::Vec2::Lerp(start, end, eng::Clamp01(v)));
                                 },
                                 1.0f, duration)
                     .SetEase(eng::Ease::OutCubic);
    // A controller that goes while the move runs ends the await with a cancellation, touching nothing.
    co_await Extensions::ToAwaitable(_moveTween, _life.Token());
    if (generation != _moveGeneration) co_return;
    _moveTween = {};
    _isMoving = false;
}

eng::Task<> MetaInputController::ZoomTo(float targetZoom, float duration) {
    if (_destroyed || IsBusy()) co_return;
    _isZooming = true;
    const uint64_t generation = ++_zoomGeneration;
    _targetZoom = std::clamp(targetZoom, MIN_ZOOM, MAX_ZOOM);
    const float start = Zoom();
    auto progress = std::make_shared<float>(0.0f);
    _zoomTween = eng::Tweens::To([progress] { return *progress; },
                                 [this, progress, start](float v) {
                                     *progress = v;
                                     // Reads _targetZoom afresh at each step, so a changed goal
                                     // shifts the end of a running zoom. From 8 to 10, an eased
                                     // value of 0.5 gives size 9.
                                     SetZoom(start + eng::Clamp01(v) * (_targetZoom - start));
                                     // The bounds come before the clamp: zooming out narrows the
                                     // allowed range and may push the centre inwards.
                                     RecalculateBoundsIfNeeded();
                                     ClampCameraPosition();
                                 },
                                 1.0f, duration)
                     .SetEase(eng::Ease::OutCubic);
    co_await Extensions::ToAwaitable(_zoomTween, _life.Token());
    if (generation != _zoomGeneration) co_return;
    _zoomTween = {};
    _isZooming = false;
}

eng::Task<> MetaInputController::FocusTo(eng::Vec2 targetPosition, float targetZoom, float moveDuration,
                                         float zoomDuration) {
    // Move and zoom run one after the other. No flag is set here, because MoveTo and ZoomTo each
    // test IsBusy for themselves.
    if (_destroyed || IsBusy()) co_return;
    co_await MoveTo(targetPosition, moveDuration);
    co_await ZoomTo(targetZoom, zoomDuration);
}

void MetaInputController::MoveToImmediate(eng::Vec2 targetPosition) {
    SetPosition(targetPosition);
}

void MetaInputController::SetZoomImmediate(float zoom) {
    _targetZoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    // Speed left from an earlier easing would otherwise carry over into the next one.
    _zoomVelocity = 0;
    SetZoom(_targetZoom);
    CalculateClampedBounds();
    ClampCameraPosition();
}

void MetaInputController::SetBounds(float minX, float minY, float maxX, float maxY) {
    _worldMinBounds = {minX, minY};
    _worldMaxBounds = {maxX, maxY};
    _lastCalculatedZoom = -999;
    CalculateClampedBounds();
    // The camera may stand outside the new world, so it is brought in at once instead of at the
    // next move.
    ClampCameraPosition();
}

void MetaInputController::StartFollowing(eng::GameObject* target) {
    if (_destroyed || IsBusy()) return;
    _followTarget = target;
    _isFollowing = true;
}

eng::Task<> MetaInputController::StopFollowing() {
    _followTarget.Reset();
    _isFollowing = false;
    if (_destroyed) co_return;
    // Waits one frame after following has been switched off; a controller already destroyed
    // returns without waiting.
    co_await eng::NextFrame(_life.Token());
}

// Stops tweens and following but leaves _targetZoom alone, so once input is allowed ZoomEasingStep
// goes on towards the last goal. A caller who wants a fixed size follows up with SetZoomImmediate,
// as the skip does.
void MetaInputController::ResetAnimationFlags() {
    _followTarget.Reset();
    _isFollowing = false;
    _isMoving = false;
    _isZooming = false;
    _moveTween.Kill();
    _zoomTween.Kill();
    _moveTween = {};
    _zoomTween = {};
    // Awaits of the killed tweens end at their next check and leave the flags of later moves alone.
    ++_moveGeneration;
    ++_zoomGeneration;
}
