// Per-owner cancellation and delayed actions, throttled and debounced input, safe subscriptions and the
// coin.
#include <stdexcept>

#include "engine/async/FrameWaits.h"
#include "engine/core/Event.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/utility/AsyncUtility.h"
#include "uimodule/utility/EventUtility.h"
#include "uimodule/utility/ExtendedRandom.h"

using namespace uimtest;
using uimodule::AsyncUtility;
using uimodule::EventUtility;
using uimodule::InputControlUtility;

namespace {

// Tests helpers that keep static state under an id or an owner. Owner makes the objects that
// tokens and delayed actions are tied to, and its name appears in the log lines that are checked.
class UtilitiesTest : public UiModuleFixture {
protected:
    eng::RectTransform* Owner(const std::string& name = "Owner") { return MakeRect(name, canvas, {10, 10}); }
};

} // namespace

TEST_F(UtilitiesTest, ThrottleAcceptsOncePerIntervalOfRealTime) {
    struct Step {
        double at;
        bool accepted;
    };
    // Refused calls do not move the window.
    const Step steps[] = {{0, true}, {0.2, false}, {0.35, true}, {0.5, false}, {0.7, true}};
    // Advance takes a difference while the table holds absolute times, so now keeps the last time
    // reached. The window counts from the last accepted call: 0.35 is accepted because it is 0.35
    // after 0, though only 0.15 after the refused call at 0.2. For the same reason 0.5 is refused
    // and 0.7 accepted.
    double now = 0;
    for (const Step& s : steps) {
        h->Advance(s.at - now);
        now = s.at;
        EXPECT_EQ(InputControlUtility::Throttle("tap"), s.accepted) << "at " << s.at;
    }
    // Ids are independent, and an interval of 0 accepts every call.
    EXPECT_TRUE(InputControlUtility::Throttle("other"));
    EXPECT_TRUE(InputControlUtility::Throttle("free", 0));
    EXPECT_TRUE(InputControlUtility::Throttle("free", 0));
    // Time scale 0 does not stop real time.
    eng::Time::SetTimeScale(0);
    // The last accepted tap was at 0.7, so another 0.4 s of real time opens the window again even
    // though game time stands still.
    h->Advance(0.4);
    EXPECT_TRUE(InputControlUtility::Throttle("tap"));
}

TEST_F(UtilitiesTest, DebounceRefusesAnIdUntilItsCompletionHasRun) {
    auto [first, complete] = InputControlUtility::Debounce("buy");
    EXPECT_TRUE(first);
    ASSERT_TRUE(complete);
    auto [second, none] = InputControlUtility::Debounce("buy");
    EXPECT_FALSE(second);
    // A refused caller gets an empty completion, so it has nothing with which to release the first
    // caller's hold.
    EXPECT_FALSE(none);
    complete();
    auto [third, completeThird] = InputControlUtility::Debounce("buy");
    EXPECT_TRUE(third);
    // The first completion run again must not free the id the third caller holds.
    complete();
    // Each completion frees only its own claim. If it freed whatever holds the id, a late first
    // caller would let a second purchase in while the third is still running.
    EXPECT_FALSE(InputControlUtility::Debounce("buy").first);
    completeThird();
    EXPECT_TRUE(InputControlUtility::Debounce("buy").first);
    // The claim accepted just above was never completed, so without this reset the next call would
    // be refused.
    InputControlUtility::Reset();
    EXPECT_TRUE(InputControlUtility::Debounce("buy").first);
}

