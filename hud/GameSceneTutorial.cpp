/*
 * Runs the board tutorial as an ordered list of steps, each with a key, a condition and an action.
 * CheckTutorial waits until no popup is open, takes the first pending step, sets InTutorial and
 * runs the action, which aims a spotlight and arranges how the step ends: a merge or spawn event,
 * a tap on the spotlight or a popup closing. Apart from the go-meta step, these endings reach
 * CompleteCurrent, which marks the step, drops the subscriptions and checks again, so the steps
 * chain. Late callbacks that use the tutorial are tied to _life, which Dispose ends first.
 */
#include "hud/GameSceneTutorial.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "board/orders/OrderMergeItemCell.h"
#include "board/scene/GameContentsManager.h"
#include "board/views/CellObject.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/TutorialFocus.h"
#include "hud/UI_Focus.h"
#include "hud/UI_GameBottom.h"
#include "hud/UI_GameScene.h"
#include "hud/UI_OrderList.h"
#include "hud/UI_SceneButton.h"
#include "meta/MetaScene.h"
#include "meta/UI_Dialogue.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

namespace {

using K = GameSceneTutorial::Keys;
using TutorialFocus::CreateFocus;

constexpr float MERGE_RADIUS = 700;
constexpr float SPAWN_RADIUS = 400;
constexpr float ORDER_RADIUS = 500;
constexpr float GO_META_RADIUS = 300;
constexpr float ITEM_INFO_RADIUS = 500;
constexpr float MERGE_HINT_RADIUS = 800;
constexpr float BAG_RADIUS = 300;
constexpr float INVENTORY_RADIUS = 1200;
constexpr double BAG_REVEAL_DELAY = 0.5;
/// Frames an order card must stand still before the order step points at it, and the longest wait.
constexpr int CARD_STILL_FRAMES = 3;
// When this limit passes, the order step goes ahead with the card's position at that moment, so a
// strip that keeps moving cannot hold the step up for good.
constexpr double CARD_SETTLE_LIMIT = 1.5;
constexpr float BAG_POP_SECONDS = 0.2f;
/// The level cells of the item information popup the merge hint sits between, and its parent's name.
constexpr const char* ITEM_INFO_CELLS = "area_Cells";
// Zero-based among the active cells: 2 and 3 are the third and fourth cells, which match the
// levels 3 and 4 named in the hint's text. Change it together with HINT_FROM_LEVEL.
constexpr size_t MERGE_HINT_CELL = 2;
/// The items the merge hint names.
constexpr int HINT_GROUP = 101;
constexpr int HINT_FROM_LEVEL = 3;
constexpr const char* INVENTORY_TYPE = "inventory";
constexpr const char* DAILY_QUEST_TYPE = "daily_quest";
constexpr const char* INTRO_TYPE = "intro";

Board* MainBoard() {
    BoardManager* boards = Main::Board();
    return boards ? boards->GetBoard() : nullptr;
}

UI_GameScene* BoardScreen() {
    SceneManagerEx* scenes = Main::Scene();
    return scenes ? dynamic_cast<UI_GameScene*>(scenes->SceneUI()) : nullptr;
}

/// The screen point of a cell's view. The view is looked up among the live cell views first: a board built
/// while the previous board scene was still unloading can be left holding views that went with that scene.
std::optional<eng::Vec2> CellPoint(Cell* cell) {
    CellObject* view = cell ? cell->Object() : nullptr;
    if (!view) return std::nullopt;
    const std::vector<CellObject*> live = eng::GameObject::FindObjectsOfType<CellObject>(true);
    // Only the pointer's value is compared here. The view must not be dereferenced before it is
    // found in the live list, because the cell may hold a pointer to a destroyed object.
    if (std::find(live.begin(), live.end(), view) == live.end()) {
        eng::Log::Warning("[GameSceneTutorial] the board's cell views are gone");
        return std::nullopt;
    }
    return TutorialFocus::ScreenPointOf(view->GetTransform());
}

std::string ItemName(int group, int value) {
    LocalizationManager* locale = Main::Locale();
    // Group 101 with value 3 gives the key "item_name_101_3". Without a localization manager the
    // key itself is returned, so the text is never empty.
    const std::string key = fmt::format("item_name_{}_{}", group, value);
    return locale ? locale->Get(LocaleTable::Item, key) : key;
}

/// The General text with its {0} (and {1}) filled.
std::string Formatted(const std::string& key, const std::string& a, const std::string& b = {}) {
    std::string text = TutorialFocus::GeneralText(key);
    for (auto [mark, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}}) {
        // Replaces the first occurrence of each mark, three characters long. A text without the
        // mark is left as it is, and a {1} with no second value given becomes empty.
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 3, *value);
    }
    return text;
}

