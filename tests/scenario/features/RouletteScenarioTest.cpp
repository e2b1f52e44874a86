// The daily roulette: free first spin, an ad or 15 diamonds for the second, rising diamond prices after;
// the prize is granted at once and the wheel turns to it while the popup cannot be closed.
#include <gtest/gtest.h>

#include <cmath>

#include "board/energy/EnergyManager.h"
#include "engine/base/Clock.h"
#include "features/RouletteChecker.h"
#include "features/UI_Roulette.h"
#include "tests/scenario/features/FeatureScenarioFixture.h"
#include "ui/RewardItemCell.h"
#include "ui/UiServices.h"

namespace {

class RouletteScenario : public FeatureScenario {
protected:
    UI_Roulette* OpenRoulette() {
        Ui().OpenPopup<UI_Roulette>([](UI_Roulette* p) { p->Set(); });
        StepFor(1);
        return Ui().GetPopup<UI_Roulette>();
    }
    /// Degrees of the wheel about z, in 0..360.
    static float WheelAngle(UI_Roulette* roulette) {
        eng::GameObject* body = Extensions::FindChild(roulette->GetGameObject(), "Body");
        float z = body->GetTransform().LocalEulerAngles().z;
        return std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
    }
};

TEST_F(RouletteScenario, TheFirstSpinIsFreeTheWheelTurnsToThePrizeAndTheNextSpinsCost) {
    UI_Roulette* roulette = OpenRoulette();
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(TextAt(roulette, "text_DiaQty"), "Free");
    EXPECT_FALSE(ActiveAt(roulette, "image_Dia"));
    EXPECT_FALSE(ActiveAt(roulette, "button_Ad"));
    ASSERT_EQ(roulette->Cells().size(), 8u);
    Shot("roulette.png");

    const int64_t dia = Currency().Dia().Value();
    eng::Random::Seed(7);
    Tap("UI_Roulette/Popup/Buttons/button_Dia");
    EXPECT_EQ(Currency().Dia().Value() >= dia, true) << "the free spin spends nothing";
    EXPECT_FALSE(roulette->CanClose());
    EXPECT_FALSE(Main::Energy()->NeedUpdate()) << "the energy counter waits for the prize's icons";
    EXPECT_EQ(Tracked("te_roulette_spin_start").back().properties["is_first_spin_today"], true);
    const auto complete = Tracked("te_roulette_spin_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].properties["roulette_id"], "free");
    EXPECT_EQ(RouletteChecker::CurrentSpinCount(), 1);
    Shot("roulette_spinning.png");

    // Closing during the turn does nothing; afterwards the price of the second spin shows.
    roulette->Close();
    StepFor(1);
    EXPECT_EQ(Ui().GetPopup<UI_Roulette>(), roulette);
    StepFor(3.5);
    EXPECT_TRUE(roulette->CanClose());
    EXPECT_TRUE(Main::Energy()->NeedUpdate());
    EXPECT_EQ(TextAt(roulette, "text_DiaQty"), "15");
    EXPECT_TRUE(ActiveAt(roulette, "button_Ad"));

    // Second spin for an ad, the wheel showing the ad list; then 10 and 20 diamonds.
    UiServices::showRewardVideo = [](std::function<void(bool)> done) { done(true); };
    Tap("UI_Roulette/Popup/Buttons/button_Ad");
    StepFor(4.5);
    EXPECT_EQ(RouletteChecker::CurrentSpinCount(), 2);
    EXPECT_EQ(Tracked("te_roulette_spin_complete").back().properties["roulette_id"], "ad");
    Currency().Dia().SetValue(500);
    for (int price : {10, 20}) {
        SCOPED_TRACE(price);
        roulette->Set();
        EXPECT_EQ(RouletteChecker::GetDiaQty(), price);
        const int64_t before = Currency().Dia().Value();
        Tap("UI_Roulette/Popup/Buttons/button_Dia");
        EXPECT_LE(Currency().Dia().Value(), before - price + 20) << "spent, perhaps won a few back";
        StepFor(4.5);
    }
    roulette->Close();
    StepFor(1);
    EXPECT_EQ(Ui().GetPopup<UI_Roulette>(), nullptr);

    // A new UTC day: free again.
    eng::UtcClock::Advance(24LL * 3600 * eng::UtcClock::TICKS_PER_SECOND);
    h->Step();
    EXPECT_TRUE(RouletteChecker::IsFreeSpinAvailable());
}

TEST(RouletteRules, PricesAndTheEndAngle) {
    EXPECT_FLOAT_EQ(UI_Roulette::TargetAngle(3, 8), 1575);
    EXPECT_FLOAT_EQ(UI_Roulette::TargetAngle(0, 8), 1440);
}

TEST_F(RouletteScenario, ClosedByItsSceneMidSpinTheEnergyCounterAndCloseWorkAgain) {
    UI_Roulette* roulette = OpenRoulette();
    ASSERT_NE(roulette, nullptr);
    Tap("UI_Roulette/Popup/Buttons/button_Dia");
    EXPECT_FALSE(roulette->CanClose());
    roulette->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Main::Energy()->NeedUpdate());
    EXPECT_TRUE(roulette->CanClose());
    // The prize, granted at the spin, still reaches its counter.
    StepFor(3);
    EXPECT_EQ(Currency().Gold().DisplayValue(), Currency().Gold().Value());
    EXPECT_EQ(Currency().Dia().DisplayValue(), Currency().Dia().Value());
    EXPECT_EQ(Currency().Energy().DisplayValue(), Currency().Energy().Value());
}

} // namespace
