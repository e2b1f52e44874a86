// The message popup's answers and texts, and the toast's placement.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_ToastMessage.h"

using namespace uitest;

namespace {

// Opens message popups and toasts through the UI manager, operates them by simulated taps or
// direct calls, and checks what the player would see and which callbacks ran. A popup receives its
// texts and callbacks as one action while it is being opened, answers through them when it closes,
// and is then handed out again for the next request, so several tests look for traces of the
// previous use. Toasts are instantiated rather than opened, do not count as open UI, and retire by
// themselves after a while.
class MessagePopupTest : public UiFixture {
protected:
    // The action is moved into the popup inside the callback, so it is used up by the first call.
    // The half second afterwards gives the popup time to open before a test taps it.
    UI_MessagePopup* Show(MessageAction action) {
        UI_MessagePopup* popup =
            ui().OpenPopup<UI_MessagePopup>([&](UI_MessagePopup* p) { p->Set(std::move(action)); });
        h->Advance(0.5);
        return popup;
    }
    std::string Path(UI_MessagePopup* popup, const char* child) {
        return popup->GetGameObject()->FindChild(child)->Path();
    }
    // Works for hidden children too, since the lookup also finds inactive objects. The answer is
    // the child's own flag and says nothing about its parents.
    bool Shown(UI_MessagePopup* popup, const char* child) {
        return popup->GetGameObject()->FindChild(child)->ActiveSelf();
    }
    std::string TextOf(UI_MessagePopup* popup, const char* child) {
        return popup->GetGameObject()->FindChild(child)->GetComponent<eng::Text>()->GetText();
    }
};

} // namespace

