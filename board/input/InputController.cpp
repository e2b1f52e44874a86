/*
 * Turns finger events into calls on the item controller under the finger. A finger down is
 * projected onto the board plane and rounded to a cell; a clickable part there takes the tap at
 * once, otherwise a selectable item starts a press that later becomes a tap or a drag. The press
 * flags and followed finger belong to the instance, while the selected item and the sold item
 * awaiting its fate are static and held by weak references. Selection changes are announced
 * through GameEvents::OnItemSelect, with null when nothing is selected.
 */
#include "board/input/InputController.h"

#include <cmath>

#include "board/input/ItemController.h"
#include "board/model/Board.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/scene/BoardServices.h"
#include "board/views/BoardObject.h"
#include "board/views/CellObject.h"
#include "board/views/IClickable.h"
#include "board/views/ItemObject.h"
#include "data/DataManager.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/ScreenManager.h"

namespace {

constexpr float RETURN_SCALE_DURATION = 0.3f;

/// Nearest integer, an exact half going to the even neighbour.
int RoundHalfEven(float v) {
    // Relies on the default floating-point rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(double(v));
    return int(r);
}

} // namespace

eng::WeakRef<ItemController> InputController::_current;
eng::WeakRef<ItemObject> InputController::_currentObject;
eng::WeakRef<ItemObject> InputController::_returnObject;

ItemController* InputController::Current() {
    return _current.Get();
}
ItemObject* InputController::CurrentObject() {
    return _currentObject.Get();
}
ItemObject* InputController::ReturnObject() {
    return _returnObject.Get();
}

InputController::InputController(Board* board) : _board(board) {
    if (ScreenManager* screen = Main::Screen()) _camera = screen->Camera();
    InstallServices();
    _instance = this;
    _instanceLife = _life.GetWatch();
    eng::Input::SetFingerTracking(true);
    // Each handler is removed before it is added, so this instance is subscribed once per event.
    eng::Input::FingerDown().Remove(this);
    eng::Input::FingerDown().Add(this, [this](int f, eng::Vec2 p) { OnFingerDown(f, p); });
    eng::Input::FingerMove().Remove(this);
    eng::Input::FingerMove().Add(this, [this](int f, eng::Vec2 p) { OnFingerMove(f, p); });
    eng::Input::FingerUp().Remove(this);
    eng::Input::FingerUp().Add(this, [this](int f, eng::Vec2 p) { OnFingerUp(f, p); });
    _subscribed = true;
    _watch = Main::StartRoutine(WatchInputBlock());
}

InputController::~InputController() {
    Shutdown();
}

void InputController::Shutdown() {
    // The destructor calls this too, so a second run must return before it resets selection state
    // that a newer instance may be using.
    if (!_subscribed) return;
    _subscribed = false;
    // Runs while the instance is still registered, and clears the booking first so that leaving
    // the board does not collect the item.
    ForceResetBooking();
    eng::Input::FingerDown().Remove(this);
    eng::Input::FingerMove().Remove(this);
    eng::Input::FingerUp().Remove(this);
    eng::Input::SetFingerTracking(false);
    Main::StopRoutine(_watch);
    _watch = {};
    _activeFingerId = -1;
    _isPressing = false;
    _isDragging = false;
    // A newer instance may already have registered itself; its entry must stay.
    if (_instance == this) {
        _instance = nullptr;
        _instanceLife = {};
    }
}

eng::Camera* InputController::GetCamera() const {
    // The camera is held weakly and fetched again from the screen manager once it is no longer
    // usable.
    if (_camera.IsUsable()) return _camera.Get();
    if (ScreenManager* screen = Main::Screen()) _camera = screen->Camera();
    return _camera.Get();
}

std::optional<eng::Vec3> InputController::ScreenToWorldPosition(eng::Vec2 screenPoint) const {
    eng::Camera* camera = GetCamera();
    std::optional<eng::Vec3> hit;
    if (camera) hit = eng::RayHitPlaneZ(camera->ScreenPointToRay(screenPoint), 0);
    if (!hit) eng::Log::Warning("Failed to raycast to board plane!");
    return hit;
}

