/*
 * Runs the decoration scene from asset loading to teardown as coroutines bound to one cancellation
 * source. The start loads the label, clears old state, then builds screen, chapter, camera and
 * tutorial in that order. Later, a finished purchase sequence may swap the chapter under a
 * covering picture, with finger input off until the swap ends or fails. The late update only steps
 * the camera controller, which exists from the middle of the start until the scene is disabled.
 */
#include "meta/MetaScene.h"

#include <exception>
#include <string>

#include "data/Prefs/MetaPrefs.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "frame/assets/ResourceManager.h"
#include "frame/assets/ResourcePath.h"
#include "frame/boot/MainInitializer.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/scenes/UI_Loader.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaManager.h"
#include "meta/MetaScene_PopupSequencer.h"
#include "meta/UI_MetaScene.h"
#include "ui/UIManager.h"

MetaScene::MetaScene() = default;

MetaScene::~MetaScene() = default;

MetaScene* MetaScene::Current() {
    SceneManagerEx* scenes = Main::Scene();
    return scenes ? dynamic_cast<MetaScene*>(scenes->Current()) : nullptr;
}

void MetaScene::SetGameState(GameState state) {
    if (_gameState == state) return;
    // Stored before the events go out, so a listener asking for the state gets the new one. The
    // state is static and is kept even when no decoration scene is current.
    _gameState = state;
    if (state != GameState::InTutorial && state != GameState::Cutscene) return;
    MetaScene* scene = Current();
    if (!scene) return;
    if (state == GameState::InTutorial)
        scene->OnContentsTutorial.Raise();
    else
        scene->OnCutScene.Raise();
}

bool MetaScene::Initialize() {
    if (!SceneBase::Initialize()) return false;
    _main = Main::Instance();
    _metaCamera = GetGameObject()->FindChild(META_CAMERA);
    if (!_listensToPurchases) {
        GameEvents::OnPurchaseSequenceCompleted.Add(this, &MetaScene::HandleChapterTransition);
        _listensToPurchases = true;
    }
    if (!_popupSequencer) _popupSequencer = std::make_unique<MetaScene_PopupSequencer>();
    eng::Task<> start = InitializeMetaAsync();
    // The task uses this scene's members after each wait, so it must stop when the scene is
    // destroyed.
    start.StopOn(_life.Token());
    start.Forget("MetaScene start");
    return true;
}

eng::Task<> MetaScene::InitializeMetaAsync() {
    std::string error;
    try {
        if (MainInitializer* loader = Main::Loader()) loader->Show(LoadingType::Transition, false);
        co_await LoadGameResourceAsync();
        co_await LoadMeta();
        if (MainInitializer* loader = Main::Loader()) loader->Hide(false);
        co_return;
    } catch (const eng::OperationCanceledException&) {
        // Cancellation means the scene is going away, so it skips the error path below, which
        // would log a failure and touch the loader.
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    }
    eng::Log::ErrorF("[MetaScene] Intialization error: {}", error);
    // Whatever was built stays; the player is not left behind the overlay.
    MetaInputController::SetAllowInput(true);
    if (MainInitializer* loader = Main::Loader()) loader->Hide(true);
}

eng::Task<> MetaScene::LoadGameResourceAsync() {
    // The flag is set only by a successful load. After a failure the start still goes on to build
    // the scene, and the unload has no label to release.
    if (_isResourceLoaded) co_return;
    ResourceManager* resources = Main::Resource();
    if (!resources) {
        eng::Log::ErrorF("[MetaScene] Intialization error: {}", "no resource manager");
        co_return;
    }
    const bool loaded = co_await resources->LoadLabel(ResourcePath::LABEL_META);
    if (loaded)
        _isResourceLoaded = true;
    else
        eng::Log::ErrorF("[MetaScene] Intialization error: the label '{}' did not load",
                         ResourcePath::LABEL_META);
}

eng::Task<> MetaScene::LoadMeta() {
    ResetMeta();
    co_await InitMeta();
}

void MetaScene::ResetMeta() {
    _isReady = false;
    Main::Clear();
    DestroyController();
}

void MetaScene::DestroyController() {
    // OnDestroy comes before the delete because it cancels the scripted moves still waiting on the
    // controller. With no controller this does nothing, so the reset, the start and the teardown
    // can all call it.
    if (_metaController) _metaController->OnDestroy();
    _metaController.reset();
}

void MetaScene::BuildChapter() {
    MetaManager* meta = Main::Meta();
    // Both callers catch this: the scene start and the chapter change each log it and take the
    // overlay away.
    if (!meta) throw std::runtime_error("no decoration manager");
    meta->GenerateChapter();
    meta->GenerateChapterObject();
    _currentChapter = meta->Chapter() ? meta->Chapter()->Chapter() : 0;
}

