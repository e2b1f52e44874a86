#pragma once
/// The framework's vibration facade: four strengths of a short vibration, played only while the player's
/// switch "UserHaptic" in the key-value store is on (absent counts as on). Main thread only.
class Haptic {
public:
    static constexpr const char* HAPTIC_KEY = "UserHaptic";
    static constexpr int WEAK_MS = 20;
    static constexpr int SOFT_MS = 30;
    static constexpr int MEDIUM_MS = 60;
    static constexpr int HARD_MS = 100;

    /// Starts the vibration service and reads the switch again; every call does both.
    static void Initialize();
    static bool Initialized() { return _initialized; }
    static void SetInitialized(bool initialized) { _initialized = initialized; }

    /// Before Initialize, reads the switch and caches it without counting as initialised.
    static bool Using();
    /// Caches the switch and stores it (1 on, 0 off), saving the key-value store at once.
    static void SetUsing(bool on);

    static void Weak();
    static void Soft();
    static void Medium();
    static void Hard();

    /// Forgets the cached switch and the initialised flag (tests).
    static void ResetForTests();

private:
    static void Vibrate(int milliseconds);

    static inline bool _initialized = false;
    static inline bool _using = false;
};
