// The scroll view's positions for children and its animated scrolls; toggles and the radio group.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/UI_ScrollView.h"
#include "ui/UI_Toggle.h"
#include "ui/UI_ToggleGroup.h"

using namespace uitest;

namespace {

// Builds scroll lists and toggle groups entirely in code, with sizes chosen so that the expected
// positions can be calculated by hand. The list tests ask the scroll view where a child lies in
// normalized terms and then watch scrolls move there over time. The toggle tests derive from the
// same fixture for its canvas, record every notification in one ordered list, and compare that
// list and the active index after taps or calls. Each helper call makes a fresh canvas, so lists
// and groups do not share a parent.
class ScrollAndToggleTest : public UiFixture {
protected:
    eng::GameObject* Canvas() {
        eng::GameObject* canvas = eng::GameObject::Create("TestCanvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>()->SetSortingOrder(50);
        auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
        scaler->SetScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // Needed for the taps of the toggle tests: the raycaster is what lets pointer input reach
        // the graphics of a canvas.
        canvas->AddComponent<eng::GraphicRaycaster>();
        return canvas;
    }

    /// A 600 x 800 view over a list of `count` 200-unit items with 10 between them and padding 20 before the
    /// first (top, or left for a horizontal list).
    UI_ScrollView* MakeList(int count, bool vertical) {
        eng::GameObject* view = eng::GameObject::Create("ScrollView", Canvas());
        // The view measures 800 along the scrolling axis and 600 across it in both directions, so
        // the same arithmetic holds for either list.
        view->AddComponent<eng::RectTransform>()->SetSizeDelta(vertical ? eng::Vec2{600, 800}
                                                                        : eng::Vec2{800, 600});
        view->AddComponent<eng::Image>();
        auto* scroll = view->AddComponent<eng::ScrollRect>();
        scroll->SetHorizontal(!vertical);
        scroll->SetVertical(vertical);
        scroll->SetMovementType(eng::ScrollRect::MovementType::Clamped);
        eng::GameObject* content = eng::GameObject::Create("Content", view);
        auto* rect = content->AddComponent<eng::RectTransform>();
        if (vertical) {
            // Anchored and pivoted at the top edge, the content grows downwards as items are
            // added. Its width follows the view, and the fitter below supplies its height.
            rect->SetAnchors({0, 1}, {1, 1});
            rect->SetPivot({0.5f, 1});
            rect->SetSizeDelta({0, 0});
            auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
            layout->SetPadding({0, 0, 20, 0});
            layout->SetSpacing(10);
            // The items keep their own 200 units and get no share of spare room. Otherwise the
            // calculated offsets would not hold.
            layout->SetChildControlHeight(false);
            layout->SetChildForceExpandHeight(false);
            content->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(
                eng::ContentSizeFitter::FitMode::PreferredSize);
        } else {
            // The same arrangement turned sideways: fixed to the left edge, as high as the view,
            // growing to the right.
            rect->SetAnchors({0, 0}, {0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({0, 0});
            auto* layout = content->AddComponent<eng::HorizontalLayoutGroup>();
            layout->SetPadding({20, 0, 0, 0});
            layout->SetSpacing(10);
            layout->SetChildControlWidth(false);
            layout->SetChildForceExpandWidth(false);
            content->AddComponent<eng::ContentSizeFitter>()->SetHorizontalFit(
                eng::ContentSizeFitter::FitMode::PreferredSize);
        }
        scroll->SetContent(rect);
        for (int i = 0; i < count; ++i) {
            eng::GameObject* item = eng::GameObject::Create("item_" + std::to_string(i), content);
            item->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 200});
            item->AddComponent<eng::Image>();
        }
        auto* list = view->AddComponent<UI_ScrollView>();
        // The tests query positions straight after this, before any frame has been stepped.
        list->RefreshLayoutDelayed();
        return list;
    }
    // The index equals the item number because the content has no other children and they were
    // created in order.
    eng::Transform* Item(UI_ScrollView* list, int i) { return list->Content()->GetTransform().GetChild(i); }
};

} // namespace

TEST_F(ScrollAndToggleTest, ChildPositionsAllowForPaddingAndTheListEnds) {
    UI_ScrollView* vertical = MakeList(10, true);
    // Content 20 + 10 x 200 + 9 x 10 = 2110 tall, so 1310 to scroll; item k's top is k x 210 past the
    // padding.
    EXPECT_FLOAT_EQ(vertical->GetVerticalNormalizedPosition(Item(vertical, 0)), 1);
    // Item 3 begins 630 below the first item, and vertical positions count down from 1 at the top,
    // so the result is 1 - 630 / 1310, about 0.519.
    EXPECT_NEAR(vertical->GetVerticalNormalizedPosition(Item(vertical, 3)), 1 - 630.0f / 1310, 1e-4);
    // Item 9 would need an offset of 9 x 210 = 1890, more than the 1310 available, so the result
    // stops at the end of the list.
    EXPECT_FLOAT_EQ(vertical->GetVerticalNormalizedPosition(Item(vertical, 9)), 0);
    UI_ScrollView* horizontal = MakeList(10, false);
    // Horizontal positions run the other way, from 0 at the left to 1 at the right, so the
    // expected values are the vertical ones mirrored.
    EXPECT_FLOAT_EQ(horizontal->GetHorizontalNormalizedPosition(Item(horizontal, 0)), 0);
    EXPECT_NEAR(horizontal->GetHorizontalNormalizedPosition(Item(horizontal, 3)), 630.0f / 1310, 1e-4);
    EXPECT_FLOAT_EQ(horizontal->GetHorizontalNormalizedPosition(Item(horizontal, 9)), 1);
    // Two items need 20 + 400 + 10 = 430 units, less than the view's 800. With nothing to scroll,
    // every child maps to the start: 1 for the column, 0 for the row below.
    UI_ScrollView* shortList = MakeList(2, true);
    EXPECT_FLOAT_EQ(shortList->GetVerticalNormalizedPosition(Item(shortList, 1)), 1);
    UI_ScrollView* shortRow = MakeList(2, false);
    EXPECT_FLOAT_EQ(shortRow->GetHorizontalNormalizedPosition(Item(shortRow, 1)), 0);
}

TEST_F(ScrollAndToggleTest, ScrollsAnimateFromWhereTheyAreAndStopWhenDisabled) {
    UI_ScrollView* list = MakeList(10, true);
    eng::ScrollRect* scroll = list->ScrollRect();
    // Takes effect at once, as the check without a step shows, and gives the animated scroll a
    // known start of 1.
    list->ScrollToTop();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    list->ScrollToChild(Item(list, 9), 1.0f, eng::Ease::Linear);
    h->Advance(0.5);
    const float halfway = scroll->VerticalNormalizedPosition();
    // Linear from 1 to 0 in one second, so half a second leads to about 0.5.
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // A new scroll starts from the intermediate position.
    list->ScrollToChild(Item(list, 3), 1.0f, eng::Ease::Linear);
    h->Step();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), halfway, 0.05f);
    h->Advance(0.3);
    // Disabled 0.3 s into a scroll of 1 s. The position must then hold even after the view is
    // enabled again and more than the remaining time has passed, so the scroll is dropped and not
    // merely paused.
    list->GetGameObject()->SetActive(false);
    const float stopped = scroll->VerticalNormalizedPosition();
    list->GetGameObject()->SetActive(true);
    h->Advance(1.0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), stopped);
    list->ScrollToBottom();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

