#pragma once
/// The board's touch input: follows one finger, maps it through the board camera onto a cell, offers the
/// cell's clickable part first and otherwise drives the item controller under the finger (press, tap, drag,
/// drop). Owns the board scene's selection state and the merge light.
#include <memory>
#include <optional>

#include "engine/base/LifetimeToken.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/types/IntPair.h"

class Board;
class Cell;
class IClickable;
class Item;
class ItemController;
class ItemObject;

/// Main thread only. One instance per stay in the board scene (construction to Shutdown); the selection
/// state is static and outlives it. A press is cancelled (a drag goes back, the light goes off, the finger is
/// let go) as soon as AllowInput turns false, and the followed finger's release is always taken.
class InputController {
public:
    static constexpr float DragStartThresholdPx = 8;

    /// False while a popup or a tutorial step holds the board; finger callbacks are then ignored.
    static inline bool AllowInput = true;

    static ItemController* Current();
    static ItemObject* CurrentObject();
    /// The view of a sold item that may still be taken back.
    static ItemObject* ReturnObject();
    /// The live instance, or null outside the board scene.
    static InputController* Instance() { return _instanceLife.IsAlive() ? _instance : nullptr; }

    /// Takes the screen manager's camera, installs the board hooks and follows the engine's fingers.
    explicit InputController(Board* board);
    ~InputController();
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;
    /// Drops any booking and the selection and stops following fingers.
    void Shutdown();

    /// The board-plane point under a screen point; none when the ray misses the plane.
    std::optional<eng::Vec3> ScreenToWorldPosition(eng::Vec2 screenPoint) const;
    IntPair WorldToGridIndex(eng::Vec3 worldPoint) const;
    /// The cell under a world point, or null off the grid.
    Cell* GetCellAtWorldPosition(eng::Vec3 worldPoint) const;
    /// The first active clickable part of the cell view under the point.
    IClickable* GetClickableAt(eng::Vec3 worldPoint) const;
    /// The controller of the selectable item under the point, or null.
    ItemController* GetItemControllerAt(eng::Vec3 worldPoint) const;

    bool IsPressing() const { return _isPressing; }
    bool IsDragging() const { return _isDragging; }
    int ActiveFingerId() const { return _activeFingerId; }

    static void SetCurrentItem(ItemController* controller);
    static void ResetCurrentItem();
    /// Drops the selection only when that view is the selected one.
    static void ResetCurrentItem(ItemObject* itemObject);
    /// Clears a booked collection of the selected item, then drops the selection.
    static void ForceResetBooking();
    /// true: parks the selected item after its sale; false: takes the parked item back for its price.
    static void SetReturnState(bool returning);
    /// Makes a pending sale final.
    static void ResetReturnObject();
    /// Fits the board hooks the models and views call to this selection state.
    static void InstallServices();
    /// Forgets the selection without side effects (tests).
    static void ResetStateForTests();

private:
    void OnFingerDown(int finger, eng::Vec2 screen);
    void OnFingerMove(int finger, eng::Vec2 screen);
    void OnFingerUp(int finger, eng::Vec2 screen);
    bool TryStartPress(eng::Vec2 screen, eng::Vec3 world);
    void ProcessMove(eng::Vec2 screen);
    void HandleRelease();
    /// The press ends without its action: a drag goes back to where it started.
    void CancelPress();
    void UpdateMergeEffect(eng::Vec3 world);
    void ClearMergeEffect();
    eng::Task<> WatchInputBlock();
    eng::Camera* GetCamera() const;

    static eng::WeakRef<ItemController> _current;
    static eng::WeakRef<ItemObject> _currentObject;
    static eng::WeakRef<ItemObject> _returnObject;
    /// The live instance, read only while its lifetime holds.
    static inline InputController* _instance = nullptr;
    static inline eng::LifetimeToken::Watch _instanceLife;
    eng::LifetimeToken _life;

    mutable eng::WeakRef<eng::Camera> _camera;
    Board* _board = nullptr;
    eng::Vec2 _pressScreenPos;
    bool _isDragging = false;
    bool _isPressing = false;
    int _activeFingerId = -1;
    std::weak_ptr<Item> _currentHoverItem;
    bool _subscribed = false;
    RoutineHandle _watch;
};
