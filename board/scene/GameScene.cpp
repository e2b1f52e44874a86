/*
 * Builds and runs the board scene: a coroutine loads the in-game resources, resets shared state,
 * generates the board, opens its screen, starts input and then opens a play session. Any failure
 * other than cancellation ends in a retry popup that starts the same chain again, so each step
 * must bear being run twice. A session is a pair of enter and leave events, whose figures are
 * mostly differences between two snapshots of cumulative counters; pausing the app closes it and
 * resuming opens a new one. Disabling the scene reports the session and releases input,
 * subscription and resources, while destroying it cancels the life token that the coroutines wait
 * on.
 */
#include "board/scene/GameScene.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/ItemManager.h"
#include "board/orders/OrderManager.h"
#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "data/ItemDataSO.h"
#include "data/PassType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/DailyQuestPrefs.h"
#include "data/Prefs/PassPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/assets/Prefabs.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/TimeoutException.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "frame/assets/ResourceManager.h"
#include "frame/assets/ResourcePath.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/EventManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "frame/utilities/TimeUtilities.h"
#include "ui/CameraResolution.h"
#include "ui/MessageAction.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_Scene.h"
#include "ui/UIManager.h"

namespace {

// One tick is 100 nanoseconds, so a difference of 25,000,000 ticks is reported as 2.5 seconds.
constexpr double TICKS_PER_SECOND = 10'000'000.0;

// Handed to the loader's Hide as its callback after a successful build. It looks the item manager
// up when it runs and holds no pointer to the scene.
void OnBoardShown() {
    if (ItemManager* items = Main::Item()) items->OnReadyBoard();
}

// Gives an empty array, not a missing property, when there is no item manager, so both session
// events carry a list.
sdk::Properties BoardItems() {
    sdk::Properties list = sdk::Properties::array();
    if (ItemManager* items = Main::Item())
        for (const std::string& id : items->GetBoardItems())
            list.push_back(id);
    return list;
}

/// No popup holds the screen, so the board may take touches.
bool NoPopupOpen() {
    // Without a UI manager no popup can be open, so that case counts as free for touches.
    UIManager* ui = Main::UI();
    return !ui || !ui->UIOpened();
}

} // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() = default;

// Null when the current scene is of another type as well as when there is no scene manager.
GameScene* GameScene::Current() {
    SceneManagerEx* scenes = Main::Scene();
    return scenes ? dynamic_cast<GameScene*>(scenes->Current()) : nullptr;
}

bool GameScene::Initialize() {
    const bool first = SceneBase::Initialize();
    // Only the first call starts the build; a second one would run two builds over the same
    // managers. The Main instance is remembered here so that OnDisable can tell whether it is
    // still alive.
    if (first) {
        _main = Main::Instance();
        eng::Task<> start = InitializeGameAsync();
        // Ties the detached task to the scene's life, so OnDestroy can stop it between steps.
        start.StopOn(_life.Token());
        start.Forget("GameScene start");
    }
    return first;
}

