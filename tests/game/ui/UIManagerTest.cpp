// The popup manager: sort orders, duplicates, input, the focus popup, reservations and once-a-day tracking.
#include <gtest/gtest.h>

#include "data/Prefs/DLCPrefs.h"
#include "engine/base/Clock.h"
#include "engine/ui/Canvas.h"
#include "tests/game/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Drives the popup manager through opens, closes and reorderings and checks the state it shares
// between them: the stack, the order counter, the input flag, the reservation queue and the daily
// marks. Stack orders start at 110 and stay contiguous from bottom to top, and the counter holds
// the next free order. Closing is animated for some popups, so the tests let time pass before they
// look at the results of a close. Emptying the stack turns input back on and lets the next
// reservation open.
int Order(UI_Popup* p) {
    return p->GetCanvas()->SortingOrder();
}

// Adds two shortcuts to the shared fixture: opening a test popup by letter, and waiting out an
// open or close animation.
class UIManagerTest : public UiFixture {
protected:
    /// Opens by script letter: A and B are two test popup classes.
    UI_Popup* Open(char which) {
        if (which == 'A') return ui().OpenPopup<PopupA>();
        return ui().OpenPopup<PopupB>();
    }
    // One second of waiting, after which the tests expect an ordinary open or close to be finished
    // and the popup to have left the stack.
    void Settle() { h->Advance(1.0); }
};

} // namespace

TEST_F(UIManagerTest, SortOrdersFollowTheStack) {
    struct Case {
        const char* script;
        std::vector<int> orders; // of the open popups, bottom first
        int counter;
    };
    // Each step: o = open, c<i> = close the i-th open popup (0 bottom), f<i> = bring it to the front.
    const std::vector<std::pair<std::vector<std::string>, Case>> cases = {
        {{"o", "o", "o", "c2", "o"}, {"close top, open again", {110, 111, 112}, 113}},
        {{"o", "o", "o", "c0"}, {"close the bottom", {110, 111}, 112}},
        {{"o", "o", "f0"}, {"bring to front", {110, 111}, 112}},
        {{"o", "o", "o", "c1", "c0", "c0"}, {"close all in turn", {}, 110}},
    };
    for (const auto& [steps, expected] : cases) {
        SCOPED_TRACE(expected.script);
        std::vector<UI_Popup*> opened;
        for (const std::string& step : steps) {
            if (step == "o") {
                // Alternates the two classes by the number opened so far: A for the first, B for
                // the second. Closing does not shrink this list, so the alternation carries on
                // across closes.
                opened.push_back(Open(opened.size() % 2 ? 'B' : 'A'));
                Settle();
            } else {
                // The stack is read afresh at each step because an index refers to the popups open
                // now. In the last case c1, c0, c0 therefore closes the middle one, then the
                // bottom, then the one left.
                auto open = ui().OpenPopups();
                UI_Popup* target = open.at(size_t(step[1] - '0'));
                if (step[0] == 'c') {
                    target->Close();
                    Settle();
                } else {
                    ui().SetPopupToFront(target);
                }
            }
        }
        std::vector<int> orders;
        for (UI_Popup* p : ui().OpenPopups())
            orders.push_back(Order(p));
        EXPECT_EQ(orders, expected.orders);
        EXPECT_EQ(ui().PopupOrder(), expected.counter);
        // Empties the stack and puts the counter back to 110, so each script starts from the same
        // state.
        ui().CloseAllPopups();
    }
}

TEST_F(UIManagerTest, SetPopupToFrontPutsItOnTop) {
    UI_Popup* a = Open('A');
    UI_Popup* b = Open('B');
    ui().SetPopupToFront(a);
    EXPECT_EQ(Order(b), 110);
    EXPECT_EQ(Order(a), 111);
    EXPECT_EQ(ui().OpenPopups().back(), a);
}

TEST_F(UIManagerTest, InputIsOffWhilePopupsAreOpenAndTheLastCloseRaisesAllClosed) {
    int allClosed = 0;
    GameEvents::OnAllPopupClosed.Add(this, [&] { ++allClosed; });
    UI_Popup* a = Open('A');
    UI_Popup* b = Open('B');
    Settle();
    EXPECT_FALSE(InputController::AllowInput);
    b->Close();
    Settle();
    // One popup is still open, so closing the other must neither restore input nor raise the
    // event.
    EXPECT_FALSE(InputController::AllowInput);
    EXPECT_EQ(allClosed, 0);
    a->Close();
    Settle();
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_EQ(allClosed, 1);
    EXPECT_FALSE(ui().UIOpened());
    // Both went back to their pools.
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Idle("TestPopupA"), 1);
}