/// The popup opened since `before` popups were open, or none.
UI_Popup* NewTopPopup(size_t before) {
    UIManager* ui = Main::UI();
    if (!ui) return nullptr;
    std::vector<UI_Popup*> open = ui->OpenPopups();
    // Compares counts rather than popups: with 1 open before and 2 now, the last in the list is
    // taken as the new one. If the count has not grown, the result is null.
    return open.size() > before ? open.back() : nullptr;
}

size_t OpenCount() {
    UIManager* ui = Main::UI();
    return ui ? ui->OpenPopups().size() : 0;
}

// The key is captured as a bare pointer and the step list lives until the program ends, so pass
// string literals only.
std::function<void(GameSceneTutorial&)> Merge(IntPair from, IntPair to, const char* key) {
    return [from, to, key](GameSceneTutorial& t) { t.ShowMergeTutorial(from, to, key); };
}

std::function<void(GameSceneTutorial&)> Spawn(IntPair cell, const char* key) {
    return [cell, key](GameSceneTutorial& t) { t.ShowSpawnTutorial(cell, key); };
}

/// The order the order step hands in: the first one the board can complete (the tutorial's merges made its
/// item), else the first one.
std::shared_ptr<Order> TutorialOrder() {
    OrderManager* orders = Main::Order();
    if (!orders || orders->Orders().empty()) return nullptr;
    // An order that can be completed is preferred so that the tap on its card can really hand it
    // in. The fallback may be an order that is not ready yet, and an empty list gives null.
    for (const std::shared_ptr<Order>& order : orders->Orders())
        if (order && order->CanComplete()) return order;
    return orders->Orders().front();
}

/// The card shown first on the strip.
OrderCellObject* FirstCard() {
    OrderManager* orders = Main::Order();
    OrderCellObject* first = nullptr;
    float left = 0;
    if (!orders) return nullptr;
    for (const std::shared_ptr<Order>& order : orders->Orders()) {
        OrderCellObject* card = order ? order->Object() : nullptr;
        if (!card || !card->GetGameObject()->ActiveInHierarchy()) continue;
        // Cards are compared by their place on screen, not by their place in the order list,
        // because the strip sorts its cards itself. Orders without a card and cards that are not
        // active are passed over.
        const float x = TutorialFocus::ScreenCentreOf(card->GetTransform()).x;
        if (!first || x < left) {
            first = card;
            left = x;
        }
    }
    return first;
}

bool Always() {
    return true;
}

} // namespace

// The order of the list is the order of play, and the cells follow on from each other. The first
// three merges lead from (3, 5) over (4, 5) and (2, 5) to (3, 4), the cell both spawn steps point
// at. The last two merges end on (5, 4), the cell the order step flags. Moving one step therefore
// means checking its neighbours. The vector is static, so a Step pointer taken from it stays valid
// after the step is completed.
const std::vector<GameSceneTutorial::Step>& GameSceneTutorial::TutorialSequence() {
    static const std::vector<Step> steps = {
        {K::FIRST_MERGE, Always, Merge({3, 5}, {4, 5}, "tutorial_msg_1")},
        {K::SECOND_MERGE, Always, Merge({4, 5}, {2, 5}, "tutorial_msg_2")},
        {K::THIRD_MERGE, Always, Merge({2, 5}, {3, 4}, "tutorial_msg_2")},
        {K::FOURTH_SPAWN, Always, Spawn({3, 4}, "tutorial_msg_3")},
        {K::FIFTH_SPAWN, Always, Spawn({3, 4}, "tutorial_msg_2")},
        {K::SIXTH_MERGE, Always, Merge({4, 5}, {5, 5}, "tutorial_msg_4")},
        {K::SEVENTH_MERGE, Always, Merge({5, 5}, {5, 4}, "tutorial_msg_4")},
        {K::EIGHTH_ORDER, Always, [](GameSceneTutorial& t) { t.ShowOrderCompleteTutorial(); }},
        {K::GO_META, Always, [](GameSceneTutorial& t) { t.ShowGoMetaTutorial(); }},
        {K::SHOW_ITEM_COLLECTION, Always, [](GameSceneTutorial& t) { t.ShowItemCollectionTutorial(); }},
        {K::UNLOCK_INVENTORY, [] { return IsLevelReached(3); },
         [](GameSceneTutorial& t) { t.UnlockInventory(); }},
        {K::DAILY_QUEST_TUTORIAL, [] { return IsLevelReached(6); },
         [](GameSceneTutorial& t) { t.ShowDailyQuestTutorial(); }},
    };
    return steps;
}