eng::Task<> GameScene::InitializeGameAsync() {
    std::string error;
    try {
        if (MainInitializer* loader = Main::Loader()) loader->Show(LoadingType::Transition, false);
        co_await LoadGameResourceAsync();
        co_await StartGame();
        if (MainInitializer* loader = Main::Loader()) loader->Hide(false, OnBoardShown);
        co_return;
    } catch (const eng::OperationCanceledException&) {
        // Cancellation means the scene is going away, so it is passed on and does not reach the
        // failure popup below.
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    // A board that could not be built stays behind the overlay: no empty board that looks playable.
    _hasBuildFailed = true;
    eng::Log::ErrorF("[GameScene] Initialization error : {}", error);
    // The failure may have come after InitGame made the controller, so input is stopped before the
    // popup appears.
    StopInput();
    ShowBuildFailure();
}

void GameScene::ShowBuildFailure() {
    UIManager* ui = Main::UI();
    UI_MessagePopup* popup = ui ? ui->OpenPopup<UI_MessagePopup>() : nullptr;
    // With no popup there is no retry button either, so the loading overlay is put up to keep the
    // unfinished board covered.
    if (!popup) {
        if (MainInitializer* loader = Main::Loader()) loader->Show(LoadingType::Transition, false);
        return;
    }
    LocalizationManager* locale = Main::Locale();
    const auto text = [locale](std::string_view key) {
        return locale ? locale->Get(LocaleTable::General, key) : std::string(key);
    };
    // The popup may outlive the scene, so its button holds a weak reference and does nothing once
    // the scene is gone.
    eng::WeakRef<GameScene> self(this);
    MessageAction retry(
        [self] {
            if (GameScene* scene = self.Get()) scene->RetryBuild();
        },
        text("board_build_failed_title"), text("board_build_failed_desc"));
    retry.ConfirmString = text("btn_retry");
    popup->Set(std::move(retry));
    // The overlay comes down only after the popup has its text and action.
    if (MainInitializer* loader = Main::Loader()) loader->Hide(true);
}

void GameScene::RetryBuild() {
    // The flag is cleared before the new build starts, so a second press of the button cannot
    // start another one beside it.
    if (!_hasBuildFailed) return;
    eng::Log::Info("[GameScene] Retrying the board build");
    _hasBuildFailed = false;
    eng::Task<> start = InitializeGameAsync();
    start.StopOn(_life.Token());
    start.Forget("GameScene retry");
}

eng::Task<> GameScene::LoadGameResourceAsync() {
    // A retry after a successful load goes straight on to StartGame.
    if (_isResourcesLoaded) co_return;
    ResourceManager* resources = Main::Resource();
    if (!resources) {
        eng::Log::ErrorF("[GameScene] Failed to load resource : {}", "no resource manager");
        co_return;
    }
    // A failed load is logged and not thrown, so the build goes on; the flag stays false and a
    // later retry asks for the label again.
    const bool loaded = co_await resources->LoadLabel(ResourcePath::LABEL_INGAME);
    if (loaded) {
        _isResourcesLoaded = true;
    } else {
        eng::Log::ErrorF("[GameScene] Failed to load resource : the label '{}' did not load",
                         ResourcePath::LABEL_INGAME);
    }
}

eng::Task<> GameScene::StartGame() {
    eng::Log::Info("[GameScene] StartGame");
    ResetGame();
    co_await InitGame();
}

// Runs before every build. Lowering _isBoardBuilt first makes level changes and app resumes leave
// the board alone until InitGame has finished.
void GameScene::ResetGame() {
    _isBoardBuilt = false;
    _hasBuildFailed = false;
    Main::Clear();
    StopInput();
    FitBoardCamera();
}

eng::Task<> GameScene::InitGame() {
    // 1. The resource manager, for at most RESOURCE_WAIT_SECONDS of game time.
    float waited = 0;
    for (;;) {
        // Asked for again on each pass, since the manager may appear or become ready during the
        // wait. The check comes before the timeout, so a ready manager costs no frame, and a
        // timeout ends in the failure popup.
        ResourceManager* resources = Main::Resource();
        if (resources && resources->IsInitialized()) break;
        if (waited >= RESOURCE_WAIT_SECONDS) throw eng::TimeoutException();
        co_await eng::NextFrame(_life.Token());
        waited += eng::Time::DeltaTime();
    }

    // 2. The board model and its views.
    BoardManager* boards = Main::Board();
    if (boards) {
        boards->GenerateBoard();
        boards->GenerateBoardObject();
    }
    ShowBackground();

    // 3. The screen.
    _sceneUI = screen.open ? screen.open(*this) : nullptr;

    // The screen gets one frame before it is placed. It may be gone by then, which is why _sceneUI
    // is looked up again below.
    co_await eng::NextFrame(_life.Token());

    // 5. Orders, camera, screen placement and a new input on the board.
    if (OrderManager* orders = Main::Order()) orders->LoadOrders();
    if (ScreenManager* screens = Main::Screen()) screens->SetCamera();
    if (UI_Scene* ui = _sceneUI.Get(); ui && screen.setPosition) screen.setPosition(*ui);
    // Shuts down a controller left from an earlier build before the new one is constructed, so the
    // two never exist together.
    StopInput();
    _inputController = std::make_unique<InputController>(boards ? boards->GetBoard() : nullptr);
    // Loading the orders may have opened a popup (a new wave's quest); the board waits for it to close.
    InputController::AllowInput = NoPopupOpen();

    co_await eng::NextFrame(_life.Token());

    // 7. Cells the player's level opens, now and at every later level change.
    UnlockCells();
    // A retry runs this method again; the flag keeps the handler from being added twice, and stays
    // false if the preferences were missing so that the next build tries again.
    if (!_listensToLevel) {
        if (PlayPrefs* play = Prefs::Get<PlayPrefs>()) {
            play->Level().OnValueChanged.Add(this, &GameScene::OnLevelChanged);
            _listensToLevel = true;
        }
    }

    // 8. Playing.
    SetGameState(GameState::Playing);
    _isBoardBuilt = true;
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetIsReadyGameScene(true);
    GameEvents::OnSetItem.Raise();

    // 9. Tutorial.
    if (!_gameSceneTutorial && makeTutorial) _gameSceneTutorial = makeTutorial(*this);
    // The tutorial object is made once and kept across retries, but its check runs after every
    // completed build.
    if (_gameSceneTutorial) _gameSceneTutorial->CheckTutorial();
    GameEvents::OnSceneChanged.Raise();

    // 10. Session, login, music.
    BoardEnterEvent();
    DailyCheckIn();
    if (AudioManager* audio = Main::Audio()) audio->PlayBGM(BGMType::InGame, 1, false);
}

void GameScene::UnlockCells() {
    BoardManager* boards = Main::Board();
    if (Board* board = boards ? boards->GetBoard() : nullptr) board->UnlockCells();
}

// A change that arrives during a rebuild can be ignored, because InitGame calls UnlockCells itself
// once the new board exists.
void GameScene::OnLevelChanged(uint32_t) {
    if (_isBoardBuilt) UnlockCells();
}

// Can be called repeatedly: with no controller it does nothing.
void GameScene::StopInput() {
    if (_inputController) _inputController->Shutdown();
    _inputController.reset();
}

// Keeps a running maximum: after 5, a value of 3 changes nothing and 7 replaces it.
void GameScene::SetHighestMergeIndex(int value) {
    if (value > _highestMergeIndex) _highestMergeIndex = value;
}

void GameScene::BoardEnterEvent() {
    _isBoardActive = true;
    const std::string id = eng::Guid::NewText();
    int32_t number = 1;
    if (PlayPrefs* play = Prefs::TryGet<PlayPrefs>()) {
        // The stored count includes this session: 7 stored gives number 8, which is written back.
        // Without preferences the event reports 1.
        number = play->SessionCount() + 1;
        play->SetSessionCount(number);
    }
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetSessionId(id);
    if (EventManager* events = Main::Event()) {
        sdk::Properties properties = sdk::Properties::object();
        properties["board_session_id"] = id;
        properties["board_session_number"] = number;
        properties["enter_trigger"] = EnterTrigger;
        properties["board_items"] = BoardItems();
        events->SendEvent(BOARD_ENTER_EVENT, properties);
    }
    // The baseline that BoardExitEvent subtracts; it is taken even when there is no event manager.
    _enterInfo = GetInfoSnapshot();
}

void GameScene::BoardExitEvent() {
    // Pause and OnDisable can both arrive for one session; the first closes it and the second
    // finds nothing to report.
    if (!_isBoardActive) return;
    _isBoardActive = false;
    const InfoSnapShot s = GetInfoSnapshot();
    const InfoSnapShot& e = _enterInfo;
    EventManager* events = Main::Event();
    if (!events) return;
    SceneManagerEx* scenes = Main::Scene();
    sdk::Properties properties = sdk::Properties::object();
    properties["board_session_id"] = scenes ? scenes->SessionId() : std::string();
    // In the leaving snapshot startTicks is the moment of leaving, so the difference is the
    // session's length.
    properties["board_duration_sec"] = double(s.startTicks - e.startTicks) / TICKS_PER_SECOND;
    // The log counts over all sessions: 120 merges on entering and 135 on leaving are reported as
    // 15.
    properties["merge_count"] = int32_t(s.mergeCount - e.mergeCount);
    properties["energy_spent"] = int64_t(s.usedEnergy - e.usedEnergy);
    // Nothing fills the snapshot's gold yet, so this is 0 until it is decided which gold it counts.
    properties["gold_earned"] = int64_t(s.usedGold - e.usedGold);
    properties["dia_spent"] = int32_t(s.usedDia - e.usedDia);
    properties["order_complete"] = int32_t(s.orderCount - e.orderCount);
    // Sent as it stands, not as a difference; the same goes for pass_merge_progress below.
    properties["highest_merge_tier"] = int32_t(_highestMergeIndex);
    properties["items_discovered_count"] = int64_t(s.newCollectionItem - e.newCollectionItem);
    properties["quest_complete_count"] = int32_t(s.dailyQuestCount - e.dailyQuestCount);
    properties["ad_watch_count"] = int32_t(s.adCount - e.adCount);
    properties["pass_merge_progress"] = int32_t(s.mergePassIndex);
    properties["board_items"] = BoardItems();
    events->SendEvent(BOARD_LEAVE_EVENT, properties);
}

InfoSnapShot GameScene::GetInfoSnapshot() const {
    InfoSnapShot info;
    info.startTicks = TimeUtilities::TimeCurrent();
    // Without preferences only the time is filled in and the counters keep their initial values.
    if (!Prefs::IsInitialized()) return info;
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>()) {
        info.mergeCount = log->GetCumulativeCount(GameActionType::MERGE, "");
        info.usedEnergy = log->GetCumulativeCount(GameActionType::USE_ENERGY, "");
        info.usedDia = log->GetCumulativeCount(GameActionType::USE_DIA, "");
        info.adCount = log->GetCumulativeCount(GameActionType::SHOW_AD, "");
        info.orderCount = log->GetCumulativeCount(GameActionType::ORDER_COMPLETE, "");
        DataManager* data = Main::Data();
        if (const ItemDataSO* items = data ? data->ItemDataSo() : nullptr) {
            int registered = 0, total = 0;
            // The item table walks its collection and asks the log about each entry; only the
            // registered number is used, the total is dropped.
            items->GetCollectionRegistrationInfo(
                [log](int group, int value) { return log->IsRegisteredItem(group, value); }, registered,
                total);
            info.newCollectionItem = registered;
        }
    }
    if (DailyQuestPrefs* quests = Prefs::Get<DailyQuestPrefs>())
        info.dailyQuestCount = quests->GetCompletedQuestCount();
    if (PassPrefs* passes = Prefs::Get<PassPrefs>())
        info.mergePassIndex = passes->GetHighestReachedIndex(PassType::Merge);
    return info;
}

