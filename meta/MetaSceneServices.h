#pragma once
/// What the decoration screen asks of the feature popups, the store and the mini-board event, through hooks
/// those parts install when they exist. An unset hook answers "nothing": no popup opens, no badge shows, the
/// one-time offer is not on sale and no event popup is reserved.
#include <functional>
#include <string_view>

#include "data/MiniBoardEventType.h"
#include "engine/core/Event.h"
#include "frame/utilities/TimeSpan.h"

class MetaSceneServices {
public:
    // Feature buttons of the bottom bar.
    /// Open the collection book, the roulette and the pass popups with their Set.
    static inline std::function<void()> openCollectionBook;
    static inline std::function<void()> openRoulette;
    static inline std::function<void()> openPass;
    /// The roulette has a free spin now; raise RouletteChanged when that may have changed.
    static inline std::function<bool()> isFreeSpinAvailable;
    static inline eng::Event<> RouletteChanged;

    // The one-time offer icon.
    /// The product can be bought now, and what remains of its sale (zero or less: over).
    static inline std::function<bool(std::string_view sku)> canPurchaseNow;
    static inline std::function<TimeSpan(std::string_view sku)> remainingSaleTime;
    /// Opens the offer popup.
    static inline std::function<void()> openOnlyOneChance;

    // The mini-board event's popups on entering the scene.
    /// Reserves the event's daily-gift popup, or its parade popup, under the given key.
    static inline std::function<void(MiniBoardEventType type, std::string_view popupKey)>
        reserveMiniBoardDailyGift;
    static inline std::function<void(MiniBoardEventType type, std::string_view popupKey)>
        reserveMiniBoardParade;
    /// The event's one rule for whether its daily gift can be received today.
    static inline std::function<bool(MiniBoardEventType type)> canReceiveMiniBoardDailyGift;

    static bool IsFreeSpinAvailable() { return isFreeSpinAvailable && isFreeSpinAvailable(); }
    static bool CanPurchaseNow(std::string_view sku) { return canPurchaseNow && canPurchaseNow(sku); }
    /// Never below zero: an ended sale reads 00:00:00.
    static TimeSpan RemainingSaleTime(std::string_view sku) {
        const TimeSpan left = remainingSaleTime ? remainingSaleTime(sku) : TimeSpan::Zero();
        return left.Ticks > 0 ? left : TimeSpan::Zero();
    }

    /// Every hook unset (tests).
    static void ResetForTests() {
        openCollectionBook = {};
        openRoulette = {};
        openPass = {};
        isFreeSpinAvailable = {};
        RouletteChanged.Clear();
        canPurchaseNow = {};
        remainingSaleTime = {};
        openOnlyOneChance = {};
        reserveMiniBoardDailyGift = {};
        reserveMiniBoardParade = {};
        canReceiveMiniBoardDailyGift = {};
    }
};
