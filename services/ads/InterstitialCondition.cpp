/*
 * Answers whether enough game time has passed since the last successful ad, and registers the
 * condition as a readable settings type.
 */
#include "services/ads/InterstitialCondition.h"

#include "engine/assets/SettingsTypes.h"
#include "engine/core/Time.h"

bool InterstitialCondition::IsMatched() const {
    if (RemainTime <= 0) return true;
    // With RemainTime 100 and interval 300, this turns true at 400 seconds.
    return eng::Time::TimeSinceStart() - double(RemainTime) >= double(interval);
}

void InterstitialCondition::RegisterType() {
    if (eng::SettingsTypes::IsRegistered(TYPE_NAME)) return;
    eng::SettingsTypes::Register<InterstitialCondition>(
        TYPE_NAME, [](InterstitialCondition& condition, const eng::Json& json) {
            condition.interval = eng::JsonGet(json, "interval", DEFAULT_INTERVAL);
        });
}
