#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/AdOverlay.h"
#include "sdk/Sdk.h"
#include "services/ads/ADS.h"
#include "services/ads/Monetization.h"
#include "services/platform/PlatformMediation.h"
#include "services/platform/PlatformSdkSettings.h"
#include "services/platform/PlatformSetup.h"
#include "tests/game/services/platform/PlatformFixture.h"

namespace {

using PlatformSetupTest = PlatformFixture;

TEST_F(PlatformSetupTest, TheStoreSellsTheCatalogueInWon) {
    ConfigureDesktopPlatform(true);
    sdk::StoreStandIn& store = StandIns().store;
    store.Initialize();
    // Products are looked up after the store reports ready, since its start takes frames to
    // finish.
    ASSERT_TRUE(StepUntil([&] { return store.IsInitialized(); }));
    struct Case {
        const char* sku;
        const char* price;
        const char* text;
    };
    for (const Case& c :
         {Case{"xqr_dia_01", "1100", "₩1,100"}, Case{"xqr_dia_06", "110000", "₩110,000"},
          Case{"xqr_pass_merge_0", "9900", "₩9,900"}, Case{"xqr_only_one_chance", "1100", "₩1,100"},
          Case{"xqr_miniboard_energy_pkg", "7900", "₩7,900"},
          Case{"xqr_miniboard_festival_5", "39000", "₩39,000"}}) {
        auto product = store.GetProduct(c.sku);
        // Stops the test before a missing product is dereferenced.
        ASSERT_TRUE(product) << c.sku;
        EXPECT_EQ(product->metadata.price.ToString(), c.price) << c.sku;
        EXPECT_EQ(product->metadata.isoCurrencyCode, "KRW") << c.sku;
        EXPECT_EQ(product->metadata.priceText, c.text) << c.sku;
    }
}

TEST_F(PlatformSetupTest, AdLoadsFailAsOfflineWithoutANetwork) {
    ConfigureDesktopPlatform(true);
    sdk::AdMediationStandIn& mediation = StandIns().mediation;
    std::vector<int> failures;
    // The handler writes to a local list by reference, so events must not fire after the test body
    // has returned.
    mediation.Events(sdk::AdFormat::Rewarded)
        .loadFailed.Add(this, [&](const std::string&, const sdk::AdError& e) { failures.push_back(e.code); });
    Offline();
    mediation.Load(sdk::AdFormat::Rewarded, "unit");
    Step(2);
    EXPECT_EQ(failures, (std::vector<int>{sdk::AdMediationStandIn::OFFLINE_CODE}));
    // The platform is not configured again: the same unit now loads, so the network state is read
    // per load and not fixed at setup.
    Online();
    mediation.Load(sdk::AdFormat::Rewarded, "unit");
    Step(2);
    EXPECT_TRUE(mediation.IsReady(sdk::AdFormat::Rewarded, "unit"));
}

TEST_F(PlatformSetupTest, KeysComeFromTheUntrackedSettingsFile) {
    // Written before the platform is configured, because that call is what reads the file into the
    // current settings.
    ASSERT_TRUE(eng::Files::WriteAtomic(
        sdk::SdkSettings::FILE_NAME, R"({"attributionApiKey": "k-1", "mediationTestDeviceIds": ["d-1"]})"));
    ConfigureDesktopPlatform(true);
    EXPECT_EQ(PlatformSdkSettings::Current().attributionApiKey, "k-1");
    EXPECT_EQ(PlatformSdkSettings::Current().mediationTestDeviceIds, (std::vector<std::string>{"d-1"}));
    EXPECT_FALSE(Logs().Contains("k-1"));
}

TEST_F(PlatformSetupTest, TheWindowedGameShowsRewardedAdsInTheOverlay) {
    ConfigureDesktopPlatform(false);
    Online();
    // Order matters: the asset must be registered before mediation starts, and the ad classes need
    // their settings before they can load a video. Both are configured with the same settings
    // object.
    PlatformMediationSO::LoadShipped();
    PlatformMediation::Initialize();
    auto settings = MonetizationSettingSO::Load();
    Monetization::Configure(settings);
    ADS::Configure(settings);
    ASSERT_TRUE(StepUntil([] { return ADS::IsRewardVideoLoaded(); }));

    std::vector<bool> results;
    ADS::ShowRewardVideo([&](bool ok) { results.push_back(ok); });
    // The close button's appearance is the sign that the overlay has been built.
    ASSERT_TRUE(StepUntil([&] { return h->Find("AdOverlay/panel_Ad/button_Close") != nullptr; }));
    EXPECT_FALSE(h->GetEngine().IsPaused()) << "the overlay needs the frame loop";
    // Runs past the countdown by half a second before tapping close, so that the ad counts as
    // watched and the callback gets true.
    StepFor(sdk::AdOverlay::DEFAULT_COUNTDOWN_SECONDS + 0.5);
    ASSERT_TRUE(h->TapObject("AdOverlay/panel_Ad/button_Close"));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    // One entry, so the result is delivered once and not again by the close.
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

} // namespace
