// Every feature popup template loads without problems, carries the parts its class finds by name, sells only
// catalogue products and labels itself with texts every language has.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefabs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "features/UI_EnergyPack_Popup.h"
#include "features/UI_EnergyShop.h"
#include "features/UI_LevelReward.h"
#include "features/UI_OnlyOneChance.h"
#include "features/UI_Pass.h"
#include "features/UI_Pass_Cell.h"
#include "features/UI_Pass_MenuToggle.h"
#include "features/UI_Pass_Page.h"
#include "features/UI_Roulette.h"
#include "features/UI_Shop.h"
#include "features/UI_Shop_FreeDia.h"
#include "features/UI_Shop_Menu_Toggle.h"
#include "features/UI_Shop_Packages.h"
#include "frame/managers/LocalizationManager.h"
#include "frame/utilities/Extensions.h"
#include "tests/game/features/PurchaseFixture.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_LocalizedText.h"
#include "ui/UI_ScrollView.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToggleGroup.h"

namespace {

using Check = std::function<bool(eng::GameObject*)>;
// Builds a check that passes when the object itself carries a T. The lambda captures nothing, as T
// is fixed at compile time, so checks for unrelated component types fit in one list as the same
// Check type.
template <class T> Check Has() {
    return [](eng::GameObject* go) { return go->GetComponent<T>() != nullptr; };
}
// One expectation about a template: an object found by name and the component it must carry. A
// name that is missing and a component that is missing fail on different lines of the test.
struct Part {
    const char* name; // empty: the root
    Check check;
};

// Adds the sprites to the running game of PurchaseFixture, which also gives the tests the harness,
// the purchase manager and the locale they use.
class FeaturePrefabsTest : public PurchaseFixture {
protected:
    // The base comes first because it creates the harness that steps the load below. A failed
    // ASSERT here is fatal, so gtest skips the test body instead of running it without assets.
    void SetUp() override {
        PurchaseFixture::SetUp();
        // The templates' sprites, as the boot loads them.
        if (!eng::Assets::IsReady()) ASSERT_TRUE(eng::Assets::Initialize()->Succeeded());
        // The load is asynchronous and moves on only while frames are stepped, so the test must
        // wait for it before it builds a template.
        auto label = eng::Assets::LoadLabel("base");
        ASSERT_TRUE(h->StepUntil([&] { return label->IsDone(); }));
        // Drops what the start and the load logged, so that the log holds only what the test body
        // causes.
        h->Logs().Clear();
    }
};

// Takes each template through the same steps: it is shipped, it validates, it can be built, its
// named parts carry their components and its buy buttons name catalogue products. A class that
// looks up a new child by name needs a row here.
TEST_F(FeaturePrefabsTest, EveryTemplateHasThePartsItsClassFinds) {
    const std::vector<std::pair<std::string, std::vector<Part>>> templates = {
        {"UI_Shop",
         {{"", Has<UI_Shop>()},
          {"FreeDia", Has<UI_Shop_FreeDia>()},
          {"Packages", Has<UI_Shop_Packages>()},
          {"DiaPackages", Has<eng::RectTransform>()},
          {"LimitedGoods", Has<eng::RectTransform>()},
          {"Bottom", Has<UI_ToggleGroup>()},
          {"tab_Main", Has<UI_Shop_Menu_Toggle>()},
          {"text_FreeDiaQty", Has<UI_Text>()},
          {"text_AdCount", Has<UI_Text>()},
          {"image_AdProgress", Has<UI_Image>()},
          {"btn_freedia_ad", Has<UI_Button>()},
          {"text_RemainTime", Has<UI_Text>()},
          {"RemainTime", Has<eng::RectTransform>()},
          {"EnergyPack_1", Has<eng::RectTransform>()},
          {"EnergyPack_2", Has<eng::RectTransform>()},
          {"DiaPack_1", Has<eng::RectTransform>()},
          {"DiaPack_2", Has<eng::RectTransform>()}}},
        {"UI_EnergyShop",
         {{"", Has<UI_EnergyShop>()},
          {"btn_Purchase", Has<UI_Button>()},
          {"text_RequireDia", Has<UI_Text>()},
          {"btn_Ad", Has<UI_Button>()},
          {"text_Ad_EnergyQty", Has<UI_Text>()},
          {"text_RemainAd", Has<UI_Text>()},
          {"image_Energy", Has<UI_Image>()}}},
        {"UI_EnergyPack_Popup",
         {{"", Has<UI_EnergyPack_Popup>()},
          {"Pkg_01", Has<eng::RectTransform>()},
          {"Pkg_02", Has<eng::RectTransform>()}}},
        {"UI_OnlyOneChance",
         {{"", Has<UI_OnlyOneChance>()},
          {"text_RemainTime", Has<UI_Text>()},
          {"button_IAP", Has<UI_IAPButton>()}}},
        {"UI_LevelReward",
         {{"", Has<UI_LevelReward>()},
          {"body", Has<eng::RectTransform>()},
          {"button_Complete", Has<UI_Button>()},
          {"cell_0", Has<RewardItemCell>()}}},
        {"UI_Pass",
         {{"", Has<UI_Pass>()},
          {"Page_Attendance", Has<UI_Pass_Page>()},
          {"Page_Level", Has<UI_Pass_Page>()},
          {"Page_Merge", Has<UI_Pass_Page>()},
          {"Page_Order", Has<UI_Pass_Page>()},
          {"alert_Attendance", Has<UI_Image>()},
          {"alert_Level", Has<UI_Image>()},
          {"alert_Merge", Has<UI_Image>()},
          {"alert_Order", Has<UI_Image>()},
          {"line_Menu", Has<eng::Canvas>()},
          {"toggleGroup_Menu", Has<UI_ToggleGroup>()},
          {"tab_Level", Has<UI_Pass_MenuToggle>()},
          {"scrollView", Has<UI_ScrollView>()}}},
        {"UI_Pass_Cell",
         {{"", Has<UI_Pass_Cell>()},
          {"text_Index", Has<UI_Text>()},
          {"image_Normal", Has<UI_Image>()},
          {"normal_qty", Has<UI_Text>()},
          {"image_Premium", Has<UI_Image>()},
          {"premium_qty", Has<UI_Text>()},
          {"button_Normal", Has<UI_Button>()},
          {"button_Premium", Has<UI_Button>()},
          {"cell_NormalComplete", Has<eng::RectTransform>()},
          {"cell_PremiumComplete", Has<eng::RectTransform>()},
          {"lock_Premium", Has<eng::RectTransform>()},
          {"Lock", Has<eng::RectTransform>()}}},
        {"UI_Roulette",
         {{"", Has<UI_Roulette>()},
          {"Body", Has<eng::RectTransform>()},
          {"frame", Has<eng::RectTransform>()},
          {"button_Dia", Has<UI_Button>()},
          {"image_Dia", Has<UI_Image>()},
          {"text_DiaQty", Has<UI_Text>()},
          {"button_Ad", Has<UI_Button>()},
          {"text_RemainTime", Has<UI_Text>()}}},
        {"UI_IAPButton", {{"", Has<UI_IAPButton>()}, {"text_Price", Has<UI_Text>()}}},
    };
    // Kept in a local because the search below needs begin and end of one and the same vector.
    std::vector<std::string> shipped = eng::Prefabs::ShippedKeys();
    for (const auto& [key, parts] : templates) {
        SCOPED_TRACE(key);
        // An EXPECT, so a template missing from the shipped keys is reported and its other checks
        // still run.
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), key), shipped.end());
        eng::PrefabReport report = eng::Prefabs::Validate(key);
        // Prints the list of problems on failure, which tells what is wrong and not only that
        // something is.
        EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.problems);
        eng::GameObject* root = eng::Prefabs::Instantiate(key);
        // An ASSERT, because the code below uses root; a failure here ends the test and the
        // remaining templates go unchecked.
        ASSERT_NE(root, nullptr);
        for (const Part& part : parts) {
            // Reading the first character tells the two cases apart: for "" it is the terminating
            // zero, so the root itself is checked, while for "FreeDia" it is 'F' and the child is
            // searched by name.
            eng::GameObject* go = *part.name ? Extensions::FindChild(root, part.name) : root;
            // Must stay ahead of the check, which calls GetComponent on the object without testing
            // it for null.
            ASSERT_NE(go, nullptr) << part.name;
            EXPECT_TRUE(part.check(go)) << part.name;
        }
        // Every buy button sells a catalogue product.
        if (key != "UI_IAPButton")
            for (UI_IAPButton* button : root->GetComponentsInChildren<UI_IAPButton>(true))
                EXPECT_NE(Iap().FindCatalogItem(button->SkuId()), nullptr) << button->SkuId();
        // The loop steps no frames, so the instance is removed at once and not left standing
        // beside the next template.
        eng::GameObject::DestroyImmediate(root);
    }
    // The roulette's wheel holds one cell per prize of its lists.
    eng::GameObject* roulette = eng::Prefabs::Instantiate("UI_Roulette");
    eng::GameObject* body = Extensions::FindChild(roulette, "Body");
    // The count is fixed at 8, so a change in the number of prizes has to be made here as well as
    // in the template. The cast keeps the comparison between signed numbers.
    EXPECT_EQ(int(body->GetComponentsInChildren<RewardItemCell>(true).size()), 8);
    eng::GameObject::DestroyImmediate(roulette);
}

