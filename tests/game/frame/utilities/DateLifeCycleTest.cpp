/*
 * Checks when a period ends, how its end is stored under an id, and when it counts as expired.
 * Each test freezes the UTC clock, builds a period, moves the clock and asks again, so no real
 * time passes. The end lives in the preference store, which periods of the same id share; a period
 * takes over a stored end that is not 0 and otherwise works one out from the current time. The
 * clock therefore has to be set before a period is constructed or refreshed.
 */
#include "frame/utilities/DateLifeCycle.h"
#include "data/Prefs/DLCPrefs.h"
#include "engine/base/Calendar.h"
#include "engine/base/Clock.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"

namespace {

using eng::Calendar;
using Type = DateLifeCycle::Type;

// Dereferences the conversion's result unchecked, so it must be given a date that exists.
int64_t At(int year, int month, int day, int hour = 0, int minute = 0) {
    return *Calendar::ToTicks(year, month, day, hour, minute);
}

class DateLifeCycleTest : public PrefsTest {
protected:
    // The time stands still until the next call, which lets a test stop exactly on an end or one
    // tick beside it.
    void Now(int64_t ticks) { eng::UtcClock::Freeze(ticks); }
    DLCPrefs* Store() { return Prefs::Get<DLCPrefs>(); }
};

TEST_F(DateLifeCycleTest, EachKindEndsWhereItShould) {
    struct Case {
        const char* name;
        int64_t start;
        Type type;
        int64_t end;
    };
    // 5 March 2025 is a Wednesday and the 9th a Sunday. EveryWeek ends at the next Sunday
    // midnight, and a start exactly on one gets the full seven days to the 16th. Day and TwoDay
    // end at a midnight, whereas Weekly keeps the time of day; an unknown kind is treated like
    // Weekly.
    const std::vector<Case> cases = {
        {"day", At(2025, 3, 5, 15, 30), Type::Day, At(2025, 3, 6)},
        {"every week from a Wednesday", At(2025, 3, 5, 15, 30), Type::EveryWeek, At(2025, 3, 9)},
        {"every week from Sunday midnight", At(2025, 3, 9), Type::EveryWeek, At(2025, 3, 16)},
        {"every week from Saturday night", At(2025, 3, 8, 23, 59), Type::EveryWeek, At(2025, 3, 9)},
        {"two days", At(2025, 3, 5, 15, 30), Type::TwoDay, At(2025, 3, 7)},
        {"weekly", At(2025, 3, 5, 15, 30), Type::Weekly, At(2025, 3, 12, 15, 30)},
        {"unknown kind", At(2025, 3, 5, 15, 30), Type(9), At(2025, 3, 12, 15, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Now(c.start);
        EXPECT_EQ(DateLifeCycle::CalcEndDateTicks(c.type), c.end);
    }
}

TEST_F(DateLifeCycleTest, ADayPeriodStoresItsEndAndExpiresAtMidnight) {
    Now(At(2025, 3, 5, 15, 30));
    DateLifeCycle period(Type::Day, "daily_quest");
    EXPECT_EQ(Store()->GetEndDateTicks("daily_quest"), At(2025, 3, 6));
    // One tick before the end the period still runs; on the end itself it is expired.
    // HasDayChanged turns true a tick later still.
    Now(At(2025, 3, 6) - 1);
    EXPECT_FALSE(period.CheckExpired());
    Now(At(2025, 3, 6));
    EXPECT_TRUE(period.CheckExpired());
    EXPECT_FALSE(period.HasDayChanged()) << "at the exact end the day has not changed yet";
    Now(At(2025, 3, 6) + 1);
    EXPECT_TRUE(period.HasDayChanged());
}

TEST_F(DateLifeCycleTest, AStoredEndInThePastIsKeptUntilTheOwnerRefreshes) {
    Store()->SetEndDateTicks("roulette", At(2025, 3, 6));
    Now(At(2025, 3, 9, 10));
    DateLifeCycle period(Type::Day, "roulette");
    EXPECT_TRUE(period.CheckExpired());
    EXPECT_EQ(Store()->GetEndDateTicks("roulette"), At(2025, 3, 6));
    period.RefreshEndDate();
    // Refreshing counts from the current time, the 9th, and not from the stored end, so the days
    // in between are skipped.
    EXPECT_EQ(period.EndDate(), At(2025, 3, 10));
    EXPECT_EQ(Store()->GetEndDateTicks("roulette"), At(2025, 3, 10));
}

TEST_F(DateLifeCycleTest, PeriodsOfOneIdShareTheirEnd) {
    Now(At(2025, 3, 5, 8));
    DateLifeCycle first(Type::Day, "shop_free_dia");
    Now(At(2025, 3, 7, 8));
    DateLifeCycle second(Type::Day, "shop_free_dia");
    // The second period is built on the 7th but takes over the end stored by the first, although
    // that has already passed.
    EXPECT_EQ(second.EndDate(), At(2025, 3, 6));
    second.RefreshEndDate();
    DateLifeCycle third(Type::Day, "shop_free_dia");
    EXPECT_EQ(third.EndDate(), At(2025, 3, 8));
}

TEST_F(DateLifeCycleTest, AMinutePeriodEndsByItsMinutesWhateverTheKind) {
    Now(At(2025, 3, 5, 15, 30));
    // The last argument makes the constructor store an end at once, 30 minutes after 15:30.
    DateLifeCycle period(30, "minutes", true);
    EXPECT_EQ(period.EndDate(), At(2025, 3, 5, 16));
    EXPECT_EQ(period.GetType(), Type::Day);
    period.ResetToDefaultDuration(5);
    EXPECT_EQ(Store()->GetEndDateTicks("minutes"), At(2025, 3, 5, 15, 35));
    // The reset to 5 minutes held for one end; a refresh goes back to the 30 minutes given at
    // construction.
    period.RefreshEndDate();
    EXPECT_EQ(period.EndDate(), At(2025, 3, 5, 16));
}

TEST_F(DateLifeCycleTest, AMinutePeriodWithoutSettingTheEndStoresNothingAndIsOver) {
    Now(At(2025, 3, 5, 15, 30));
    DateLifeCycle period(30, "unset", false);
    EXPECT_FALSE(Store()->HasLifeCycle("unset"));
    // With no entry stored the end reads as 0, which lies before the current time, so the period
    // counts as expired from the start.
    EXPECT_EQ(period.EndDate(), 0);
    EXPECT_TRUE(period.CheckExpired());
}

TEST_F(DateLifeCycleTest, TheFirstInitCallbackRunsOnlyWhenNoEntryExists) {
    Now(At(2025, 3, 5, 15, 30));
    int firstInits = 0;
    DateLifeCycle first(Type::Day, "daily_check_in", [&] { ++firstInits; });
    DateLifeCycle again(Type::Day, "daily_check_in", [&] { ++firstInits; });
    EXPECT_EQ(firstInits, 1);

    // An entry holding 0 counts as present, yet 0 is no end: a new one is stored.
    Store()->SetEndDateTicks("battery_charge/ad_count", 0);
    DateLifeCycle zero(Type::Day, "battery_charge/ad_count", [&] { ++firstInits; });
    EXPECT_EQ(firstInits, 1);
    EXPECT_EQ(Store()->GetEndDateTicks("battery_charge/ad_count"), At(2025, 3, 6));
}

TEST_F(DateLifeCycleTest, RemainDateIsNegativeOncePassed) {
    Now(At(2025, 3, 5, 23));
    DateLifeCycle period(Type::Day, "energy_shop//visited");
    // From 23:00 to midnight is one hour; at 02:00 the end lies two hours back, and the sign shows
    // it.
    EXPECT_EQ(period.RemainDate().TotalHours(), 1.0);
    Now(At(2025, 3, 6, 2));
    EXPECT_EQ(period.RemainDate().TotalHours(), -2.0);
}

} // namespace
