/*
 * Ties a saved event record to a board model, its touch controller and the widgets around them.
 * Set keeps or rebuilds the model, opens an analytics session and starts a delayed set-up that
 * builds the views and then lets presses through. A handed-in item passes from TryGetMissionItem
 * to SubmitMissionItem, which saves progress and reward before the flight animation; rows and
 * slider are then redrawn from the record. The next mission index steers all this: 0 to 6 name a
 * mission, 7 means the total reward is due, 8 that it was claimed.
 */
#include "miniboard/screens/UI_MiniBoard_Board.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "board/orders/OrderMergeItemCell.h"
#include "board/scene/GameContentsManager.h"
#include "data/DataManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Clock.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "engine/world/Camera.h"
#include "frame/assets/GameResLoader.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/Styles.h"
#include "frame/utilities/TimeUtilities.h"
#include "hud/ItemCollector.h"
#include "miniboard/input/MiniBoard_InputController.h"
#include "miniboard/model/MiniBoard_Board.h"
#include "miniboard/model/MiniBoard_Item.h"
#include "miniboard/screens/MiniBoardScreens.h"
#include "miniboard/screens/UI_MiniBoard_Board_MissionCell.h"
#include "miniboard/screens/UI_MiniBoard_GenerateButton.h"
#include "miniboard/views/MiniBoard_BoardObject.h"
#include "miniboard/views/MiniBoard_ItemObject.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

namespace {

/// A mission item or board-item reward from its item text and quantity.
RewardItem Reward(RewardType type, const std::string& item, int64_t qty) {
    return RewardItem(type, item, qty);
}

/// The screen point of a world position seen through the game camera.
eng::Vec3 ScreenPointOf(eng::Vec3 world) {
    ScreenManager* screen = Main::Screen();
    eng::Camera* camera = screen ? screen->Camera() : nullptr;
    // Without a screen manager or camera the result is the origin, so a collect effect still gets
    // a start point.
    if (!camera) return {};
    const eng::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y, 0};
}

bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
}

} // namespace

UI_MiniBoard_Board::UI_MiniBoard_Board() = default;
UI_MiniBoard_Board::~UI_MiniBoard_Board() = default;

bool UI_MiniBoard_Board::Initialize() {
    // Set calls this on every opening; when the base returns false, the lookups and button
    // bindings below are skipped.
    if (!UI_Popup::Initialize()) return false;
    eng::GameObject* go = GetGameObject();
    _areaRect = Extensions::FindChild<eng::RectTransform>(go, "Area");
    _boardObject = Extensions::FindChild<MiniBoard_BoardObject>(go, "Board");
    if (auto* cells = Extensions::FindChild(go, "Cells")) _cellRoot = &cells->GetTransform();
    _progressSlider = Extensions::FindChild<eng::Slider>(go, "slider_Progress");
    _totalRewardButton = Extensions::FindChild<UI_Button>(go, "button_TotalReward");
    _totalReward = Extensions::FindChild<UI_Image>(go, "image_TotalReward");
    _collectionButton = Extensions::FindChild<UI_Button>(go, "button_Collection");
    _buttonPackage = Extensions::FindChild<UI_Button>(go, "button_Package");
    _generateButton = Extensions::FindChild<UI_MiniBoard_GenerateButton>(go, "button_Generate");
    _remainTimeText = Extensions::FindChild<UI_Text>(go, "text_RemainTime");
    if (_collectionButton) _collectionButton->SetEvent(this, &UI_MiniBoard_Board::OnCollectionButton);
    if (_totalRewardButton) _totalRewardButton->SetEvent(this, &UI_MiniBoard_Board::OnTotalReward);
    if (_buttonPackage) _buttonPackage->SetEvent(this, &UI_MiniBoard_Board::OnPackageButton);
    return true;
}

MiniBoardEventPrefs* UI_MiniBoard_Board::EventPrefs() {
    return Prefs::TryGet<MiniBoardEventPrefs>();
}

void UI_MiniBoard_Board::SetCanvas() {
    UI_Popup::SetCanvas();
    if (_canvas) ScreenManager::DrawOnScreenCamera(*_canvas);
}