// The two steps tied to a level are not listed here; they pass their numbers to StepComplete
// themselves. The 9 for GO_META is repeated in ShowGoMetaTutorial, so the two must be changed
// together.
const TutorialProgress::KeyNumbers& GameSceneTutorial::StepNumbers() {
    static const TutorialProgress::KeyNumbers numbers = {
        {K::FIRST_MERGE, 1}, {K::SECOND_MERGE, 2},          {K::THIRD_MERGE, 3},   {K::FOURTH_SPAWN, 4},
        {K::FIFTH_SPAWN, 5}, {K::SIXTH_MERGE, 6},           {K::SEVENTH_MERGE, 7}, {K::EIGHTH_ORDER, 8},
        {K::GO_META, 9},     {K::SHOW_ITEM_COLLECTION, 12},
    };
    return numbers;
}

// Repeats the levels 3 and 6 from the conditions in TutorialSequence. The conditions decide when a
// step may run, while this table feeds GetKeysByLevel, so a change to one needs the same change in
// the other.
const TutorialProgress::KeyNumbers& GameSceneTutorial::LevelConditions() {
    static const TutorialProgress::KeyNumbers levels = {{K::UNLOCK_INVENTORY, 3},
                                                        {K::DAILY_QUEST_TUTORIAL, 6}};
    return levels;
}

GameSceneTutorial::GameSceneTutorial() : _main(Main::Instance()) {
    // The content guides (energy booster, bubble) share this scene's spotlight and buttons.
    if (GameContentsManager* contents = Main::GameContents()) {
        contents->SetGuideHost(&_guideHost);
        // Remembered so that Dispose takes the host out only if this tutorial put one in. The
        // manager holds a plain pointer to a member of this object, which must be cleared before
        // the object goes.
        _hostInstalled = true;
    }
}

GameSceneTutorial::~GameSceneTutorial() {
    Dispose();
}

void GameSceneTutorial::Dispose() {
    // End answers false when the life is already over, so an explicit Dispose followed by the
    // destructor does the cleanup once.
    if (!_life.End()) return;
    // Comes before the test of _main because the events are static and hold this object's address:
    // they must be released even when the managers are already gone.
    UnsubscribeEvents();
    if (!_main.IsAlive()) return;
    if (_hostInstalled)
        if (GameContentsManager* contents = Main::GameContents()) contents->SetGuideHost(nullptr);
    _hostInstalled = false;
    // A spotlight of this scene must not stay over the next one.
    if (UIManager* ui = Main::UI()) ui->CloseFocus();
}

bool GameSceneTutorial::IsCompleted(std::string_view key) {
    return TutorialProgress::IsCompleted(KEY_PREFIX, key);
}

void GameSceneTutorial::SetCompleted(std::string_view key) {
    TutorialProgress::SetCompleted(KEY_PREFIX, key);
}

// The current step is not stored anywhere; it is worked out from the saved completion marks at
// each call. The answer is empty when no step is pending.
std::optional<std::string> GameSceneTutorial::GetCurrentTutorialKey() const {
    const Step* step = TutorialProgress::FirstPending(TutorialSequence(), KEY_PREFIX);
    return step ? std::optional<std::string>(step->key) : std::nullopt;
}

bool GameSceneTutorial::IsLevelReached(uint32_t level) {
    return TutorialProgress::IsLevelReached(level);
}

std::vector<std::string> GameSceneTutorial::GetKeysByLevel(uint32_t level) {
    return TutorialProgress::KeysByLevel(TutorialSequence(), LevelConditions(), level);
}

void GameSceneTutorial::CheckTutorial() {
    if (!GameScene::Current()) return;
    UIManager* ui = Main::UI();
    if (ui && ui->UIOpened()) {
        // Removing before adding keeps a single subscription, however often CheckTutorial is
        // called while a popup is open.
        GameEvents::OnAllPopupClosed.Remove(this, &GameSceneTutorial::OnAllPopupClosedCheck);
        GameEvents::OnAllPopupClosed.Add(this, &GameSceneTutorial::OnAllPopupClosedCheck);
        return;
    }
    RunTutorialCheck();
}

