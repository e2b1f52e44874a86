#pragma once
/// The decoration scene's camera: one finger pans, two fingers (or the wheel) pinch-zoom, the zoom eases to
/// its target, the view stays inside the world bounds, and the scene's models drive scripted moves, zooms
/// and follows. It moves an invisible "CameraTarget" object that the scene camera's follow rig follows, and
/// sets the rig's orthographic size.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputActions.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
} // namespace eng
class GamePlayInput;

/// A plain class on the main thread: the decoration scene makes one when it starts, steps it from its late
/// update and destroys it when it resets or goes. At most one of move, zoom and follow runs at a time; a
/// scripted move asked for while one runs is dropped and its await completes at once.
class MetaInputController {
public:
    static constexpr float DRAG_SPEED = 0.001f;
    static constexpr float MIN_ZOOM = 3;
    static constexpr float MAX_ZOOM = 15;
    static constexpr float ZOOM_SPEED = 0.01f;
    static constexpr float ZOOM_SMOOTH_TIME = 0.1f;
    static constexpr float DEFAULT_ZOOM = 10;
    static constexpr float WORLD_EXTENT = 20;
    static constexpr const char* CAMERA_TARGET = "CameraTarget";

    /// The camera is the object holding the scene camera and its follow rig (added when missing); the rig's
    /// size is the zoom.
    explicit MetaInputController(eng::GameObject* camera);
    ~MetaInputController();
    MetaInputController(const MetaInputController&) = delete;
    MetaInputController& operator=(const MetaInputController&) = delete;

    /// Whether finger input may move the camera: the scene's, the purchase's and the chapter change's
    /// switch, and no popup open at the moment of asking.
    static bool AllowInput();
    static void SetAllowInput(bool allow);

    /// The per-frame step: follow, then (input allowed and no tutorial) the gesture and the zoom easing.
    void Update();

    eng::Task<> MoveTo(eng::Vec2 targetPosition, float duration);
    eng::Task<> ZoomTo(float targetZoom, float duration);
    /// A move, then a zoom.
    eng::Task<> FocusTo(eng::Vec2 targetPosition, float targetZoom, float moveDuration, float zoomDuration);
    /// Clamped into the current clamped bounds.
    void MoveToImmediate(eng::Vec2 targetPosition);
    /// Clamped to MIN_ZOOM..MAX_ZOOM, also as the easing target.
    void SetZoomImmediate(float zoom);
    void SetBounds(float minX, float minY, float maxX, float maxY);
    /// Ignored while a move, zoom or follow runs.
    void StartFollowing(eng::GameObject* target);
    /// Completes one frame later.
    eng::Task<> StopFollowing();
    /// Drops every scripted move, zoom and follow where they stand.
    void ResetAnimationFlags();
    /// Releases the input and the target object; nothing is used afterwards.
    void OnDestroy();

    bool IsAnimating() const { return _isMoving || _isZooming || _isFollowing; }
    bool IsDragging() const { return _isDragging; }
    bool IsPinching() const { return _isPinching; }
    float Zoom() const;
    float TargetZoom() const { return _targetZoom; }
    eng::Vec2 Position() const;
    eng::Vec2 ClampedMinBounds() const { return _clampedMinBounds; }
    eng::Vec2 ClampedMaxBounds() const { return _clampedMaxBounds; }
    eng::GameObject* CameraTarget() const { return _cameraTarget.Get(); }

private:
    void OnTouchStarted(const eng::InputActionContext& context);
    void OnTouchCanceled(const eng::InputActionContext& context);
    void FollowStep();
    void DragStep();
    void PinchStep();
    void ZoomEasingStep();
    /// Pressed touch slots; the mouse's left button counts as one finger on a machine without touches.
    int ActivePointerCount() const;
    void SetZoom(float size);
    void RecalculateBoundsIfNeeded();
    void CalculateClampedBounds();
    void ClampCameraPosition();
    void SetPosition(eng::Vec2 position);
    bool IsBusy() const { return IsAnimating(); }

    static inline bool _allowInput = true;

    std::unique_ptr<GamePlayInput> _inputActions;
    eng::InputAction* _actionPosition = nullptr;
    eng::InputAction* _actionPress = nullptr;
    eng::WeakRef<eng::GameObject> _camera;
    eng::WeakRef<eng::GameObject> _cameraTarget;

    eng::Vec2 _previousTouchPosition;
    bool _isDragging = false;
    bool _isPinching = false;
    float _previousPinchDistance = 0;
    float _targetZoom = DEFAULT_ZOOM;
    float _zoomVelocity = 0;
    float _lastCalculatedZoom = -999;

    bool _isMoving = false;
    bool _isZooming = false;
    bool _isFollowing = false;
    eng::WeakRef<eng::GameObject> _followTarget;
    eng::TweenHandle _moveTween;
    eng::TweenHandle _zoomTween;
    /// Each scripted move or zoom takes the next number, so an await ending late clears only its own flag.
    uint64_t _moveGeneration = 0;
    uint64_t _zoomGeneration = 0;

    eng::Vec2 _worldMinBounds{-WORLD_EXTENT, -WORLD_EXTENT};
    eng::Vec2 _worldMaxBounds{WORLD_EXTENT, WORLD_EXTENT};
    eng::Vec2 _clampedMinBounds;
    eng::Vec2 _clampedMaxBounds;
    bool _destroyed = false;
    /// Cancelled by OnDestroy: a scripted move never resumes on a controller that is gone.
    eng::CancellationSource _life;
};