void UI_MiniBoard_Board::OnEnable() {
    UI_Popup::OnEnable();
    // The board's sprites sort above this popup's camera canvas only inside one world pass.
    eng::UiSystem::SetCameraCanvasesInWorldPass(true);
    // Before the first Set there is no controller yet; Set then subscribes the one it makes.
    if (_controller) _controller->Subscribe();
}

void UI_MiniBoard_Board::OnDisable() {
    // A set-up still in its wait must not build views for a popup that has left the screen.
    _setUpCts.Cancel();
    if (_controller) _controller->Unsubscribe();
    // Taken off the screen without a close (a scene change): the session ends all the same.
    CloseEvent();
    eng::UiSystem::SetCameraCanvasesInWorldPass(false);
    UI_Popup::OnDisable();
}

// The controller works on a raw pointer to the board, so it is shut down and dropped before the
// board lets go of its objects.
void UI_MiniBoard_Board::OnDestroy() {
    _sliderTween.Kill();
    if (_controller) _controller->OnDestroy();
    _controller.reset();
    if (_board) _board->ReleaseObjects();
}

void UI_MiniBoard_Board::Set(MiniBoardEventType eventType) {
    Initialize();
    // The old source is cancelled before it is replaced, so an earlier set-up still waiting ends,
    // and the new one gets a token of its own. Until that one finishes, _setUp stays false and
    // board presses are refused.
    _setUpCts.Cancel();
    _setUpCts = eng::CancellationSource();
    _setUp = false;
    _currentEventType = eventType;
    if (UI_Text* title = Extensions::FindChild<UI_Text>(GetGameObject(), "text_Title"))
        title->SetText(MiniBoardScreens::Title(eventType));
    // The board survives a reopening when both the event type and the saved start date match. A
    // different type, a new start date or an absent record drops it.
    if (_board && (_board->Type != eventType || !EventPrefs() ||
                   _board->StartDate() != EventPrefs()->GetStartDate(eventType))) {
        // The saved event was started afresh since this board was built: its items are no longer saved.
        MiniBoard_InputController::ResetCurrentItem();
        _board->ReleaseObjects();
        _board.reset();
    }
    if (!_board) _board = std::make_shared<MiniBoard_Board>(ROW_COUNT, COLUMN_COUNT, eventType);
    _board->SetObject(_boardObject.Get());
    if (!_controller) {
        // The controller's callback holds the popup weakly: once the popup is gone, the press is
        // refused instead of reaching a dead object.
        eng::WeakRef<UI_MiniBoard_Board> self(this);
        _controller = std::make_unique<MiniBoard_InputController>(_board.get(), [self](eng::Vec2 screen) {
            UI_MiniBoard_Board* popup = self.Get();
            return popup && popup->AcceptsBoardPress(screen);
        });
        // OnEnable may have run while there was no controller to subscribe, so an already active
        // popup makes up for it here. An inactive one is subscribed by OnEnable later.
        if (GetGameObject()->ActiveInHierarchy()) _controller->Subscribe();
    }
    // A controller kept from an earlier opening may still point at the board dropped above, so it
    // is given the current one every time.
    _controller->SetBoard(_board.get());
    _board->ReleaseObjects();
    // A second Set while the popup is open keeps the running session with its id and start counts.
    if (!_sessionOpen) StartEvent();
    SetUpAsync(_setUpCts.Token()).Forget("UI_MiniBoard_Board.Set");
}

// Runs detached from Set, so it checks for itself whether the popup outlived the wait. The steps
// after the wait run without a further suspension, and _setUp is raised last, when board, rows and
// buttons are all in place.
eng::Task<> UI_MiniBoard_Board::SetUpAsync(eng::CancellationToken token) {
    eng::WeakRef<UI_MiniBoard_Board> self(this);
    try {
        co_await eng::Delay(SET_UP_DELAY, token);
    } catch (const eng::OperationCanceledException&) {
        co_return;
    }
    // The weak reference is tested first: if the popup is gone, its _board member must not be
    // read.
    if (!self.Get() || !_board) co_return;
    if (MiniBoard_BoardObject* view = _boardObject.Get()) view->SetPosition(_areaRect.Get());
    _board->GenerateCells();
    GenerateCells();
    if (_generateButton) _generateButton->Set(this);
    if (_totalReward) {
        const IntPair total = TotalReward();
        _totalReward->SetSprite(GameResLoader::BoardItem(total.x, total.y));
    }
    RefreshTotalReward();
    RefreshProgressSlider();
    _setUp = true;
}

