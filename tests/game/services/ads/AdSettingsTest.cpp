/*
 * Checks the ad settings from their defaults through the shipped files to the conditions that gate
 * an interstitial. Settings are built in code, parsed from JSON or loaded as resources, then read
 * back through their getters. The condition tests set the clock or scripted answers and look at
 * the match, and the last test passes settings to the static Monetization class. The fixture
 * resets the statics around each test, which the checks of starting values depend on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "services/ads/AdsSettingSO.h"
#include "services/ads/InterstitialCondition.h"
#include "services/ads/Monetization.h"
#include "services/ads/MonetizationSettingSO.h"
#include "tests/game/services/platform/PlatformFixture.h"

namespace {

/// Answers as told and counts how often it was asked.
class ScriptedCondition final : public CustomAdsConditionSO {
public:
    explicit ScriptedCondition(bool answer) : answer(answer) {}
    bool IsMatched() const override {
        // IsMatched is const in the base class, so the counter has to be mutable to record the
        // call.
        ++asked;
        return answer;
    }
    bool answer;
    mutable int asked = 0;
};

using AdSettingsTest = PlatformFixture;

// Built without any file, so these values are what a settings file gets for a field it leaves out
// only if the parser starts from the same defaults; the test itself covers plain construction.
TEST_F(AdSettingsTest, NewSettingsAreActiveValidateTheNetworkAndEnableNoProvider) {
    MonetizationSettingSO monetization;
    EXPECT_TRUE(monetization.IsActivate());
    EXPECT_TRUE(monetization.UseNetworkValidate());
    EXPECT_EQ(monetization.AdsSetting(), nullptr);

    AdsSettingSO ads;
    for (AdProviderType type :
         {ads.AppOpenType(), ads.InterstitialType(), ads.RewardedType(), ads.BannerType()})
        EXPECT_EQ(type, AdProviderType::None);
    EXPECT_EQ(ads.LoadAdsMaxAttempts(), 0);
    EXPECT_FLOAT_EQ(ads.InitializeTimeOut(), 10);
    EXPECT_FLOAT_EQ(ads.DelayInvokeDuration(), 0);
    EXPECT_FALSE(ads.AutoShowInterstitial());
    EXPECT_TRUE(ads.InterstitialConditions().empty());
    EXPECT_EQ(ads.InterstitialConditionType(), AdConditionType::AllMatched);
    EXPECT_EQ(ads.GetAppOpenDefine().AppOpenAdInterval(), 60);
}

// Reads the real resource files, so a change to the shipped values has to be repeated here.
// Compared with plain construction, rewarded ads have a provider and loading may be tried 3 times
// instead of 0.
TEST_F(AdSettingsTest, ShippedSettingsServeRewardedAdsOnlyAndNeverSkipThem) {
    auto monetization = MonetizationSettingSO::Load();
    // Fatal on purpose: the lines below dereference the pointer. The same holds for `ads` and
    // `condition`.
    ASSERT_TRUE(monetization);
    EXPECT_TRUE(monetization->IsActivate());
    EXPECT_TRUE(monetization->UseNetworkValidate());
    EXPECT_EQ(monetization->IAPSetting(), "Platform/StoreProducts");
    auto ads = monetization->AdsSetting();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->RewardedType(), AdProviderType::Mediation);
    EXPECT_EQ(ads->InterstitialType(), AdProviderType::None);
    EXPECT_EQ(ads->BannerType(), AdProviderType::None);
    EXPECT_EQ(ads->AppOpenType(), AdProviderType::None);
    EXPECT_EQ(ads->LoadAdsMaxAttempts(), 3);
    EXPECT_FLOAT_EQ(ads->InitializeTimeOut(), 10);
    EXPECT_FLOAT_EQ(ads->DelayInvokeDuration(), 0);
    EXPECT_FALSE(ads->AutoShowInterstitial());
    // An empty list: every rewarded request shows an ad.
    EXPECT_TRUE(ads->InterstitialConditions().empty());
    EXPECT_EQ(ads->GetMediationDefine().RewardID(), "stub-rewarded-aos");
    EXPECT_EQ(ads->GetAppOpenDefine().AppOpenAdInterval(), 60);

    // Registration comes first, as the load below asks for this type by its path.
    InterstitialCondition::RegisterType();
    auto condition = eng::Resources::Load<InterstitialCondition>("Platform/InterstitialCondition");
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->interval, 300);
}

// Each id is given in an aos and an ios form with different values, so a getter reading the wrong
// field would return a string starting with "i-".
TEST_F(AdSettingsTest, UnitIdsAreTheAndroidOnes) {
    auto ads = AdsSettingSO::FromJson(eng::Json{{"mediationDefine",
                                                 {{"aosInterstitialID", "a-i"},
                                                  {"iosInterstitialID", "i-i"},
                                                  {"aosRewardID", "a-r"},
                                                  {"iosRewardID", "i-r"},
                                                  {"aosBannerID", "a-b"},
                                                  {"iosBannerID", "i-b"}}}});
    EXPECT_EQ(ads->GetMediationDefine().InterstitialID(), "a-i");
    EXPECT_EQ(ads->GetMediationDefine().RewardID(), "a-r");
    EXPECT_EQ(ads->GetMediationDefine().BannerID(), "a-b");
}

// An unknown provider name does not stop the parsing: "Nobody" becomes None, leaves a log line,
// and the fields after it are still read.
TEST_F(AdSettingsTest, SettingsFileFieldsAndConditionPaths) {
    auto ads =
        AdsSettingSO::FromJson(eng::Json{{"rewardedType", "Mediation"},
                                         {"interstitialType", "Nobody"},
                                         {"loadAdsMaxAttempts", 5},
                                         {"interstitialInterval", 30},
                                         {"interstitialConditions", {"Platform/InterstitialCondition"}},
                                         {"interstitialConditionType", "AnyMatched"}});
    EXPECT_EQ(ads->RewardedType(), AdProviderType::Mediation);
    EXPECT_EQ(ads->InterstitialType(), AdProviderType::None);
    EXPECT_TRUE(Logs().Contains("'Nobody' is not a provider type"));
    EXPECT_EQ(ads->LoadAdsMaxAttempts(), 5);
    EXPECT_FLOAT_EQ(ads->InterstitialInterval(), 30);
    // Must hold before element 0 is read below. The cast then shows that the path was turned into
    // an object of the right class.
    ASSERT_EQ(ads->InterstitialConditions().size(), 1u);
    EXPECT_NE(dynamic_cast<const InterstitialCondition*>(ads->InterstitialConditions()[0].get()), nullptr);
    EXPECT_EQ(ads->InterstitialConditionType(), AdConditionType::AnyMatched);
}

// RemainTime holds the moment of the last ad, and the condition matches once `interval` seconds
// have passed since then. With an ad at 100 and the default interval of 300 the border is 400, and
// that moment itself already counts.
TEST_F(AdSettingsTest, InterstitialConditionCountsFromTheLastAd) {
    InterstitialCondition condition;
    EXPECT_TRUE(condition.IsMatched()) << "no ad yet";
    InterstitialCondition::RemainTime = 100;
    // StepDelta takes a difference, so subtracting Now() puts the clock at an absolute time
    // whatever the setup has used up.
    h->StepDelta(399.9 - Now());
    EXPECT_FALSE(condition.IsMatched());
    h->StepDelta(400 - Now());
    EXPECT_TRUE(condition.IsMatched());
    // The interval is read on each call: with 600 the border moves to 700, so the same moment no
    // longer matches.
    condition.interval = 600;
    EXPECT_FALSE(condition.IsMatched());
}

// Besides the result, each row lists how often every condition was asked. {1, 0} means that the
// first answer settled the matter and the second condition was left alone.
TEST_F(AdSettingsTest, ConditionListRule) {
    struct Case {
        std::string name;
        std::vector<bool> answers;
        AdConditionType type;
        bool matched;
        std::vector<int> asked;
    };
    // An empty list matches for both types. For AnyMatched this differs from std::any_of, which
    // gives false on an empty range.
    const std::vector<Case> cases = {
        {"empty all", {}, AdConditionType::AllMatched, true, {}},
        {"empty any", {}, AdConditionType::AnyMatched, true, {}},
        {"all true", {true, true}, AdConditionType::AllMatched, true, {1, 1}},
        {"all stops at the first false", {false, true}, AdConditionType::AllMatched, false, {1, 0}},
        {"any stops at the first true", {false, true, true}, AdConditionType::AnyMatched, true, {1, 1, 0}},
        {"any all false", {false, false}, AdConditionType::AnyMatched, false, {1, 1}},
    };
    for (const Case& c : cases) {
        // Keeps the same objects as `list` under their concrete type, since `asked` belongs to
        // ScriptedCondition and cannot be reached through the list.
        std::vector<std::shared_ptr<ScriptedCondition>> conditions;
        AdConditionList list;
        for (bool answer : c.answers) {
            conditions.push_back(std::make_shared<ScriptedCondition>(answer));
            list.push_back(conditions.back());
        }
        EXPECT_EQ(IsConditionListMatched(list, c.type), c.matched) << c.name;
        for (size_t i = 0; i < conditions.size(); ++i)
            EXPECT_EQ(conditions[i]->asked, c.asked[i]) << c.name << " condition " << i;
    }
    // The list has one matching element, so the empty-list rule plays no part. A type outside the
    // enum must throw instead of being treated as one of the two rules.
    AdConditionList one{std::make_shared<ScriptedCondition>(true)};
    EXPECT_THROW(IsConditionListMatched(one, AdConditionType(7)), std::out_of_range);
}

// Both switches start as false after the fixture's reset, although new settings have them on, so
// they change only through Configure. The second call has to turn them off again, which a class
// that only ever switched them on would not do.
TEST_F(AdSettingsTest, MonetizationCopiesTheSwitchesOnEveryConfigure) {
    EXPECT_FALSE(Monetization::IsActivate());
    EXPECT_FALSE(Monetization::UseNetworkValidate());
    auto on = MonetizationSettingSO::Create(nullptr, true, true);
    Monetization::Configure(on);
    EXPECT_TRUE(Monetization::IsActivate());
    EXPECT_TRUE(Monetization::UseNetworkValidate());
    // Comparing shared pointers tests identity, so Monetization has to hold the very object it was
    // given.
    EXPECT_EQ(Monetization::Settings(), on);
    Monetization::Configure(MonetizationSettingSO::Create(nullptr, false, false));
    EXPECT_FALSE(Monetization::IsActivate());
    EXPECT_FALSE(Monetization::UseNetworkValidate());
}

} // namespace
