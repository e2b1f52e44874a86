/*
 * Turns finger events into calls on the controller of one board item. A finger that goes down is
 * mapped from the screen to a world point, a cell, its item and that item's controller; if one is
 * found it becomes the selection and the finger is followed. Moves past the threshold start a
 * drag, and lifting the finger ends the drag or the click. The selection outlives the release,
 * until another item is pressed or it is reset. It is static and so shared by all instances, while
 * the press and drag flags belong to each instance.
 */
#include "miniboard/input/MiniBoard_InputController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "miniboard/input/MiniBoard_ItemController.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Cell.h"
#include "miniboard/model/MiniBoard_Item.h"
#include "miniboard/views/MiniBoard_BoardObject.h"
#include "miniboard/views/MiniBoard_ItemObject.h"

eng::WeakRef<MiniBoard_ItemController> MiniBoard_InputController::_current;
eng::WeakRef<MiniBoard_ItemObject> MiniBoard_InputController::_currentObject;

MiniBoard_ItemController* MiniBoard_InputController::Current() {
    return _current.Get();
}

MiniBoard_ItemObject* MiniBoard_InputController::CurrentObject() {
    return _currentObject.Get();
}

MiniBoard_InputController::MiniBoard_InputController(MiniBoard_Board* board,
                                                     std::function<bool(eng::Vec2)> acceptsPress)
    : _board(board), _acceptsPress(std::move(acceptsPress)) {
    if (ScreenManager* screen = Main::Screen()) _camera = screen->Camera();
}

MiniBoard_InputController::~MiniBoard_InputController() {
    // After the popup's own clean-up this second pass finds nothing subscribed, but it still
    // announces an empty selection.
    OnDestroy();
}

void MiniBoard_InputController::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    eng::Input::SetFingerTracking(true);
    // The handlers are registered under this object, which is how Unsubscribe can remove the
    // lambdas again.
    eng::Input::FingerDown().Add(this, [this](int f, eng::Vec2 p) { OnFingerDown(f, p); });
    eng::Input::FingerMove().Add(this, [this](int f, eng::Vec2 p) { OnFingerMove(f, p); });
    eng::Input::FingerUp().Add(this, [this](int f, eng::Vec2 p) { OnFingerUp(f, p); });
}

void MiniBoard_InputController::Unsubscribe() {
    if (!_subscribed) return;
    // Cleared before the release below, so a nested call that gets back here returns at once.
    _subscribed = false;
    // A finger held while the popup goes away lets its item go as a release would.
    HandleRelease();
    // HandleRelease leaves the finger id alone. Kept, it would block each new press after the next
    // Subscribe, because OnFingerDown accepts a finger only while the id is negative.
    _activeFingerId = -1;
    eng::Input::FingerDown().Remove(this);
    eng::Input::FingerMove().Remove(this);
    eng::Input::FingerUp().Remove(this);
    eng::Input::SetFingerTracking(false);
}

void MiniBoard_InputController::OnDestroy() {
    Unsubscribe();
    ResetCurrentItem();
}

void MiniBoard_InputController::ResetStateForTests() {
    _current.Reset();
    _currentObject.Reset();
}

eng::Camera* MiniBoard_InputController::GetCamera() const {
    // The camera is looked up again once the remembered one is no longer usable, which is why a
    // const method writes the mutable member. The result can still be null.
    if (_camera.IsUsable()) return _camera.Get();
    if (ScreenManager* screen = Main::Screen()) _camera = screen->Camera();
    return _camera.Get();
}

eng::Vec3 MiniBoard_InputController::ScreenToWorldPosition(eng::Vec2 screen) const {
    eng::Camera* camera = GetCamera();
    std::optional<eng::Vec3> hit;
    // The board is taken to lie in the plane z = 0.
    if (camera) hit = eng::RayHitPlaneZ(camera->ScreenPointToRay(screen), 0);
    return hit ? *hit : eng::Vec3{};
}

MiniBoard_Cell* MiniBoard_InputController::GetCellAtWorldPosition(eng::Vec3 world) const {
    const MiniBoard_BoardObject* view = _board ? _board->Object() : nullptr;
    if (!view) return nullptr;
    const IntPair index = view->GetNearestCellIndex(world);
    // A negative index from the view means the point belongs to no cell.
    if (index.x < 0 || index.y < 0) return nullptr;
    return _board->At(index);
}

MiniBoard_ItemController* MiniBoard_InputController::GetItemControllerAt(eng::Vec3 world) const {
    MiniBoard_Cell* cell = GetCellAtWorldPosition(world);
    // Follows cell, item, view and controller in turn; a gap anywhere in the chain means there is
    // nothing to press.
    MiniBoard_Item* item = cell ? cell->Item().get() : nullptr;
    MiniBoard_ItemObject* view = item ? item->ItemObject() : nullptr;
    MiniBoard_ItemController* controller = view ? view->Controller() : nullptr;
    if (!controller || !controller->IsActive() || !controller->ActiveInput) return nullptr;
    return controller;
}