void UI_MiniBoard_Board::RefreshTotalReward() {
    // Index 7 still counts as open, since all seven missions are done but the total reward is not
    // yet taken. Claiming it is saved as entry 7, which moves the index to 8 and greys the
    // picture.
    const bool open = NextMissionIndex() <= MISSION_COUNT;
    if (_totalRewardButton) _totalRewardButton->SetActive(open, true);
    if (_totalReward) _totalReward->SetColor(open ? eng::Color{1, 1, 1, 1} : Styles::BUTTONCOLOR_DISABLED);
}

void UI_MiniBoard_Board::Close() {
    // A repeated call while closing or hidden must not start the base close again.
    if (GetState() == State::Hidden || GetState() == State::Closing) return;
    // The exit event goes out while the popup is still intact; the CloseEvent in OnDisable then
    // finds the session closed and does nothing.
    CloseEvent();
    UI_Popup::Close();
}

void UI_MiniBoard_Board::Update() {
    if (GetState() == State::Open || GetState() == State::Opening) UpdateUI();
}

void UI_MiniBoard_Board::UpdateUI() {
    if (!_remainTimeText) return;
    GameContentsManager* contents = Main::GameContents();
    // A missing contents manager counts as no time left, so the popup closes just as it does when
    // the event runs out.
    const TimeSpan remaining = contents ? contents->MiniBoardRemainTime(_currentEventType) : TimeSpan::Zero();
    if (remaining.Ticks <= 0) {
        Close();
        return;
    }
    _remainTimeText->SetText(TimeUtilities::RemainTime(remaining));
}

bool UI_MiniBoard_Board::AcceptsBoardPress(eng::Vec2 screen) const {
    if (!_setUp || !GetGameObject()->ActiveInHierarchy()) return false;
    if (GetState() != State::Open && GetState() != State::Opening) return false;
    UIManager* ui = Main::UI();
    const std::vector<UI_Popup*> open = ui ? ui->OpenPopups() : std::vector<UI_Popup*>{};
    // The last entry of the open list has to be this popup; with another popup opened over it the
    // board gets no presses.
    if (open.empty() || open.back() != this) return false;
    // The board lies on the area; anything else under the finger (a button, another screen) takes it.
    const eng::GameObject* hit = eng::EventSystem::RaycastTop(screen);
    const eng::RectTransform* area = _areaRect.Get();
    // The hit may be a child of the area, so its parents are walked up until the area or the root
    // is reached.
    for (const eng::GameObject* go = hit; go; go = go->Parent())
        if (area && go == area->GetGameObject()) return true;
    // With nothing of the UI under the finger, the press goes to the board as well.
    return hit == nullptr;
}

int UI_MiniBoard_Board::NextMissionIndex() {
    return EventPrefs() ? EventPrefs()->GetNextMissionIndex(_currentEventType) : 0;
}

// The list is cached for one event type, recognised by the group of its first item, and rebuilt
// when the type changes. The returned reference is to that cache, so its contents can change after
// a later Set with another type; copy an entry that must outlive it.
const std::vector<RewardItem>& UI_MiniBoard_Board::GetMissionProperties() {
    if (_missionItems.size() == size_t(MISSION_COUNT) && !_missionItems.empty() &&
        _missionItems.front().group == int(_currentEventType))
        return _missionItems;
    const int t = int(_currentEventType);
    auto item = [t](int value) { return fmt::format("{0}_{1}", t, value); };
    // The item text is group and value, so an event value of 5 gives "5_6" for the first mission.
    // The last three missions ask for the same item, value 10, in quantities of 1, 2 and 3.
    _missionItems = {Reward(RewardType::BoardItem, item(6), 1),  Reward(RewardType::BoardItem, item(7), 1),
                     Reward(RewardType::BoardItem, item(8), 1),  Reward(RewardType::BoardItem, item(9), 1),
                     Reward(RewardType::BoardItem, item(10), 1), Reward(RewardType::BoardItem, item(10), 2),
                     Reward(RewardType::BoardItem, item(10), 3)};
    return _missionItems;
}

