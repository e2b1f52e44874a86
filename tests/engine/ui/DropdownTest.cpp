/*
 * Drives a dropdown through taps and direct setters. The fixture builds one with five options and
 * records each value its listener hears; the tests then compare that record with the value, the
 * caption and the open or closed state. Taps take effect in the following step, so the helpers and
 * tests step before they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class DropdownTest : public UiFixture {
protected:
    // The base sets up first, because the canvas and dropdown are built on it.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        dropdown = MakeDropdown({100, 1200, 400, 100});
    }
    // The listener is added after the options are set, and each dropdown made here reports into
    // the same list.
    Dropdown* MakeDropdown(Rect r) {
        GameObject* go = MakeImage("languageDropdown", canvas, r);
        auto* d = go->AddComponent<Dropdown>();
        GameObject* label = MakeRect("Label", go, {0, 0, r.w, r.h});
        d->SetCaptionText(label->AddComponent<Text>());
        d->SetOptions({"ko", "en", "ja", "zh-CN", "zh-TW"});
        d->OnValueChanged().Add(this, [this](int v) { heard.push_back(v); });
        return d;
    }
    // Looks the option up afresh on each call, since the list belongs to one opening; gives null
    // while there is no list.
    GameObject* Item(int i) {
        GameObject* list = dropdown->List();
        return list ? list->FindChild("Item " + std::to_string(i), false) : nullptr;
    }
    void TapAndStep(Vec2 p) {
        Tap(p);
        Step();
    }
    Vec2 Centre(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenCenter(); }

    GameObject* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> heard;
};

} // namespace

TEST_F(DropdownTest, ATapOpensTheListOverOtherUiAndAChoiceSetsTheValueAndCloses) {
    // Set silently, so that the later check for exactly one heard value, 2, still holds.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "en");
    // A button of a higher canvas where the list will open must not get the tap on an option.
    GameObject* other = MakeCanvas("Popup", 500);
    int otherClicks = 0;
    // Covers y 0 to 1150, just under the dropdown's lower edge at 1200, on a canvas ordered above
    // the dropdown's own.
    MakeImage("Cover", other, {0, 0, 1080, 1150})->AddComponent<Button>()->OnClick().Add(this, [&] {
        ++otherClicks;
    });

    TapAndStep({300, 1250});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_NE(Item(4), nullptr);
    // Below the dropdown, in option order, the chosen one marked.
    EXPECT_LT(Centre(Item(0)).y, 1200);
    // Screen y grows upward, so an earlier option has the larger y.
    EXPECT_GT(Centre(Item(0)).y, Centre(Item(1)).y);
    EXPECT_EQ(Item(2)->FindChild("Item Label")->GetComponent<Text>()->GetText(), "ja");

    TapAndStep(Centre(Item(2)));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "ja");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(otherClicks, 0);

    // Choosing the chosen option again changes nothing.
    TapAndStep({300, 1250});
    TapAndStep(Centre(Item(2)));
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ATapOutsideClosesWithoutAChoice) {
    TapAndStep({300, 1250});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Well outside the dropdown, which covers x 100 to 500 and y 1200 to 1300.
    TapAndStep({900, 1800});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(GameObject::Find(Dropdown::BLOCKER_NAME), nullptr);
    // The tap that closed the list reached nothing else: the dropdown can open again at once.
    TapAndStep({300, 1250});
    EXPECT_TRUE(dropdown->IsExpanded());
    // Deactivating the dropdown's object closes its list at once, without a step.
    dropdown->GetGameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, ValuesClampAndListenersGoAllAtOnce) {
    dropdown->SetValue(9);
    // Five options give indices 0 to 4, so 9 ends at 4 and -1 at 0; listeners hear the clamped
    // values.
    EXPECT_EQ(dropdown->Value(), 4);
    dropdown->SetValue(-1);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(heard, (std::vector<int>{4, 0}));
    dropdown->RemoveAllListeners();
    dropdown->SetValue(3);
    EXPECT_EQ(heard.size(), 2u);
    dropdown->SetOptions({"ko", "en"});
    // The value was 3; with two options left it drops to the last index, 1, and the caption
    // follows.
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "en");
}

TEST_F(DropdownTest, NearTheBottomTheListOpensAbove) {
    // Covers y 50 to 150, which leaves too little room below for a list. The first option must
    // therefore lie above 150.
    Dropdown* low = MakeDropdown({100, 50, 400, 100});
    TapAndStep({300, 100});
    ASSERT_TRUE(low->IsExpanded());
    GameObject* first = low->List()->FindChild("Item 0", false);
    EXPECT_GT(first->GetComponent<RectTransform>()->ScreenCenter().y, 150);
}
