/*
 * Prepares the start-up in two stages that must run in this order. RegisterTypes maps type names
 * to factories and property readers, so that scene, prefab and settings files can name them, and
 * fills the UI module's hooks. LoadBootScene then begins loading the boot scene but holds its
 * activation until a one-shot end-of-frame handler has the base label's screen assets ready.
 * SettleLookupsEachFrame is separate and adds a wait to every frame.
 */
#include "frame/boot/GameStartup.h"

#include <memory>
#include <string>
#include <vector>

#include "board/scene/GameScene.h"
#include "board/views/BoardComponentTypes.h"
#include "data/Preference/MPreferenceServiceSO.h"
#include "data/Preference/PreferenceSettingSO.h"
#include "data/Preference/Prefs.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/assets/Scenes.h"
#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "features/FeatureComponentTypes.h"
#include "frame/boot/GlobalLifetimeScope.h"
#include "frame/boot/LocalizationInitializer.h"
#include "frame/boot/MainInitializer.h"
#include "frame/boot/MAnalysisSO.h"
#include "frame/boot/MAudioSO.h"
#include "frame/boot/MDeviceSO.h"
#include "frame/boot/MGlobalInjectableSO.h"
#include "frame/boot/MGlobalSingletonSO.h"
#include "frame/boot/MHapticSO.h"
#include "frame/boot/MInitializerSO.h"
#include "frame/boot/MMonetizationSO.h"
#include "frame/boot/MNetworkSO.h"
#include "frame/boot/MPlatformServiceSO.h"
#include "frame/boot/MProjectWorkflowSO.h"
#include "frame/boot/ProjectInitializeLifetimeScope.h"
#include "frame/boot/ProjectModules.h"
#include "frame/boot/ResourcesInitializer.h"
#include "frame/boot/SDKInitializer.h"
#include "frame/scenes/LaunchScreen.h"
#include "frame/scenes/LoadingScreen.h"
#include "frame/scenes/LoadingScreenSplash.h"
#include "frame/scenes/SplashLogo.h"
#include "frame/scenes/UI_Loader.h"
#include "hud/HudComponentTypes.h"
#include "meta/MetaComponentTypes.h"
#include "miniboard/MiniBoardComponentTypes.h"
#include "sdk/Sdk.h"
#include "services/ads/ADS.h"
#include "services/ads/InterstitialCondition.h"
#include "services/ads/Monetization.h"
#include "ui/UiComponentTypes.h"
#include "uimodule/UiModuleComponentTypes.h"
#include "uimodule/UiModuleServices.h"

