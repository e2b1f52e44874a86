/*
 * Gives each start-up test a game that can run from its boot scene without a real network or
 * stored records. The constructor clears the static state, installs the in-memory records, fake
 * probes and network settings, and only then creates the harness and registers the game's types. A
 * test then calls Boot or BootToBoard and moves time on with the step helpers, while the shared
 * fakes stay reachable as members to script what the game sees. The destructor quits the run,
 * resets preferences and managers, drops the harness and clears the statics again, so nothing
 * carries over to the next test.
 */
#pragma once
// Shared by the start-up tests and the boot scenarios: the headless harness with in-memory frame records, a
// fixed device language and region, fresh SDK stand-ins, in-process network probes and every start-up static
// reset before and after.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/Preference/Prefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/FakeProbes.h"
#include "engine/net/NetProbes.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/FrameRecords.h"
#include "frame/GameEvents.h"
#include "frame/GameStartup.h"
#include "frame/Haptic.h"
#include "frame/Main.h"
#include "frame/MainInitializer.h"
#include "frame/MemoryFrameRecords.h"
#include "frame/ProjectWorkflowSO.h"
#include "frame/SceneManagerEx.h"
#include "frame/UI_Loader.h"
#include "sdk/Sdk.h"
#include "services/ADS.h"
#include "services/ADSCallback.h"
#include "services/Analysis.h"
#include "services/Executor.h"
#include "services/Monetization.h"
#include "services/NetworkConfigSO.h"
#include "services/NetworkConnectionManager.h"
#include "services/NetworkEvent.h"
#include "services/NetworkManager.h"
#include "services/PlatformAppMetricsSO.h"
#include "services/PlatformAttributionSO.h"
#include "services/PlatformGameMetricsSO.h"
#include "services/PlatformMediationSO.h"
#include "services/PlatformSdkSettings.h"

class BootFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    BootFixture() {
        // This has to come first: it also resets Platform and NetProbes, and would undo the
        // overrides and probes if it ran after them.
        ResetStatics();
        eng::Platform::SetLanguageOverride("en");
        eng::Platform::SetRegionOverride("FR");
        records = std::make_shared<MemoryFrameRecords>();
        FrameRecords::Set(records);
        // The three fakes already exist here, although they are declared further down, because
        // member initialisers run before the constructor's body.
        eng::NetProbes::SetReachability(reachability);
        eng::NetProbes::SetHttp(http);
        eng::NetProbes::SetPing(pinger);
        NetworkConfigSO::SetInstance(
            NetworkConfigSO::FromJson(eng::Json{{"httpUrls", {"http://127.0.0.1:9/ok"}},
                                                {"httpTimeout", 1},
                                                {"pingHosts", {"127.0.0.1"}},
                                                {"pingTimeout", 500}}));
        h = std::make_unique<eng::Harness>();
        GameStartup::RegisterTypes();
        GameStartup::SettleLookupsEachFrame(h->GetEngine());
    }
    ~BootFixture() override {
        // The run ends as the game's does, while Main and its managers still live.
        h->GetRuntime().Quit();
        Halvmark::Preference::Prefs::ResetForTests();
        // Pending writes must finish before the preferences are reset, so that none lands after
        // the reset.
        PrefSystem::WaitForWrites();
        Prefs::ResetForTests();
        Main::ResetForTests();
        // The harness is destroyed by hand because members otherwise go only after this body,
        // which would leave it alive while the statics it ran with are reset.
        h.reset();
        ResetStatics();
        FrameRecords::Set(nullptr);
        NetworkConfigSO::SetInstance(nullptr);
    }

    static void ResetStatics() {
        sdk::Sdk::Reset();
        MainInitializer::ResetForTests();
        ProjectWorkflowSO::ResetForTests();
        Haptic::ResetForTests();
        GameEvents::ClearAll();
        ADS::ResetForTests();
        ADSCallback::ResetForTests();
        Analysis::ResetForTests();
        Executor::ResetForTests();
        Monetization::ResetForTests();
        PlatformSdkSettings::ResetForTests();
        PlatformAppMetricsSO::ResetForTests();
        PlatformMediationSO::ResetForTests();
        PlatformGameMetricsSO::ResetForTests();
        PlatformAttributionSO::ResetForTests();
        NetworkManager::ResetForTests();
        NetworkConnectionManager::ResetForTests();
        NetworkEvent::ResetForTests();
        eng::NetProbes::ResetForTests();
        eng::Platform::ResetForTests();
        eng::Resources::UnloadAll();
        eng::Prefabs::ClearCache();
    }

    /// The whole game from its boot scene, as the game binary starts it.
    bool Boot() { return GameStartup::LoadBootScene(); }
    /// Steps until the board scene reports ready, at most `seconds` of frames.
    bool BootToBoard(double seconds = 30) {
        // A boot scene that fails to load ends the wait at once instead of using up the whole
        // time.
        if (!Boot()) return false;
        return StepUntil(BoardReady, seconds);
    }
    /// The board scene reports ready; asks nothing of Main before the boot driver has made it.
    static bool BoardReady() { return Main::Loader() && Main::Scene()->IsReadyGameScene(); }

    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        // Converts seconds to a step limit at 60 frames a second, with one step to spare: the
        // default 5 seconds allow 301 steps.
        return h->StepUntil(done, int(seconds * 60) + 1);
    }
    // Adding 0.5 rounds to the nearest frame: 0.33 seconds are 19.8 frames and become 20 steps,
    // where plain truncation would give 19.
    void StepFor(double seconds) { h->Step(int(seconds * 60 + 0.5)); }

    static UI_Loader* Loader() {
        MainInitializer* boot = Main::Loader();
        return boot ? boot->Loader() : nullptr;
    }
    static float LoaderAlpha() {
        UI_Loader* loader = Loader();
        auto* group = loader ? loader->GetGameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
        // -1 lies outside the range of an alpha, so a missing loader or canvas group cannot be
        // mistaken for a loader that has faded to 0.
        return group ? group->Alpha() : -1;
    }
    eng::LogCapture& Logs() { return h->Logs(); }
    sdk::SdkStandIns& StandIns() { return sdk::Sdk::StandIns(); }

    std::shared_ptr<MemoryFrameRecords> records;
    std::shared_ptr<eng::FakeReachability> reachability = std::make_shared<eng::FakeReachability>();
    std::shared_ptr<eng::FakeHttpClient> http = std::make_shared<eng::FakeHttpClient>();
    std::shared_ptr<eng::FakePinger> pinger = std::make_shared<eng::FakePinger>();
    std::unique_ptr<eng::Harness> h;
};
