// A generator group whose levels are partly used up is listed on both the generator page and the box page.
// Its one group reward is booked under one key, which is sound only while both pages show the same levels.
#include <gtest/gtest.h>

#include <memory>

#include "data/BoardItemProperty.h"
#include "data/ItemDataSO.h"

TEST(CollectionBookPages, AGroupOnBothPagesListsTheSameLevelsOnEach) {
    ItemDataSO table;
    for (int value = 1; value <= 3; ++value) {
        auto row = std::make_shared<BoardItemProperty>();
        row->itemType = ItemType::Origin;
        row->group = 300;
        row->value = value;
        row->destroy = value == 3;
        table.AddItem(row);
    }
    const ItemDataSO::GroupMap origins = table.GetCollectionOrigin();
    const ItemDataSO::GroupMap boxes = table.GetCollectionBox();
    ASSERT_NE(origins.Find(300), nullptr);
    ASSERT_NE(boxes.Find(300), nullptr);
    EXPECT_EQ(origins.Find(300)->size(), 3u);
    EXPECT_EQ(*origins.Find(300), *boxes.Find(300));
}