void MiniBoard_InputController::OnFingerDown(int finger, eng::Vec2 screen) {
    // An id of 0 or more means a finger is already followed, so further fingers are ignored until
    // it lifts.
    if (!AllowInput || _activeFingerId >= 0) return;
    if (_acceptsPress && !_acceptsPress(screen)) return;
    // The finger is followed only if it pressed an item; a touch on an empty cell leaves the board
    // free for the next finger.
    if (TryStartPress(screen, ScreenToWorldPosition(screen))) _activeFingerId = finger;
}

bool MiniBoard_InputController::TryStartPress(eng::Vec2 screen, eng::Vec3 world) {
    MiniBoard_ItemController* controller = GetItemControllerAt(world);
    if (!controller) return false;
    _pressScreenPos = screen;
    _isDragging = false;
    _isPressing = true;
    MiniBoard_ItemController* current = Current();
    // The item selected before returns to its rest state. Pressing the same item again skips this
    // and keeps it selected.
    if (current && current != controller) {
        current->OnClickEnd();
        current->ClearSelected();
    }
    _current = controller;
    _currentObject = controller->ItemObject();
    controller->OnClick();
    GameEvents::OnMiniBoardItemSelect.Raise(CurrentObject());
    if (!CheckDoubleClick(controller)) return true;
    // The item was paid out or handed in: nothing of it may be pressed or dragged any more.
    MiniBoard_Item* item = controller->Item();
    // A double click that did not take the item off the board counts as an ordinary press, so the
    // finger can still drag it.
    if (item && item->IsOnBoard()) return true;
    _isPressing = false;
    // Collecting may already have cleared or moved the selection; a different one is left alone.
    if (Current() == controller) ResetCurrentItem();
    return false;
}

// Time is measured from press to press on the same item. Presses at 10.0 s and 10.2 s are 0.2 s
// apart and make a double click; a second press at 10.5 s instead becomes the first of a new pair.
// The record is wiped after a double click, so a quick third press does not count as another.
bool MiniBoard_InputController::CheckDoubleClick(MiniBoard_ItemController* controller) {
    const double t = eng::Time::TimeSinceStart();
    if (_lastClickedItem.Get() == controller && t - _lastClickTime < DOUBLE_CLICK_TIME) {
        _lastClickedItem.Reset();
        _lastClickTime = 0;
        OnDoubleClick(controller);
        return true;
    }
    _lastClickedItem = controller;
    _lastClickTime = t;
    return false;
}

void MiniBoard_InputController::OnDoubleClick(MiniBoard_ItemController* controller) {
    if (controller) controller->CollectItem();
}

void MiniBoard_InputController::OnFingerMove(int finger, eng::Vec2 screen) {
    if (!AllowInput || finger != _activeFingerId || !_isPressing || !Current()) return;
    ProcessMove(screen);
}

void MiniBoard_InputController::ProcessMove(eng::Vec2 screen) {
    MiniBoard_ItemController* current = Current();
    if (!current || !current->CanDrag()) return;
    const eng::Vec3 world = ScreenToWorldPosition(screen);
    if (!_isDragging) {
        // Measured in screen units from the press point: a move by (3, 4) is 5 and stays a click,
        // one by (6, 8) is 10 and starts the drag. Once dragging, the distance is no longer
        // checked.
        if ((screen - _pressScreenPos).Length() < DRAG_START_THRESHOLD) return;
        _isDragging = true;
        current->BeginDrag();
    }
    // Read again because BeginDrag raises the selection event, and a listener may have changed the
    // selection.
    if ((current = Current())) current->DragMove(world);
}

void MiniBoard_InputController::OnFingerUp(int finger, eng::Vec2) {
    if (!AllowInput || finger != _activeFingerId) return;
    HandleRelease();
    _activeFingerId = -1;
}

void MiniBoard_InputController::HandleRelease() {
    if (!_isPressing) return;
    // Both flags are cleared before the controller is called, so a release triggered from inside
    // that call finds no press to end.
    _isPressing = false;
    MiniBoard_ItemController* current = Current();
    if (!current) {
        _isDragging = false;
        return;
    }
    if (_isDragging) {
        _isDragging = false;
        current->EndDrag();
    } else {
        current->OnClickEnd();
    }
}

// Being static, it cannot see any instance's press flags and asks the controller whether it is
// dragging. The event is raised even if nothing was selected.
void MiniBoard_InputController::ResetCurrentItem() {
    if (MiniBoard_ItemController* current = Current()) {
        if (current->IsDragging()) current->EndDrag();
        current->OnClickEnd();
    }
    _current.Reset();
    _currentObject.Reset();
    GameEvents::OnMiniBoardItemSelect.Raise(nullptr);
}

void MiniBoard_InputController::SetCurrentItem(MiniBoard_ItemController* controller) {
    // Listeners therefore hear two announcements, first null and then the new object.
    ResetCurrentItem();
    _current = controller;
    _currentObject = controller ? controller->ItemObject() : nullptr;
    // An inactive controller still becomes the selection but gets no click.
    if (controller && controller->IsActive()) controller->OnClick();
    GameEvents::OnMiniBoardItemSelect.Raise(CurrentObject());
}
