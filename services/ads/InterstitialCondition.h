#pragma once
/// The game's ad condition: a pause of `interval` seconds of game time after the last successful ad.
#include <memory>

#include "services/ads/CustomAdsConditionSO.h"

class InterstitialCondition final : public CustomAdsConditionSO {
public:
    static constexpr const char* TYPE_NAME = "InterstitialCondition";
    static constexpr int DEFAULT_INTERVAL = 300;

    /// Seconds.
    int interval = DEFAULT_INTERVAL;

    /// Game time of the last successful ad shown through the view models' ad operations; 0 while none was.
    static inline float RemainTime = 0;

    /// True while RemainTime is 0 or less; else once game time minus RemainTime reaches `interval`.
    bool IsMatched() const override;

    /// Makes "InterstitialCondition" files readable ({"interval": seconds}); repeated calls do nothing.
    static void RegisterType();
};
