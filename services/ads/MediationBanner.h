#pragma once
/// The banner wrapper of the mediation provider: a bottom-centre banner with a transparent background.
#include <string>

#include "sdk/AdMediation.h"

class MediationBanner {
public:
    ~MediationBanner();

    /// Creates the banner unit when it is not shown, and listens to its revenue.
    void Load(const std::string& unitId);
    void Show(const std::string& unitId);
    void Hide(const std::string& unitId);
    void Destroy(const std::string& unitId);
    void RegisterEvents();
    void UnregisterEvents();

    bool IsShown() const { return _activateBanner; }

private:
    void OnAdRevenuePaidEvent(const std::string& unitId, const sdk::AdInfo& adInfo);

    bool _activateBanner = false;
    bool _registered = false;
};
