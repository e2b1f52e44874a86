// What an origin is shown to produce in the item information popup.
#include <gtest/gtest.h>

#include <vector>

#include "data/BoardItemProperty.h"
#include "features/itemcollection/UI_ItemCollection_Bottom.h"

TEST(ItemCollectionRules, AnOriginShowsTwoLevelsPerSpawnedGroupElseItsFixedItems) {
    struct Case {
        std::vector<int> groups;
        std::vector<std::string> items;
        std::vector<IntPair> shown;
    };
    const std::vector<Case> cases = {
        {{3, 7}, {}, {{3, 1}, {3, 2}, {7, 1}, {7, 2}}},
        // Spawned groups win over fixed items.
        {{31}, {"5_1"}, {{31, 1}, {31, 2}}},
        {{}, {"31_2", "3_1", "6_1"}, {{31, 2}, {3, 1}, {6, 1}}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        BoardItemProperty origin;
        origin.itemType = ItemType::Origin;
        origin.spawnGroupIds = c.groups;
        origin.spawnItems = c.items;
        EXPECT_EQ(UI_ItemCollection_Bottom::GetGroupValues(origin), c.shown);
    }
}