void GameScene::DailyCheckIn() {
    if (!_loginDlc) {
        // A period never stored counts this first login while it is made and ends at the next midnight.
        _loginDlc = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, DAILY_CHECK_IN,
                                                    [this] { LoginAction(); });
    }
    // Expiry is checked on each completed build, so rebuilding the board within the same day adds
    // no second login.
    if (_loginDlc->CheckExpired()) LoginAction();
}

void GameScene::LoginAction() {
    if (ActionLogPrefs* log = Prefs::TryGet<ActionLogPrefs>())
        log->Action(GameActionType::LOGIN, "", 1);
    // While the DateLifeCycle constructor calls this, _loginDlc is still null; the login is
    // counted and the end date is left to the object being made.
    if (_loginDlc) _loginDlc->RefreshEndDate();
}

void GameScene::FitBoardCamera() {
    CameraResolution* fitter = CameraResolution::Instance();
    if (!fitter) return;
    // Must run before the scaling below, which multiplies whatever size the camera holds at that
    // moment.
    fitter->Resolution();
    eng::Camera* camera = fitter->Camera();
    if (!camera) return;
    // The fitter's bands keep their zoom per screen shape; only its units are converted to the board's.
    const eng::Vec3 p = CameraResolution::BASIC_POSITION;
    fitter->GetTransform().SetLocalPosition({p.x * WORLD_PER_FITTER_UNIT, p.y * WORLD_PER_FITTER_UNIT, p.z});
    camera->SetOrthographicSize(camera->OrthographicSize() * WORLD_PER_FITTER_UNIT);
}

