/*
 * Decides when extra game content opens and leads the player through it: energy booster levels,
 * the bubble tutorial and the scheduled mini-board event. Item registrations, scene changes and
 * day changes trigger the checks, while CheckBubbleTutorial is called with a cell. Progress is
 * kept as flags in the simple flags record, read and written through IsUnlockedContents and
 * UnlockContents. Everything on screen goes through the guide host or an opening hook, and the
 * guides do not start without a host. The bubble tutorial spans two spotlights and a frame's wait,
 * so its running flag and the host's item watch must end together, in EndBubbleTutorial.
 */
#include "board/scene/GameContentsManager.h"

#include <algorithm>
#include <cctype>

#include "board/scene/ContentGuideHost.h"
#include "board/scene/FocusTarget.h"
#include "data/LoadTable.h"
#include "data/MiniBoardEventScheduleSO.h"
#include "data/MiniBoardScheduleProperty.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/MetaPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocaleTable.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneBase.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Enums.h"

namespace {

constexpr const char* BOOSTER_TUTORIAL_TYPE = "energy_booster";
constexpr const char* BUBBLE_TUTORIAL_TYPE = "bubble";
constexpr const char* BUBBLE_LOCK_KEY = "tutorial_bubble_lock";
constexpr const char* BUBBLE_UNLOCK_KEY = "tutorial_bubble_unlock";
constexpr const char* BUBBLE_REMOVED_TEXT = "bubble_tutorial_removed";
constexpr const char* BOOSTER_MESSAGE = "unlock_msg_energybooster";
constexpr float BOOSTER_FOCUS_RADIUS = 300;
constexpr float BUBBLE_FOCUS_RADIUS = 350;
// The shifts are added to the spotlight's point: with a target at (900, 700), the booster message
// goes to (400, 300).
const eng::Vec2 BOOSTER_MESSAGE_SHIFT{-500, -400};
const eng::Vec2 BUBBLE_MESSAGE_SHIFT{0, 400};
constexpr int TOAST_ORDER = 10;

// Without a loaded log the item counts as not registered, so the booster checks simply wait for a
// later event.
bool IsRegistered(int group, int value) {
    const ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
    return log && log->IsRegisteredItem(group, value);
}

} // namespace

GameContentsManager::GameContentsManager() = default;

// The event lists are shared and would otherwise keep calling into this object after it is gone.
GameContentsManager::~GameContentsManager() {
    GameEvents::OnSceneChanged.RemoveAllOf(this);
    GameEvents::OnDayPassed.RemoveAllOf(this);
    GameEvents::OnItemRegistered.RemoveAllOf(this);
}

bool GameContentsManager::Initialize() {
    if (!ContentManager::Initialize()) return false;
    _prefs = Prefs::Get<SimplePrefs>();
    _miniBoardPrefs = Prefs::Get<MiniBoardEventPrefs>();
    if (!_prefs) eng::Log::Error("[GameContentsManager] the simple flags record is not loaded");
    // A stored level outside the range is pulled to the nearest bound, and with nothing stored the
    // lowest level applies.
    _energyBoosterLevel = std::clamp(eng::KeyValueStore::GetInt(ENERGY_BOOSTER_PREF, MIN_BOOSTER_LEVEL),
                                     MIN_BOOSTER_LEVEL, MAX_BOOSTER_LEVEL);
    _miniBoardScheduleSo = LoadTable<MiniBoardEventScheduleSO>(SCHEDULE_TABLE_PATH);
    if (!_miniBoardScheduleSo)
        eng::Log::Error("[GameContentsManager] the mini-board schedule table is missing");
    RegisterEvents();
    return true;
}

// Each handler is removed before it is added, so a repeated call cannot subscribe it twice. One
// item registration runs both booster checks, and each picks out its own group.
void GameContentsManager::RegisterEvents() {
    GameEvents::OnSceneChanged.Remove(this, &GameContentsManager::CheckMiniBoardEvent);
    GameEvents::OnSceneChanged.Add(this, &GameContentsManager::CheckMiniBoardEvent);
    GameEvents::OnDayPassed.Remove(this, &GameContentsManager::CheckMiniBoardEvent);
    GameEvents::OnDayPassed.Add(this, &GameContentsManager::CheckMiniBoardEvent);
    GameEvents::OnItemRegistered.Remove(this, &GameContentsManager::CheckEnergyDoubleBooster);
    GameEvents::OnItemRegistered.Add(this, &GameContentsManager::CheckEnergyDoubleBooster);
    GameEvents::OnItemRegistered.Remove(this, &GameContentsManager::CheckEnergyQuadrupleBooster);
    GameEvents::OnItemRegistered.Add(this, &GameContentsManager::CheckEnergyQuadrupleBooster);
}