TEST_F(UIManagerTest, AFailedOpenLeavesInputAsItWas) {
    eng::LogCapture log;
    EXPECT_EQ(ui().OpenPopup<UI_Popup>("NoSuchPopup"), nullptr);
    EXPECT_TRUE(log.Contains("[UIManager] Instantiate<UI_Popup>(): Failed to load prefab."));
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_FALSE(ui().UIOpened());
}

TEST_F(UIManagerTest, DuplicatesAndSingleInstances) {
    PopupA* first = ui().OpenPopup<PopupA>();
    PopupA* second = ui().OpenPopup<PopupA>();
    PopupA* third = ui().OpenPopup<PopupA>();
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(ui().OpenPopups().size(), 3u);
    ui().CloseAllPopups();

    Single* single = ui().OpenPopup<Single>();
    ui().OpenPopup<PopupB>();
    int calls = 0;
    // Asking for an open single-instance popup makes no second one. It hands the existing one to
    // the callback and moves it to the front, so PopupB drops to 110 and this one takes 111.
    Single* again = ui().OpenPopup<Single>([&](Single* s) {
        ++calls;
        EXPECT_EQ(s, single);
    });
    EXPECT_EQ(again, single);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ui().OpenPopups().back(), single);
    EXPECT_EQ(Order(single), 111);
    EXPECT_EQ(ui().GetPopup<Single>(), single);
    // Asking by the base class matches every popup, and the search answers with the bottom one.
    EXPECT_EQ(ui().GetPopup<UI_Popup>(), ui().OpenPopups().front());
}

TEST_F(UIManagerTest, BackgroundOpenGoesBeneath) {
    UI_Popup* a = Open('A');
    PopupB* b = ui().OpenPopupBackground<PopupB>();
    ASSERT_NE(b, nullptr);
    // The new popup takes the bottom order, 110, and the one already open moves up to 111.
    EXPECT_EQ(ui().OpenPopups().front(), b);
    EXPECT_EQ(Order(b), 110);
    EXPECT_EQ(Order(a), 111);
    EXPECT_EQ(ui().PopupOrder(), 112);
}

TEST_F(UIManagerTest, ClosingWithNothingOpenDoesNothing) {
    // Instantiate makes a popup without putting it on the stack, which is what lets the test close
    // one the manager does not list.
    PopupA* loose = ui().Instantiate<PopupA>(true);
    ASSERT_NE(loose, nullptr);
    // With an empty stack the call returns without releasing the popup, so it stays active.
    ui().ClosePopup(loose);
    EXPECT_TRUE(loose->GetGameObject()->ActiveSelf());
    // With others open, a popup that is not on the stack is still released and the rest renumbered.
    UI_Popup* a = Open('A');
    UI_Popup* b = Open('B');
    ui().ClosePopup(loose);
    EXPECT_FALSE(loose->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Order(a), 110);
    EXPECT_EQ(Order(b), 111);
}

TEST_F(UIManagerTest, PopupsDestroyedWithTheirSceneAreDropped) {
    int allClosed = 0;
    GameEvents::OnAllPopupClosed.Add(this, [&] { ++allClosed; });
    Open('A');
    Open('B');
    ASSERT_FALSE(InputController::AllowInput);
    ASSERT_TRUE(h->LoadScene("UiTestScene"));
    // The manager has dropped the destroyed popups once these frames have passed. The stack then
    // counts as emptied, so input returns and the event is raised once.
    h->Step(2);
    EXPECT_FALSE(ui().UIOpened());
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_EQ(allClosed, 1);
    EXPECT_EQ(ui().PopupOrder(), 110);
    // The new scene's popups start from the bottom again.
    EXPECT_EQ(Order(Open('A')), 110);
}

TEST_F(UIManagerTest, TheFocusPopupSortsAboveEveryPopup) {
    UI_Popup* a = Open('A');
    Plain* focus = ui().OpenFocus<Plain>();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(Order(a), 110);
    EXPECT_EQ(Order(focus), 111);
    // The focus popup is kept apart from the stack. It takes the order just above the top popup
    // and moves with it: 111 over one popup, 112 over two, and 111 again after a close.
    EXPECT_TRUE(ui().OpenPopups().size() == 1);
    UI_Popup* b = Open('B');
    EXPECT_EQ(Order(b), 111);
    EXPECT_EQ(Order(focus), 112);
    b->Close();
    Settle();
    EXPECT_EQ(Order(focus), 111);
    // A second focus replaces the first at the same order.
    Plain* next = ui().OpenFocus<Plain>();
    EXPECT_EQ(Order(next), 111);
    ui().CloseFocus(next);
    EXPECT_EQ(ui().CurrentFocus(), nullptr);
    // Closing the focus does not turn input on by itself, as a popup remains on the stack.
    EXPECT_FALSE(InputController::AllowInput); // a is still open
}

