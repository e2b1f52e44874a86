#pragma once
/// The monetization master switches as the ad layer reads them, copied from the settings at start-up.
#include <memory>

#include "services/ads/MonetizationSettingSO.h"

/// False, false and none until configured. Configure has no once-only guard: a later call replaces the
/// switches, which the facade reads at each request. Main thread.
class Monetization {
public:
    static bool IsActivate() { return _isActivate; }
    static bool UseNetworkValidate() { return _useNetworkValidate; }
    static const std::shared_ptr<MonetizationSettingSO>& Settings() { return _settings; }

    /// Keeps the settings and copies their switches (no settings: both switches off, with a warning).
    static void Configure(std::shared_ptr<MonetizationSettingSO> setting);
    static void UpdateProperties(const MonetizationSettingSO* settings);

    static void ResetForTests();

private:
    static inline bool _isActivate = false;
    static inline bool _useNetworkValidate = false;
    static inline std::shared_ptr<MonetizationSettingSO> _settings;
};
