/*
 * Checks how energy regenerates, is spent and is added in a booted game whose UTC clock stands
 * still until a test moves it. Two saved numbers carry the state: the energy and the time value
 * the clock counts from, with TimeMin standing for an idle clock. A test typically plants both
 * with SetState, lets time or a frame pass, then reads real energy, displayed energy and clock
 * separately, because they can differ. The expected numbers rest on one point per two minutes and
 * a maximum of 100, which rewards and additions may pass but regeneration may not.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/energy/EnergyCounter.h"
#include "data/DataManager.h"
#include "data/GameActionType.h"
#include "engine/core/GameObject.h"
#include "frame/types/RewardItem.h"
#include "frame/types/RewardType.h"
#include "tests/game/board/energy/EnergyFixture.h"

namespace {

class EnergyTest : public EnergyFixture {
protected:
    // Records the reasons the shop is asked to open with, so a test can tell a refused spend from
    // a paid one by the list alone.
    void SetUp() override {
        EnergyFixture::SetUp();
        Energy().SetOpenEnergyShop([this](std::string_view reason) { shopReasons.emplace_back(reason); });
    }

    /// One guarded step in a new frame.
    void Tick() {
        // The manager takes at most one step per frame, so the frame must change first; otherwise
        // an Update already made in this frame would use up the step.
        h->Step(1);
        Energy().Update();
    }
    bool ClockIdle() { return Currency().EnergyUseTime() == TimeUtilities::TimeMin(); }
    // Meaningful only for a running clock. An idle one holds TimeMin, so tests check ClockIdle
    // before they rely on an age.
    double ClockAgeMinutes() { return TimeUtilities::GetElapsedTime(Currency().EnergyUseTime()); }

    std::vector<std::string> shopReasons;
};

// State before one step and what must hold after it. Ages are in minutes before now, so a larger
// age means more regeneration is due.
struct StepCase {
    const char* name;
    int64_t energy;
    double clockAgeMinutes;
    int64_t expectedEnergy;
    /// Minutes the clock stands behind now after the step; nullopt: idle.
    std::optional<double> expectedClockAge;
    // Whole seconds until the next point, minutes and seconds added up. It is 0 for an idle clock.
    int expectedRemainSeconds;
};

// A step grants one point per full two minutes and moves the clock forward by just the time those
// points used. With energy 95 and a 9-minute clock, 4 points give 99 and use 8 minutes, so 1
// minute stays on the clock and 60 seconds are left. With 60 and 200 minutes, 100 points would be
// due but 40 fit; the rest is dropped and the clock goes idle.
TEST_F(EnergyTest, RegenerationStepGrantsWholeIntervalsAndKeepsTheRemainder) {
    const StepCase cases[] = {
        {"four points with a minute into the next", 95, 9, 99, 1, 60},
        {"capped at the maximum, clock idle", 60, 200, 100, std::nullopt, 0},
        {"last point reaches the maximum", 99, 2.5, 100, std::nullopt, 0},
        {"not yet a whole interval", 50, 1.5, 50, 1.5, 30},
        {"just past a boundary counts no time left", 50, 2.005, 51, 0.005, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(c.energy, MinutesAgo(c.clockAgeMinutes));
        Tick();
        EXPECT_EQ(Energy().Current(), c.expectedEnergy);
        EXPECT_EQ(Currency().Energy().DisplayValue(), c.expectedEnergy);
        if (c.expectedClockAge) {
            EXPECT_NEAR(ClockAgeMinutes(), *c.expectedClockAge, 0.001);
        } else {
            EXPECT_TRUE(ClockIdle());
        }
        EXPECT_EQ(Energy().GetRemainRefillTime().Min * 60 + Energy().GetRemainRefillTime().Sec,
                  c.expectedRemainSeconds);
    }
}

// At 100 or 130 a clock 30 minutes old would be worth 15 points, yet neither the energy nor the
// clock may change. An idle clock blocks the step even at 40.
TEST_F(EnergyTest, NoStepRunsAtOrAboveTheMaximumOrWithAnIdleClock) {
    const struct {
        int64_t energy;
        std::optional<double> clockAge;
    } cases[] = {{100, 30}, {130, 30}, {40, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.energy);
        SetState(c.energy, c.clockAge ? MinutesAgo(*c.clockAge) : TimeUtilities::TimeMin());
        // Read back before the step, so the comparison also catches a step that grants nothing but
        // moves the clock.
        const int64_t clock = Currency().EnergyUseTime();
        Tick();
        EXPECT_EQ(Energy().Current(), c.energy);
        EXPECT_EQ(Currency().EnergyUseTime(), clock);
    }
}

// The first step uses 2 of 2.5 minutes. Two more minutes make another point due, but the bare
// Update falls in the same frame and must do nothing; the next Tick grants it.
TEST_F(EnergyTest, OneGuardedStepPerFrame) {
    SetState(50, MinutesAgo(2.5));
    Tick();
    EXPECT_EQ(Energy().Current(), 51);
    AdvanceMinutes(2);
    Energy().Update();
    EXPECT_EQ(Energy().Current(), 51);
    Tick();
    EXPECT_EQ(Energy().Current(), 52);
}

// Switching the flag off holds back the displayed value, not the regeneration: 4.5 minutes turn 90
// into 92 while 90 stays on show. The remaining 0.5 and 2 more minutes give one further point, and
// that step brings the display straight to 93.
TEST_F(EnergyTest, WithoutNeedUpdateAStepLeavesTheDisplayedEnergy) {
    SetState(90, MinutesAgo(4.5));
    Energy().SetNeedUpdate(false);
    Tick();
    EXPECT_EQ(Energy().Current(), 92);
    EXPECT_EQ(Currency().Energy().DisplayValue(), 90);
    Energy().SetNeedUpdate(true);
    AdvanceMinutes(2);
    Tick();
    EXPECT_EQ(Currency().Energy().DisplayValue(), 93);
}

// The spend from full starts the clock, and the restart then finds the closed minutes on it.
// Spending 50 and staying away for 9 minutes gives 50 + 4 = 54 with the clock still running; 40
// and 200 minutes fill up to 100 and idle it.
TEST_F(EnergyTest, ClosedTimeIsCaughtUpAtTheNextStart) {
    const struct {
        int64_t spend;
        double minutesClosed;
        int64_t expectedEnergy;
        bool expectIdle;
    } cases[] = {{40, 200, 100, true}, {50, 9, 54, false}, {10, 1, 90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutesClosed);
        SetState(100, TimeUtilities::TimeMin());
        ASSERT_TRUE(Energy().UseEnergy("test", c.spend));
        Restart(c.minutesClosed);
        EXPECT_EQ(Energy().Current(), c.expectedEnergy);
        EXPECT_EQ(ClockIdle(), c.expectIdle);
    }
}

TEST_F(EnergyTest, TheRefillToTheMaximumIsReported) {
    SetState(60, MinutesAgo(200));
    Tick();
    const std::vector<sdk::CallRecord> sent = Tracked("te_energy_charge_complete");
    ASSERT_EQ(sent.size(), 1u);
    const auto& p = sent[0].properties;
    EXPECT_EQ(p["charge_type"], "auto_recovery");
    EXPECT_EQ(p["energy_charge_amount"], 100);
    EXPECT_EQ(p["energy_balance_after"], 100);
    EXPECT_EQ(p["diamond_spent"], 0);
    EXPECT_EQ(p["energy_was_empty"], false);
}

// What counts as empty depends on the cost of a tap at the current booster level, not on zero
// energy. At level 3 the limit lies between 3 and 4: 3 is reported as empty, 4 is not.
TEST_F(EnergyTest, EmptyMeansATapWasNotAffordableBeforeTheRefill) {
    const struct {
        int64_t before;
        int boosterLevel;
        bool expectEmpty;
    } cases[] = {{0, 1, true}, {1, 1, false}, {1, 2, true}, {3, 3, true}, {4, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " at level " << c.boosterLevel);
        const size_t sentBefore = Tracked("te_energy_charge_complete").size();
        Contents().SetEnergyBoosterLevel(c.boosterLevel);
        // Two minutes for each missing point, plus half a minute so that rounding cannot lose the
        // last one. From 3 this is 2 * 97 + 0.5 = 194.5 minutes, worth 97 points, which reaches
        // 100 in a single step and so sends one report.
        SetState(c.before, MinutesAgo(2.0 * double(100 - c.before) + 0.5));
        Tick();
        const std::vector<sdk::CallRecord> sent = Tracked("te_energy_charge_complete");
        ASSERT_EQ(sent.size(), sentBefore + 1);
        EXPECT_EQ(sent.back().properties["energy_was_empty"], c.expectEmpty);
    }
}

// A spend is all or nothing: 1 energy against a cost of 2 stays 1, logs no use and asks for the
// shop, while 2 against 2 succeeds and leaves 0. The log grows by the amount spent, not by one per
// call.
TEST_F(EnergyTest, SpendIsRefusedBelowItsCost) {
    const struct {
        int64_t energy;
        int64_t amount;
        bool expectDone;
        int64_t expectedEnergy;
    } cases[] = {{1, 2, false, 1}, {2, 2, true, 0}, {100, 4, true, 96}, {0, 1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " of " << c.energy);
        shopReasons.clear();
        // Below the maximum the clock starts at now, so no point is due that could disturb the
        // expected energy.
        SetState(c.energy, c.energy < 100 ? NowValue() : TimeUtilities::TimeMin());
        const int32_t usedBefore = ActionLog().GetActionCount(GameActionType::USE_ENERGY, "");
        EXPECT_EQ(Energy().UseEnergy(EnergyManager::LOW_ENERGY_REASON, c.amount), c.expectDone);
        EXPECT_EQ(Energy().Current(), c.expectedEnergy);
        EXPECT_EQ(Currency().Energy().DisplayValue(), c.expectedEnergy);
        EXPECT_EQ(ActionLog().GetActionCount(GameActionType::USE_ENERGY, ""),
                  usedBefore + (c.expectDone ? int32_t(c.amount) : 0));
        if (c.expectDone) {
            EXPECT_TRUE(shopReasons.empty());
        } else {
            EXPECT_EQ(shopReasons, std::vector<std::string>{EnergyManager::LOW_ENERGY_REASON});
        }
    }
}

// Both ways of adding go past 100: the reward makes 110, AddEnergy then 115.
TEST_F(EnergyTest, RewardsGoThroughTheLedgerAndMayPassTheMaximum) {
    SetState(100, TimeUtilities::TimeMin());
    const int32_t usedBefore = ActionLog().GetActionCount(GameActionType::USE_ENERGY, "");
    RewardItem reward;
    reward.rewardType = RewardType::Energy;
    reward.qty = 10;
    EXPECT_TRUE(Main::Data()->AddRewardItem(reward));
    EXPECT_EQ(Energy().Current(), 110);
    // A reward is not a spend, and its icons move the displayed value when they land.
    EXPECT_EQ(ActionLog().GetActionCount(GameActionType::USE_ENERGY, ""), usedBefore);
    EXPECT_EQ(Currency().Energy().DisplayValue(), 100);
    Energy().AddEnergy(5);
    EXPECT_EQ(Energy().Current(), 115);
}

// A negative amount must not act as a hidden spend, so 50 stays 50 for -5 just as for 0.
TEST_F(EnergyTest, AddEnergyIgnoresNothingToAdd) {
    for (int64_t amount : {int64_t(0), int64_t(-5)}) {
        SetState(50, NowValue());
        Energy().AddEnergy(amount);
        EXPECT_EQ(Energy().Current(), 50);
    }
}

/// The clock runs exactly while energy is below the maximum, so time spent full never turns into points.
TEST_F(EnergyTest, TheClockIsIdleAtTheMaximumAndStartsWhenASpendTakesEnergyBelowIt) {
    enum class Op { Spend, Reward, Add };
    const struct {
        const char* name;
        int64_t energy;
        bool running;
        Op op;
        int64_t amount;
        int64_t expectedEnergy;
        /// nullopt: idle; else the minutes the clock stands behind now.
        std::optional<double> expectedClockAge;
    } cases[] = {
        {"a spend from full starts the clock now", 100, false, Op::Spend, 2, 98, 0},
        {"a spend above the maximum keeps it idle", 110, false, Op::Spend, 5, 105, std::nullopt},
        {"a spend below the maximum keeps the running clock", 90, true, Op::Spend, 5, 85, 30},
        {"a reward at full keeps it idle", 100, false, Op::Reward, 10, 110, std::nullopt},
        {"a reward reaching the maximum idles it", 95, true, Op::Reward, 10, 105, std::nullopt},
        {"a reward below the maximum keeps the running clock", 80, true, Op::Reward, 5, 85, 30},
        {"an addition reaching the maximum idles it", 99, true, Op::Add, 1, 100, std::nullopt},
        {"an addition below the maximum keeps the running clock", 50, true, Op::Add, 1, 51, 30},
    };
    for (const auto& c : cases) {
        // At 30 minutes 15 points are due, but none of these operations may grant them or restart
        // the clock: 90 less 5 is 85, with the age still 30.
        SCOPED_TRACE(c.name);
        // A running clock 30 minutes old that no step has consumed yet (the frame already stepped).
        SetState(c.energy, c.running ? MinutesAgo(30) : TimeUtilities::TimeMin());
        switch (c.op) {
        case Op::Spend:
            ASSERT_TRUE(Energy().UseEnergy("test", c.amount));
            break;
        case Op::Reward:
            // A reward takes the same path as a spend, as a negative amount under the reward
            // reason.
            ASSERT_TRUE(Energy().UseEnergy(DataManager::ENERGY_REWARD_REASON, -c.amount));
            break;
        case Op::Add:
            Energy().AddEnergy(c.amount);
            break;
        }
        EXPECT_EQ(Energy().Current(), c.expectedEnergy);
        if (c.expectedClockAge) {
            ASSERT_FALSE(ClockIdle());
            EXPECT_NEAR(ClockAgeMinutes(), *c.expectedClockAge, 0.001);
        } else {
            EXPECT_TRUE(ClockIdle());
        }
    }
}

// Were the clock to run at full, the 60 closed and 30 open minutes would be worth 45 points and
// undo the spend of 10. It starts at the spend instead, so 2.5 minutes later exactly one point has
// come.
TEST_F(EnergyTest, TimeSpentFullIsNotRefundedByTheNextSpend) {
    SetState(100, TimeUtilities::TimeMin());
    Restart(60);
    EXPECT_TRUE(ClockIdle());
    AdvanceMinutes(30);
    ASSERT_TRUE(Energy().UseEnergy("test", 10));
    Tick();
    EXPECT_EQ(Energy().Current(), 90);
    AdvanceMinutes(2.5);
    Tick();
    EXPECT_EQ(Energy().Current(), 91);
}

TEST_F(EnergyTest, TheCounterStepsOncePerSecondOfFrameTime) {
    eng::GameObject* go = eng::GameObject::Create("EnergyInfo");
    ASSERT_NE(go, nullptr);
    go->AddComponent<EnergyCounter>();
    SetState(50, MinutesAgo(2.5));
    h->Step(30);
    EXPECT_EQ(Energy().Current(), 50);
    h->Step(40);
    EXPECT_EQ(Energy().Current(), 51);
    AdvanceMinutes(4);
    h->Step(60);
    EXPECT_EQ(Energy().Current(), 53);
}

} // namespace