// Collects the label keys of all the templates first and then checks the whole list once per
// language, so each template is built once and not five times.
TEST_F(FeaturePrefabsTest, EveryFixedLabelHasItsTextInEveryLanguage) {
    LocalizationManager* locale = Main::Locale();
    // Texts can be asked for only after the tables are loaded, which takes some frames.
    ASSERT_TRUE(h->StepUntil([locale] { return locale->IsInitialized(); }));
    std::vector<std::pair<std::string, std::string>> labels; // template, key
    for (const char* key : {"UI_Shop", "UI_EnergyShop", "UI_EnergyPack_Popup", "UI_OnlyOneChance",
                            "UI_LevelReward", "UI_Pass", "UI_Pass_Cell", "UI_Roulette"}) {
        eng::GameObject* root = eng::Prefabs::Instantiate(key);
        // The pairs hold their own strings, so the keys outlive the template destroyed below.
        for (UI_LocalizedText* label : root->GetComponentsInChildren<UI_LocalizedText>(true))
            labels.emplace_back(key, label->Key());
        eng::GameObject::DestroyImmediate(root);
    }
    // Without this, a search that finds no labels would let the loops below run zero times and the
    // test pass.
    ASSERT_FALSE(labels.empty());
    for (const char* code : {"ko", "en", "ja", "zh-CN", "zh-TW"}) {
        locale->ChangeLocale(code);
        for (const auto& [prefab, key] : labels) {
            const std::string text = locale->Get(LocaleTable::General, key);
            // A text that starts with '[' counts as missing, so no real label may begin with one.
            // The empty test has to come first, since front() of an empty string is undefined.
            EXPECT_FALSE(text.empty() || text.front() == '[') << prefab << " " << key << " " << code;
        }
    }
    // Ends on English instead of zh-TW, the last language of the loop.
    locale->ChangeLocale("en");
}

} // namespace