// A missing record reads as locked. UnlockContents must use the same prefix, or its flags would
// not be found here.
bool GameContentsManager::IsUnlockedContents(const std::string& key) const {
    return _prefs && _prefs->Get<bool>(CONTENTS_PREFIX + key, false);
}

void GameContentsManager::UnlockContents(const std::string& key, bool value) {
    if (!_prefs) {
        eng::Log::Error("[GameContentsManager] UnlockContents(): the simple flags record is not loaded");
        return;
    }
    _prefs->Set<bool>(CONTENTS_PREFIX + key, value);
}

// The member changes before the event is raised, so a listener that reads the level sees the new
// one. Listeners and the store both get the clamped level, not the argument.
void GameContentsManager::SetEnergyBoosterLevel(int level) {
    _energyBoosterLevel = std::clamp(level, MIN_BOOSTER_LEVEL, MAX_BOOSTER_LEVEL);
    GameEvents::OnEnergyBoosterChanged.Raise(_energyBoosterLevel);
    eng::KeyValueStore::SetInt(ENERGY_BOOSTER_PREF, _energyBoosterLevel);
    eng::KeyValueStore::Save();
}

// The cost doubles with each level through 1 << (level - 1): level 1 costs 1, level 2 costs 2 and
// level 3 costs 4. Clamping first keeps an out-of-range level from producing an invalid shift.
int64_t GameContentsManager::EnergyCost(int level) {
    return int64_t(1) << (std::clamp(level, MIN_BOOSTER_LEVEL, MAX_BOOSTER_LEVEL) - 1);
}

// Opens the double booster behind a spotlight on its button. Every early return comes before the
// first change, so a failed test leaves the check free to run again at the next registration. The
// unlock flag is written only when the player taps the spotlight, not when it opens.
void GameContentsManager::CheckEnergyDoubleBooster(int group) {
    // Runs on every cell change: the cheap tests go first.
    if (group != DOUBLE_BOOSTER_GROUP || IsUnlockedContents(ENERGY_BOOSTER_DOUBLE)) return;
    if (!IsRegistered(DOUBLE_BOOSTER_GROUP, BOOSTER_UNLOCK_VALUE) || !_host) return;
    const std::optional<eng::Vec2> point = _host->BoosterButtonPoint();
    if (!point) return;

    _host->SetBoosterButton(2);
    StartTutorial(ENERGY_BOOSTER_DOUBLE);
    FocusTarget target = Spotlight(*point, BOOSTER_FOCUS_RADIUS, BOOSTER_MESSAGE, BOOSTER_MESSAGE_SHIFT);
    // OnFocus runs before OnComplete, so the flag is set and the popup requested before the step
    // is reported.
    target.OnFocus = [this] {
        UnlockContents(ENERGY_BOOSTER_DOUBLE, true);
        OpenEnergyBooster(2);
    };
    target.OnComplete = [this] { StepComplete(1, ENERGY_BOOSTER_DOUBLE, BOOSTER_TUTORIAL_TYPE, false); };
    _host->OpenFocus(target);
    _host->SetFocusHit(true);
    _host->SetPointer(*point, PointerAnimation::Touch1);
}

// Unlike the double booster this one has no spotlight: the popup, the step report and the unlock
// follow at once, without waiting for a tap. The button's point serves only as a test that the
// button exists. The step is number 2, as the double booster reports step 1 of the same tutorial
// type.
void GameContentsManager::CheckEnergyQuadrupleBooster(int group) {
    if (group != QUADRUPLE_BOOSTER_GROUP || IsUnlockedContents(ENERGY_BOOSTER_QUADRUPLE)) return;
    if (!IsRegistered(QUADRUPLE_BOOSTER_GROUP, BOOSTER_UNLOCK_VALUE) || !_host) return;
    if (!_host->BoosterButtonPoint()) return;

    _host->SetBoosterButton(3);
    _host->RefreshTopButtons();
    StartTutorial(ENERGY_BOOSTER_QUADRUPLE);
    OpenEnergyBooster(3);
    StepComplete(2, ENERGY_BOOSTER_QUADRUPLE, BOOSTER_TUTORIAL_TYPE, false);
    UnlockContents(ENERGY_BOOSTER_QUADRUPLE, true);
}