eng::Task<> MetaScene::InitMeta() {
    // 1-2. The screen first: the purchase buttons made while the chapter builds join its list.
    UI_MetaScene* screen = eng::GameObject::FindObjectOfType<UI_MetaScene>(false);
    if (!screen)
        if (UIManager* ui = Main::UI()) screen = ui->OpenSceneUI<UI_MetaScene>();
    _sceneUI = screen;
    if (screen) screen->Set(this);

    // 3-4. The chapter.
    BuildChapter();

    co_await eng::NextFrame(_life.Token());

    // 6-8. Camera and the first spot.
    if (ScreenManager* screens = Main::Screen()) screens->SetCamera();
    DestroyController();
    _metaController = std::make_unique<MetaInputController>(_metaCamera.Get());
    // The switch is static and may still be off from an earlier scene, so each start turns it on.
    MetaInputController::SetAllowInput(true);
    // Needs the new controller in place, since the chapter's models move the camera through it.
    if (MetaManager* meta = Main::Meta())
        if (MetaChapter* chapter = meta->Chapter()) chapter->FocusCurrentScene(false);

    co_await eng::Delay(START_SETTLE, _life.Token());

    // 10-14. Play.
    SetGameState(GameState::Playing);
    _isReady = true;
    if (makeTutorial) _tutorial = makeTutorial(*this);
    if (_tutorial) _tutorial->CheckTutorial();
    if (_popupSequencer) _popupSequencer->Run();
    GameEvents::OnSceneChanged.Raise();
    if (AudioManager* audio = Main::Audio()) audio->PlayBGM(BGMType::Lobby, 1.0f, false);
}

void MetaScene::HandleChapterTransition() {
    MetaPrefs* prefs = MetaManager::Record();
    const uint32_t saved = prefs ? prefs->Chapter().Value() : _currentChapter;
    eng::Log::InfoF("[MetaScene] HandleChapterTransition - Current: {}, Prefs: {}", _currentChapter, saved);
    // With chapter 3 built, buying a spot that leaves the record at 3 stops here; a record moved
    // to 4 starts the change.
    if (_currentChapter == saved) {
        eng::Log::Info("[MetaScene] No chapter change needed");
        return;
    }
    // A second purchase event during the fade or the picture would otherwise start another change
    // over the same models. EndChapterChange clears the flag on success and on failure.
    if (_isChangingChapter) return;
    _isChangingChapter = true;
    eng::Task<> change = LoadNextChapterAsync();
    change.StopOn(_life.Token());
    change.Forget("MetaScene chapter change");
}

eng::Task<> MetaScene::LoadNextChapterAsync() {
    // The purchase that finished the chapter is still unwinding: its models go on the next frame.
    co_await eng::NextFrame(_life.Token());
    eng::Log::Info("[MetaScene] Starting chapter transition");
    if (UI_MetaScene* screen = _sceneUI.Get()) screen->HideUI(false);
    MetaInputController::SetAllowInput(false);
    if (MainInitializer* loader = Main::Loader()) {
        // Must precede BuildChapter, which overwrites the number: the picture shows the chapter
        // just finished, not the next one.
        loader->SetMetaPicture(int(_currentChapter));
        loader->Show(LoadingType::ChapterComplete, false);
    }
    // The old chapter goes once the picture covers it.
    co_await eng::Delay(UI_Loader::FADE_DURATION, _life.Token());
    std::string error;
    try {
        if (MetaManager* meta = Main::Meta()) meta->Clear();
        BuildChapter();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        // A chapter that does not build still gives the player back the screen.
        eng::Log::ErrorF("[MetaScene] Chapter transition error: {}", error);
        if (MainInitializer* loader = Main::Loader()) loader->Hide(true);
        EndChapterChange();
        co_return;
    }
    co_await eng::Delay(CHAPTER_PICTURE_TIME, _life.Token());
    if (MainInitializer* loader = Main::Loader()) loader->Hide(false);
    // Ends the change before the camera focus, so an error thrown there is only logged and the
    // player already has the screen and input back.
    EndChapterChange();
    try {
        if (MetaManager* meta = Main::Meta())
            if (MetaChapter* chapter = meta->Chapter()) chapter->FocusCurrentScene(false);
    } catch (const std::exception& e) {
        eng::Log::ErrorF("[MetaScene] Chapter transition error: {}", e.what());
    }
    GameEvents::OnSceneChanged.Raise();
    eng::Log::Info("[MetaScene] Chapter transition completed");
}

void MetaScene::EndChapterChange() {
    if (UI_MetaScene* screen = _sceneUI.Get()) screen->HideUI(true);
    MetaInputController::SetAllowInput(true);
    _isChangingChapter = false;
}

eng::Task<> MetaScene::UnloadGameResourceAsync() {
    if (_isResourceLoaded) {
        if (ResourceManager* resources = Main::Resource()) resources->ReleaseLabel(ResourcePath::LABEL_META);
        _isResourceLoaded = false;
    }
    // Waits without the life token and touches no member afterwards, so it may finish after the
    // scene is gone.
    co_await eng::NextFrame();
}

void MetaScene::LateUpdate() {
    // Null while the assets load and the chapter builds; those frames have no camera step.
    if (_metaController) _metaController->Update();
}

void MetaScene::OnDisable() {
    if (!_main.IsAlive()) {
        DestroyController();
        return;
    }
    // The tutorial is disposed while the camera controller still exists.
    if (_tutorial) _tutorial->Dispose();
    DestroyController();
    if (_listensToPurchases) {
        GameEvents::OnPurchaseSequenceCompleted.Remove(this, &MetaScene::HandleChapterTransition);
        _listensToPurchases = false;
    }
    // The label goes unless another decoration scene has taken over.
    UnloadGameResourceAsync().Forget("MetaScene unload");
}

void MetaScene::OnDestroy() {
    // Cancelled before the base teardown, so no waiting start or chapter change resumes on a
    // destroyed scene.
    _life.Cancel();
    SceneBase::OnDestroy();
}

UI_MetaScene* MetaScene::SceneUI() const {
    return _sceneUI.Get();
}

eng::GameObject* MetaScene::MetaCamera() const {
    return _metaCamera.Get();
}