IntPair InputController::WorldToGridIndex(eng::Vec3 w) const {
    BoardObject* view = _board ? _board->Object() : nullptr;
    if (!view) {
        eng::Log::Warning("[InputController] Board not initialized in WorldToGridIndex");
        return {0, 0};
    }
    const eng::Vec3 p = view->GetTransform().Position();
    const eng::Vec3 s = view->GetTransform().LocalScale();
    // A board scaled to zero on either axis would divide by zero below, so the point is reported
    // as off the grid.
    if (s.x == 0 || s.y == 0) return {-1, -1};
    // Undoes the board's position and scale, then shifts so that the centre of cell (0, 0) lies at
    // local (-3, -4). With the board at the origin and scale 1, x = -3 gives column 0 and x = -3 +
    // CellSize.x gives column 1; rounding lets each cell reach half a cell to either side of its
    // centre.
    const float gx = ((w.x - p.x) / s.x + 3) / Board::CellSize.x;
    const float gy = ((w.y - p.y) / s.y + 4) / Board::CellSize.y;
    return {RoundHalfEven(gx), RoundHalfEven(gy)};
}

Cell* InputController::GetCellAtWorldPosition(eng::Vec3 worldPoint) const {
    if (!_board || !_board->Object()) return nullptr;
    return _board->At(WorldToGridIndex(worldPoint));
}

IClickable* InputController::GetClickableAt(eng::Vec3 worldPoint) const {
    Cell* cell = GetCellAtWorldPosition(worldPoint);
    CellObject* view = cell ? cell->Object() : nullptr;
    eng::GameObject* go = view ? view->GetGameObject() : nullptr;
    if (!go) return nullptr;
    for (eng::Component* c : go->GetComponentsInChildren<eng::Component>())
        if (auto* clickable = dynamic_cast<IClickable*>(c); clickable && c->IsActiveAndEnabled())
            return clickable;
    return nullptr;
}

ItemController* InputController::GetItemControllerAt(eng::Vec3 worldPoint) const {
    Cell* cell = GetCellAtWorldPosition(worldPoint);
    Item* item = cell ? cell->GetItem().get() : nullptr;
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    ItemController* controller = view ? view->Controller() : nullptr;
    if (!controller || !controller->IsActive() || !item->CanSelect()) return nullptr;
    return controller;
}

void InputController::OnFingerDown(int finger, eng::Vec2 screen) {
    // A second finger is ignored while one is being followed.
    if (!AllowInput || _activeFingerId >= 0) return;
    std::optional<eng::Vec3> world = ScreenToWorldPosition(screen);
    if (!world) return;
    // The finger is followed only if an item press began. After a tap on a clickable part the id
    // stays -1, so that finger's moves and release are ignored.
    if (TryStartPress(screen, *world)) _activeFingerId = finger;
}

bool InputController::TryStartPress(eng::Vec2 screen, eng::Vec3 world) {
    if (IClickable* clickable = GetClickableAt(world)) {
        clickable->OnClick();
        return false;
    }
    ItemController* controller = GetItemControllerAt(world);
    if (!controller) return false;
    _pressScreenPos = screen;
    _isDragging = false;
    _isPressing = true;
    ItemController* current = Current();
    // The previous item is let go in this order: the booking is cleared first, because OnClickEnd
    // on a booked item would carry out its collection, and the selection mark goes last.
    if (current && current != controller) {
        current->ResetBooking();
        current->OnClickEnd();
        current->ClearSelected();
    }
    _current = controller;
    _currentObject = controller->GetItemObject();
    // Pressing an item gives up the chance to take back a sold one.
    ResetReturnObject();
    // The selection is already in place here, so a controller that asks for the current item
    // during its click finds itself.
    controller->OnClick();
    GameEvents::OnItemSelect.Raise(CurrentObject());
    return true;
}

void InputController::OnFingerMove(int finger, eng::Vec2 screen) {
    if (finger != _activeFingerId) return;
    if (!AllowInput) {
        CancelPress();
        return;
    }
    if (!_isPressing || !Current()) return;
    ProcessMove(screen);
}