const std::vector<RewardItem>& UI_MiniBoard_Board::GetRewardProperties() {
    // These rewards do not depend on the event type, so a full list is enough to reuse it. Their
    // order must follow the missions, because the two lists are paired by index.
    if (_rewardItems.size() == size_t(MISSION_COUNT)) return _rewardItems;
    _rewardItems = {Reward(RewardType::BoardItem, "1_4", 2), Reward(RewardType::BoardItem, "2_4", 2),
                    Reward(RewardType::Dia, "", 80),         Reward(RewardType::BoardItem, "20_3", 2),
                    Reward(RewardType::Dia, "", 120),        Reward(RewardType::BoardItem, "10_3", 2),
                    Reward(RewardType::BoardItem, "30_3", 2)};
    return _rewardItems;
}

void UI_MiniBoard_Board::GenerateCells() {
    const std::vector<RewardItem>& missions = GetMissionProperties();
    const std::vector<RewardItem>& rewards = GetRewardProperties();
    // Unequal lists cannot be paired, so the rows already on screen stay as they are.
    if (missions.size() != rewards.size()) {
        eng::Log::Error("[UI_MiniBoard_Board] Mission & Reward Count Don't Match");
        return;
    }
    std::vector<MissionCellData> rows;
    for (size_t i = 0; i < missions.size(); ++i) {
        MissionCellData row{missions[i], rewards[i], {}};
        // Without the saved record a row keeps its default progress.
        if (EventPrefs()) row.progress = EventPrefs()->GetMissionProgress(_currentEventType, int(i));
        rows.push_back(row);
    }
    // The cells come from rows in mission order, which lets TryGetMissionCell and
    // CompleteMissionEffect use the mission index directly.
    _missionCells = GenerateCellsFromData(0, 0).GenerateUI<MissionCellData, UI_MiniBoard_Board_MissionCell>(
        rows, _cellRoot,
        [](const MissionCellData& row, UI_MiniBoard_Board_MissionCell* cell) { cell->Set(row); });
}

std::optional<RewardItem> UI_MiniBoard_Board::GetCurrentMissionItem() {
    const std::vector<RewardItem>& missions = GetMissionProperties();
    const int index = NextMissionIndex();
    if (index >= 0 && size_t(index) < missions.size()) return missions[size_t(index)];
    return std::nullopt;
}

bool UI_MiniBoard_Board::ValidateItem(const MiniBoard_Item* item) const {
    if (!item) {
        eng::Log::Error("[UI_MiniBoard_Board] Item is null");
        return false;
    }
    if (!item->ItemObject()) {
        eng::Log::Error("[UI_MiniBoard_Board] ItemObject is null");
        return false;
    }
    return true;
}

bool UI_MiniBoard_Board::IsItemMatchMission(const MiniBoard_Item& item, const RewardItem& mission) {
    return item.Group() == mission.group && item.Value() == mission.value;
}

// Checks the view, the current mission, the match and the target cell in turn; the first failure
// ends the hand-in with the item left on the board.
void UI_MiniBoard_Board::TryGetMissionItem(MiniBoard_Item* item) {
    if (!ValidateItem(item)) return;
    const std::optional<RewardItem> mission = GetCurrentMissionItem();
    if (!mission || !mission->IsValid()) {
        eng::Log::Error("[UI_MiniBoard_Board] Current mission is invalid");
        return;
    }
    if (!IsItemMatchMission(*item, *mission)) {
        eng::Log::WarningF("[UI_MiniBoard_Board] Item mismatch - Expected: {0}_{1}, Got: {2}_{3}",
                           mission->group, mission->value, item->Group(), item->Value());
        return;
    }
    const int index = NextMissionIndex();
    UI_MiniBoard_Board_MissionCell* cell = nullptr;
    eng::Vec3 position{};
    if (!TryGetMissionCell(index, cell, position)) return;
    // Shared ownership keeps the item alive through the animation, during which the board no
    // longer holds it. The mission is passed by value for the same reason, as the cached list may
    // be rebuilt meanwhile.
    SubmitMissionItem(item->shared_from_this(), index, position, *mission)
        .Forget("UI_MiniBoard_Board.SubmitMissionItem");
}