void GameSceneTutorial::OnAllPopupClosedCheck() {
    // The wait is for one event only. It goes back through CheckTutorial rather than straight to
    // the step, so a popup opened in the meantime starts a new wait.
    GameEvents::OnAllPopupClosed.Remove(this, &GameSceneTutorial::OnAllPopupClosedCheck);
    CheckTutorial();
}

void GameSceneTutorial::RunTutorialCheck() {
    const Step* step = TutorialProgress::FirstPending(TutorialSequence(), KEY_PREFIX);
    if (!step) return;
    // Set before the action, because the action may change the state itself: the order step goes
    // back to Playing when it finds no card, and setting InTutorial afterwards would undo that.
    GameScene::SetGameState(GameState::InTutorial);
    step->action(*this);
    TutorialFocus::StartTutorial(step->key);
}

// Takes no step as an argument: it completes whichever one is first pending. As the handler of
// OnMerge and OnItemSpawn it answers to any merge or spawn, not just the one pointed at. With
// nothing pending it only returns the game to Playing.
void GameSceneTutorial::CompleteCurrent() {
    const std::optional<std::string> key = GetCurrentTutorialKey();
    if (!key) {
        GameScene::SetGameState(GameState::Playing);
        return;
    }
    TutorialProgress::Complete(KEY_PREFIX, *key, StepNumbers());
    // Must come before CheckTutorial, which may start the next step at once or wait for popups to
    // close. Unsubscribing afterwards would remove the subscription just made, and the tutorial
    // would stop there.
    UnsubscribeEvents();
    GameScene::SetGameState(GameState::Playing);
    CheckTutorial();
}

void GameSceneTutorial::UnsubscribeEvents() {
    GameEvents::OnAllPopupClosed.Remove(this, &GameSceneTutorial::OnAllPopupClosedCheck);
    GameEvents::OnMerge.Remove(this, &GameSceneTutorial::CompleteCurrent);
    GameEvents::OnItemSpawn.Remove(this, &GameSceneTutorial::CompleteCurrent);
}

void GameSceneTutorial::SubscribeMerge() {
    GameEvents::OnMerge.Remove(this, &GameSceneTutorial::CompleteCurrent);
    GameEvents::OnMerge.Add(this, &GameSceneTutorial::CompleteCurrent);
}

void GameSceneTutorial::SubscribeSpawn() {
    GameEvents::OnItemSpawn.Remove(this, &GameSceneTutorial::CompleteCurrent);
    GameEvents::OnItemSpawn.Add(this, &GameSceneTutorial::CompleteCurrent);
}

// Ends through the OnMerge event, so the spotlight gets no completion callback. The source item is
// bound to the target item, and the spotlight is centred between the two cells: points (100, 200)
// and (300, 200) give (200, 200).
void GameSceneTutorial::ShowMergeTutorial(IntPair from, IntPair to, const std::string& localeKey) {
    SubscribeMerge();
    Board* board = MainBoard();
    Cell* source = board ? board->At(from) : nullptr;
    Cell* target = board ? board->At(to) : nullptr;
    if (!source || !target || !source->GetItem() || !target->GetItem()) {
        // With a cell or an item missing the merge cannot be played, so the step counts as done.
        // CompleteCurrent then checks again, and several such steps in a row are passed over in
        // nested calls.
        CompleteCurrent();
        return;
    }
    source->GetItem()->SetForceTarget(target->GetItem());
    source->GetItem()->SetSkipCondition(true);
    const std::optional<eng::Vec2> a = CellPoint(source), b = CellPoint(target);
    // Without the cell views there is no spotlight, but the subscription is already in place, so a
    // merge still completes the step.
    if (!a || !b) return;
    UI_Focus* focus = CreateFocus((*a + *b) * 0.5f, localeKey, MERGE_RADIUS, CharacterAnimState::A_Idle01,
                                  std::nullopt, {});
    if (!focus) return;
    focus->SetFocusHit(false);
    focus->SetPointer(*a, *b, PointerAnimation::Idle);
}