// First half of the bubble tutorial: a spotlight on the bubble's cell. A tap selects the item and
// starts the second half, a tap on the dim skips the tutorial, and losing the item ends it through
// BubbleRemoved.
void GameContentsManager::CheckBubbleTutorial(Cell* cell) {
    // One run at a time: a second bubble copy during the tutorial must not take over its spotlight.
    if (IsUnlockedContents(BUBBLE_TUTORIAL) || _bubbleTutorialRunning || !_host || !cell) return;
    const std::optional<eng::Vec2> point = _host->CellScreenPoint(cell);
    if (!point) return;

    _bubbleTutorialRunning = true;
    StartTutorial(BUBBLE_LOCK_KEY);
    FocusTarget target = Spotlight(*point, BUBBLE_FOCUS_RADIUS, BUBBLE_LOCK_KEY, BUBBLE_MESSAGE_SHIFT);
    // The cell pointer is only handed back to the host, never read here. The host is tested again
    // because the tap comes later, when the board scene may have taken it back.
    target.OnFocus = [this, cell] {
        if (!_host) return;
        // With the item gone there is nothing to select, so the spotlight closes and the run ends
        // rather than leaving the running flag set.
        if (!_host->CellHasItem(cell)) {
            eng::Log::Error("cell.Item is null");
            _host->CloseFocus();
            EndBubbleTutorial();
            return;
        }
        // Selection has to come before the second half, which starts by asking the host whether
        // the current item is in a bubble.
        _host->SelectCellItem(cell);
        UnlockBubbleTutorial();
        StepComplete(1, BUBBLE_LOCK_KEY, BUBBLE_TUTORIAL_TYPE, false);
    };
    // Both a tap and a skip run OnComplete, so the tutorial is marked as seen either way and does
    // not come back.
    target.OnComplete = [this] { UnlockContents(BUBBLE_TUTORIAL, true); };
    target.OnSkip = [this] {
        StepComplete(1, BUBBLE_LOCK_KEY, BUBBLE_TUTORIAL_TYPE, true);
        EndBubbleTutorial();
    };
    _host->OpenFocus(target);
    // The watch stays on through the second spotlight as well, until EndBubbleTutorial drops it.
    _host->WatchItemRemoved(cell, [this] { BubbleRemoved(); });
    _host->SetFocusHit(true);
    _host->SetPointer(*point, PointerAnimation::Touch1);
    _host->SetCanClose(true);
}

void GameContentsManager::UnlockBubbleTutorial() {
    Main::StartRoutine(UnlockBubbleTutorialAsync());
}

// Second half: a spotlight on the unlock button, which is made free first. It needs a live run, a
// host, a selected item in a bubble and the button; if one is lacking, the run ends quietly and
// the running flag is released.
eng::Task<> GameContentsManager::UnlockBubbleTutorialAsync() {
    if (!_bubbleTutorialRunning || !_host || !_host->CurrentItemInBubble() || !_host->BubbleButtonPoint()) {
        EndBubbleTutorial();
        co_return;
    }
    _host->SetBubbleButtonFree();
    co_await eng::NextFrame();
    // The bubble may have gone, or the board screen with it, during that frame.
    if (!_bubbleTutorialRunning) co_return;
    // The point is asked for again after the wait, since the button may have moved or vanished
    // during that frame.
    const std::optional<eng::Vec2> point = _host ? _host->BubbleButtonPoint() : std::nullopt;
    if (!point) {
        EndBubbleTutorial();
        co_return;
    }

    StartTutorial(BUBBLE_UNLOCK_KEY);
    FocusTarget target = Spotlight(*point, BUBBLE_FOCUS_RADIUS, BUBBLE_UNLOCK_KEY, BUBBLE_MESSAGE_SHIFT);
    target.OnFocus = [this] {
        // The run ends before the press, because opening the bubble may remove the watched item;
        // with the watch still on, BubbleRemoved could report a finished tutorial as skipped.
        EndBubbleTutorial();
        if (_host) _host->ClickBubbleButton();
        StepComplete(2, BUBBLE_UNLOCK_KEY, BUBBLE_TUTORIAL_TYPE, false);
    };
    // There is no OnComplete here: the tutorial flag is already set by the first spotlight's
    // OnComplete.
    target.OnSkip = [this] {
        EndBubbleTutorial();
        StepComplete(2, BUBBLE_UNLOCK_KEY, BUBBLE_TUTORIAL_TYPE, true);
    };
    _host->OpenFocus(target);
    _host->SetFocusHit(true);
    _host->SetPointer(*point, PointerAnimation::Touch1);
    _host->SetCanClose(true);
}