// Both outputs are cleared first, so after a failure the caller sees a null cell and a zero
// position. The position is the world position of the mission picture, which the item flies to.
bool UI_MiniBoard_Board::TryGetMissionCell(int index, UI_MiniBoard_Board_MissionCell*& cell,
                                           eng::Vec3& position) {
    cell = nullptr;
    position = {};
    if (index < 0 || size_t(index) >= _missionCells.size()) {
        eng::Log::ErrorF("[UI_MiniBoard_Board] Invalid mission index: {0}", index);
        return false;
    }
    cell = _missionCells[size_t(index)];
    const eng::Transform* picture = cell ? cell->MissionCell() : nullptr;
    if (!cell || !picture) {
        eng::Log::ErrorF("[UI_MiniBoard_Board] Mission cell at index {0} is null", index);
        cell = nullptr;
        return false;
    }
    position = picture->Position();
    return true;
}

bool UI_MiniBoard_Board::TryGetReward(int index, RewardItem& reward) {
    reward = RewardItem{};
    reward.rewardType = RewardType::None;
    const std::vector<RewardItem>& rewards = GetRewardProperties();
    if (index < 0 || size_t(index) >= rewards.size()) {
        eng::Log::ErrorF("[UI_MiniBoard_Board] Reward index out of range: {0}", index);
        return false;
    }
    reward = rewards[size_t(index)];
    if (!reward.IsValid()) {
        eng::Log::ErrorF("[UI_MiniBoard_Board] Reward at index {0} is invalid", index);
        return false;
    }
    return true;
}

// Everything up to the await runs in one go: checks, saved progress, reward, analytics, then
// detaching the item. What follows the await is display alone, so closing the popup during the
// flight loses nothing that was earned.
eng::Task<> UI_MiniBoard_Board::SubmitMissionItem(std::shared_ptr<MiniBoard_Item> item, int index,
                                                  eng::Vec3 targetPosition, RewardItem mission) {
    if (!item || !EventPrefs()) co_return;
    const MiniBoardEventType type = _currentEventType;
    // The count includes this item before it is saved. For a quantity of 3 with 1 handed in, count
    // is 2 and the mission goes on; with 2 handed in it is 3 and the mission completes.
    const int count = EventPrefs()->GetMissionProgress(type, index).currentMissionCount + 1;
    const bool completed = count >= mission.qty;
    // Everything that can refuse is asked first: a refused hand-in changes nothing.
    RewardItem reward;
    if (completed && !TryGetReward(index, reward)) co_return;
    MiniBoard_ItemObject* view = item->ItemObject();
    if (!view) co_return;

    EventPrefs()->AddMissionProgress(type, index);
    if (completed) {
        // The snapshot of the finished step is read before SetCurrentSnapShot replaces it further
        // down; in the other order the step would report no merges, spawns or time.
        const InfoSnapShot step = EventPrefs()->GetCurrentSnapShot(type);
        EventPrefs()->SetMissionProgress(type, index, true);
        EventPrefs()->SetBasicRewardReceived(type, index, true);
        if (DataManager* data = Main::Data()) data->AddRewardItem(reward);
        if (EventManager* events = Main::Event()) {
            const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
            const int merges = log ? log->GetCumulativeCount(GameActionType::MINIBOARD_MERGE, "") : 0;
            const int spawns = log ? log->GetCumulativeCount(GameActionType::MINIBOARD_ITEM_SPAWN, "") : 0;
            eng::Json properties = eng::Json::object();
            properties["step_index"] = index;
            // Kept in a named value because items() refers to the object it is called on, which
            // has to live as long as the loop.
            const eng::Json rewardProperties = events->GetRewardDictionary(reward);
            for (const auto& [key, value] : rewardProperties.items())
                properties[key] = value;
            // The log counts are running totals, so the step's share is the difference: 40 merges
            // now against 25 in the snapshot gives 15.
            properties["step_merge_count"] = merges - step.mergeCount;
            properties["step_spawn_count"] = spawns - step.spawnCount;
            // A snapshot without a start time reports zero seconds instead of a span counted from
            // tick zero.
            properties["step_duration_sec"] = step.startTicks > 0 ? SecondsSince(step.startTicks) : 0.0;
            events->SendEvent("te_miniboard_reward_claim", properties);
        }
        // The next step's merges, spawns and time are measured from here.
        EventPrefs()->SetCurrentSnapShot(type);
    }
    // The item leaves the board: no selection, no finger and no controller may hold on to it.
    if (MiniBoard_InputController::CurrentObject() == view) MiniBoard_InputController::ResetCurrentItem();
    // Unlinked before OnRemoved, so the model's removal finds no view attached and the local view
    // pointer can still play the flight.
    item->SetItemObject(nullptr);
    item->OnRemoved();
    eng::WeakRef<UI_MiniBoard_Board> self(this);
    try {
        co_await view->SubmitItem(targetPosition);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("[UI_MiniBoard_Board] Submit animation failed: ") + e.what());
        co_return;
    }
    // The popup may have been destroyed during the flight; its cells and slider are not touched
    // then.
    if (!self.Get()) co_return;
    if (completed) {
        CompleteMissionEffect(index, reward);
    } else {
        GenerateCells();
        GameEvents::OnMiniBoardUpdated.Raise();
    }
}