// Works like ShowMergeTutorial with one cell and the OnItemSpawn event. A cell without an item
// completes the step at once, while a missing view costs only the spotlight.
void GameSceneTutorial::ShowSpawnTutorial(IntPair cellIndex, const std::string& localeKey) {
    SubscribeSpawn();
    Cell* cell = MainBoard() ? MainBoard()->At(cellIndex) : nullptr;
    if (!cell || !cell->GetItem()) {
        CompleteCurrent();
        return;
    }
    cell->GetItem()->SetSkipCondition(true);
    const std::optional<eng::Vec2> point = CellPoint(cell);
    if (!point) return;
    UI_Focus* focus =
        CreateFocus(*point, localeKey, SPAWN_RADIUS, CharacterAnimState::A_Idle01, std::nullopt, {});
    if (!focus) return;
    focus->SetFocusHit(false);
    focus->SetPointer(*point, PointerAnimation::Touch1);
}

void GameSceneTutorial::ShowOrderCompleteTutorial() {
    // The item the merges made may be handed in (in the tutorial only flagged items count as on the board).
    if (Cell* cell = MainBoard() ? MainBoard()->At(5, 4) : nullptr)
        if (cell->GetItem()) cell->GetItem()->SetSkipCondition(true);
    // The order is looked up before the board input goes off, so a missing order never locks the board.
    std::shared_ptr<Order> order = TutorialOrder();
    // The step is not marked as completed here, so it stays pending and a later CheckTutorial
    // tries it again.
    if (!order || !order->Object()) {
        eng::Log::Warning("[GameSceneTutorial] the order step has no order card");
        GameScene::SetGameState(GameState::Playing);
        return;
    }
    // Input stays off during the wait for the card. OrderFocusAsync turns it on again when it is
    // cancelled, when the card or the spotlight is missing, or after the tap if no popup is open.
    InputController::AllowInput = false;
    // Raised after the item is flagged, so that listeners already see the flag.
    GameEvents::OnSetItem.Raise();
    Main::StartRoutine(OrderFocusAsync(order, _life.Token()));
}

eng::Task<> GameSceneTutorial::OrderFocusAsync(std::shared_ptr<Order> order, eng::CancellationToken token) {
    // The strip re-sorts once the order can be handed in: the spotlight waits until its card stands still.
    std::weak_ptr<Order> weakOrder = order;
    // Only the weak reference is kept across the frames, so the waiting routine does not keep a
    // removed order alive.
    order.reset();
    std::optional<eng::Vec2> last;
    int still = 0;
    const double start = eng::Time::TimeSinceStart();
    try {
        // The frames must be still in a row. The first has nothing to compare with and counts 0,
        // so the loop ends on the fourth frame at the earliest. A shift from 100.0 to 100.3 on an
        // axis counts as still, while one to 101.0 sets the count back to 0.
        while (still < CARD_STILL_FRAMES && eng::Time::TimeSinceStart() - start < CARD_SETTLE_LIMIT) {
            co_await eng::NextFrame(token);
            std::shared_ptr<Order> o = weakOrder.lock();
            OrderCellObject* card = o ? o->Object() : nullptr;
            // The order or its card went away during the wait. The same lookup after the loop
            // deals with it, giving input and the Playing state back.
            if (!card) break;
            const eng::Vec2 now = TutorialFocus::ScreenCentreOf(card->GetTransform());
            still =
                last && std::abs(now.x - last->x) < 0.5f && std::abs(now.y - last->y) < 0.5f ? still + 1 : 0;
            last = now;
        }
    } catch (const eng::OperationCanceledException&) {
        InputController::AllowInput = true;
        co_return;
    }
    std::shared_ptr<Order> o = weakOrder.lock();
    OrderCellObject* card = o ? o->Object() : nullptr;
    if (!card) {
        InputController::AllowInput = true;
        GameScene::SetGameState(GameState::Playing);
        co_return;
    }
    const eng::Vec2 t = TutorialFocus::ScreenCentreOf(card->GetTransform());
    UI_Focus* focus = CreateFocus(t, "tutorial_msg_5", ORDER_RADIUS, CharacterAnimState::B_Happy,
                                  eng::Vec2{0, -400}, _life.Guarded([this, weakOrder] {
                                      // The order is handed in before the step is completed, since
                                      // CompleteCurrent may start the next step at once. If the
                                      // order is gone by the time of the tap, the step is
                                      // completed all the same.
                                      if (std::shared_ptr<Order> done = weakOrder.lock())
                                          if (OrderManager* manager = Main::Order())
                                              manager->CompleteOrder(done);
                                      CompleteCurrent();
                                      // A popup the completion opened (a new wave's customer quest) keeps the
                                      // board input off.
                                      UIManager* ui = Main::UI();
                                      if (!ui || !ui->UIOpened()) InputController::AllowInput = true;
                                  }));
    if (!focus) {
        InputController::AllowInput = true;
        co_return;
    }
    focus->SetFocusHit(true);
    focus->SetPointer(t, PointerAnimation::Touch1);
}

