/*
 * Drives toggles, sliders, buttons and images through both their setters and injected touches,
 * then checks values, notifications and drawn colours. Listeners append to local vectors or
 * counters, so a test can compare exactly what was reported and in which order. Touch input takes
 * effect in the Step that follows it, while values set in code can be read back at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "UiFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class WidgetTest : public UiFixture {
protected:
    Toggle* MakeToggle(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = MakeImage(name, parent, r);
        auto* t = go->AddComponent<Toggle>();
        // The checkmark is a child with its own Image, so its visibility can change while the
        // toggle's own image stays as the touch area.
        GameObject* check = MakeImage("Checkmark", go, {0, 0, 10, 10});
        t->SetGraphic(check->GetComponent<Image>());
        return t;
    }
};

} // namespace

TEST_F(WidgetTest, ToggleNotifiesOnlyWhenAskedAndShowsItsGraphic) {
    GameObject* canvas = MakeCanvas("Canvas");
    Toggle* t = MakeToggle("Sound", canvas, {0, 0, 100, 100});
    std::vector<bool> heard;
    // The first argument is the listener's identity, which Remove takes later to find it again.
    t->OnValueChanged().Add(this, [&](bool on) { heard.push_back(on); });
    Graphic* check = t->GetGraphic();
    // A new toggle is off, and off shows as a fully transparent graphic.
    EXPECT_EQ(check->RendererColor().a, 0);

    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(check->RendererColor().a, 1);
    t->SetIsOn(true); // no change, no notification
    EXPECT_TRUE(heard.empty());
    t->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));

    // A click flips it and notifies.
    Tap({50, 50});
    Step();
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    // Listeners by identity.
    t->OnValueChanged().Remove(this);
    t->SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", canvas, {0, 0, 100, 100});
    Toggle* b = MakeToggle("B", canvas, {200, 0, 100, 100});
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<std::string> heard;
    a->OnValueChanged().Add(this, [&](bool on) { heard.push_back(on ? "a+" : "a-"); });
    b->OnValueChanged().Add(this, [&](bool on) { heard.push_back(on ? "b+" : "b-"); });

    a->SetIsOn(true);
    b->SetIsOn(true);
    EXPECT_FALSE(a->IsOn());
    // Switching b on makes the group switch a off first, so a's "off" is heard before b's "on".
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "a-", "b+"}));
    // The last one on cannot be switched off unless the group allows it.
    b->SetIsOn(false);
    EXPECT_TRUE(b->IsOn());
    group->SetAllowSwitchOff(true);
    // With switching off allowed the same call now succeeds and leaves the group with no toggle
    // on.
    b->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, SliderClampsAndDrivesItsFill) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeRect("Bar", canvas, {0, 0, 400, 40});
    GameObject* fill = GameObject::Create("Fill", bar);
    auto* fillRect = fill->AddComponent<RectTransform>();
    // A zero size delta adds nothing to the span of the anchors, so the fill's width is purely the
    // share of the bar that the slider gives it.
    fillRect->SetSizeDelta({0, 0});
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fillRect);
    slider->SetRange(10, 20);
    std::vector<float> heard;
    slider->OnValueChanged().Add(this, [&](float v) { heard.push_back(v); });

    slider->SetValue(12.5f);
    // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the 400 wide bar is 100.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fillRect->Size().x, 100);
    // Values beyond the range are clamped before they are stored and reported, so the listener
    // hears 20 and not 99.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    EXPECT_FLOAT_EQ(fillRect->Size().x, 400);
    // The silent setter still moves the fill, but 10 is missing from the heard values below.
    slider->SetValueWithoutNotify(10);
    EXPECT_FLOAT_EQ(fillRect->Size().x, 0);
    EXPECT_EQ(heard, (std::vector<float>{12.5f, 20}));
}

TEST_F(WidgetTest, AnInteractableSliderFollowsThePointerAndAProgressBarLeavesItToItsButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    int under = 0;
    GameObject* button = MakeImage("Button", canvas, {0, 0, 1080, 400});
    button->AddComponent<Button>()->OnClick().Add(this, [&] { ++under; });
    // The bar is a child of the button and lies over it. It starts at x = 40 and is 1000 wide, so
    // pointer x maps to (x - 40) / 1000 of the range.
    GameObject* bar = MakeImage("Bar", button, {40, 100, 1000, 40});
    auto* slider = bar->AddComponent<Slider>();
    slider->SetRange(0, 10);
    std::vector<float> heard;
    slider->OnValueChanged().Add(this, [&](float v) { heard.push_back(v); });

    // A slider is not interactable by default, so a tap on the bar goes through to the button and
    // counts as its click.
    Tap({290, 120});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0) << "a progress bar takes no pointer";
    EXPECT_EQ(under, 1);

    slider->SetInteractable(true);
    Input::InjectTouchDown(1, {290, 120});
    Step();
    // (290 - 40) / 1000 = 0.25 of the range 0 to 10. The press alone sets the value, without any
    // drag.
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    Input::InjectTouchMove(1, {790, 130});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    // The pointer leaves the bar and lifts within one frame; the move must still be applied before
    // the release, clamped to the end of the range.
    Input::InjectTouchMove(1, {2000, 130});
    Input::InjectTouchUp(1, {2000, 130});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));
    // The slider kept the whole gesture, so the button under it has not been clicked again.
    EXPECT_EQ(under, 1);
}

TEST_F(WidgetTest, ButtonTintFollowsPressAndInteractivity) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("Play", canvas, {100, 100, 200, 100});
    auto* button = go->AddComponent<Button>();
    auto* image = go->GetComponent<Image>();
    // A copy, so the comparisons below use the colours the button had at the start.
    const auto colors = button->Colors();
    EXPECT_EQ(image->RendererColor(), colors.normal);

    Input::InjectTouchDown(1, {150, 150});
    Step();
    EXPECT_EQ(image->RendererColor(), colors.pressed);
    Input::InjectTouchUp(1, {150, 150});
    Step();
    EXPECT_EQ(image->RendererColor(), colors.normal);

    // An alpha group above turns it off without telling it: the next frame shows it.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Step();
    EXPECT_EQ(image->RendererColor(), colors.disabled);

    // Dropping the transition restores white at once, with no Step needed, even though the group
    // above still disables the button.
    button->SetTransition(Selectable::Transition::None);
    EXPECT_EQ(image->RendererColor(), Color::White());
}

TEST_F(WidgetTest, ButtonListenersByIdentityAndRemoveAll) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("Play", canvas, {100, 100, 200, 100});
    auto* button = go->AddComponent<Button>();
    int a = 0, b = 0;
    // The counters' addresses serve as identities, which lets one of two listeners on the same
    // event be removed.
    button->OnClick().Add(&a, [&] { ++a; });
    button->OnClick().Add(&b, [&] { ++b; });
    button->OnClick().Remove(&a);
    Tap({150, 150});
    Step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    button->RemoveAllListeners();
    Tap({150, 150});
    Step();
    EXPECT_EQ(b, 1);
}

TEST_F(WidgetTest, ImageNativeSizeHitAreaAndLayoutSizes) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeImage("Icon", canvas, {100, 100, 10, 10});
    auto* image = go->GetComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 64, 32};
    sprite->pixelsPerUnit = 50; // twice the reference density: twice the UI size
    sprite->border = {8, 4, 8, 4};
    image->SetSprite(sprite);
    image->SetNativeSize();
    auto* rt = go->GetComponent<RectTransform>();
    // 64 x 32 pixels at 50 per unit is doubled to 128 x 64.
    EXPECT_EQ(rt->Size(), (Vec2{128, 64}));
    EXPECT_FLOAT_EQ(image->PreferredSize(0), 128);
    image->SetType(Image::Type::Sliced);
    // A sliced image needs room only for its borders: (8 + 8) * 2 = 32 wide and (4 + 4) * 2 = 16
    // high.
    EXPECT_FLOAT_EQ(image->PreferredSize(0), 32);
    EXPECT_FLOAT_EQ(image->PreferredSize(1), 16);

    // The rect spans x 100..228; a 1.5 hit scale reaches 32 px further each side.
    EXPECT_EQ(EventSystem::RaycastTop({250, 132}), nullptr);
    image->SetHitAreaScale({1.5f, 1});
    // The hit area now runs from x = 68 to 260, so 250 and 70 both land in it. The height is not
    // scaled and ends at y = 164, which is why 170 misses.
    EXPECT_EQ(EventSystem::RaycastTop({250, 132}), go);
    EXPECT_EQ(EventSystem::RaycastTop({70, 132}), go);
    EXPECT_EQ(EventSystem::RaycastTop({250, 170}), nullptr);
}