// The collect effect starts at the old reward cell, so its position is read before GenerateCells
// replaces the cell list. The slider comes last and reads the index already advanced by the saved
// completion.
void UI_MiniBoard_Board::CompleteMissionEffect(int index, const RewardItem& reward) {
    if (index >= 0 && size_t(index) < _missionCells.size())
        if (UI_MiniBoard_Board_MissionCell* cell = _missionCells[size_t(index)])
            if (const eng::Transform* rewardCell = cell->RewardCellTransform())
                ItemCollector::Collect(reward, ScreenPointOf(rewardCell->Position()), true);
    GenerateCells();
    GameEvents::OnMiniBoardUpdated.Raise();
    AnimateProgressSlider();
}

void UI_MiniBoard_Board::RefreshProgressSlider() {
    // A tween still running would overwrite the value set next.
    _sliderTween.Kill();
    // The cast comes before the division, as 3 / 7 in integers would be 0 instead of about 0.43.
    // Setting without notice keeps the slider's change listeners quiet.
    if (_progressSlider) _progressSlider->SetValueWithoutNotify(float(NextMissionIndex()) / MISSION_COUNT);
}

void UI_MiniBoard_Board::AnimateProgressSlider() {
    AnimateProgressSliderAsync().Forget("UI_MiniBoard_Board.AnimateProgressSlider");
}

eng::Task<> UI_MiniBoard_Board::AnimateProgressSliderAsync() {
    if (!_progressSlider) co_return;
    const float target = float(NextMissionIndex()) / MISSION_COUNT;
    if (NearlyEqual(_progressSlider->Value(), target)) co_return;
    _sliderTween.Kill();
    // The handle is kept in a member so that a refresh, a newer animation or OnDestroy can stop
    // it. OutBack runs slightly past the target before settling on it.
    _sliderTween = eng::Tweens::SliderValue(*_progressSlider, target, SLIDER_ANIM_DURATION)
                       .SetEase(eng::Ease::OutBack)
                       .SetLink(GetGameObject());
    co_await Extensions::ToAwaitable(_sliderTween);
}

