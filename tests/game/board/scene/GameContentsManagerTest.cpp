/*
 * Checks how registered items and calls of CheckBubbleTutorial open tutorial content and energy
 * boosters. The content manager talks to the board screen through a guide host; the fake here
 * answers with fixed points, records the requests and replays a tap, a skip or the removal of the
 * watched item through the stored callbacks. The tests then compare what the host was asked for
 * with the unlocked flags and the tutorial analytics. The host must be set before an item is
 * registered, since the booster steps do nothing without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/scene/ContentGuideHost.h"
#include "board/scene/FocusTarget.h"
#include "data/Prefs/SimplePrefs.h"
#include "frame/managers/GameEvents.h"
#include "tests/game/board/energy/EnergyFixture.h"

namespace {

/// A board screen whose elements all exist, recording what the guides asked of it.
class FakeGuideHost : public ContentGuideHost {
public:
    std::optional<eng::Vec2> boosterButton = eng::Vec2(900, 1800);
    std::optional<eng::Vec2> bubbleButton = eng::Vec2(540, 200);
    std::optional<eng::Vec2> cellPoint = eng::Vec2(300, 900);
    bool cellHasItem = true;
    bool itemInBubble = true;

    std::vector<int> boosterButtonLevels;
    int topButtonRefreshes = 0;
    int bubbleButtonFree = 0;
    int bubbleButtonClicks = 0;
    int selections = 0;
    // Set while an item is watched and empty otherwise, so it also shows whether a watch was left
    // behind.
    std::function<void()> onRemoved;
    int watches = 0;
    std::vector<FocusTarget> focuses;
    bool focusHit = false;
    bool canClose = false;
    std::optional<PointerAnimation> pointer;
    int focusCloses = 0;
    int returnsToPlaying = 0;
    std::vector<std::pair<std::string, int>> toasts;

    std::optional<eng::Vec2> BoosterButtonPoint() override { return boosterButton; }
    void SetBoosterButton(int level) override { boosterButtonLevels.push_back(level); }
    void RefreshTopButtons() override { ++topButtonRefreshes; }
    std::optional<eng::Vec2> BubbleButtonPoint() override { return bubbleButton; }
    void SetBubbleButtonFree() override { ++bubbleButtonFree; }
    void ClickBubbleButton() override { ++bubbleButtonClicks; }
    std::optional<eng::Vec2> CellScreenPoint(const Cell*) override { return cellPoint; }
    bool CellHasItem(const Cell*) override { return cellHasItem; }
    void SelectCellItem(const Cell*) override { ++selections; }
    bool CurrentItemInBubble() override { return itemInBubble; }
    void WatchItemRemoved(const Cell*, std::function<void()> removed) override {
        onRemoved = std::move(removed);
        ++watches;
    }
    void UnwatchItemRemoved() override { onRemoved = nullptr; }
    void OpenFocus(const FocusTarget& target) override {
        focuses.push_back(target);
        // A new spotlight starts with no hit area, no closing and no pointer. The values tested
        // therefore belong to the latest one, and a guide has to set them after opening it.
        focusHit = canClose = false;
        pointer.reset();
    }
    void SetFocusHit(bool on) override { focusHit = on; }
    void SetPointer(eng::Vec2, PointerAnimation animation) override { pointer = animation; }
    void SetCanClose(bool close) override { canClose = close; }
    void CloseFocus() override { ++focusCloses; }
    void ReturnToPlaying() override { ++returnsToPlaying; }
    void ShowToast(const std::string& message, int order) override { toasts.emplace_back(message, order); }

    /// The spotlight's hit area tapped, as the spotlight runs it.
    void Tap() {
        // A copy is needed: the callback may open the next spotlight, and the push_back could move
        // the vector's elements while this one is still in use.
        const FocusTarget f = focuses.back();
        if (f.OnFocus) f.OnFocus();
        if (f.OnComplete) f.OnComplete();
    }
    /// The dim tapped once closing is allowed.
    void Skip() {
        const FocusTarget f = focuses.back();
        // OnComplete runs on a skip too, before OnSkip, so the end of a spotlight alone does not
        // tell a skip from a tap.
        if (f.OnComplete) f.OnComplete();
        if (f.OnSkip) f.OnSkip();
    }
    /// The watched item removed (its bubble ran out).
    void RemoveItem() {
        // Works on a copy because the callback may end the watch, which clears onRemoved while it
        // would still be running.
        if (auto removed = onRemoved) removed();
    }
};

/// Never dereferenced by the guides: only handed back to the host.
Cell* const SOME_CELL = reinterpret_cast<Cell*>(0x10);

class GameContentsTest : public EnergyFixture {
protected:
    void SetUp() override {
        EnergyFixture::SetUp();
        Contents().SetGuideHost(&host);
        Contents().SetOpenEnergyBooster([this](int level) { boosterPopups.push_back(level); });
    }
    void TearDown() override {
        // The host is a member and dies with the fixture, so the manager has to let go of it
        // first.
        if (Main::GameContents()) Contents().SetGuideHost(nullptr);
    }

    bool Unlocked(const char* key) { return Contents().IsUnlockedContents(key); }
    // The is_skipped value of each report for one step, in the order sent; an empty list means the
    // step was not reported.
    std::vector<bool> SkippedSteps(const std::string& key) {
        std::vector<bool> skipped;
        for (const auto& record : Tracked("te_tutorial_step_complete"))
            if (record.properties["step_id"] == key)
                skipped.push_back(record.properties["is_skipped"].get<bool>());
        return skipped;
    }

    FakeGuideHost host;
    std::vector<int> boosterPopups;
};

TEST_F(GameContentsTest, ContentFlagsLiveInTheSimpleRecord) {
    EXPECT_FALSE(Unlocked("anything"));
    Contents().UnlockContents("anything", true);
    EXPECT_TRUE(Unlocked("anything"));
    EXPECT_TRUE(Prefs::Get<SimplePrefs>()->Get<bool>("contents_tutorial/anything", false));
    Contents().UnlockContents("anything", false);
    EXPECT_FALSE(Unlocked("anything"));
}

TEST_F(GameContentsTest, BoosterLevelIsKeptInRangeAnnouncedAndSurvivesARestart) {
    std::vector<int> announced;
    GameEvents::OnEnergyBoosterChanged.Add(this, [&](int level) { announced.push_back(level); });
    const struct {
        int written;
        int expected;
    } cases[] = {{2, 2}, {3, 3}, {1, 1}, {0, 1}, {7, 3}};
    // Levels are held between 1 and 3: 0 becomes 1 and 7 becomes 3. Each write announces the level
    // once, as kept and not as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        announced.clear();
        Contents().SetEnergyBoosterLevel(c.written);
        EXPECT_EQ(Contents().EnergyBoosterLevel(), c.expected);
        EXPECT_EQ(announced, std::vector<int>{c.expected});
    }
    // The handler writes to a local vector, so it must not outlive this test.
    GameEvents::OnEnergyBoosterChanged.Remove(this);
    Contents().SetEnergyBoosterLevel(3);
    Contents().SetGuideHost(nullptr);
    Restart(1);
    EXPECT_EQ(Contents().EnergyBoosterLevel(), 3);
}

TEST_F(GameContentsTest, ATapCostsTwoToTheBoosterLevelLessOne) {
    const int64_t expected[] = {1, 2, 4};
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(GameContentsManager::EnergyCost(level), expected[level - 1]);
}

TEST_F(GameContentsTest, DoubleBoosterSpotlightUnlocksOnItsTapOnly) {
    // Neither item is enough: the first has the right group but too low a value, the second the
    // right value in another group.
    ActionLog().RegisterItem(300, 3);
    ActionLog().RegisterItem(200, 4);
    EXPECT_TRUE(host.focuses.empty());

    ActionLog().RegisterItem(300, 4);
    ASSERT_EQ(host.focuses.size(), 1u);
    EXPECT_EQ(host.boosterButtonLevels, std::vector<int>{2});
    const FocusTarget& focus = host.focuses[0];
    EXPECT_EQ(focus.Radius, 300);
    ASSERT_TRUE(focus.Msg.has_value());
    EXPECT_EQ(focus.Msg->Position.x, 400);
    EXPECT_EQ(focus.Msg->Position.y, 1400);
    EXPECT_TRUE(host.focusHit);
    EXPECT_FALSE(host.canClose);
    EXPECT_EQ(host.pointer, PointerAnimation::Touch1);
    EXPECT_FALSE(Unlocked(GameContentsManager::ENERGY_BOOSTER_DOUBLE));

    // Until the tap, every group-300 registration shows it again.
    ActionLog().RegisterItem(300, 1);
    // Value 1 is below the 4 that first opened the spotlight, so the record of the earlier 300_4
    // is what counts, not the item just registered.
    EXPECT_EQ(host.focuses.size(), 2u);

    host.Tap();
    EXPECT_TRUE(Unlocked(GameContentsManager::ENERGY_BOOSTER_DOUBLE));
    EXPECT_EQ(boosterPopups, std::vector<int>{2});
    EXPECT_EQ(SkippedSteps("energy_booster_double"), std::vector<bool>{false});

    ActionLog().RegisterItem(300, 4);
    EXPECT_EQ(host.focuses.size(), 2u);
}

TEST_F(GameContentsTest, QuadrupleBoosterOpensAtOnceWithoutSpotlight) {
    ActionLog().RegisterItem(400, 4);
    EXPECT_TRUE(host.focuses.empty());
    // Level 3 unlocks on the registration itself, so the popup opens without a tap. The second
    // registration finds the content unlocked and opens nothing.
    EXPECT_EQ(host.boosterButtonLevels, std::vector<int>{3});
    EXPECT_EQ(host.topButtonRefreshes, 1);
    EXPECT_EQ(boosterPopups, std::vector<int>{3});
    EXPECT_TRUE(Unlocked(GameContentsManager::ENERGY_BOOSTER_QUADRUPLE));
    ActionLog().RegisterItem(400, 4);
    EXPECT_EQ(boosterPopups, std::vector<int>{3});
}

TEST_F(GameContentsTest, BoosterStepsNeedTheBoosterButton) {
    const struct {
        const char* name;
        bool withHost;
    } cases[] = {{"no board screen", false}, {"no booster button", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases take the button away, and the first has no host at all. Unlocking here would
        // lose the step, because unlocked content is not offered again.
        host.boosterButton.reset();
        Contents().SetGuideHost(c.withHost ? &host : nullptr);
        ActionLog().RegisterItem(300, 4);
        ActionLog().RegisterItem(400, 4);
        EXPECT_TRUE(host.focuses.empty());
        EXPECT_TRUE(boosterPopups.empty());
        EXPECT_FALSE(Unlocked(GameContentsManager::ENERGY_BOOSTER_DOUBLE));
        EXPECT_FALSE(Unlocked(GameContentsManager::ENERGY_BOOSTER_QUADRUPLE));
    }
}

TEST_F(GameContentsTest, BubbleTutorialEndsAsDoneOnEveryPath) {
    enum class Path { TapBoth, SkipFirst, TapFirstSkipSecond, RemovedBeforeSecond, EmptyCell, NoBubble };
    // The two lists hold the is_skipped values expected for the first and second step. If the
    // bubble goes before the second tap, both steps are reported as skipped, so the first appears
    // twice: once done, once skipped.
    const struct {
        const char* name;
        Path path;
        int expectedFocuses;
        int expectedClicks;
        bool expectToast;
        std::vector<bool> expectedFirstSteps;
        std::vector<bool> expectedSecondSteps;
    } cases[] = {
        {"both spotlights tapped", Path::TapBoth, 2, 1, false, {false}, {false}},
        {"first skipped", Path::SkipFirst, 1, 0, false, {true}, {}},
        {"second skipped", Path::TapFirstSkipSecond, 2, 0, false, {false}, {true}},
        {"bubble gone before the second tap", Path::RemovedBeforeSecond, 2, 0, true, {false, true}, {true}},
        {"cell emptied before the first tap", Path::EmptyCell, 1, 0, false, {}, {}},
        {"item no longer in a bubble", Path::NoBubble, 1, 0, false, {false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag, the host and the analytics carry over between cases. The flag is cleared, the
        // host is reset in place so the manager's pointer stays valid, and reports sent earlier
        // are passed over by their count.
        Contents().UnlockContents(GameContentsManager::BUBBLE_TUTORIAL, false);
        host = FakeGuideHost{};
        const size_t stepsBefore = Tracked("te_tutorial_step_complete").size();

        Contents().CheckBubbleTutorial(SOME_CELL);
        ASSERT_EQ(host.focuses.size(), 1u);
        EXPECT_EQ(host.focuses[0].Radius, 350);
        EXPECT_TRUE(host.canClose);
        EXPECT_EQ(host.watches, 1);
        switch (c.path) {
        case Path::SkipFirst:
            host.Skip();
            break;
        case Path::EmptyCell:
            host.cellHasItem = false;
            host.Tap();
            break;
        case Path::NoBubble:
            host.itemInBubble = false;
            host.Tap();
            // The second spotlight would come some frames after the tap, so these frames show that
            // it stays away.
            h->Step(2);
            break;
        default:
            host.Tap();
            EXPECT_EQ(host.selections, 1);
            EXPECT_EQ(host.bubbleButtonFree, 1);
            h->Step(2);
            ASSERT_EQ(host.focuses.size(), 2u);
            if (c.path == Path::TapBoth) host.Tap();
            if (c.path == Path::TapFirstSkipSecond) host.Skip();
            if (c.path == Path::RemovedBeforeSecond) host.RemoveItem();
            break;
        }
        EXPECT_EQ(int(host.focuses.size()), c.expectedFocuses);
        EXPECT_EQ(host.bubbleButtonClicks, c.expectedClicks);
        EXPECT_EQ(!host.toasts.empty(), c.expectToast);
        if (c.expectToast) EXPECT_EQ(host.toasts[0].second, 10);
        EXPECT_FALSE(Contents().IsBubbleTutorialRunning());
        EXPECT_FALSE(host.onRemoved) << "the removal watch must go with the tutorial";
        if (c.path != Path::EmptyCell) EXPECT_TRUE(Unlocked(GameContentsManager::BUBBLE_TUTORIAL));

        std::vector<bool> first, second;
        const auto steps = Tracked("te_tutorial_step_complete");
        for (size_t i = stepsBefore; i < steps.size(); ++i) {
            // Reports without the first step's id are all counted for the second, so a stray step
            // id would show up there.
            const bool skipped = steps[i].properties["is_skipped"].get<bool>();
            (steps[i].properties["step_id"] == "tutorial_bubble_lock" ? first : second).push_back(skipped);
        }
        EXPECT_EQ(first, c.expectedFirstSteps);
        EXPECT_EQ(second, c.expectedSecondSteps);
    }
}

// The second call comes while the tutorial runs and the third after the skip marked it done;
// neither may open a spotlight.
TEST_F(GameContentsTest, BubbleTutorialRunsOnceAtATimeAndNotAfterItIsDone) {
    Contents().CheckBubbleTutorial(SOME_CELL);
    Contents().CheckBubbleTutorial(SOME_CELL);
    EXPECT_EQ(host.focuses.size(), 1u);
    host.Skip();
    Contents().CheckBubbleTutorial(SOME_CELL);
    EXPECT_EQ(host.focuses.size(), 1u);
}

TEST_F(GameContentsTest, LeavingTheBoardScreenEndsARunningBubbleTutorial) {
    Contents().CheckBubbleTutorial(SOME_CELL);
    // Taking the host away must also end its watch, or the old host would keep a callback into a
    // finished tutorial.
    Contents().SetGuideHost(nullptr);
    EXPECT_FALSE(Contents().IsBubbleTutorialRunning());
    EXPECT_FALSE(host.onRemoved);
}

TEST_F(GameContentsTest, MiniBoardContentKeyIsTheEventTypeInLowerCase) {
    EXPECT_EQ(GameContentsManager::MiniBoardContentKey(MiniBoardEventType::SnowFlake),
              "mini_board/snowflake");
    EXPECT_NE(Contents().MiniBoardScheduleSo(), nullptr);
    // No event is set up here, so the current type is None and nothing counts as unlocked.
    EXPECT_EQ(Contents().CurrentEventType(), MiniBoardEventType::None);
    EXPECT_FALSE(Contents().IsCurrentUnlocked());
}

} // namespace