// The watched item went away during the tutorial. Ending the run first drops the watch from inside
// its own call, which the host allows, and makes a repeated call return at the test above it. The
// tutorial is marked as seen, so it does not start again with the next bubble.
void GameContentsManager::BubbleRemoved() {
    if (!_bubbleTutorialRunning) return;
    EndBubbleTutorial();
    if (_host) {
        _host->ReturnToPlaying();
        _host->CloseFocus();
    }
    UnlockContents(BUBBLE_TUTORIAL, true);
    if (_host) _host->ShowToast(GeneralText(BUBBLE_REMOVED_TEXT), TOAST_ORDER);
    StepComplete(1, BUBBLE_LOCK_KEY, BUBBLE_TUTORIAL_TYPE, true);
    StepComplete(2, BUBBLE_UNLOCK_KEY, BUBBLE_TUTORIAL_TYPE, true);
}

// Can be called from any ending, also twice: the running flag lets only the first call of a run
// through to drop the watch.
void GameContentsManager::EndBubbleTutorial() {
    if (!_bubbleTutorialRunning) return;
    _bubbleTutorialRunning = false;
    if (_host) _host->UnwatchItemRemoved();
}

void GameContentsManager::SetGuideHost(ContentGuideHost* host) {
    if (host == _host) return;
    // The run must end while _host is still the old host, because that is where the watch was set.
    // Passing the same host again returns earlier and leaves a running tutorial alone.
    EndBubbleTutorial();
    _host = host;
}

void GameContentsManager::OpenEnergyBooster(int level) {
    if (_openEnergyBooster) {
        _openEnergyBooster(level);
        return;
    }
    eng::Log::InfoF("[GameContentsManager] the energy booster popup is not available (level {})", level);
}

// Finds the active event and opens its start screen once per start date. Players below the
// required chapter, or a schedule with no active row, stop it before anything changes.
void GameContentsManager::CheckMiniBoardEvent() {
    const MetaPrefs* meta = Prefs::Get<MetaPrefs>();
    if (!meta || meta->FrontierChapter() < MINIBOARD_CHAPTER) return;
    const MiniBoardScheduleProperty* row = _miniBoardScheduleSo ? _miniBoardScheduleSo->GetActive() : nullptr;
    if (!row) return;
    // The row is remembered before the scene is tested, so the queries below also know the event
    // outside the decoration scene.
    _currentScheduleProperty = row;
    const MiniBoardEventType type = row->type;
    const std::string key = MiniBoardContentKey(type);
    const std::string startDate = eng::Calendar::FormatDate(row->startDate());
    if (!_miniBoardPrefs) {
        eng::Log::Error("[GameContentsManager] the mini-board record is not loaded");
        return;
    }
    // A different start date means a new run of this event type, so the flag left by an earlier
    // run is cleared. The board is reset and the screen opened only in the decoration scene;
    // elsewhere the event waits for a later check.
    if (_miniBoardPrefs->GetStartDate(type) != startDate) UnlockContents(key, false);
    if (IsUnlockedContents(key) || !IsDecorationScene()) return;
    _miniBoardPrefs->ResetEventBoard(type, startDate);
    OpenMiniBoardScreen(MiniBoardScreen::Start, type);
    UnlockContents(key, true);
    // Raised after the flag is set, so a listener that asks IsCurrentUnlocked gets the new state.
    GameEvents::OnMiniBoardUpdated.Raise();
}

// The remembered row is not cleared when its event ends, so its activity is tested on each query
// and an expired row reads as null.
const MiniBoardScheduleProperty* GameContentsManager::CurrentScheduleProperty() const {
    return _currentScheduleProperty && _currentScheduleProperty->IsActive() ? _currentScheduleProperty
                                                                            : nullptr;
}

