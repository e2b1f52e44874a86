#pragma once
// Shared by the start-up tests and the boot scenarios: the headless harness with in-memory frame records, a
// fixed device language and region, fresh SDK stand-ins, in-process network probes and every start-up static
// reset before and after.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/scene/GameScene.h"
#include "data/Preference/Prefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/base/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/boot/GameStartup.h"
#include "frame/boot/MainInitializer.h"
#include "frame/boot/ProjectWorkflowSO.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/scenes/UI_Loader.h"
#include "hud/UI_GameBottom.h"
#include "meta/MetaScene.h"
#include "services/network/NetworkConnectionManager.h"
#include "services/network/NetworkEvent.h"
#include "services/network/NetworkManager.h"
#include "tests/engine/base/TempFolder.h"
#include "tests/game/GameTestSupport.h"

class BootFixture : public GameServicesFixture {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    BootFixture() {
        SetDevice("FR");
        records = UseMemoryRecords();
        InstallNetworkFakes();
        StartEngine();
    }
    /// A headless engine on dataDir (a new temporary folder when empty), set up as the game binary starts.
    void StartEngine(const std::string& dataDir = {}) {
        eng::Harness::Options options;
        options.dataDir = dataDir;
        h = std::make_unique<eng::Harness>(options);
        GameStartup::RegisterTypes();
        PastTheTutorials();
        GameStartup::SettleLookupsEachFrame(h->GetEngine());
    }
    /// The scenarios of other subjects play a fresh save as one past the tutorials: no tutorial runs and the
    /// inventory button shows. The tutorial scenarios install the tutorials again.
    static void PastTheTutorials() {
        GameScene::makeTutorial = {};
        MetaScene::makeTutorial = {};
        UI_InventoryButton::isInventoryUnlocked = {};
    }
    ~BootFixture() override {
        // The run ends as the game's does, while Main and its managers still live.
        if (h) h->GetRuntime().Quit();
        EndWorld();
    }

    /// The whole game from its boot scene, as the game binary starts it.
    bool Boot() { return GameStartup::LoadBootScene(); }
    /// Steps until the board scene reports ready, at most `seconds` of frames.
    bool BootToBoard(double seconds = 30) {
        if (!Boot()) return false;
        return StepUntil(BoardReady, seconds);
    }
    /// The board scene reports ready; asks nothing of Main before the boot driver has made it.
    static bool BoardReady() { return Main::Loader() && Main::Scene()->IsReadyGameScene(); }

    static UI_Loader* Loader() {
        MainInitializer* boot = Main::Loader();
        return boot ? boot->Loader() : nullptr;
    }
    static float LoaderAlpha() {
        UI_Loader* loader = Loader();
        auto* group = loader ? loader->GetGameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
        return group ? group->Alpha() : -1;
    }

    std::shared_ptr<MemoryFrameRecords> records;
};

/// The boot fixture on a data folder of its own that outlives a restart, with the frame writing the save
/// records itself; the last run ends before the folder goes.
class RestartableBootFixture : public BootFixture {
protected:
    /// region: the device's region ("KR" has analytics on, "FR" off).
    explicit RestartableBootFixture(const char* region = "KR") : _region(region) {
        EndWorld();
        InstallNetworkFakes();
        NewHarness();
    }
    ~RestartableBootFixture() override { EndRun(); }

    /// A harness on the shared folder, set up as the game binary starts.
    void NewHarness() {
        SetDevice(_region);
        StartEngine(dataDir);
    }
    /// Quits as the game does (the records are written) and starts the game again on the same folder.
    void Restart() {
        EndRun();
        InstallNetworkFakes();
        NewHarness();
    }

private:
    void EndRun() {
        if (h) h->GetRuntime().Quit();
        EndWorld();
        // The boot driver went with the run; the next one sets itself when it starts.
        Main::SetLoader(nullptr);
    }

    eng::test::TempFolder _folder{"qh-boot"};
    const char* _region;

protected:
    const std::string dataDir = _folder.Path();
};