namespace {

// A group under test together with its record of notifications. In the events "t1+" and "t1-" are
// toggle 1 reporting on and off, "changed" is the group's toggle event and "index1" its index
// event.
struct Group {
    UI_ToggleGroup* group;
    std::vector<UI_Toggle*> toggles;
    std::vector<std::string> events;
};

} // namespace

// Adds a ready-made group of three toggles to the list fixture, with handlers attached to the
// toggles and to the group.
class ToggleGroupTest : public ScrollAndToggleTest {
protected:
    /// Three toggles; the third starts on.
    std::unique_ptr<Group> Make() {
        // Held on the heap because the handlers below keep its address, which must stay the same
        // when the owner is returned. The record has to live as long as events can still arrive.
        auto owned = std::make_unique<Group>();
        Group& g = *owned;
        eng::GameObject* root = eng::GameObject::Create("Tabs", Canvas());
        // Inactive until all toggles and the group component are in place, so the group starts up
        // with its three children complete.
        root->SetActive(false);
        root->AddComponent<eng::RectTransform>()->SetSizeDelta({900, 200});
        auto* layout = root->AddComponent<eng::HorizontalLayoutGroup>();
        layout->SetChildControlWidth(false);
        layout->SetChildForceExpandWidth(false);
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* go = eng::GameObject::Create("toggle_" + std::to_string(i), root);
            go->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 120});
            go->AddComponent<eng::Image>();
            auto* t = go->AddComponent<UI_Toggle>();
            t->SetSprites(eng::Assets::FindSpriteShared("ui_toggle_on"),
                          eng::Assets::FindSpriteShared("ui_toggle_off"));
            // Puts a toggle other than the first on beforehand, so the start has a conflicting
            // state to resolve.
            if (i == 2) t->Set(true);
            g.toggles.push_back(t);
        }
        g.group = root->AddComponent<UI_ToggleGroup>();
        root->SetActive(true);
        for (int i = 0; i < 3; ++i)
            g.toggles[size_t(i)]->OnToggled.Add(this, [gp = &g, i](bool on) {
                gp->events.push_back("t" + std::to_string(i) + (on ? "+" : "-"));
            });
        g.group->OnToggleChanged.Add(this, [gp = &g](UI_Toggle*) { gp->events.push_back("changed"); });
        g.group->OnIndexChanged.Add(this,
                                    [gp = &g](int i) { gp->events.push_back("index" + std::to_string(i)); });
        // The handlers are already attached during these frames. Tests that compare the whole
        // event list therefore also show that the initial selection notifies nobody.
        h->Step(2);
        return owned;
    }
    // Compares the displayed sprite, which can be checked separately from the logical state in
    // IsOn.
    bool ShowsOn(UI_Toggle* t) { return t->Sprite() == eng::Assets::FindSprite("ui_toggle_on"); }
};

