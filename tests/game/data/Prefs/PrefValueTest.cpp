/*
 * Checks the value wrapper that record fields are built on: which events a write raises, in what
 * order, and when the parent record is marked for saving. A value also carries a separate display
 * value, which has its own event and never touches the record's dirty flag. Watch turns the events
 * into lines of text, so each test can compare a whole sequence at once.
 */
#include <string>
#include <vector>

#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/InventoryLayout.h"
#include "data/Prefs/PrefValue.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"

namespace {

using PrefValueTest = PrefsTest;

/// Records every event of a value as "<event> <value>".
template <class T> void Watch(PrefValue<T>& value, std::vector<std::string>& log) {
    auto text = [](T v) {
        // std::to_string takes no scoped enum, so enum values are logged as their numbers.
        if constexpr (std::is_enum_v<T>)
            return std::to_string(int(v));
        else
            return std::to_string(v);
    };
    // The address of the log serves as the listener's owner. The log is held by reference, so it
    // has to exist for as long as the value can raise events.
    value.OnValueIncreased.Add(&log, [&log, text](T v) { log.push_back("increased " + text(v)); });
    value.OnValueDecreased.Add(&log, [&log, text](T v) { log.push_back("decreased " + text(v)); });
    value.OnValueChanged.Add(&log, [&log, text](T v) { log.push_back("changed " + text(v)); });
    value.OnDisplayValueChanged.Add(&log, [&log, text](T v) { log.push_back("display " + text(v)); });
}

TEST_F(PrefValueTest, WritingTheValueRaisesDirectionThenChangeThenMarksTheRecord) {
    struct Case {
        int64_t from;
        int64_t to;
        std::vector<std::string> events;
        bool marks;
    };
    const std::vector<Case> cases = {
        {0, 5, {"increased 5", "changed 5"}, true},
        {5, 3, {"decreased 3", "changed 3"}, true},
        {5, 5, {}, false},
        {-2, -7, {"decreased -7", "changed -7"}, true},
    };
    CurrencyPrefs* record = Prefs::Get<CurrencyPrefs>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // Saves the record so that each case starts from a clean flag; a mark left by the case
        // before would hide a missing one.
        LoseFocusAndWait();
        // The value stands apart from the record's own fields and has the record only as its
        // parent, so writing it marks the record without changing its gold.
        PrefValue<int64_t> value(c.from, record);
        std::vector<std::string> log;
        Watch(value, log);
        // Starts as true so that the check below also fails if the handler never runs.
        bool dirtyInHandler = true;
        value.OnValueChanged.Add(&dirtyInHandler,
                                 [&](int64_t) { dirtyInHandler = PrefSystem::IsDirty(record->Key()); });
        value.SetValue(c.to);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(PrefSystem::IsDirty("CurrencyPrefs"), c.marks);
        if (c.marks) EXPECT_FALSE(dirtyInHandler) << "the record is marked after the events";
        EXPECT_EQ(value.DisplayValue(), c.from);
    }
}

TEST_F(PrefValueTest, UnsignedAndEnumValuesCompareByTheirOwnOrder) {
    PrefValue<uint32_t> level(1, nullptr);
    std::vector<std::string> log;
    Watch(level, log);
    // The direction has to come from comparing, not subtracting: 0 - 1 in uint32_t wraps to
    // 4294967295 and would look like an increase.
    level.SetValue(0);
    EXPECT_EQ(log, (std::vector<std::string>{"decreased 0", "changed 0"}));

    PrefValue<LayoutType> layout(LayoutType::Four, nullptr);
    std::vector<std::string> layoutLog;
    Watch(layout, layoutLog);
    // The log shows the underlying numbers, 2 for Six and 1 for Five, so the second write counts
    // as a decrease.
    layout.SetValue(LayoutType::Six);
    layout.SetValue(LayoutType::Five);
    EXPECT_EQ(layoutLog, (std::vector<std::string>{"increased 2", "changed 2", "decreased 1", "changed 1"}));
}

TEST_F(PrefValueTest, TheDisplayValueLagsUntilWrittenOrSynchronised) {
    CurrencyPrefs* record = Prefs::Get<CurrencyPrefs>();
    PrefValue<int64_t>& gold = record->Gold();
    std::vector<std::string> log;
    Watch(gold, log);
    gold.SetValue(600);
    EXPECT_EQ(gold.DisplayValue(), 500);
    // Clears the mark left by the change to 600, so the last check sees only what the display
    // calls do.
    LoseFocusAndWait();
    log.clear();

    gold.SetDisplayValue(600);
    gold.SetDisplayValue(600);
    EXPECT_EQ(log, (std::vector<std::string>{"display 600"}));
    // Raises its event even though the display value already equals 600, while a repeated
    // SetDisplayValue stays silent.
    gold.DisplayValueSync();
    EXPECT_EQ(log, (std::vector<std::string>{"display 600", "display 600"}));
    EXPECT_FALSE(PrefSystem::IsDirty("CurrencyPrefs")) << "display values are not saved";
}

TEST_F(PrefValueTest, AValueWithoutAParentMarksNoRecord) {
    // A null parent is allowed: the events are raised as usual and there is simply no record to
    // mark.
    PrefValue<int64_t> loose(1, nullptr);
    std::vector<std::string> log;
    Watch(loose, log);
    loose.SetValue(2);
    EXPECT_EQ(log.size(), 2u);
    for (const std::string& key : PrefSystem::PrefKeys())
        EXPECT_FALSE(PrefSystem::IsDirty(key)) << key;
}

} // namespace