void GameSceneTutorial::ShowGoMetaTutorial() {
    UI_GameScene* screen = BoardScreen();
    UI_OrderList* list = screen ? screen->OrderList() : nullptr;
    if (!list) return;
    eng::CancellationToken token = _life.Token();
    // The callback may run after the scroll, when this tutorial has ended. The token is therefore
    // tested before anything else, and the screen, strip and button are looked up anew instead of
    // being captured.
    list->ScrollFirst([this, token] {
        if (token.IsCancellationRequested()) return;
        UI_GameScene* current = BoardScreen();
        UI_OrderList* strip = current ? current->OrderList() : nullptr;
        UI_SceneButton* button = strip ? strip->GoMetaButton() : nullptr;
        if (!button) return;
        const eng::Vec2 t = TutorialFocus::ScreenCentreOf(button->GetTransform());
        UI_Focus* focus = CreateFocus(t, "tutorial_msg_7", GO_META_RADIUS, CharacterAnimState::A_Idle01,
                                      eng::Vec2{0, -300}, _life.Guarded([this] {
                                          if (GameScene* scene = GameScene::Current())
                                              scene->LeaveTrigger = GO_META_TRIGGER;
                                          // Marks the step directly instead of through
                                          // CompleteCurrent, which would check again and could
                                          // start the item collection step on the board that is
                                          // about to be left. The unsubscribing, the Playing state
                                          // and the closing of the spotlight are done here for the
                                          // same reason.
                                          SetCompleted(Keys::GO_META);
                                          TutorialFocus::StepComplete(9, Keys::GO_META, INTRO_TYPE, false);
                                          UnsubscribeEvents();
                                          GameScene::SetGameState(GameState::Playing);
                                          if (UIManager* ui = Main::UI()) ui->CloseFocus();
                                          if (SceneManagerEx* scenes = Main::Scene())
                                              scenes->SwitchAsync(MetaScene::SCENE_NAME);
                                      }));
        if (!focus) return;
        focus->SetFocusHit(true);
        focus->SetPointer(t, PointerAnimation::Touch1);
    });
}

void GameSceneTutorial::ShowItemCollectionTutorial() {
    UI_GameScene* screen = BoardScreen();
    if (!screen || !screen->OrderList()) return;
    OrderCellObject* card = FirstCard();
    OrderMergeItemCell* slot = card ? card->FirstCell() : nullptr;
    if (!slot) return;
    const eng::Vec2 t = TutorialFocus::ScreenCentreOf(slot->GetTransform());
    // Holds the item's group in x and its value in y, the two parts ItemName builds its key from.
    const IntPair item = slot->GroupValue;
    UI_Focus* focus = TutorialFocus::CreateFocusWithText(
        t, Formatted("tutorial_collection_check", ItemName(item.x, item.y)), ITEM_INFO_RADIUS,
        CharacterAnimState::A_Idle01, eng::Vec2{0, -400},
        _life.Guarded([this, slotRef = eng::WeakRef<OrderMergeItemCell>(slot)] {
            // The information popup is opened first. CheckTutorial, called from CompleteCurrent,
            // then finds a popup open and puts the next step off until it is closed, which leaves
            // the screen free for the merge hint. The slot is held weakly because its card may be
            // gone by the time of the tap.
            if (OrderMergeItemCell* s = slotRef.Get()) s->ShowItemInfo();
            CompleteCurrent();
            ShowItemCollectionMergeTutorial();
        }));
    if (!focus) return;
    focus->SetFocusHit(true);
    focus->SetPointer(t, PointerAnimation::Touch1);
}