void GameScene::ShowBackground() {
    // A retry finds the background of the earlier build and keeps it. A missing asset below only
    // leaves the board without one.
    if (Extensions::FindChild(GetGameObject(), BACKGROUND)) return;
    ResourceManager* resources = Main::Resource();
    if (!resources || !resources->IsExist<const eng::PrefabAsset>(BACKGROUND)) return;
    std::shared_ptr<const eng::PrefabAsset> asset = resources->Get<const eng::PrefabAsset>(BACKGROUND);
    eng::GameObject* background =
        asset ? eng::Prefabs::InstantiateEntry(asset->root, GetGameObject(), BACKGROUND) : nullptr;
    if (!background) return;
    background->SetName(BACKGROUND);
    // The backdrop fills the view wherever the fitter put the camera.
    CameraResolution* fitter = CameraResolution::Instance();
    eng::GameObject* backdrop = Extensions::FindChild(background, BACKDROP);
    if (fitter && backdrop) {
        const eng::Vec3 c = fitter->GetTransform().Position();
        // Only x and y follow the camera; z stays as the prefab set it, which keeps the backdrop's
        // depth.
        backdrop->GetTransform().SetPosition({c.x, c.y, backdrop->GetTransform().Position().z});
    }
}

void GameScene::UnloadGameResources() {
    if (!_isResourcesLoaded) return;
    // Lowered before any exit below, so one load leads to one release at most.
    _isResourcesLoaded = false;
    // A board scene loaded again in its place holds the same label: it stays for that one.
    eng::Scene* own = GetGameObject()->GetScene();
    // This scene can still be in the list while it is being disabled, so it is skipped by pointer,
    // not by name.
    for (int i = 0; i < eng::SceneManager::SceneCount(); ++i) {
        eng::Scene* scene = eng::SceneManager::GetSceneAt(i);
        if (scene && scene != own && scene->Name() == SCENE_NAME) return;
    }
    if (ResourceManager* resources = Main::Resource()) resources->ReleaseLabel(ResourcePath::LABEL_INGAME);
}