namespace {

using eng::PropertyReader;

/// A settings type made by its class's FromJson.
template <class T> void AddSettings(const char* name) {
    // The source goes along with the JSON so that a class's FromJson can name the settings file in
    // its warnings.
    eng::SettingsTypes::Register(name, [](const eng::Json& json, const std::string& source) {
        return std::shared_ptr<eng::SettingsAsset>(T::FromJson(json, source));
    });
}

/// A settings type without settings of its own.
template <class T> void AddPlainSettings(const char* name) {
    // The empty reader ignores the JSON, so these classes need no FromJson.
    eng::SettingsTypes::Register<T>(name, [](T&, const eng::Json&) {});
}

// Keeps the result aligned with the JSON array: an entry that is no string or names an unknown
// sprite is warned about and stored as null, so three names with the second one missing give three
// elements, the middle one null. A missing key or a value that is no array gives an empty list
// without a warning.
std::vector<std::shared_ptr<const eng::Sprite>> ReadSprites(PropertyReader& r, std::string_view key) {
    std::vector<std::shared_ptr<const eng::Sprite>> sprites;
    const eng::Json* names = r.Raw(key);
    if (!names || !names->is_array()) return sprites;
    for (const eng::Json& name : *names) {
        std::shared_ptr<const eng::Sprite> sprite;
        if (name.is_string()) sprite = eng::Assets::FindSpriteShared(name.get<std::string>());
        if (!sprite) r.Context().Warn("property '" + std::string(key) + "': a sprite is missing");
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Shared by both loading screen types. The locals start with defaults, so SetConfig gets defined
// values for properties that Read leaves untouched: fades of 0.1 and no minimum display time.
void ReadLoadingScreen(LoadingScreenBase& screen, PropertyReader& r) {
    float fadeIn = 0.1f, fadeOut = 0.1f, minDisplay = 0;
    r.Read("fadeInDuration", fadeIn);
    r.Read("fadeOutDuration", fadeOut);
    r.Read("minDisplayTime", minDisplay);
    screen.SetConfig(fadeIn, fadeOut, minDisplay);
}

/// The UI module's view models show ads through the ad layer, and its counter waits for the framework's
/// preference store.
void ConnectUiModule() {
    using uimodule::UiModuleServices;
    // Both conditions are asked again on every call, so the answer follows the ad layer as it
    // starts up after this registration.
    UiModuleServices::AdsAvailable = [] { return Monetization::IsActivate() && ADS::IsInitialize(); };
    UiModuleServices::ShowInterstitial = [](UiModuleServices::AdResult onResult, bool ignoreCondition) {
        ADS::ShowInterstitial(std::move(onResult), ignoreCondition);
    };
    // Stores the current time since start, not a duration: a call 42.5 seconds into the run leaves
    // 42.5 in RemainTime.
    UiModuleServices::RestartAdPacing = [] {
        InterstitialCondition::RemainTime = float(eng::Time::TimeSinceStart());
    };
    UiModuleServices::PreferenceStoreReady = [] { return Halvmark::Preference::Prefs::Initialized(); };
}

} // namespace

// Must run before any scene, prefab or settings file that names these types is read, which
// includes the boot scene.
void GameStartup::RegisterTypes() {
    UiComponentTypes::Register();
    uimodule::UiModuleComponentTypes::Register();
    ConnectUiModule();
    BoardComponentTypes::Register();
    HudComponentTypes::Register();
    FeatureComponentTypes::Register();
    MetaComponentTypes::Register();
    MiniBoardComponentTypes::Register();

    eng::RegisterComponentType<MainInitializer>(MainInitializer::TYPE_NAME);
    eng::RegisterComponentType<GameScene>(GameScene::TYPE_NAME);
    eng::RegisterComponentType<GlobalLifetimeScope>(GlobalLifetimeScope::TYPE_NAME);
    eng::RegisterComponentType<ProjectInitializeLifetimeScope>(ProjectInitializeLifetimeScope::TYPE_NAME);
    eng::RegisterComponentType<UI_Loader>(UI_Loader::TYPE_NAME);
    eng::RegisterComponentType<LaunchScreen>(LaunchScreen::TYPE_NAME);
    eng::RegisterComponentType<SplashLogo>(SplashLogo::TYPE_NAME, [](SplashLogo& logo, PropertyReader& r) {
        logo.SetLogos(ReadSprites(r, "logos"));
    });
    eng::RegisterComponentType<LoadingScreen>(
        LoadingScreen::TYPE_NAME, [](LoadingScreen& s, PropertyReader& r) { ReadLoadingScreen(s, r); });
    // Takes the same three timing properties as LoadingScreen, then its logos, whose list can hold
    // null entries.
    eng::RegisterComponentType<LoadingScreenSplash>(LoadingScreenSplash::TYPE_NAME,
                                                    [](LoadingScreenSplash& s, PropertyReader& r) {
                                                        ReadLoadingScreen(s, r);
                                                        s.SetLogos(ReadSprites(r, "logos"));
                                                    });

    ProjectModules::RegisterType();
    MProjectWorkflowSO::RegisterType();
    // Modules with settings of their own go through FromJson; the ones below that use
    // AddPlainSettings have nothing to read.
    AddSettings<MDeviceSO>(MDeviceSO::TYPE_NAME);
    AddSettings<MPreferenceServiceSO>(MPreferenceServiceSO::TYPE_NAME);
    AddSettings<MMonetizationSO>(MMonetizationSO::TYPE_NAME);
    AddSettings<MAnalysisSO>(MAnalysisSO::TYPE_NAME);
    AddSettings<MPlatformServiceSO>(MPlatformServiceSO::TYPE_NAME);
    AddSettings<MInitializerSO>(MInitializerSO::TYPE_NAME);
    AddSettings<MGlobalInjectableSO>(MGlobalInjectableSO::TYPE_NAME);
    AddSettings<MGlobalSingletonSO>(MGlobalSingletonSO::TYPE_NAME);
    AddPlainSettings<MHapticSO>(MHapticSO::TYPE_NAME);
    AddPlainSettings<MNetworkSO>(MNetworkSO::TYPE_NAME);
    AddPlainSettings<MAudioSO>(MAudioSO::TYPE_NAME);
    // These are workflow steps rather than modules, but settings files create them by type name in
    // the same way.
    AddPlainSettings<SDKInitializer>(SDKInitializer::TYPE_NAME);
    AddPlainSettings<ResourcesInitializer>(ResourcesInitializer::TYPE_NAME);
    AddPlainSettings<LocalizationInitializer>(LocalizationInitializer::TYPE_NAME);
    Halvmark::Preference::PreferenceSettingSO::RegisterType();

    eng::Scenes::RegisterJsonScenes();
}

// Only starts the load: the handler added here finishes it at the end of a frame, so true means
// that loading is under way, not that the scene is built. On either false return no handler is
// left behind.
bool GameStartup::LoadBootScene() {
    if (!eng::SceneManager::IsRegistered(MainInitializer::BOOT_SCENE)) {
        eng::Log::ErrorF("[Boot] the boot scene '{}' is not registered", MainInitializer::BOOT_SCENE);
        return false;
    }
    // Skipped when the caller has already set up the assets.
    if (!eng::Assets::IsReady()) eng::Assets::Initialize();
    std::shared_ptr<eng::AsyncOperation> scene =
        eng::SceneManager::LoadSceneAsync(MainInitializer::BOOT_SCENE);
    if (!scene) return false;
    // The first frame shows the window at once and draws nothing of the scene, which is built two frames
    // later. Right after that frame the splash art and the scene's prefabs are made ready (their atlases
    // decode on the workers meanwhile), and the scene waits for them; the label's clips and skeletons load
    // over the next frames (the resource manager waits for the whole label before anything plays them).
    scene->SetAllowSceneActivation(false);
    // The engine must already be running, since the handler is added to it directly.
    eng::Engine* engine = eng::Engine::Current();
    // The handler's id is known only after AddPhaseHandler returns, when the closure already
    // exists. The shared int lets the closure read the id later; a plain int captured by value
    // would stay 0.
    auto handler = std::make_shared<int>(0);
    *handler = engine->AddPhaseHandler(eng::FramePhase::EndOfFrame, [engine, scene, handler] {
        // Removing the handler destroys this closure: what it holds is copied out first.
        std::shared_ptr<eng::AsyncOperation> bootScene = scene;
        // Makes this a one-shot; otherwise the label would be requested again at the end of every
        // frame.
        engine->RemovePhaseHandler(*handler);
        std::shared_ptr<eng::AssetOperation> base = eng::Assets::LoadLabel(BASE_LABEL);
        // Blocks the frame on purpose. The loop has to call Update itself, because the main loop
        // cannot go on while the handler runs. It ends as soon as the screen assets are in, even
        // if the rest of the label is still loading, or when the whole operation is done, which
        // also covers failure.
        while (base && !base->IsDone() && !eng::Assets::ScreenAssetsLoaded(BASE_LABEL))
            eng::Assets::Update();
        // An operation that is not done yet is no failure here: the loop may have ended on the
        // screen assets alone.
        if (base && base->IsDone() && !base->Succeeded())
            eng::Log::ErrorF("[Boot] the label '{}' did not load", BASE_LABEL);
        // Runs after a failed load as well, since the scene would otherwise stay held back for
        // good. It uses the local copy because the captured pointer went with the closure.
        bootScene->SetAllowSceneActivation(true);
    });
    return true;
}

// The handler's id is dropped, so the wait stays in place from then on; call this once per engine,
// as each call adds another handler.
void GameStartup::SettleLookupsEachFrame(eng::Engine& engine) {
    engine.AddPhaseHandler(eng::FramePhase::Platform,
                           [] { sdk::Sdk::StandIns().advertisingId.WaitForWorkers(); });
}