void UI_MiniBoard_Board::OnTotalReward() {
    const int index = int(_missionCells.size());
    const IntPair total = TotalReward();
    // Paid out when all seven rows exist and the next index is exactly 7. Earlier, before the rows
    // are built, or after the claim at index 8, a press shows the item's collection instead.
    if (NextMissionIndex() != index || index != MISSION_COUNT) {
        if (OrderMergeItemCell::openItemCollection) OrderMergeItemCell::openItemCollection(total);
        return;
    }
    // An event value of 5 gives the item "305_1".
    const RewardItem reward(fmt::format("{0}_{1}", total.x, total.y), 1);
    if (DataManager* data = Main::Data()) data->AddRewardItem(reward);
    if (_totalRewardButton) {
        _totalRewardButton->SetActive(false, true);
        ItemCollector::Collect(reward, ScreenPointOf(_totalRewardButton->GetTransform().Position()), true);
    }
    if (EventPrefs()) {
        // Entry 7 lies one past the last mission, 6, and records the claim; with it saved, a
        // second press fails the check above.
        EventPrefs()->SetMissionProgress(_currentEventType, MISSION_COUNT, true);
        EventPrefs()->SetBasicRewardReceived(_currentEventType, MISSION_COUNT, true);
    }
    // Runs after the save, since it decides from the next mission index.
    RefreshTotalReward();
    AnimateProgressSlider();
}

void UI_MiniBoard_Board::OnCollectionButton() {
    MiniBoardScreens::OpenCollectionBook(_currentEventType);
}

void UI_MiniBoard_Board::OnPackageButton() {
    MiniBoardScreens::OpenPackage(_currentEventType);
}

double UI_MiniBoard_Board::SecondsSince(int64_t ticks) const {
    // A tick is 100 nanoseconds, so 25,000,000 ticks make 2.5 seconds; dividing as double keeps
    // the fraction.
    return double(eng::UtcClock::NowTicks() - ticks) / double(TICKS_PER_SECOND);
}

// Built afresh for enter and for exit, so board items and progress show the state at each moment.
// An absent record or board gives false, zero or an empty list.
eng::Json UI_MiniBoard_Board::SessionProperties() {
    eng::Json properties = eng::Json::object();
    properties["session_id"] = _sessionId;
    properties["is_first_session"] = EventPrefs() && EventPrefs()->IsFirstSession(_currentEventType);
    properties["board_items"] = _board ? _board->GetItemsInBoard() : std::vector<std::string>{};
    properties["current_progress"] =
        EventPrefs() ? EventPrefs()->GetCompletedMissionCount(_currentEventType) : 0;
    properties["is_total_reward_claimed"] = MISSION_COUNT < NextMissionIndex();
    return properties;
}

void UI_MiniBoard_Board::StartEvent() {
    _sessionOpen = true;
    _sessionId = eng::Guid::NewText();
    // The merge and spawn totals at entry are the base that CloseEvent subtracts; without a log
    // they stay at the snapshot's defaults.
    _snapShot = InfoSnapShot{};
    _snapShot.startTicks = eng::UtcClock::NowTicks();
    if (const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) {
        _snapShot.mergeCount = log->GetCumulativeCount(GameActionType::MINIBOARD_MERGE, "");
        _snapShot.spawnCount = log->GetCumulativeCount(GameActionType::MINIBOARD_ITEM_SPAWN, "");
    }
    if (EventManager* events = Main::Event()) events->SendEvent("te_miniboard_enter", SessionProperties());
}

void UI_MiniBoard_Board::CloseEvent() {
    // Both Close and OnDisable come here, and the flag lets the first of them send the exit event.
    if (!_sessionOpen) return;
    _sessionOpen = false;
    if (EventManager* events = Main::Event()) {
        eng::Json properties = SessionProperties();
        const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
        const int merges = log ? log->GetCumulativeCount(GameActionType::MINIBOARD_MERGE, "") : 0;
        const int spawns = log ? log->GetCumulativeCount(GameActionType::MINIBOARD_ITEM_SPAWN, "") : 0;
        properties["session_duration"] = SecondsSince(_snapShot.startTicks);
        properties["session_merge_count"] = merges - _snapShot.mergeCount;
        properties["session_item_spawn_count"] = spawns - _snapShot.spawnCount;
        events->SendEvent("te_miniboard_exit", properties);
    }
    // Cleared after the exit event is built, so enter and exit of a first session both report it
    // as the first.
    if (EventPrefs()) EventPrefs()->SetFirstSession(_currentEventType, false);
}