TEST_F(UtilitiesTest, AnOwnersNewTokenCancelsItsOldOne) {
    eng::RectTransform* owner = Owner();
    const eng::CancellationToken first = AsyncUtility::GetLinkedToken(owner);
    const eng::CancellationToken second = AsyncUtility::GetLinkedToken(owner);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(second.IsCancellationRequested());
    AsyncUtility::CancelAndCleanup(owner);
    EXPECT_TRUE(second.IsCancellationRequested());
    EXPECT_THROW(AsyncUtility::GetLinkedToken(nullptr), std::invalid_argument);
    // Cleaning up a null owner is ignored, whereas asking for its token throws: there is nothing
    // to cancel, but a token needs an owner to hang on.
    AsyncUtility::CancelAndCleanup(nullptr);

    // The table does not keep owners: an entry goes with its owner.
    const int before = AsyncUtility::SourceCount();
    eng::RectTransform* gone = Owner("Gone");
    AsyncUtility::GetLinkedToken(gone);
    EXPECT_EQ(AsyncUtility::SourceCount(), before + 1);
    eng::GameObject::Destroy(gone->GetGameObject());
    // The entry is expected to be gone only after the frame in which the destruction takes effect.
    h->Step();
    EXPECT_EQ(AsyncUtility::SourceCount(), before);
}

TEST_F(UtilitiesTest, ALaterDelayedActionOfTheSameOwnerReplacesTheEarlierOne) {
    eng::RectTransform* owner = Owner();
    int f = 0, g = 0;
    AsyncUtility::DelayedAction(owner, 1, [&] { ++f; }).Forget();
    h->Advance(0.5);
    AsyncUtility::DelayedAction(owner, 1, [&] { ++g; }).Forget();
    // The first action was due at 1.0 s and the second, started at 0.5 s, is due at 1.5 s. At 1.4
    // s neither has run, and at 1.6 s only the second has.
    h->Advance(0.9);
    EXPECT_EQ(g, 0);
    h->Advance(0.2);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(h->Logs().ContainsExact("Delayed action for Owner was cancelled"));
}

TEST_F(UtilitiesTest, ADelayedActionOfAnOwnerDeactivatedMeanwhileDoesNotRun) {
    eng::RectTransform* owner = Owner();
    int ran = 0;
    AsyncUtility::DelayedAction(owner, 0.5f, [&] { ++ran; }).Forget();
    owner->GetGameObject()->SetActive(false);
    h->Advance(1);
    EXPECT_EQ(ran, 0);
    // The action is dropped without being cancelled: the owner's state is looked at when the wait
    // is over, so no cancellation is logged.
    EXPECT_FALSE(h->Logs().Contains("was cancelled"));
    // Its wait is in game time.
    owner->GetGameObject()->SetActive(true);
    AsyncUtility::DelayedAction(owner, 0.5f, [&] { ++ran; }).Forget();
    eng::Time::SetTimeScale(0);
    h->Advance(1);
    EXPECT_EQ(ran, 0);
    eng::Time::SetTimeScale(1);
    // The frozen second counted for nothing, so the whole 0.5 s still has to pass after the time
    // scale is back at 1.
    h->Advance(0.6);
    EXPECT_EQ(ran, 1);
}

TEST_F(UtilitiesTest, SafeSubscribeNeverDoublesAHandler) {
    eng::Event<int> event;
    int calls = 0;
    int token = 0;
    // The token's address identifies the subscriber, so each round replaces the handler of the one
    // before instead of adding to it.
    for (int i = 0; i < 3; ++i)
        EventUtility::SafeSubscribe(event, &token, [&](int) { ++calls; });
    event.Raise(1);
    EXPECT_EQ(calls, 1);
    EventUtility::SafeUnsubscribe(event, &token);
    EXPECT_EQ(event.Count(), 0u);
    // Removing a handler that is no longer there must leave the count at 0.
    EventUtility::SafeUnsubscribe(event, &token);
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(UtilitiesTest, TheCoinFallsBothWays) {
    int heads = 0;
    for (int i = 0; i < 200; ++i)
        heads += uimodule::ExtendedRandom::TrueFalse();
    // A fair coin gives 100 heads in 200 throws with a standard deviation of about 7, so these
    // bounds lie more than five deviations out. A coin stuck on one side fails at once, while
    // chance alone practically never does.
    EXPECT_GT(heads, 60);
    EXPECT_LT(heads, 140);
}
