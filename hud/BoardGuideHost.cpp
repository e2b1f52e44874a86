/*
 * Lets a guide act on the board screen: it locates buttons and cells on the screen, presses or
 * changes them, and steers the focus overlay. Screen, buttons and overlay are looked up anew at
 * each call, so the host holds no pointers to them and a call quietly does nothing, or returns no
 * point, when they are absent. The only state kept between calls is the watch on one item's
 * removal, made of a weak reference and a callback, which is replaced by the next watch and
 * dropped with the host.
 */
#include "hud/BoardGuideHost.h"

#include "board/input/InputController.h"
#include "board/input/ItemController.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/scene/GameScene.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/TutorialFocus.h"
#include "hud/UI_Focus.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_TopButtons.h"
#include "hud/UI_UnlockBubbleButtons.h"
#include "meta/MetaScene.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UIManager.h"

namespace {

UI_GameScene* BoardScreen() {
    SceneManagerEx* scenes = Main::Scene();
    // The cast gives null while another scene's UI is showing, which the button lookups below pass
    // on as "no button".
    return scenes ? dynamic_cast<UI_GameScene*>(scenes->SceneUI()) : nullptr;
}

UI_TopButton_EnergyBooster* BoosterButton() {
    UI_GameScene* screen = BoardScreen();
    UI_TopButtons* top = screen ? screen->TopButtons() : nullptr;
    return top ? top->EnergyBoosterButton() : nullptr;
}

UI_UnlockBubble_Dia* BubbleButton() {
    UI_GameScene* screen = BoardScreen();
    UI_GameBottom* bottom = screen ? screen->GameBottom() : nullptr;
    return bottom ? bottom->BubbleButton() : nullptr;
}

UI_Focus* CurrentFocus() {
    UIManager* ui = Main::UI();
    return ui ? dynamic_cast<UI_Focus*>(ui->CurrentFocus()) : nullptr;
}

} // namespace

BoardGuideHost::~BoardGuideHost() {
    // The handler added to the item captures this host, so it must be removed before the host goes
    // away; otherwise a later removal would call into a destroyed object.
    UnwatchItemRemoved();
}

std::optional<eng::Vec2> BoardGuideHost::BoosterButtonPoint() {
    UI_TopButton_EnergyBooster* button = BoosterButton();
    // A button that is hidden, itself or through a parent, has no point to aim at and is treated
    // like a missing one.
    if (!button || !button->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
    return TutorialFocus::ScreenPointOf(button->GetTransform());
}

void BoardGuideHost::SetBoosterButton(int level) {
    if (UI_TopButton_EnergyBooster* button = BoosterButton()) {
        button->GetGameObject()->SetActive(true);
        button->Set(level);
    }
}

void BoardGuideHost::RefreshTopButtons() {
    UI_GameScene* screen = BoardScreen();
    if (UI_TopButtons* top = screen ? screen->TopButtons() : nullptr) top->Set();
}

std::optional<eng::Vec2> BoardGuideHost::BubbleButtonPoint() {
    UI_UnlockBubble_Dia* button = BubbleButton();
    if (!button || !button->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
    return TutorialFocus::ScreenPointOf(button->GetTransform());
}

void BoardGuideHost::SetBubbleButtonFree() {
    if (UI_UnlockBubble_Dia* button = BubbleButton()) button->SetFree();
}

void BoardGuideHost::ClickBubbleButton() {
    if (UI_UnlockBubble_Dia* button = BubbleButton()) button->ClickButton();
}

std::optional<eng::Vec2> BoardGuideHost::CellScreenPoint(const Cell* cell) {
    // A cell can exist without a view object, and only the view has a position.
    if (!cell || !cell->Object()) return std::nullopt;
    return TutorialFocus::ScreenPointOf(cell->Object()->GetTransform());
}

bool BoardGuideHost::CellHasItem(const Cell* cell) {
    return cell && cell->GetItem();
}

// Follows the chain from cell to item to view to controller; a gap anywhere leaves the current
// selection as it was.
void BoardGuideHost::SelectCellItem(const Cell* cell) {
    Item* item = cell ? cell->GetItem().get() : nullptr;
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    if (ItemController* controller = view ? view->Controller() : nullptr)
        InputController::SetCurrentItem(controller);
}

bool BoardGuideHost::CurrentItemInBubble() {
    ItemController* controller = InputController::Current();
    Item* item = controller ? controller->GetItem() : nullptr;
    return item && item->IsBubble();
}

void BoardGuideHost::WatchItemRemoved(const Cell* cell, std::function<void()> onRemoved) {
    // Runs before the new cell is examined, so watching an empty or null cell still ends the
    // earlier watch.
    UnwatchItemRemoved();
    std::shared_ptr<Item> item = cell ? cell->GetItem() : nullptr;
    if (!item) return;
    // Held weakly so that watching does not keep the item alive.
    _watched = item;
    _onRemoved = std::move(onRemoved);
    item->OnItemRemoved.Add(this, [this] {
        // The callback is moved to a local first because UnwatchItemRemoved clears the member.
        // Calling it last means the watch has already ended, so the callback may start a new one
        // through WatchItemRemoved without having it wiped here.
        std::function<void()> call = std::move(_onRemoved);
        UnwatchItemRemoved();
        if (call) call();
    });
}

void BoardGuideHost::UnwatchItemRemoved() {
    // If the item is already gone, its handler list went with it and there is nothing to remove.
    // Calling this without a watch is harmless, and the callback is discarded without being run.
    if (std::shared_ptr<Item> item = _watched.lock()) item->OnItemRemoved.Remove(this);
    _watched.reset();
    _onRemoved = nullptr;
}

void BoardGuideHost::OpenFocus(const FocusTarget& target) {
    UIManager* ui = Main::UI();
    // Opens the overlay first and then hands it the target; the setters below only reach an
    // overlay that is the current focus.
    if (UI_Focus* focus = ui ? ui->OpenFocus<UI_Focus>() : nullptr) focus->SetFocus(target);
}

void BoardGuideHost::SetFocusHit(bool on) {
    if (UI_Focus* focus = CurrentFocus()) focus->SetFocusHit(on);
}

void BoardGuideHost::SetPointer(eng::Vec2 screenPoint, PointerAnimation animation) {
    if (UI_Focus* focus = CurrentFocus()) focus->SetPointer(screenPoint, animation);
}

void BoardGuideHost::SetCanClose(bool canClose) {
    // Only true is passed on; false leaves the overlay's present setting alone.
    if (UI_Focus* focus = CurrentFocus(); focus && canClose) focus->SetCanClose(true);
}

void BoardGuideHost::CloseFocus() {
    if (UI_Focus* focus = CurrentFocus()) focus->Close();
}

void BoardGuideHost::ReturnToPlaying() {
    // The board scene is asked first, and the meta scene gets the state only when no board scene
    // is current.
    if (GameScene::Current())
        GameScene::SetGameState(GameState::Playing);
    else if (MetaScene::Current())
        MetaScene::SetGameState(GameState::Playing);
}

void BoardGuideHost::ShowToast(const std::string& message, int order) {
    UIManager* ui = Main::UI();
    if (UI_ToastMessage* toast = ui ? ui->Instantiate<UI_ToastMessage>(true) : nullptr)
        toast->SetSimpleText(message, order);
}
