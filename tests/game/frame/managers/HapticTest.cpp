#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/KeyValueStore.h"
#include "engine/testing/Harness.h"
#include "frame/managers/Haptic.h"
#include "sdk/Sdk.h"
#include "tests/game/TestWorld.h"

namespace {

class HapticTest : public TestWorld {
protected:
    HapticTest() : TestWorld(eng::Harness::Options{}) {}

    static const std::vector<int>& Durations() { return sdk::Sdk::StandIns().vibration.Durations(); }
    // Plays from weakest to strongest; the expected list 20, 30, 60, 100 relies on this order.
    static void PlayAll() {
        Haptic::Weak();
        Haptic::Soft();
        Haptic::Medium();
        Haptic::Hard();
    }
};

TEST_F(HapticTest, EveryStrengthVibratesOnlyWhileTheStoredSwitchIsOne) {
    struct Case {
        std::optional<int> stored;
        bool vibrates;
    };
    // An absent value counts as on, but a stored one must be exactly 1: both 2 and -1 keep the
    // list empty.
    const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // The store and the recorded durations outlive an iteration, so both are cleared or the
        // previous case would leak into this one.
        eng::KeyValueStore::DeleteAll();
        if (c.stored) eng::KeyValueStore::SetInt(Haptic::HAPTIC_KEY, *c.stored);
        sdk::Sdk::StandIns().vibration.Clear();
        Haptic::Initialize();
        EXPECT_TRUE(Haptic::Initialized());
        PlayAll();
        EXPECT_EQ(Durations(), c.vibrates ? (std::vector<int>{20, 30, 60, 100}) : std::vector<int>{});
    }
}

TEST_F(HapticTest, TheSwitchIsReadOncePerInitializeAndLazilyBeforeIt) {
    eng::KeyValueStore::SetInt(Haptic::HAPTIC_KEY, 0);
    EXPECT_FALSE(Haptic::Using());
    eng::KeyValueStore::SetInt(Haptic::HAPTIC_KEY, 1);
    EXPECT_TRUE(Haptic::Using()); // not initialised yet: read each time
    EXPECT_FALSE(Haptic::Initialized());

    Haptic::Initialize();
    eng::KeyValueStore::SetInt(Haptic::HAPTIC_KEY, 0);
    EXPECT_TRUE(Haptic::Using()); // served from the cache
    Haptic::Initialize();
    EXPECT_FALSE(Haptic::Using());
}

TEST_F(HapticTest, TurningTheSwitchOnStoresAndSavesItAndVibrationsResumeAtOnce) {
    eng::KeyValueStore::SetInt(Haptic::HAPTIC_KEY, 0);
    Haptic::Initialize();
    Haptic::Weak();
    EXPECT_TRUE(Durations().empty());

    Haptic::SetUsing(true);
    Haptic::Weak();
    EXPECT_EQ(Durations(), (std::vector<int>{20}));
    eng::KeyValueStore::ResetForTests(); // drops the table: what follows comes from the file
    // The default of -1 tells a missing entry apart from a saved 0 or 1.
    EXPECT_EQ(eng::KeyValueStore::GetInt(Haptic::HAPTIC_KEY, -1), 1);

    Haptic::SetUsing(false);
    eng::KeyValueStore::ResetForTests();
    EXPECT_EQ(eng::KeyValueStore::GetInt(Haptic::HAPTIC_KEY, -1), 0);
    // The list still holds just the 20 from the earlier Weak call, so Hard added nothing once the
    // switch was off.
    Haptic::Hard();
    EXPECT_EQ(Durations(), (std::vector<int>{20}));
}

} // namespace
