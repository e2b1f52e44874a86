// The popup base: open and close sequences over the tween parts, the one-shot events, closes during the open
// animation and closes while closing.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/UITweenComponent.h"

using namespace uitest;

namespace {

// Follows single popups through opening, open and closing, and checks when their canvas appears
// and their events fire. A popup without animated parts, or whose parts are inactive, passes
// through opening and closing within the call itself; the others need time to advance. The
// opener's handler runs after activation, so events added there miss an open that is already
// complete. Popups come back from a pool, so the same object is shown again and must carry no
// handlers or poses over from its last showing.
class UiPopupTest : public UiFixture {};

} // namespace

TEST_F(UiPopupTest, APopupWithoutPartsOpensAndClosesAtOnce) {
    int completed = 0;
    Plain* popup =
        ui().OpenPopup<Plain>([&](Plain* p) { p->OnOpenCompleted().Add(this, [&] { ++completed; }); });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), UI_Popup::State::Open);
    EXPECT_TRUE(popup->GetCanvas()->IsEnabled());
    // The open completed inside the activation, before the opener's handler: it never fires, not even later.
    EXPECT_EQ(completed, 0);
    int closed = 0;
    popup->OnClosed().Add(this, [&] { ++closed; });
    popup->Close();
    // With no parts to animate, the event and the removal from the stack both happen inside Close,
    // so no time has to pass.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui().UIOpened());
    Plain* again = ui().OpenPopup<Plain>();
    // The pool returns the same object. Closing it again leaves the count at 1, as the handler
    // from the first showing is gone.
    EXPECT_EQ(again, popup);
    EXPECT_EQ(completed, 0);
    again->Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(UiPopupTest, TheCanvasShowsWithTheFirstAnimationAndTheEventsFireOnce) {
    int completed = 0, hooks = 0;
    PopupA* popup =
        ui().OpenPopup<PopupA>([&](PopupA* p) { p->OnOpenCompleted().Add(this, [&] { ++completed; }); });
    // The canvas stays off until the first animation starts one frame later, so the parts are not
    // drawn in their rest pose before they are set up.
    EXPECT_FALSE(popup->GetCanvas()->IsEnabled());
    EXPECT_EQ(popup->GetState(), UI_Popup::State::Opening);
    h->Step();
    EXPECT_TRUE(popup->GetCanvas()->IsEnabled());
    h->Advance(0.45);
    EXPECT_EQ(popup->GetState(), UI_Popup::State::Open);
    EXPECT_EQ(completed, 1);
    (void)hooks;
    popup->Close();
    h->Advance(0.3);
    EXPECT_FALSE(ui().UIOpened());
    // The next showing starts without the handlers of the last one.
    PopupA* again = ui().OpenPopup<PopupA>();
    EXPECT_EQ(again, popup);
    h->Advance(0.5);
    // The second open finished within the 0.5 s, so an unchanged count shows that the old handler
    // was not called for it.
    EXPECT_EQ(completed, 1);
}

TEST_F(UiPopupTest, PartsThatAreInactiveCountAsOpenedAtOnce) {
    PopupA* popup = ui().OpenPopup<PopupA>();
    popup->Close();
    h->Advance(0.3);
    // Switched off while the popup rests in the pool, so the next showing finds no active part to
    // wait for and is open when the call returns.
    popup->GetGameObject()->FindChild("Popup")->SetActive(false);
    int completed = 0;
    PopupA* again = ui().OpenPopup<PopupA>();
    ASSERT_EQ(again, popup);
    EXPECT_EQ(again->GetState(), UI_Popup::State::Open);
    EXPECT_TRUE(again->GetCanvas()->IsEnabled());
    again->OnClosed().Add(this, [&] { ++completed; });
    again->Close();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ui().UIOpened());
}

TEST_F(UiPopupTest, ACloseDuringTheOpenAnimationFinishesTheOpenThenCloses) {
    struct Case {
        const char* name;
        double after; // seconds after the open call
    };
    // The delays put the close at different points of the opening: before any animation runs, with
    // one part still waiting for its turn, and well under way. The outcome has to be the same each
    // time.
    for (const Case& c : {Case{"before the first animation started", 0}, Case{"halfway", 0.1},
                          Case{"with the second part still waiting", 0.05}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        Modal* popup = ui().OpenPopup<Modal>([&](Modal* p) {
            p->OnOpenCompleted().Add(this, [&] { events.push_back("opened"); });
            p->OnClosed().Add(this, [&] { events.push_back("closed"); });
        });
        if (c.after > 0) h->Advance(c.after);
        popup->Close();
        // Both events have fired by the time Close returns. The closed event therefore marks the
        // start of the closing, not its end: the popup is still animating and its state is
        // Closing.
        EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
        EXPECT_EQ(popup->GetState(), UI_Popup::State::Closing);
        popup->Close(); // a second close while closing changes nothing
        EXPECT_EQ(events.size(), 2u);
        h->Advance(0.6);
        EXPECT_FALSE(ui().UIOpened());
        EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
        // The parts rest at their origin, ready for the next showing.
        eng::GameObject* body = popup->GetGameObject()->FindChild("Popup");
        EXPECT_NEAR(body->GetTransform().LocalPosition().y, 0, 1e-3);
        // One idle object after each case means the popup was released once, even though Close was
        // called twice.
        EXPECT_EQ(Idle("TestModal"), 1);
    }
}

TEST_F(UiPopupTest, PartsStartAfterTheirDelaysInRealTime) {
    eng::Time::SetTimeScale(0);
    Modal* popup = ui().OpenPopup<Modal>();
    auto parts = popup->GetGameObject()->GetComponentsInChildren<UITweenComponent>(true);
    ASSERT_EQ(parts.size(), 2u);
    eng::GameObject* second = popup->GetGameObject()->FindChild("Second");
    // The position before the second part has been set up. It changes only when that part's delay
    // is over, which the next check uses to show it is still waiting.
    const float hidden = second->GetTransform().LocalPosition().y;
    h->Advance(0.1);
    EXPECT_FLOAT_EQ(second->GetTransform().LocalPosition().y, hidden); // not yet set up
    h->Advance(0.1);
    // The delay has run out between 0.1 s and 0.2 s although the game clock stands still, so
    // delays are counted in real time as well.
    EXPECT_TRUE(parts[1]->Action()->IsPlaying());
    h->Advance(0.8);
    // The popup counts as open only when the delayed part has finished too, which is the case
    // after one second in all.
    EXPECT_EQ(popup->GetState(), UI_Popup::State::Open);
    eng::Time::SetTimeScale(1);
}

TEST_F(UiPopupTest, DimTapClosesThePopup) {
    PopupA* popup = ui().OpenPopup<PopupA>();
    h->Advance(0.5);
    // Tap the dim away from the body.
    h->Tap(h->Screen({540, 1700}));
    h->Advance(0.3);
    EXPECT_FALSE(ui().UIOpened());
    // The tap outside the body released the popup through an ordinary animated close, so its
    // object is inactive 0.3 s later.
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}