void InputController::ProcessMove(eng::Vec2 screen) {
    ItemController* current = Current();
    if (!current || !current->CanDrag()) return;
    std::optional<eng::Vec3> world = ScreenToWorldPosition(screen);
    if (!world) return;
    if (!_isDragging) {
        // Small finger jitter still counts as a tap: a move of (5, 6) pixels is about 7.8 long and
        // stays a tap, while (6, 6) is about 8.5 and starts the drag. The distance is measured
        // from the press point, not from the last move.
        if ((screen - _pressScreenPos).Length() < DragStartThresholdPx) return;
        _isDragging = true;
        current->BeginDrag();
    }
    // Read again because BeginDrag may have changed or cleared the selection.
    current = Current();
    if (!current) return;
    current->DragMove(*world);
    UpdateMergeEffect(*world);
}

void InputController::OnFingerUp(int finger, eng::Vec2) {
    if (finger != _activeFingerId) return;
    if (!AllowInput) {
        CancelPress();
        return;
    }
    HandleRelease();
    _activeFingerId = -1;
}

void InputController::HandleRelease() {
    if (!_isPressing) return;
    // The press flags are lowered before the controller is called, so code run by EndDrag or
    // OnClickEnd sees the press as over.
    _isPressing = false;
    ItemController* current = Current();
    if (!current) {
        ClearMergeEffect();
        _isDragging = false;
        return;
    }
    if (_isDragging) {
        _isDragging = false;
        ClearMergeEffect();
        current->EndDrag();
    } else {
        current->OnClickEnd();
    }
}

void InputController::CancelPress() {
    // Saved before the flags are cleared, since it decides whether the controller has a press to
    // cancel.
    const bool wasPressing = _isPressing;
    _activeFingerId = -1;
    _isPressing = false;
    _isDragging = false;
    ClearMergeEffect();
    if (!wasPressing) return;
    if (ItemController* current = Current()) current->CancelPress();
}

// Checks once per frame because a finger held still sends no move event that would reveal the
// block. The loop has no end of its own and uses this instance, so Shutdown must stop it.
eng::Task<> InputController::WatchInputBlock() {
    for (;;) {
        co_await eng::NextFrame();
        if (!AllowInput && _activeFingerId >= 0) CancelPress();
    }
}

void InputController::UpdateMergeEffect(eng::Vec3 world) {
    Cell* cell = GetCellAtWorldPosition(world);
    std::shared_ptr<Item> hover = cell ? cell->GetItem() : nullptr;
    std::shared_ptr<Item> lit = _currentHoverItem.lock();
    // Work is done only when the hovered item changes, not on every move. An item that has since
    // been destroyed locks to null and counts as no item.
    if (hover == lit) return;
    if (lit)
        if (ItemObject* view = lit->GetItemObject()) view->ShowMergeEffect(false);
    // Remembered even when it cannot merge, so the merge check is not repeated while the finger
    // stays on that item.
    _currentHoverItem = hover;
    ItemController* current = Current();
    ItemObject* currentObject = CurrentObject();
    auto* dragged = currentObject ? dynamic_cast<Item*>(currentObject->Model()) : nullptr;
    if (hover && current && dragged && current->CanMerge(dragged, hover.get(), false))
        if (ItemObject* view = hover->GetItemObject()) view->ShowMergeEffect(true);
}

void InputController::ClearMergeEffect() {
    if (std::shared_ptr<Item> lit = _currentHoverItem.lock())
        if (ItemObject* view = lit->GetItemObject()) view->ShowMergeEffect(false);
    _currentHoverItem.reset();
}

void InputController::SetCurrentItem(ItemController* controller) {
    // Dropping the old selection first also makes a pending sale final and raises OnItemSelect
    // with null, so listeners get that event before the one for the new item.
    ResetCurrentItem();
    _current = controller;
    _currentObject = controller ? controller->GetItemObject() : nullptr;
    if (controller) controller->OnSelect();
    Haptic::Weak();
    GameEvents::OnItemSelect.Raise(CurrentObject());
}

void InputController::ResetCurrentItem() {
    if (ItemController* current = Current()) {
        if (current->IsDragging()) current->EndDrag();
        // A booking still set at this point is carried out by the release; callers that must avoid
        // the collection use ForceResetBooking.
        current->OnClickEnd();
        // A later press on the dropped item selects it again rather than counting as a second tap.
        current->ClearSelected();
    }
    _current = nullptr;
    _currentObject = nullptr;
    ResetReturnObject();
    GameEvents::OnItemSelect.Raise(nullptr);
}

