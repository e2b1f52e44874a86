// Every template of the feature popups loads without a problem with the game's types registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Prefabs.h"
#include "tests/scenario/features/BoardPopupScenario.h"

namespace {

// Validates each listed template by its key and prints the problems of those that fail.
class FeaturePrefabsScenario : public BoardPopupScenario {};

TEST_F(FeaturePrefabsScenario, EveryFeatureTemplateLoadsCleanly) {
    std::vector<std::string> keys = {
        "UI_ItemCollection",
        "UI_ItemCollection_Cell",
        "Cell_ItemCollection_Bottom",
        "UI_Inventory",
        "Cell_Inventory",
        "UI_DailyGift",
        "UI_Button_DailyGift",
        "UI_DailyQuest",
        "UI_DailyQuest_Cell",
        "UI_CollectionBook",
        "UI_CollectionBook_Section",
        "UI_CollectionBook_Cell",
        "UI_Setting",
        "UI_Setting_PlayInfo",
        "UI_Setting_Privacy",
    };
#ifdef QH_DEV_PANEL
    // These keys join the list only in builds that define QH_DEV_PANEL.
    keys.insert(keys.end(), {"UI_DevPassword", "UI_DevButton", "UI_Dev"});
#endif
    // The check is an EXPECT, so one bad template does not hide the ones after it, and the trace
    // names the key. The list is kept by hand: a new template is covered only once its key is
    // added above.
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const eng::PrefabReport report = eng::Prefabs::Validate(key);
        EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.problems);
    }
}

} // namespace