TEST_F(UIManagerTest, ReservationsOpenOneAtATimeWhenTheStackEmpties) {
    std::vector<std::string> opened;
    UI_Popup* a = Open('A');
    ui().ReservePopup<PopupB>([&](PopupB*) { opened.push_back("B1"); });
    ui().ReservePopup<Single>([&](Single*) { opened.push_back("S"); });
    // A reservation whose condition is false is discarded when it is made, so the queue holds
    // three of the four.
    ui().ReservePopup<PopupB>([] { return false; }, [&](PopupB*) { opened.push_back("dropped"); });
    ui().ReservePopup<PopupB>([&](PopupB*) { opened.push_back("B2"); });
    EXPECT_EQ(ui().QueuedCount(), 3u);
    EXPECT_TRUE(opened.empty());
    a->Close();
    Settle();
    EXPECT_EQ(opened, (std::vector<std::string>{"B1"}));
    // Each close empties the stack and opens the next reservation in order: closing B1 opens S,
    // closing S opens B2, and closing B2 leaves nothing open.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(ui().OpenPopups().size(), 1u);
        ui().OpenPopups().front()->Close();
        Settle();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"B1", "S", "B2"}));
    EXPECT_FALSE(ui().UIOpened());
    // Reserving with nothing open opens at once.
    ui().ReservePopup<PopupA>();
    EXPECT_EQ(ui().OpenPopups().size(), 1u);
}

TEST_F(UIManagerTest, OnceADayFollowsTheUtcDay) {
    // The question also marks the key, so the first call answers false and the second, on the same
    // day, answers true.
    EXPECT_FALSE(ui().IsPopupShownToday("Daily"));
    EXPECT_TRUE(ui().IsPopupShownToday("Daily"));
    auto* dlc = Prefs::Get<DLCPrefs>();
    ASSERT_NE(dlc, nullptr);
    EXPECT_TRUE(dlc->HasLifeCycle("Popup_Shown_Daily"));
    // Harness start: 09:00 UTC; 15 h later the day has turned.
    h->AdvanceUtc(15 * 3600);
    EXPECT_FALSE(ui().IsPopupShownToday("Daily"));
    EXPECT_TRUE(ui().IsPopupShownToday("Daily"));
    // Opening by class marks the class's key.
    EXPECT_FALSE(dlc->HasLifeCycle("Popup_Shown_TestPopupA"));
    Open('A');
    // This would be false on a first question, so true shows that the open itself set the mark.
    EXPECT_TRUE(ui().IsPopupShownToday<PopupA>());
}

TEST_F(UIManagerTest, ASavedPeriodThatStillRunsCountsAsShown) {
    auto* dlc = Prefs::Get<DLCPrefs>();
    ASSERT_NE(dlc, nullptr);
    const int64_t hour = 3600LL * eng::UtcClock::TICKS_PER_SECOND;
    // The saved value is the end of the period in ticks: an end one hour ahead counts as shown, an
    // end one hour ago does not.
    dlc->SetEndDateTicks("Popup_Shown_Running", eng::UtcClock::NowTicks() + hour);
    dlc->SetEndDateTicks("Popup_Shown_Over", eng::UtcClock::NowTicks() - hour);
    EXPECT_TRUE(ui().IsPopupShownToday("Running"));
    EXPECT_FALSE(ui().IsPopupShownToday("Over"));
    // The question just before started a new period for this key, replacing the expired one.
    EXPECT_TRUE(ui().IsPopupShownToday("Over"));
}

TEST_F(UIManagerTest, CloseAllReleasesEverythingWithoutTheEvent) {
    int allClosed = 0;
    GameEvents::OnAllPopupClosed.Add(this, [&] { ++allClosed; });
    Open('A');
    Open('B');
    Open('A');
    ui().ReservePopup<PopupB>();
    ui().CloseAllPopups();
    EXPECT_FALSE(ui().UIOpened());
    EXPECT_EQ(ui().PopupOrder(), 110);
    // The reservation is discarded along with the open popups instead of opening when the stack
    // empties.
    EXPECT_EQ(ui().QueuedCount(), 0u);
    EXPECT_TRUE(InputController::AllowInput);
    EXPECT_EQ(allClosed, 0);
    // Both A instances are back in the pool, as two were open at the same time.
    EXPECT_EQ(Idle("TestPopupA"), 2);
}

TEST_F(UIManagerTest, SceneScreensAreMadeUnderTheRoot) {
    UI_Popup* screen = ui().OpenSceneUI<PopupA>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetGameObject()->Parent()->GetName(), UIManager::ROOT_NAME);
    // An empty pool key means the screen does not belong to a pool, so it is destroyed rather than
    // released.
    EXPECT_TRUE(screen->PoolKey().empty());
    ui().Destroy(screen);
    // Destruction is complete only after a frame, so the lookup has to wait for it.
    h->Step();
    EXPECT_EQ(h->Find(std::string(UIManager::ROOT_NAME) + "/TestPopupA"), nullptr);
}
