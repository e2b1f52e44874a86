/*
 * Builds a minimal scene in code and reports it ready under the loading overlay. RegisterScene
 * ties the scene name to Build, which creates the scene component, the camera and a backdrop. The
 * component's Initialize shows the overlay, clears the managers, sets the camera, marks the scene
 * ready and hides the overlay again, so the clearing happens while the overlay is up.
 */
#include "frame/BoardScenePlaceholder.h"

#include "engine/assets/Camera.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/Main.h"
#include "frame/MainInitializer.h"
#include "frame/SceneManagerEx.h"
#include "frame/ScreenManager.h"

void BoardScenePlaceholder::Build(eng::Scene&) {
    eng::GameObject* root = eng::GameObject::Create(BoardScenePlaceholder::SCENE_NAME);
    root->AddComponent<BoardScenePlaceholder>();

    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag(eng::Camera::MAIN_TAG);
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->SetBackgroundColor(eng::Color::Hex(0xCDEBC5));

    eng::GameObject* canvasObject = eng::GameObject::Create("Background");
    canvasObject->AddComponent<eng::RectTransform>();
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    // Low, so that canvases with a higher order draw over the backdrop.
    canvas->SetSortingOrder(-100);
    auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ScreenManager::ReferenceResolution());
    eng::GameObject* fill = eng::GameObject::Create("Fill", canvasObject);
    auto* rect = fill->AddComponent<eng::RectTransform>();
    // Anchored to opposite corners with no extra size, the fill covers the whole canvas at any
    // resolution.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = fill->AddComponent<eng::Image>();
    image->SetColor(eng::Color::Hex(0xCDEBC5));
    // The backdrop is decoration and must not catch pointer input.
    image->SetRaycastTarget(false);
}

bool BoardScenePlaceholder::Initialize() {
    if (!SceneBase::Initialize()) return false;
    MainInitializer* loader = Main::Loader();
    // The loader is fetched once and used again after Main::Clear, so it has to outlive that call.
    if (loader) loader->Show(LoadingType::Transition, false);
    eng::Log::Info("[GameScene] StartGame");
    Main::Clear();
    if (ScreenManager* screen = Main::Screen()) screen->SetCamera();
    // Flagged before the overlay is told to hide.
    if (SceneManagerEx* scenes = Main::Scene()) scenes->SetIsReadyGameScene(true);
    if (loader) loader->Hide(false);
    return true;
}

void BoardScenePlaceholder::RegisterScene() {
    if (!eng::SceneManager::IsRegistered(SCENE_NAME)) eng::SceneManager::Register(SCENE_NAME, Build);
}