void GameSceneTutorial::ShowItemCollectionMergeTutorial() {
    UIManager* ui = Main::UI();
    std::vector<UI_Popup*> open = ui ? ui->OpenPopups() : std::vector<UI_Popup*>{};
    eng::GameObject* cells = nullptr;
    // Searches from the last opened popup backwards, so the one just opened is found before older
    // ones. Finding the cells also proves that ui is not null, which the code below relies on.
    for (auto it = open.rbegin(); it != open.rend() && !cells; ++it)
        cells = Extensions::FindChild((*it)->GetGameObject(), ITEM_INFO_CELLS);
    if (!cells) return;
    std::vector<eng::Transform*> levels;
    for (int i = 0; i < cells->GetTransform().ChildCount(); ++i)
        if (eng::Transform* child = cells->GetTransform().GetChild(i);
            child && child->GetGameObject()->ActiveSelf())
            levels.push_back(child);
    // Both cells of the pair must exist: with indexes 2 and 3, at least four active cells are
    // needed. With fewer, the hint is left out, and nothing is lost because its step is already
    // completed.
    if (levels.size() <= MERGE_HINT_CELL + 1) return;
    const eng::Vec2 a = TutorialFocus::ScreenPointOf(*levels[MERGE_HINT_CELL]);
    const eng::Vec2 b = TutorialFocus::ScreenPointOf(*levels[MERGE_HINT_CELL + 1]);
    UI_Focus* focus = ui->OpenFocus<UI_Focus>();
    if (!focus) return;
    const float k = TutorialFocus::ReferenceToScreen();
    // The offsets are scaled by k to suit the screen. With the cells' midpoint at (400, 600) and k
    // at 0.5, the spotlight's centre is (400, 675) and the message sits at (400, 525).
    const eng::Vec2 centre = (a + b) * 0.5f + eng::Vec2{0, 150 * k};
    FocusTarget request;
    request.Target = centre;
    request.Radius = MERGE_HINT_RADIUS;
    // The item-information step is already done: this spotlight only explains and ends the intro.
    request.OnComplete = [] { TutorialFocus::TutorialComplete(); };
    request.Msg = FocusMsg{Formatted("tutorial_collection_merge", ItemName(HINT_GROUP, HINT_FROM_LEVEL),
                                     ItemName(HINT_GROUP, HINT_FROM_LEVEL + 1)),
                           CharacterAnimState::A_Idle01, centre + eng::Vec2{0, -300 * k}};
    focus->SetFocus(request);
    focus->SetMergeTuto(true);
    focus->SetCanClose(true);
}

void GameSceneTutorial::UnlockInventory() {
    UI_GameScene* screen = BoardScreen();
    UI_GameBottom* bottom = screen ? screen->GameBottom() : nullptr;
    UI_InventoryButton* button = bottom ? bottom->InventoryButton() : nullptr;
    if (!button) {
        eng::Log::Warning("[GameSceneTutorial] no inventory button to unlock");
        return;
    }
    eng::GameObject* go = button->GetGameObject();
    // The scale is set to zero before the button is activated, so it takes its place in the layout
    // without being seen. The layout is then rebuilt at once, so that the later spotlight is aimed
    // at the button's settled position.
    go->GetTransform().SetLocalScale({0, 0, 0});
    go->SetActive(true);
    eng::Canvas::ForceUpdateCanvases();
    if (eng::RectTransform* rect = bottom->LayoutRect()) eng::LayoutRebuilder::ForceRebuild(rect);
    Main::StartRoutine(RevealInventoryButtonAsync(_life.Token()));
}

eng::Task<> GameSceneTutorial::RevealInventoryButtonAsync(eng::CancellationToken token) {
    try {
        co_await eng::Delay(BAG_REVEAL_DELAY, token);
    } catch (const eng::OperationCanceledException&) {
        co_return;
    }
    // The screen is looked up again after the delay, since it may have been replaced meanwhile and
    // a pointer from before the wait could be stale.
    UI_GameScene* screen = BoardScreen();
    UI_GameBottom* bottom = screen ? screen->GameBottom() : nullptr;
    UI_InventoryButton* button = bottom ? bottom->InventoryButton() : nullptr;
    if (!button) co_return;
    eng::Tweens::Scale(button->GetTransform(), 1.0f, BAG_POP_SECONDS).SetEase(eng::Ease::OutBack);
    const eng::Vec2 t = TutorialFocus::ScreenCentreOf(button->GetTransform());
    UI_Focus* focus = CreateFocus(
        t, "tutorial_bag", BAG_RADIUS, CharacterAnimState::A_Idle01, eng::Vec2{0, 300}, _life.Guarded([this] {
            // Counted before the popup is opened, so that NewTopPopup can tell the inventory from
            // popups that were open already.
            const size_t before = OpenCount();
            if (UI_InventoryButton::openInventory)
                UI_InventoryButton::openInventory();
            else
                eng::Log::Warning("[GameSceneTutorial] no inventory popup to open");
            TutorialFocus::StepComplete(1, Keys::UNLOCK_INVENTORY, INVENTORY_TYPE, false);
            UI_Popup* inventory = NewTopPopup(before);
            if (!inventory) {
                // Without the popup the bag is open all the same.
                CompleteCurrent();
                return;
            }
            // A popup without open animations is open already; its completion would never come.
            if (inventory->GetState() == UI_Popup::State::Open) {
                ShowInventoryTutorial(inventory);
                return;
            }
            // The popup may be destroyed before its opening animation ends, so the callback holds
            // it weakly and does nothing if it is gone.
            eng::WeakRef<UI_Popup> ref(inventory);
            inventory->OnOpenCompleted().Add(this, _life.Guarded([this, ref] {
                if (UI_Popup* p = ref.Get()) ShowInventoryTutorial(p);
            }));
        }));
    if (!focus) co_return;
    focus->SetFocusHit(true);
    focus->SetPointer(t, PointerAnimation::Touch1);
    focus->SetCanClose(true);
}

