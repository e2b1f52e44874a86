#pragma once
// Boots the whole game headless to the board in a fresh data folder, with the store stand-in selling the
// shipped product list, and offers the steps the feature popup scenarios share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "features/IAPManager.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "frame/utilities/Extensions.h"
#include "hud/ItemCollector.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/UI_Text.h"
#include "ui/UIManager.h"

class FeatureScenario : public RestartableBootFixture {
protected:
    using Outcome = sdk::StoreStandIn::PurchaseOutcome;

    FeatureScenario() : RestartableBootFixture("KR") { LoadProducts(); }

    void SetUp() override { ASSERT_TRUE(Boot()); }
    /// Reward icons still in the air land before the run ends (a landing reaches for the game's services).
    void TearDown() override { StepFor(ItemCollector::LANDING_TIMEOUT + 1); }

    /// A fresh engine on the same data folder, before its boot; the run before ends as the game's does.
    void Restart() {
        RestartableBootFixture::Restart();
        LoadProducts();
    }

    /// Boots to the board and lets its cards settle.
    bool Boot() {
        if (!BootToBoard()) return false;
        StepFor(1.5);
        return true;
    }

    static void LoadProducts() {
        std::ifstream in(std::string(QH_ASSETS_DIR) + "/resources/Platform/StoreProducts.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(sdk::Sdk::StandIns().store.LoadProducts(text.str()).Ok());
    }

    static sdk::StoreStandIn& Store() { return sdk::Sdk::StandIns().store; }
    static CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    static UIManager& Ui() { return *Main::UI(); }

    /// Taps an object by path and lets the tap land.
    void Tap(const std::string& path) {
        eng::Status tapped = h->TapObject(path);
        ASSERT_TRUE(tapped.Ok()) << tapped.ErrorText();
        h->Step(2);
    }
    static std::string TextAt(const eng::Component* root, const char* child) {
        const UI_Text* text = Extensions::FindChild<UI_Text>(root, child);
        return text ? text->Text() : "<none>";
    }
    static bool ActiveAt(const eng::Component* root, const char* child) {
        const eng::GameObject* go =
            Extensions::FindChild(const_cast<eng::GameObject*>(root->GetGameObject()), child);
        return go && go->ActiveInHierarchy();
    }
    /// Steps until the store answered, the purchase's records are written and its icons have landed.
    void SettlePurchase() {
        ASSERT_TRUE(StepUntil(
            [] {
                PrefSystem::WaitForWrites();
                if (eng::TaskScheduler* tasks = eng::TaskScheduler::Current()) tasks->Workers().WaitIdle();
                return !Store().PurchaseInFlight() && Store().PendingCallbacks() == 0 &&
                       Main::IAP()->Dispatcher().PendingCount() == 0;
            },
            10));
        StepFor(3);
    }
    /// A PNG for a person to look at, in QH_SCREENSHOT_DIR or the data folder.
    std::string Shot(const std::string& name) {
        const char* dir = std::getenv("QH_SCREENSHOT_DIR");
        std::string folder = dir ? dir : dataDir;
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(h->Screenshot(path));
        return path;
    }
};
