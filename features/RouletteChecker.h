#pragma once
/// The roulette's daily spin count and spin price: the first spin of a UTC day is free, the second costs an
/// ad or 15 diamonds, later ones 10, 20, ... up to 100 diamonds.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "frame/utilities/DateLifeCycle.h"
#include "frame/utilities/TimeSpan.h"

class SimplePrefs;

/// Static, main thread only; set up on first use.
class RouletteChecker {
public:
    static constexpr const char* ROULETTE_SPIN_KEY = "roulette";
    static constexpr const char* SPIN_COUNT_KEY = "roulette/spin_count";
    static constexpr int AD_SPIN_PRICE = 15;
    static constexpr int MAX_DIA_PRICE = 100;

    /// Today's spins; a new UTC day resets it first.
    static int CurrentSpinCount();
    /// Stores and saves a changed count and raises OnRouletteChanged.
    static void SetCurrentSpinCount(int count);
    static void Initialize();
    /// At most once per frame: a new UTC day resets the count and raises OnRouletteChanged.
    static void CheckAndResetDaily();
    static bool IsFreeSpinAvailable() { return CurrentSpinCount() == 0; }
    /// Time left in the day; zero before the first use.
    static TimeSpan RemainTime();
    /// The next spin's price in diamonds.
    static int GetDiaQty();

    /// The count changed or a new day began.
    static inline eng::Event<> OnRouletteChanged;

    /// Forgets the day and the count (tests).
    static void ResetForTests();

private:
    static inline std::unique_ptr<DateLifeCycle> _dlc;
    static inline SimplePrefs* _prefs = nullptr;
    static inline int _spinCount = -1;
    static inline bool _initialized = false;
    static inline int64_t _lastCheckFrame = -1;
};
