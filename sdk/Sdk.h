#pragma once
/// Where game code reaches the outside services: one stand-in of each, made on first use.
#include "sdk/AdMediationStandIn.h"
#include "sdk/AdvertisingIdStandIn.h"
#include "sdk/AppAnalyticsStandIn.h"
#include "sdk/AttributionStandIn.h"
#include "sdk/EventAnalyticsStandIn.h"
#include "sdk/GameMetricsStandIn.h"
#include "sdk/PushStandIn.h"
#include "sdk/RemoteConfigStandIn.h"
#include "sdk/StoreStandIn.h"
#include "sdk/VibrationStandIn.h"

namespace sdk {

/// The stand-ins behind the services; the desktop app sets them up (presenters, network check) and tests
/// script them.
struct SdkStandIns {
    AdMediationStandIn mediation;
    AppAnalyticsStandIn appAnalytics;
    RemoteConfigStandIn remoteConfig;
    PushStandIn push;
    AttributionStandIn attribution;
    GameMetricsStandIn gameMetrics;
    EventAnalyticsStandIn eventAnalytics;
    StoreStandIn store;
    VibrationStandIn vibration;
    AdvertisingIdStandIn advertisingId;
};

/// Main thread only.
class Sdk {
public:
    static IAdMediation& Mediation() { return StandIns().mediation; }
    static IAppAnalytics& AppAnalytics() { return StandIns().appAnalytics; }
    static IRemoteConfig& RemoteConfig() { return StandIns().remoteConfig; }
    static IPush& Push() { return StandIns().push; }
    static IAttribution& Attribution() { return StandIns().attribution; }
    static IGameMetrics& GameMetrics() { return StandIns().gameMetrics; }
    static IEventAnalytics& EventAnalytics() { return StandIns().eventAnalytics; }
    static IStore& Store() { return StandIns().store; }
    static IVibration& Vibration() { return StandIns().vibration; }
    static IAdvertisingId& AdvertisingId() { return StandIns().advertisingId; }

    static SdkStandIns& StandIns();
    /// Drops every stand-in with its state and pending callbacks (tests, between cases).
    static void Reset();
};

} // namespace sdk
