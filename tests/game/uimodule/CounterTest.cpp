// The animated number counter: immediate changes, counts with their ease-out, a count taken over half-way,
// and values that come before the preference store has started.
#include "engine/ui/Text.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/counter/ChangePropObject.h"

using namespace uimtest;
using uimodule::ChangePropObject;

namespace {

// Each test feeds integers to a counter that shares a game object with a text component, then
// compares the text, or the counter's own display value, after a chosen stretch of simulated time.
// The fixture answers the counter's question whether the preference store is ready from a flag, so
// a test can hold the counter back by clearing it. Setting a value through the fixture also runs
// one step; tests that call the counter directly control the time themselves.
class CounterTest : public UiModuleFixture {
protected:
    void SetUp() override {
        UiModuleFixture::SetUp();
        uimodule::UiModuleServices::PreferenceStoreReady = [this] { return storeReady; };
        eng::GameObject* go = MakeRect("Gold", canvas, {300, 80})->GetGameObject();
        text = go->AddComponent<eng::Text>();
        counter = go->AddComponent<ChangePropObject>();
    }
    void Set(int64_t value) {
        counter->UpdateValue(value);
        h->Step();
    }
    std::string Shown() const { return text->GetText(); }

    bool storeReady = true;
    eng::Text* text = nullptr;
    ChangePropObject* counter = nullptr;
};

} // namespace

TEST_F(CounterTest, SmallOrFirstChangesShowAtOnceAndLargerOnesCount) {
    Set(500);
    EXPECT_EQ(Shown(), "500") << "the shown value was 0";
    Set(500);
    EXPECT_EQ(Shown(), "500");
    Set(100);
    // The drop from 500 to 100 is large enough to count. Waiting past its one second makes the
    // next change start from 100, a difference of just 1.
    h->Advance(1.1);
    Set(101);
    EXPECT_EQ(Shown(), "101");
    counter->UpdateValue(90);
    h->Advance(0.1);
    const int64_t midway = counter->DisplayValue();
    EXPECT_LT(midway, 101);
    EXPECT_GT(midway, 90);
    h->Advance(1);
    EXPECT_EQ(Shown(), "90");
}

TEST_F(CounterTest, WithOneStepNothingIsCounted) {
    counter->tweenSteps = 1;
    Set(1000);
    Set(5000);
    EXPECT_EQ(Shown(), "5000");
    Set(-20);
    EXPECT_EQ(Shown(), "-20");
}

TEST_F(CounterTest, ANewValueHalfWayCountsOnFromTheShownNumber) {
    Set(1000);
    counter->UpdateValue(2000);
    h->Advance(0.5);
    const int64_t shown = counter->DisplayValue();
    EXPECT_NEAR(double(shown), 1875, 20) << "1000 + (1 - 0.5^3) x 1000";
    counter->UpdateValue(5000);
    h->Step();
    EXPECT_GE(counter->DisplayValue(), shown);
    // One step after a restart from about 1875 moves the number only slightly. Carrying the old
    // half-way progress over would give about 1875 + 0.875 x 3125 = 4609 and fail here.
    EXPECT_LT(counter->DisplayValue(), 2500);
    h->Advance(1.1);
    EXPECT_EQ(Shown(), "5000");
}

TEST_F(CounterTest, ACountStandsStillAtTimeScaleZero) {
    Set(1000);
    counter->UpdateValue(2000);
    h->Advance(0.3);
    const int64_t shown = counter->DisplayValue();
    eng::Time::SetTimeScale(0);
    h->Advance(2);
    EXPECT_EQ(counter->DisplayValue(), shown);
    eng::Time::SetTimeScale(1);
    // The 0.3 s before the pause and these 0.8 s make 1.1 s, enough for the count to end; the 2 s
    // in between add nothing.
    h->Advance(0.8);
    EXPECT_EQ(Shown(), "2000");
}

TEST_F(CounterTest, TheLatestValueBeforeTheStoreStartsIsShownOnceItHas) {
    storeReady = false;
    // An empty text lets the test tell "nothing written yet" from a written number.
    text->SetText("");
    Set(300);
    Set(700);
    h->Advance(0.5);
    EXPECT_EQ(Shown(), "");
    storeReady = true;
    h->Step(2);
    EXPECT_EQ(Shown(), "700");
}
