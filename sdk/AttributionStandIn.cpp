/*
 * Turns attribution calls into named records and counts as started only once a delayed callback
 * has run. Start notes whether a key and a secret were given, sets the recorder's verbosity and
 * schedules that callback. The tracking calls do not look at the started flag, so they are
 * recorded before it turns true as well.
 */
#include "sdk/AttributionStandIn.h"

#include "engine/base/Log.h"

namespace sdk {

AttributionStandIn::AttributionStandIn(eng::MainThreadQueue& queue) : _delivery(queue) {}

void AttributionStandIn::Start(const AttributionSettings& settings) {
    _throw.Check("Start");
    _hasKey = !settings.apiKey.empty();
    _hasSecret = !settings.apiSecret.empty();
    // Comes before the record below, so that with logging on the start call itself is logged.
    _recorder.SetVerbose(settings.logEnabled);
    _recorder.Record("start", {},
                     {{"api_key_set", _hasKey},
                      {"api_secret_set", _hasSecret},
                      {"log_enabled", settings.logEnabled},
                      {"log_level", settings.logLevel}});
    StartOutcome outcome = _startScript.Take();
    // With this outcome the initialized flag keeps its value, which is false on a first start.
    if (outcome.kind == StartOutcome::Kind::Never) return;
    // The callback may use `this` because _delivery drops it when this object is destroyed.
    _delivery.After(outcome.delay, [this] {
        _initialized = true;
        _recorder.Record("initialized");
        eng::Log::Info("[Attribution] started");
    });
}

void AttributionStandIn::SetCustomUserId(const std::string& userId) {
    _throw.Check("SetCustomUserId");
    _userId = userId;
    // The id names the device: the record says only whether one was given.
    _recorder.Record("set_custom_user_id", {}, {{"user_id_set", !userId.empty()}});
}

void AttributionStandIn::TrackCustomEvent(const std::string& name) {
    _throw.Check("TrackCustomEvent");
    _recorder.Record("custom_event", name);
}

void AttributionStandIn::TrackInAppPurchase(const Product& product, const Properties& attributes,
                                            bool restored) {
    _throw.Check("TrackInAppPurchase");
    // The price goes in as text, unlike the numeric revenue of an ad. Attributes that are not an
    // object become an empty one, so readers find an object there in either case.
    _recorder.Record("in_app_purchase", product.id,
                     {{"type", ProductTypeName(product.type)},
                      {"price", product.metadata.price.ToString()},
                      {"currency", product.metadata.isoCurrencyCode},
                      {"attributes", attributes.is_object() ? attributes : NoProperties()},
                      {"restored", restored}});
}

void AttributionStandIn::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    _throw.Check("TrackAdRevenue");
    // Currency and revenue are written even when empty or zero; the platform becomes the record's
    // name instead of a property.
    Properties props = {{"currency", revenue.currency}, {"revenue", revenue.revenue}};
    if (!revenue.adUnitId.empty()) props["ad_unit_id"] = revenue.adUnitId;
    if (!revenue.network.empty()) props["network"] = revenue.network;
    if (!revenue.placement.empty()) props["placement"] = revenue.placement;
    _recorder.Record("ad_revenue", revenue.platform, std::move(props));
}

} // namespace sdk