// With a cancel callback, the dim and the close button count as cancel. Without one they count as
// confirm, so a plain notice is still answered however it is dismissed.
TEST_F(MessagePopupTest, EveryWayOfClosingGivesExactlyOneAnswer) {
    struct Case {
        const char* name;
        bool withCancel;
        const char* tap; // what closes it
        std::vector<std::string> answers;
    };
    const std::vector<Case> cases = {
        {"confirm button", true, "button_Confirm", {"confirm"}},
        {"cancel button", true, "button_Cancel", {"cancel"}},
        {"dim with both answers", true, "Dim", {"cancel"}},
        {"close button with both answers", true, "button_Close", {"cancel"}},
        {"close button without cancel", false, "button_Close", {"confirm"}},
        {"dim without cancel", false, "Dim", {"confirm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> answers;
        auto confirm = [&] { answers.push_back("confirm"); };
        auto cancel = [&] { answers.push_back("cancel"); };
        // The two forms order their arguments differently: text first when both callbacks are
        // given, confirm callback first when a title and a message follow it.
        UI_MessagePopup* popup = c.withCancel ? Show(MessageAction("message", confirm, cancel))
                                              : Show(MessageAction(confirm, "Title", "message"));
        EXPECT_EQ(Shown(popup, "button_Cancel"), c.withCancel);
        // The dim is tapped at a point near one end of the 1920-high area, while the buttons are
        // tapped through their object paths.
        if (std::string(c.tap) == "Dim")
            h->Tap(h->Screen({540, 1800}));
        else
            ASSERT_TRUE(h->TapObject(Path(popup, c.tap)).Ok());
        // The tap has already closed the popup. This second close must not add another answer,
        // which the exact comparison of the lists would reveal.
        popup->Close();
        h->Advance(0.5);
        EXPECT_EQ(answers, c.answers);
        EXPECT_FALSE(ui().UIOpened());
        // The finished request has to be let go, because the popup object outlives it and its
        // callbacks refer to locals of this loop round.
        EXPECT_FALSE(popup->HasRequest());
    }
}

TEST_F(MessagePopupTest, TextsTitleAndButtonLabels) {
    // In this form the title comes before the description, and both buttons get the default labels
    // checked below.
    UI_MessagePopup* popup = Show(MessageAction([] {}, [] {}, "Notice", "Discard the bubble?"));
    EXPECT_TRUE(Shown(popup, "text_Title"));
    EXPECT_EQ(TextOf(popup, "text_Title"), "Notice");
    EXPECT_EQ(TextOf(popup, "text_Desc"), "Discard the bubble?");
    EXPECT_EQ(TextOf(popup, "text_Confirm"), "OK");
    EXPECT_EQ(TextOf(popup, "text_Cancel"), "Cancel");
    popup->Close();
    h->Advance(0.5);
    // The same pooled popup shows or hides its title anew; the two-text form has no button labels.
    UI_MessagePopup* again = Show(MessageAction([] {}, "", "No title"));
    EXPECT_EQ(again, popup);
    // The previous use showed both the title and the cancel button, so an empty title and a
    // missing cancel callback must actively hide them.
    EXPECT_FALSE(Shown(again, "text_Title"));
    EXPECT_EQ(TextOf(again, "text_Confirm"), "");
    EXPECT_FALSE(Shown(again, "button_Cancel"));
}

TEST_F(MessagePopupTest, ButtonsKeepTheirClickEffectOnAReusedPopup) {
    int clicks = 0;
    UiServices::playClickEffect = [&] { ++clicks; };
    UI_MessagePopup* popup = Show(MessageAction(
        "first", [] {}, [] {}));
    ASSERT_TRUE(h->TapObject(Path(popup, "button_Confirm")).Ok());
    // Gives the popup time to close and become available again. Without that the next Show could
    // not be expected to return the same object.
    h->Advance(0.5);
    EXPECT_EQ(clicks, 1);
    int confirms = 0;
    UI_MessagePopup* again = Show(MessageAction(
        "second", [&] { ++confirms; }, [] {}));
    ASSERT_EQ(again, popup);
    ASSERT_TRUE(h->TapObject(Path(again, "button_Confirm")).Ok());
    // Two taps make two clicks: 1 would mean that reuse lost the effect, 3 that it was attached a
    // second time.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(confirms, 1);
}

namespace {

class ToastTest : public UiFixture {
protected:
    UI_ToastMessage* Take() { return ui().Instantiate<UI_ToastMessage>(true); }
};

} // namespace

TEST_F(ToastTest, SimpleTextIsAFullWidthBandAtMidHeight) {
    UI_ToastMessage* toast = Take();
    ASSERT_NE(toast, nullptr);
    // Places the body off centre first, so the checks below show that the simple text resets both
    // anchors and position.
    toast->SetCenterMode({200, 300});
    toast->SetSimpleText("Board is full", 10);
    eng::RectTransform* body = toast->Body();
    EXPECT_EQ(body->AnchorMin(), (eng::Vec2{0, 0.5f}));
    EXPECT_EQ(body->AnchorMax(), (eng::Vec2{1, 0.5f}));
    EXPECT_EQ(body->AnchoredPosition(), (eng::Vec2{0, 0}));
    // The stretched width is read after a frame. Horizontal anchors of 0 and 1 make it the full
    // 1080 units.
    h->Step();
    EXPECT_NEAR(body->Size().x, 1080, 1e-3);
    EXPECT_EQ(toast->GetCanvas()->SortingOrder(), 10);
    EXPECT_TRUE(toast->GetGameObject()->FindChild("BG")->ActiveSelf());
    EXPECT_FALSE(ui().UIOpened());
    // A toast is just a notice, so input stays allowed while it is visible.
    EXPECT_TRUE(InputController::AllowInput);
}

TEST_F(ToastTest, AWorldPositionCentresTheToastOverItsScreenPoint) {
    eng::GameObject* cam = eng::GameObject::Create("BoardCamera");
    // The tag marks this as the main camera, through which the toast converts world positions.
    cam->SetTag(eng::Camera::MAIN_TAG);
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->SetOrthographicSize(10);
    UI_ToastMessage* toast = Take();
    // 96 pixels per unit on the 1920-pixel-high screen: (2, 3) is 192 and 288 reference units off the centre.
    EXPECT_EQ(toast->WorldToCanvasPosition({2, 3, 0}), (eng::Vec2{192, 288}));
    // Taken before any text is set, to show later that fitting at the edge moves the box and does
    // not shrink it.
    const eng::Vec2 size = toast->Body()->Size();
    toast->SetText("+25", {1, 3, 0}, 301, false);
    EXPECT_EQ(toast->Body()->AnchorMin(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(toast->Body()->AnchoredPosition(), (eng::Vec2{96, 288}));
    // Over an item at the board's edge the box moves in until it fits the 1080-unit canvas.
    toast->SetText("Tap again to make an item!", {5, 3, 0}, 301, false);
    // Five units are 480 off the centre. The farthest a box may go is half of the width it leaves
    // free, for example (1080 - 820) / 2 = 130 for a box 820 wide.
    EXPECT_FLOAT_EQ(toast->Body()->AnchoredPosition().x, (1080 - size.x) / 2);
    EXPECT_EQ(toast->Body()->Size(), size);
    EXPECT_FALSE(toast->GetGameObject()->FindChild("BG")->ActiveSelf());
    // Exactly the origin counts as no position: the band.
    toast->SetText("band", {0, 0, 0}, 301, false);
    EXPECT_EQ(toast->Body()->AnchorMax(), (eng::Vec2{1, 0.5f}));
}

// The limit on each axis is (canvas - box) / 2: 130 across and (1920 - 132) / 2 = 894 up for the
// 820 x 132 box. A 1200-wide box would make it negative, and the result is then 0. The function is
// static and needs no scene, hence no fixture.
TEST(ToastPlacement, ABoxIsMovedInJustEnoughToStayOnTheCanvas) {
    struct Case {
        eng::Vec2 centre, box, expected;
    };
    const eng::Vec2 canvas{1080, 1920};
    for (const Case& c : {
             Case{{100, 0}, {820, 132}, {100, 0}},   // fits as it is
             Case{{480, 0}, {820, 132}, {130, 0}},   // right edge
             Case{{-500, 0}, {820, 132}, {-130, 0}}, // left edge
             Case{{0, 950}, {820, 132}, {0, 894}},   // top edge
             Case{{300, 0}, {1200, 132}, {0, 0}},    // wider than the canvas: centred
         }) {
        EXPECT_EQ(UI_ToastMessage::ClampInside(c.centre, c.box, canvas), c.expected)
            << c.centre.x << "," << c.centre.y;
    }
}

TEST_F(ToastTest, ANewTextRestartsFromTransparent) {
    UI_ToastMessage* toast = Take();
    toast->SetSimpleText("first", 10);
    h->Advance(1.0);
    EXPECT_GT(toast->Group()->Alpha(), 0.5f);
    toast->SetSimpleText("second", 10);
    EXPECT_FLOAT_EQ(toast->Group()->Alpha(), 0);
    // Two seconds after the first text the toast must still be there. Had the first text's timing
    // carried on, it would have gone 1.7 s after that text, which is 0.7 s into the second.
    h->Advance(1.0);
    EXPECT_TRUE(toast->GetGameObject()->ActiveSelf());
    h->Advance(0.7);
    EXPECT_FALSE(toast->GetGameObject()->ActiveSelf());
    // A single idle object shows that the toast went back for reuse and that the second text did
    // not create another.
    EXPECT_EQ(Idle("UI_ToastMessage"), 1);
}