void InputController::ResetCurrentItem(ItemObject* itemObject) {
    // The null check matters: with nothing selected, a null argument would otherwise match and
    // trigger a full reset.
    if (itemObject && CurrentObject() == itemObject) ResetCurrentItem();
}

void InputController::ForceResetBooking() {
    // Must come before the reset, whose OnClickEnd would otherwise perform the booked collection.
    if (ItemController* current = Current()) current->ResetBooking();
    ResetCurrentItem();
}

void InputController::SetReturnState(bool returning) {
    if (returning) {
        // Taken before EndDrag, so the view to park is known even if ending the drag alters the
        // selection.
        ItemObject* view = CurrentObject();
        if (!view) return;
        if (ItemController* current = Current()) current->EndDrag();
        _returnObject = view;
        auto* item = dynamic_cast<Item*>(view->Model());
        // Empties the cell so the board can use it while the sold item is merely hidden.
        if (item && item->GetCell()) item->GetCell()->SetItem(nullptr);
        view->Show(false);
    } else {
        ItemObject* view = ReturnObject();
        if (!view) return;
        auto* item = dynamic_cast<Item*>(view->Model());
        const int reward = item && item->Prop() ? item->Prop()->reward : 0;
        DataManager* data = Main::Data();
        // The gold goes back first: an item only returns when its price could be taken back.
        if (data && !data->AddGold(-int64_t(reward))) {
            eng::Log::Warning("[InputController] The sale cannot be taken back: not enough gold");
            return;
        }
        // Cleared once the gold is paid, so a later ResetReturnObject does not destroy the item
        // that was just taken back.
        _returnObject = nullptr;
        if (item) {
            ItemController* controller = view->Controller();
            Cell* cell = ItemController::FreeCellNear(item->GetCell());
            // With a free cell the item goes back on the board; without one it is handed to the
            // controller's StoreItem and its view is not shown here.
            if (cell) {
                cell->SetItem(item->shared_from_this());
                view->Show(true);
                eng::Transform& t = view->GetTransform();
                t.SetLocalPosition({0, 0, 0});
                // Starts at zero so that the tween below grows the item to full size over 0.3
                // seconds.
                t.SetLocalScale({0, 0, 0});
                eng::Tweens::Scale(t, 1.0f, RETURN_SCALE_DURATION).SetEase(eng::Ease::OutQuad);
            } else if (controller) {
                controller->StoreItem(item);
            }
        }
        if (EventManager* events = Main::Event()) {
            sdk::Properties props;
            props["use_purpose"] = "item_return_cancel";
            props["gold_amount"] = int32_t(reward);
            CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
            // Read after the gold was taken, so it reports the balance that remains.
            props["gold_balance_after"] = int64_t(currency ? currency->Gold().Value() : 0);
            LocalizationManager* locale = Main::Locale();
            props["related_item_id"] =
                locale && item ? locale->GetItemNameKr(item->Group(), item->Value()) : std::string();
            events->SendEvent("te_gold_use", props);
        }
    }
    GameEvents::OnItemSelect.Raise(CurrentObject());
    GameEvents::OnSetItem.Raise();
}

void InputController::ResetReturnObject() {
    ItemObject* view = ReturnObject();
    if (!view) return;
    // Cleared before the item is destroyed, so a nested call finds nothing pending and cannot
    // destroy it twice.
    _returnObject = nullptr;
    auto* item = dynamic_cast<Item*>(view->Model());
    if (ItemController* controller = view->Controller()) controller->DestroyItemWithEffect(item);
}

// The hooks capture no instance and reach only static state, so they stay callable after the
// controller that installed them is gone.
void InputController::InstallServices() {
    BoardServices::currentObject = [] { return CurrentObject(); };
    BoardServices::returnObject = [] { return ReturnObject(); };
    BoardServices::resetCurrentItem = [] { ResetCurrentItem(); };
    BoardServices::setCurrentItem = [](ItemController* controller) { SetCurrentItem(controller); };
    BoardServices::forceResetBooking = [] { ForceResetBooking(); };
}

// A sold item still waiting is simply forgotten here, not destroyed, and no selection event is
// raised.
void InputController::ResetStateForTests() {
    _current = nullptr;
    _currentObject = nullptr;
    _returnObject = nullptr;
    AllowInput = true;
}