void GameScene::OnDisable() {
    if (!_main.IsAlive()) {
        // Main went first (the application is closing): nothing to report, and asking a getter would make
        // a new Main on the way out.
        _isBoardActive = false;
        StopInput();
        return;
    }
    // Reported first, while the items and counters it reads are still there; the label is released
    // last.
    BoardExitEvent();
    if (_gameSceneTutorial) _gameSceneTutorial->Dispose();
    StopInput();
    if (_listensToLevel) {
        if (PlayPrefs* play = Prefs::TryGet<PlayPrefs>())
            play->Level().OnValueChanged.Remove(this, &GameScene::OnLevelChanged);
        _listensToLevel = false;
    }
    UnloadGameResources();
}

void GameScene::OnDestroy() {
    // Cancelled before the base class tears down, so a build waiting for a frame does not carry on
    // in a destroyed scene.
    _life.Cancel();
    SceneBase::OnDestroy();
}

void GameScene::OnApplicationPause(bool paused) {
    if (!_main.IsAlive()) return;
    UIManager* ui = Main::UI();
    // An ad can pause and resume the app; both calls are ignored while it shows, so the session
    // runs on across it.
    if (ui && ui->IsAdShowing()) return;
    if (paused) {
        // During loading no session is open, so this does nothing, and the resume branch waits for
        // _isBoardBuilt; InitGame then opens the session itself.
        BoardExitEvent();
    } else if (_isBoardBuilt && !_isBoardActive) {
        BoardEnterEvent();
    }
}