// The third toggle was switched on before the start, yet the first one wins. The third must be off
// in both its state and its sprite.
TEST_F(ToggleGroupTest, StartsOnTheFirstToggleAlone) {
    auto owned = Make();
    Group& g = *owned;
    EXPECT_EQ(g.group->ActiveIndex(), 0);
    EXPECT_TRUE(g.toggles[0]->IsOn());
    EXPECT_FALSE(g.toggles[1]->IsOn());
    EXPECT_FALSE(g.toggles[2]->IsOn());
    EXPECT_FALSE(ShowsOn(g.toggles[2]));
}

TEST_F(ToggleGroupTest, ClicksMoveTheSelectionAndTheSelectedOneStaysOn) {
    auto owned = Make();
    Group& g = *owned;
    ASSERT_TRUE(h->TapObject(g.toggles[1]->GetGameObject()->Path()).Ok());
    // The toggle reports first, then the group's toggle event, then its index event. Toggle 0 is
    // switched off without a \"t0-\", so listeners learn of the deselection from the group.
    EXPECT_EQ(g.events, (std::vector<std::string>{"t1+", "changed", "index1"}));
    EXPECT_FALSE(g.toggles[0]->IsOn());
    EXPECT_TRUE(ShowsOn(g.toggles[1]));
    g.events.clear();
    ASSERT_TRUE(h->TapObject(g.toggles[1]->GetGameObject()->Path()).Ok());
    // A tap on the selected toggle still reports off, but the group turns it back on silently and
    // announces no change, because the selection is the same as before.
    EXPECT_EQ(g.events, (std::vector<std::string>{"t1-"}));
    EXPECT_TRUE(g.toggles[1]->IsOn());
    EXPECT_TRUE(ShowsOn(g.toggles[1]));
}

// Each row names a call, the exact events it must cause and the index active afterwards. An empty
// list is a strict demand for silence.
TEST_F(ToggleGroupTest, CodeChangesAreSilentOrNotifyingAsAsked) {
    struct Case {
        const char* name;
        std::function<void(Group&)> act;
        std::vector<std::string> events;
        int active;
    };
    // Valid indices are 0 to 2, so -1 and 3 are ignored even with notification requested. Writing
    // a state through SetIsOn or SetWithNotify reports it even if nothing changed, and the group
    // follows. Set on a toggle does not reach the group, which is why index 0 stays active in that
    // row.
    const std::vector<Case> cases = {
        {"silent index", [](Group& g) { g.group->SetActiveIndex(2, false); }, {}, 2},
        {"notifying current index",
         [](Group& g) { g.group->SetActiveIndex(0, true); },
         {"changed", "index0"},
         0},
        {"below range", [](Group& g) { g.group->SetActiveIndex(-1, true); }, {}, 0},
        {"past the end", [](Group& g) { g.group->SetActiveIndex(3, true); }, {}, 0},
        {"writing the current state",
         [](Group& g) { g.toggles[0]->SetIsOn(true); },
         {"t0+", "changed", "index0"},
         0},
        {"silent set", [](Group& g) { g.toggles[1]->Set(true); }, {}, 0},
        {"notifying set",
         [](Group& g) { g.toggles[2]->SetWithNotify(true); },
         {"t2+", "changed", "index2"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new group for each row, so every case begins with index 0 selected and an empty
        // record.
        auto owned = Make();
        Group& g = *owned;
        c.act(g);
        EXPECT_EQ(g.events, c.events);
        EXPECT_EQ(g.group->ActiveIndex(), c.active);
    }
}

TEST_F(ToggleGroupTest, RegisteringAToggleThatIsOn) {
    auto owned = Make();
    Group& g = *owned;
    eng::GameObject* go = eng::GameObject::Create("late", g.group->GetGameObject());
    go->AddComponent<eng::RectTransform>();
    go->AddComponent<eng::Image>();
    auto* late = go->AddComponent<UI_Toggle>();
    // Switched on before it belongs to the group, so the registration has to deal with a second
    // toggle that is on.
    late->Set(true);
    g.group->RegisterToggle(late);
    // The existing selection has priority: the newcomer is turned off and index 0 remains active.
    EXPECT_FALSE(late->IsOn());
    EXPECT_EQ(g.group->ActiveIndex(), 0);
    // Without a selection it becomes the selected one, silently.
    g.group->UnregisterToggle(g.toggles[0]);
    // Removing the selected toggle leaves the group without a selection; no other toggle moves up
    // to take its place.
    EXPECT_EQ(g.group->ActiveToggle(), nullptr);
    // Taken out and switched on again, to repeat the registration now that nothing is selected.
    g.group->UnregisterToggle(late);
    late->Set(true);
    g.group->RegisterToggle(late);
    EXPECT_EQ(g.group->ActiveToggle(), late);
    // Covers the whole test: neither the registrations nor the removals, including that of the
    // selected toggle, sent an event.
    EXPECT_TRUE(g.events.empty());
}
