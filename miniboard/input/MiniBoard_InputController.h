#pragma once
/// The event board's touch input: follows one finger, maps it onto the board plane, finds the item under it
/// and drives that item's controller (press, drag after 8 pixels, drop, and a second press within 0.3 s that
/// collects the item). Holds the board's selection, announced by GameEvents::OnMiniBoardItemSelect.
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/world/Camera.h"

class MiniBoard_Board;
class MiniBoard_Cell;
class MiniBoard_ItemController;
class MiniBoard_ItemObject;

/// A plain object owned by the board popup. It hears fingers only between Subscribe and Unsubscribe (the
/// popup's enable and disable), and a finger that goes down only while the popup accepts the point (the
/// popup is the top-most one and no other screen element is under the finger). The selection is static and
/// held weakly, so it never points at a view that is gone. Main thread only.
class MiniBoard_InputController {
public:
    static constexpr float DRAG_START_THRESHOLD = 8;
    static constexpr float DOUBLE_CLICK_TIME = 0.3f;

    /// When false every finger callback is ignored.
    static inline bool AllowInput = true;

    static MiniBoard_ItemController* Current();
    static MiniBoard_ItemObject* CurrentObject();

    /// Takes the game camera. acceptsPress decides whether a finger that goes down at a screen point may
    /// reach the board (none: always).
    explicit MiniBoard_InputController(MiniBoard_Board* board,
                                       std::function<bool(eng::Vec2 screen)> acceptsPress = {});
    ~MiniBoard_InputController();
    MiniBoard_InputController(const MiniBoard_InputController&) = delete;
    MiniBoard_InputController& operator=(const MiniBoard_InputController&) = delete;

    /// Follows the engine's fingers (again); never twice.
    void Subscribe();
    /// Ends the current press as a release, drops the followed finger and stops hearing fingers.
    void Unsubscribe();
    /// The popup's clean-up: the selection is dropped and no finger is heard any more.
    void OnDestroy();
    /// The board the input works on (a new one after the saved event was started anew).
    void SetBoard(MiniBoard_Board* board) { _board = board; }
    MiniBoard_Board* Board() const { return _board; }

    /// Ends a drag of the selected item, then its click; clears the selection and announces it.
    static void ResetCurrentItem();
    /// ResetCurrentItem, then the controller becomes the selection and gets its click.
    static void SetCurrentItem(MiniBoard_ItemController* controller);
    /// Forgets the selection without side effects (tests).
    static void ResetStateForTests();

    /// The board-plane point under a screen point; the world origin when the ray misses the plane.
    eng::Vec3 ScreenToWorldPosition(eng::Vec2 screen) const;
    /// The cell under a world point, or null.
    MiniBoard_Cell* GetCellAtWorldPosition(eng::Vec3 world) const;
    /// The live controller of the item under a world point, or null (also while its item is frozen by a
    /// drop in progress).
    MiniBoard_ItemController* GetItemControllerAt(eng::Vec3 world) const;

    void OnFingerDown(int finger, eng::Vec2 screen);
    void OnFingerMove(int finger, eng::Vec2 screen);
    void OnFingerUp(int finger, eng::Vec2 screen);

    bool IsPressing() const { return _isPressing; }
    bool IsDragging() const { return _isDragging; }
    int ActiveFingerId() const { return _activeFingerId; }
    bool IsSubscribed() const { return _subscribed; }

private:
    bool TryStartPress(eng::Vec2 screen, eng::Vec3 world);
    void ProcessMove(eng::Vec2 screen);
    void HandleRelease();
    /// True when the press collected the item (a double click).
    bool CheckDoubleClick(MiniBoard_ItemController* controller);
    void OnDoubleClick(MiniBoard_ItemController* controller);
    eng::Camera* GetCamera() const;

    static eng::WeakRef<MiniBoard_ItemController> _current;
    static eng::WeakRef<MiniBoard_ItemObject> _currentObject;

    mutable eng::WeakRef<eng::Camera> _camera;
    MiniBoard_Board* _board = nullptr;
    std::function<bool(eng::Vec2)> _acceptsPress;
    eng::Vec2 _pressScreenPos{};
    bool _isDragging = false;
    bool _isPressing = false;
    int _activeFingerId = -1;
    double _lastClickTime = 0;
    eng::WeakRef<MiniBoard_ItemController> _lastClickedItem;
    bool _subscribed = false;
};
