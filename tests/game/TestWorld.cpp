#include "tests/game/TestWorld.h"

#include "board/input/InputController.h"
#include "board/input/ItemController.h"
#include "board/orders/OrderMergeItemCell.h"
#include "board/scene/BoardServices.h"
#include "board/scene/GameScene.h"
#include "board/scene/GameState.h"
#include "data/Preference/Prefs.h"
#include "data/Prefs/BuildSettings.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/async/TaskScheduler.h"
#include "engine/base/Clock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Platform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/NetProbes.h"
#include "engine/testing/Harness.h"
#include "features/RouletteChecker.h"
#include "frame/boot/MainInitializer.h"
#include "frame/boot/ProjectWorkflowSO.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "frame/managers/RemoteConfig.h"
#include "frame/managers/VersionUpdateChecker.h"
#include "frame/scenes/SceneBase.h"
#include "hud/BoardGuideHost.h"
#include "hud/GameSceneTutorial.h"
#include "hud/MetaSceneTutorial.h"
#include "hud/UI_GameBottom.h"
#include "meta/MetaScene.h"
#include "meta/MetaSceneServices.h"
#include "sdk/Sdk.h"
#include "services/ads/ADS.h"
#include "services/ads/ADSCallback.h"
#include "services/ads/InterstitialCondition.h"
#include "services/ads/Monetization.h"
#include "services/analytics/Analysis.h"
#include "services/network/Executor.h"
#include "services/network/NetworkConfigSO.h"
#include "services/network/NetworkConnectionManager.h"
#include "services/network/NetworkEvent.h"
#include "services/network/NetworkManager.h"
#include "services/platform/PlatformAppMetricsSO.h"
#include "services/platform/PlatformAttributionSO.h"
#include "services/platform/PlatformGameMetricsSO.h"
#include "services/platform/PlatformMediationSO.h"
#include "services/platform/PlatformSdkSettings.h"
#include "services/store/IAPCallback.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/UI_IAPButton.h"
#include "ui/UiServices.h"
#include "uimodule/components/EventBtn.h"
#include "uimodule/time/TimeController.h"
#include "uimodule/UiModuleServices.h"
#include "uimodule/utility/InputControlUtility.h"

// Calls may repeat: a TestGame reaches this from TearDown, its own destructor and the base
// destructor, but only the first finds `h` set and takes the game apart; the other two just reset
// the globals. A fixture whose members the engine uses, such as a data folder, must call it before
// they are destroyed, because the base destructor runs after that.
void TestWorld::EndWorld() {
    if (h) {
        Halvmark::Preference::Prefs::ResetForTests();
        // Waits while Main and the engine still exist, so a queued save does not outlive what it
        // was started under.
        PrefSystem::WaitForWrites();
        Main::ResetForTests();
        Prefs::ResetForTests();
        // Destroys the engine before the global reset, so its destructor still finds the state it
        // ran with. The pointer is null from here on, which makes a second call skip this block.
        h.reset();
    }
    // Outside the condition, because a fixture can change globals without ever making an engine.
    ResetGlobals();
}

// Matches the name exactly and keeps the order in which the recorder returns the calls. The
// records are copies, so a caller may hold them past a reset; no match gives an empty vector.
std::vector<sdk::CallRecord> TestWorld::Tracked(const std::string& name) {
    std::vector<sdk::CallRecord> found;
    for (const auto& record : sdk::Sdk::StandIns().eventAnalytics.Recorder().Find("track"))
        if (record.name == name) found.push_back(record);
    return found;
}

void TestWorld::ResetGlobals() {
    // The engine.
    eng::Platform::ResetForTests();
    eng::KeyValueStore::ResetForTests();
    eng::MonotonicClock::SetSource(nullptr);
    eng::UtcClock::UseSystem();
    eng::TaskScheduler::SetCurrent(nullptr);
    // Undoes the fakes that InstallNetworkFakes put in.
    eng::NetProbes::ResetForTests();
    eng::Input::Reset();
    eng::Resources::UnloadAll();
    eng::Prefabs::ClearCache();
    eng::AssetRoots::Reset();
    sdk::Sdk::Reset();
    // Must follow the asset root reset, since the path is worked out from the roots in force at
    // this moment.
    BuildSettings::LoadFrom(eng::AssetRoots::ShippedPath(BuildSettings::FILE));

    // The save library, the preference store and the frame.
    Halvmark::Preference::Prefs::ResetForTests();
    Prefs::ResetForTests();
    PrefSystem::SetWriteHookForTests(nullptr);
    // Releases this side's share of the records; a test that kept the pointer from
    // UseMemoryRecords can still read them.
    FrameRecords::Set(nullptr);
    // A static of its own, not part of the records object, so replacing the records would leave it
    // set.
    FrameRecords::currentMiniBoardEvent = {};
    GameEvents::ClearAll();
    Haptic::ResetForTests();
    MainInitializer::ResetForTests();
    ProjectWorkflowSO::ResetForTests();
    VersionUpdateChecker::ResetForTests();
    RemoteConfig::SetAttempted(0);
    SceneBase::syncDisplayedCurrencies = {};

    // The board, the screens and their hooks.
    BoardServices::ResetForTests();
    BoardSceneState::ResetForTests();
    InputController::ResetStateForTests();
    InputController::AllowInput = true;
    ItemController::inventoryRect = {};
    ItemController::collectReward = {};
    OrderMergeItemCell::openItemCollection = {};
    GameScene::makeTutorial = {};
    GameScene::screen = {};
    UI_InventoryButton::openInventory = {};
    UI_InventoryButton::isInventoryUnlocked = {};
    MetaScene::makeTutorial = {};
    UiServices::Reset();
    GenerateCellsFromData::copyCell = {};

    // The store and the feature popups.
    IAPCallback::ResetForTests();
    UI_IAPButton::OnPurchaseComplete.Clear();
    UI_IAPButton::LastEnabledButton().clear();
    RouletteChecker::ResetForTests();
    MetaSceneServices::ResetForTests();

    // The platform services.
    ADS::ResetForTests();
    ADSCallback::ResetForTests();
    Analysis::ResetForTests();
    Executor::ResetForTests();
    Monetization::ResetForTests();
    InterstitialCondition::RemainTime = 0;
    PlatformSdkSettings::ResetForTests();
    PlatformAppMetricsSO::ResetForTests();
    PlatformMediationSO::ResetForTests();
    PlatformGameMetricsSO::ResetForTests();
    PlatformAttributionSO::ResetForTests();
    NetworkManager::ResetForTests();
    NetworkConnectionManager::ResetForTests();
    NetworkEvent::ResetForTests();
    // Drops the settings built from PAGE and HOST.
    NetworkConfigSO::SetInstance(nullptr);

    // The framework's UI module.
    uimodule::UiModuleServices::Reset();
    uimodule::InputControlUtility::Reset();
    uimodule::EventBtn::UnlockAllBtn();
    uimodule::TimeController::ClearAllCustomIntervals();
    if (!uimodule::TimeController::IsRunning()) uimodule::TimeController::ResumeAllUpdates();
    // Comes after the time controller calls, so the scale ends at 1 whatever resuming did to it.
    eng::Time::SetTimeScale(1);
}