MiniBoardEventType GameContentsManager::CurrentEventType() const {
    const MiniBoardScheduleProperty* row = CurrentScheduleProperty();
    return row ? row->type : MiniBoardEventType::None;
}

// None is ruled out first, so no flag is looked up when no event is active.
bool GameContentsManager::IsCurrentUnlocked() const {
    const MiniBoardEventType type = CurrentEventType();
    return type != MiniBoardEventType::None && IsUnlockedContents(MiniBoardContentKey(type));
}

// Reads the type's own schedule row, not the remembered one, so it also works before
// CheckMiniBoardEvent has found an event. An unknown type gives zero, but a passed end date gives
// a negative span: an end 50 ticks ago yields -50.
TimeSpan GameContentsManager::MiniBoardRemainTime(MiniBoardEventType type) const {
    const MiniBoardScheduleProperty* row =
        _miniBoardScheduleSo ? _miniBoardScheduleSo->GetTypeProperty(type) : nullptr;
    if (!row) return TimeSpan::Zero();
    return TimeSpan(row->endDate() - eng::UtcClock::NowTicks());
}

void GameContentsManager::OpenMiniBoard(MiniBoardEventType type) {
    OpenMiniBoardScreen(MiniBoardScreen::Board, type);
}

void GameContentsManager::OpenMiniBoardBanners(MiniBoardEventType type) {
    OpenMiniBoardScreen(MiniBoardScreen::Banners, type);
}

void GameContentsManager::OpenMiniBoardDailyGift(MiniBoardEventType type) {
    OpenMiniBoardScreen(MiniBoardScreen::DailyGift, type);
}

// The start, board, banner and daily gift screens all pass through this one hook; while it is
// unset, the request is only logged.
void GameContentsManager::OpenMiniBoardScreen(MiniBoardScreen screen, MiniBoardEventType type) {
    if (_openMiniBoardScreen) {
        _openMiniBoardScreen(screen, type);
        return;
    }
    eng::Log::InfoF("[GameContentsManager] the mini-board screens are not available ({})",
                    Enums::ToString(type));
}

// A missing scene manager, current scene or engine scene counts as "not the decoration scene", so
// the event's start screen stays closed while no scene is up.
bool GameContentsManager::IsDecorationScene() {
    const SceneManagerEx* scenes = Main::Scene();
    const SceneBase* current = scenes ? scenes->Current() : nullptr;
    const eng::Scene* scene = current ? current->GetGameObject()->GetScene() : nullptr;
    return scene && scene->Name() == DECORATION_SCENE;
}

std::string GameContentsManager::MiniBoardContentKey(MiniBoardEventType type) {
    std::string name = Enums::ToString(type);
    // The cast to unsigned char matters because tolower is undefined for negative char values. A
    // type named "Abc" ends up as "/abc" behind the mini-board key, and UnlockContents puts its
    // own prefix before that.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::string(MINIBOARD_KEY) + "/" + name;
}

// Fills in the place, radius and message only; the callbacks stay empty, and the caller must set
// those it needs before opening the spotlight.
FocusTarget GameContentsManager::Spotlight(eng::Vec2 point, float radius, const char* messageKey,
                                           eng::Vec2 messageShift) const {
    FocusTarget target;
    target.Target = point;
    target.Radius = radius;
    target.Msg = FocusMsg{GeneralText(messageKey), CharacterAnimState::A_Idle01, point + messageShift};
    return target;
}

// Without a localization manager the key itself is shown, so a message is never blank for that
// reason.
std::string GameContentsManager::GeneralText(const char* key) const {
    const LocalizationManager* locale = Main::Locale();
    return locale ? locale->Get(LocaleTable::General, key) : std::string(key);
}

void GameContentsManager::StartTutorial(const std::string& key) const {
    if (EventManager* events = Main::Event()) events->StartTutorial(key);
}

// Tutorial reports are dropped when there is no event manager; the tutorials do not depend on
// them. The flag tells a skipped step from a finished one with the same number and key.
void GameContentsManager::StepComplete(int step, const std::string& key, const std::string& type,
                                       bool skipped) const {
    if (EventManager* events = Main::Event()) events->StepComplete(step, key, type, skipped);
}