void GameSceneTutorial::ShowInventoryTutorial(UI_Popup* inventory) {
    if (!inventory) return;
    // Clears an earlier handler of this object first, so that closing the popup completes one step
    // and not two. The step is completed on closing, whether or not the spotlight below could be
    // opened.
    inventory->OnClosed().Remove(this);
    inventory->OnClosed().Add(this, _life.Guarded([this] { CompleteCurrent(); }));
    TutorialFocus::StartTutorial(SHOW_INVENTORY);
    UIManager* ui = Main::UI();
    UI_Focus* focus = ui ? ui->OpenFocus<UI_Focus>() : nullptr;
    if (!focus) return;
    eng::RectTransform* body = inventory->LayoutRect();
    const eng::Vec2 centre =
        TutorialFocus::ScreenPointOf(body ? body->GetTransform() : inventory->GetTransform());
    FocusTarget request;
    request.Target = centre;
    request.Radius = INVENTORY_RADIUS;
    // Focusing and skipping both report step 2 and differ only in the last argument, which is true
    // for a skip. Neither completes UNLOCK_INVENTORY; that is left to the closing of the popup.
    request.OnFocus = [] { TutorialFocus::StepComplete(2, SHOW_INVENTORY, INVENTORY_TYPE, false); };
    request.OnSkip = [] { TutorialFocus::StepComplete(2, SHOW_INVENTORY, INVENTORY_TYPE, true); };
    request.Msg = FocusMsg{TutorialFocus::GeneralText("unlock_msg_inven"), CharacterAnimState::FB_Happy,
                           centre + eng::Vec2{0, -200 * TutorialFocus::ReferenceToScreen()}};
    focus->SetFocus(request);
    focus->SetFocusHit(true);
    focus->SetCanClose(true);
}

void GameSceneTutorial::ShowDailyQuestTutorial() {
    UIManager* ui = Main::UI();
    UI_Dialogue* dialogue = ui ? ui->OpenPopup<UI_Dialogue>() : nullptr;
    // Shared by both ways out: it runs when the dialogue closes, or at once if there is none, so
    // the daily quest is shown in either case.
    std::function<void()> finish = _life.Guarded([this] {
        // Marked before the daily quest is shown, so a check made from there no longer finds this
        // step. As it is the last in the list, CompleteCurrent below normally finds nothing
        // pending and just sets Playing.
        SetCompleted(Keys::DAILY_QUEST_TUTORIAL);
        UiServices::ShowDailyQuest();
        CompleteCurrent();
        TutorialFocus::StepComplete(1, Keys::DAILY_QUEST_TUTORIAL, DAILY_QUEST_TYPE, false);
    });
    if (!dialogue) {
        finish();
        return;
    }
    dialogue->OnClosed().Add(this, finish);
    dialogue->Set(DAILY_QUEST_DIALOGUE);
}

// Fills two static hooks: one lets GameScene create the tutorial through its interface, the other
// lets the inventory button ask whether it is unlocked. The second reads the completion mark of
// UNLOCK_INVENTORY, so the button counts as locked until that step is completed.
void GameSceneTutorial::Install() {
    GameScene::makeTutorial = [](GameScene&) -> std::unique_ptr<IGameSceneTutorial> {
        return std::make_unique<GameSceneTutorial>();
    };
    UI_InventoryButton::isInventoryUnlocked = [] { return IsCompleted(Keys::UNLOCK_INVENTORY); };
}
