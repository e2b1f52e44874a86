// Icon lookups: reward types, board items (used-up chests included), quest kinds and characters, on the
// real item table and atlases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CharacterDataSO.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "frame/assets/GameResLoader.h"
#include "frame/assets/ResourceManager.h"
#include "tests/game/frame/managers/MainFixture.h"

namespace {

// The lookups under test are static and reach the resource manager through Main, so every test
// here needs a booted Main before it asks for an icon.
class GameResLoaderTest : public MainFixture {
protected:
    void SetUp() override {
        Boot();
        // Sprite lookups answer null until the core label has loaded, which takes several frames.
        // The assert stops the test here if that has not happened within 120 frames.
        ASSERT_TRUE(h->StepUntil([] { return Main::Resource()->IsInitialized(); }, 120));
    }

    /// The atlas sprite of that name; asserts that the art exists.
    static GameResLoader::SpritePtr Art(const std::string& name) {
        auto sprite = Main::Resource()->GetSprite(name);
        // Callers compare the result with a lookup by pointer. Without this check, missing art
        // would make both sides null and the comparison would pass.
        EXPECT_NE(sprite, nullptr) << name << " is missing from the atlases";
        return sprite;
    }
};

TEST_F(GameResLoaderTest, RewardTypesGiveTheirIcons) {
    struct Case {
        RewardType type;
        std::string text;
        std::string sprite; // empty: no sprite
    };
    // Currency rows are picked by type alone, with "0_0" as filler text. Item rows build the name
    // from the text: "101_2" gives item_101_2, while "10_1" expects the _c variant.
    const std::vector<Case> cases = {
        {RewardType::Gold, "0_0", "ICON_GOLD"},
        {RewardType::Energy, "0_0", "ICON_ENERGY"},
        {RewardType::Dia, "0_0", "ICON_DIA"},
        {RewardType::Exp, "0_0", "ICON_EXP"},
        {RewardType::BoardItem, "101_2", "item_101_2"},
        {RewardType::MiniBoard, "10001_3", "item_10001_3"},
        {RewardType::BoardItem, "10_1", "item_10_1_c"},
        {RewardType::BoardItem, "x_2", ""},
        {RewardType::None, "101_2", ""},
        {static_cast<RewardType>(4), "101_2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " -> " + c.sprite);
        // Art() fails on a missing sprite, so it must not be asked for the rows that expect null.
        auto expected = c.sprite.empty() ? nullptr : Art(c.sprite);
        EXPECT_EQ(GameResLoader::Item(c.type, c.text), expected);
    }
    // Null alone cannot tell unreadable text from a type without an icon; the message shows that
    // "x_2" was rejected as text.
    EXPECT_TRUE(h->Logs().Contains("[GameResLoader] invalid item text 'x_2'"));

    RewardItem item(RewardType::BoardItem, "101_2", 1);
    EXPECT_EQ(GameResLoader::Item(item), Art("item_101_2"));
}

TEST_F(GameResLoaderTest, FixedIconsAndCharacters) {
    using Lookup = GameResLoader::SpritePtr (*)();
    const std::vector<std::pair<Lookup, std::string>> cases = {
        {GameResLoader::Gold, "ICON_GOLD"},
        {GameResLoader::Energy, "ICON_ENERGY"},
        {GameResLoader::Dia, "ICON_DIA"},
        {GameResLoader::Exp, "ICON_EXP"},
        {GameResLoader::QuestMerge, "ICON_MERGE_ITEM"},
        {GameResLoader::QuestBubble, "ICON_BUBBLE"},
        {GameResLoader::QuestSplit, "ICON_SPLIT_ITEM"},
        {GameResLoader::QuestMagicItem, "ICON_MAGICITEM"},
        {GameResLoader::QuestOrderComplete, "ICON_ORDER_COMPLETE"},
    };
    for (const auto& [lookup, name] : cases)
        EXPECT_EQ(lookup(), Art(name)) << name;

    const CharacterProperty* row = Main::Data()->CharacterDataSo()->GetCharacter(1);
    ASSERT_NE(row, nullptr);
    // This sprite may be absent, and then the lookup must return null as well and log the missing
    // address. The log is cleared after this direct call because the call can write the same
    // message itself.
    auto expected = Main::Resource()->GetSprite(row->resourceAddress);
    h->Logs().Clear();
    EXPECT_EQ(GameResLoader::Character(1), expected);
    if (!expected) EXPECT_TRUE(h->Logs().Contains("Sprite not found: " + row->resourceAddress));
}

TEST_F(GameResLoaderTest, BoardItemsFollowTheItemTable) {
    EXPECT_EQ(GameResLoader::BoardItem(101, 2), Art("item_101_2"));
    EXPECT_EQ(GameResLoader::BoardItem(IntPair{20, 3}), Art("item_20_3_c"));

    EXPECT_EQ(GameResLoader::BoardItem(101, 999), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] GetBoardItemSprite(101, 999): no such item"));
}

TEST_F(GameResLoaderTest, WithoutMainEveryLookupIsNullWithAWarning) {
    // This first lookup succeeds while Main lives, so the nulls below prove that nothing from the
    // destroyed Main is still served.
    EXPECT_NE(GameResLoader::Gold(), nullptr); // bound to this Main
    eng::GameObject::DestroyImmediate(Main::Instance()->GetGameObject());
    ASSERT_EQ(Main::Resource(), nullptr);

    h->Logs().Clear();
    EXPECT_EQ(GameResLoader::Gold(), nullptr);
    EXPECT_EQ(GameResLoader::BoardItem(101, 2), nullptr);
    EXPECT_EQ(GameResLoader::Character(1), nullptr);
    // Three lookups give three warnings: the message is repeated for each call, not written once.
    EXPECT_EQ(h->Logs().Count("[GameResLoader] No resource manager is running."), 3);
}

} // namespace
