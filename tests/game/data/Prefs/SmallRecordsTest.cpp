/*
 * Checks the starting values of the small save records and which calls mark a record as changed.
 * The tests call a record's own methods, then ask PrefSystem for the dirty flag under the record's
 * class name. Several of them call LoseFocusAndWait in between: it saves and lowers the flag, so a
 * flag seen later can only come from the calls after it. Leaving that step out would let an
 * earlier change hide what the next call does.
 */
#include <cmath>
#include <limits>

#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/DLCPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/SimplePrefs.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"

namespace {

using SmallRecordsTest = PrefsTest;

TEST_F(SmallRecordsTest, AFirstStartHasTheStartingValues) {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    EXPECT_EQ(currency->Gold().Value(), 500);
    EXPECT_EQ(currency->Dia().Value(), 50);
    EXPECT_EQ(currency->Energy().Value(), 100);
    EXPECT_EQ(currency->LatestExitTime(), 0);
    EXPECT_EQ(currency->EnergyUseTime(), 0);
    EXPECT_EQ(play->Level().Value(), 0u);
    EXPECT_EQ(play->Exp().Value(), 0u);
    EXPECT_EQ(play->SessionCount(), 0);
    EXPECT_EQ(play->FirstSessionTime(), 0);
    // The displayed amount is read apart from the stored one and has to start equal to it, at 500
    // and not at 0.
    EXPECT_EQ(currency->Gold().DisplayValue(), 500);
}

// Two rules side by side. The time setters compare first, so 0 over the starting 0 leaves the flag
// down and 42 raises it. SetSessionCount raises it even for 0 over 0.
TEST_F(SmallRecordsTest, TimeSettersSkipEqualValuesWhilePlayerSettersAlwaysMark) {
    CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
    currency->SetEnergyUseTime(0);
    currency->SetLatestExitTime(0);
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs"));
    currency->SetEnergyUseTime(42);
    EXPECT_TRUE(PrefSystem::IsDirty("CurrencyPrefs"));

    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    play->SetSessionCount(0);
    EXPECT_TRUE(PrefSystem::IsDirty("PlayPrefs"));
}

TEST_F(SmallRecordsTest, PlayClearKeepsTheRatingFlagAndTheSessionCount) {
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    play->SetIsAcceptedRating(true);
    play->SetSessionCount(7);
    play->SetFirstSessionTime(123);
    play->Level().SetValue(4);
    // Resets the first session time and the level, but leaves the rating flag and the session
    // count as they were.
    play->Clear();
    EXPECT_TRUE(play->IsAcceptedRating());
    EXPECT_EQ(play->SessionCount(), 7);
    EXPECT_EQ(play->FirstSessionTime(), 0);
    EXPECT_EQ(play->Level().Value(), 0u);
    // Level() is asked for again after Clear. A change to the value it now returns must still mark
    // the record, or no file would be written when focus is lost.
    play->Level().SetValue(1);
    LoseFocusAndWait();
    EXPECT_TRUE(Exists(FileOf("PlayPrefs"))) << "values made by Clear still belong to the record";
}

TEST_F(SmallRecordsTest, PeriodEndsMarkTheRecordOnlyWhenTheyChange) {
    DLCPrefs* dlc = Prefs::Get<DLCPrefs>();
    // A name that was never stored reads as 0.
    EXPECT_EQ(dlc->GetEndDateTicks("daily_quest"), 0);
    dlc->SetEndDateTicks("daily_quest", 10);
    EXPECT_TRUE(PrefSystem::IsDirty("DLCPrefs"));
    LoseFocusAndWait();
    dlc->SetEndDateTicks("daily_quest", 10);
    dlc->RemoveLifeCycle("never_stored");
    EXPECT_FALSE(PrefSystem::IsDirty("DLCPrefs"));
    EXPECT_TRUE(dlc->HasLifeCycle("daily_quest"));
    dlc->RemoveLifeCycle("daily_quest");
    EXPECT_TRUE(PrefSystem::IsDirty("DLCPrefs"));
    EXPECT_FALSE(dlc->HasLifeCycle("daily_quest"));

    // Stored and saved first, so that ClearAllLifeCycles has an entry to remove and the flag can
    // only come from it.
    dlc->SetEndDateTicks("a", 1);
    LoseFocusAndWait();
    dlc->ClearAllLifeCycles();
    EXPECT_TRUE(PrefSystem::IsDirty("DLCPrefs"));
    EXPECT_FALSE(dlc->HasLifeCycle("a"));
}

TEST_F(SmallRecordsTest, SimpleSetStoresNewValuesOnce) {
    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    EXPECT_EQ(simple->Get("roulette/spin_count", 3), 3);
    EXPECT_FALSE(simple->HasKey("roulette/spin_count")) << "Get never stores";
    // Storing 0 counts as a change because the key is new, even though 0 is the type's zero value.
    // The same 0 over an existing key does not.
    simple->Set("roulette/spin_count", 0);
    EXPECT_TRUE(PrefSystem::IsDirty("SimplePrefs"));
    EXPECT_TRUE(simple->HasKey("roulette/spin_count"));
    LoseFocusAndWait();
    simple->Set("roulette/spin_count", 0);
    EXPECT_FALSE(PrefSystem::IsDirty("SimplePrefs"));
}

TEST_F(SmallRecordsTest, SimpleFloatsWithinAMillionthCountAsEqual) {
    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    simple->Set("scale", 1.0f);
    LoseFocusAndWait();
    // Float steps just above 1 are about 1.19e-7, so this is a different float, some 4.8e-7
    // higher. It counts as equal, and the old 1.0 stays stored.
    simple->Set("scale", 1.0f + 5e-7f);
    EXPECT_FALSE(PrefSystem::IsDirty("SimplePrefs"));
    EXPECT_EQ(simple->Get("scale", 0.0f), 1.0f);
    simple->Set("scale", 1.001f);
    EXPECT_TRUE(PrefSystem::IsDirty("SimplePrefs"));
    EXPECT_TRUE(SimplePrefs::Approximately(0.0f, std::numeric_limits<float>::denorm_min()));
    // The tolerance shrinks with the numbers compared: a fixed millionth would accept 1e-30 as 0.
    // At zero only a tiny margin is left, which still takes in the smallest denormal.
    EXPECT_FALSE(SimplePrefs::Approximately(0.0f, 1e-30f));
}

TEST_F(SmallRecordsTest, SimpleMapsAreIndependentPerType) {
    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    // The four values live side by side under one key, and the type of the argument picks which is
    // read. GetKeyType names just one type, Int here. DeleteKey removes the key from all the maps.
    simple->Set("key", 5);
    simple->Set("key", true);
    simple->Set("key", int64_t(9));
    simple->Set("key", "text");
    EXPECT_EQ(simple->GetKeyType("key"), SimplePrefs::KeyType::Int);
    EXPECT_EQ(simple->Get("key", 0), 5);
    EXPECT_TRUE(simple->Get("key", false));
    EXPECT_EQ(simple->Get("key", int64_t(0)), 9);
    EXPECT_EQ(simple->Get("key", ""), "text");
    EXPECT_EQ(simple->Get("other", "fallback"), "fallback");
    LoseFocusAndWait();
    simple->DeleteKey("key");
    EXPECT_TRUE(PrefSystem::IsDirty("SimplePrefs"));
    EXPECT_EQ(simple->GetKeyType("key"), SimplePrefs::KeyType::None);
    EXPECT_FALSE(simple->Get("key", false));
    LoseFocusAndWait();
    simple->DeleteKey("key");
    EXPECT_FALSE(PrefSystem::IsDirty("SimplePrefs"));
}

TEST_F(SmallRecordsTest, SimpleUnsupportedTypesAreLoggedAndChangeNothing) {
    SimplePrefs* simple = Prefs::Get<SimplePrefs>();
    // 0.5 without the f suffix is a double, which has no map. Set logs and stores nothing, and Get
    // hands back the caller's default.
    simple->Set("ratio", 0.5);
    EXPECT_EQ(simple->Get("ratio", 2.0), 2.0);
    EXPECT_TRUE(h->Logs().ContainsExact("[SimplePrefs] Unsupported type: double"));
    EXPECT_FALSE(simple->HasKey("ratio"));
    EXPECT_FALSE(PrefSystem::IsDirty("SimplePrefs"));
}

} // namespace
