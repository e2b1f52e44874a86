/*
 * Replaces the metrics service with a local recorder: accepted calls become records and nothing is
 * sent. The start and event calls check the throw switch first, so a scripted throw leaves no
 * record and no state change. Events then pass the Started gate, which opens only after an
 * Initialize that was not scripted to fail.
 */
#include "sdk/GameMetricsStandIn.h"

#include "engine/base/Log.h"

namespace sdk {

void GameMetricsStandIn::Initialize() {
    _throw.Check("Initialize");
    _recorder.Record("initialize");
    // The attempt is already recorded at this point, so a failed start still shows up in the
    // records. Clearing the flag makes the failure one-shot: the following Initialize succeeds.
    if (_failNextStart) {
        _failNextStart = false;
        return;
    }
    _initialized = true;
}

bool GameMetricsStandIn::Started(const std::string& what) const {
    if (!_initialized) eng::Log::WarningF("[GameMetrics] not started; dropped {}", what);
    return _initialized;
}

void GameMetricsStandIn::DesignEvent(const std::string& eventId) {
    _throw.Check("DesignEvent");
    if (!Started(eventId)) return;
    _recorder.Record("design_event", eventId);
}

void GameMetricsStandIn::BusinessEvent(const std::string& currency, int64_t amount,
                                       const std::string& itemType, const std::string& itemId,
                                       const std::string& cartType, const Properties& fields,
                                       bool mergeFields) {
    _throw.Check("BusinessEvent");
    if (!Started(itemId)) return;
    // A `fields` value that is not an object, such as null, is recorded as an empty object, so
    // readers of the record can rely on its type.
    _recorder.Record("business_event", itemId,
                     {{"currency", currency},
                      {"amount", amount},
                      {"item_type", itemType},
                      {"cart_type", cartType},
                      {"fields", fields.is_object() ? fields : NoProperties()},
                      {"merge_fields", mergeFields}});
}

void GameMetricsStandIn::AdShown(int adTypeCode, const std::string& sdkName, const std::string& placement,
                                 const Properties& fields, bool mergeFields) {
    _throw.Check("AdShown");
    if (!Started(sdkName)) return;
    _recorder.Record("ad_shown", sdkName,
                     {{"ad_type", adTypeCode},
                      {"placement", placement},
                      {"fields", fields.is_object() ? fields : NoProperties()},
                      {"merge_fields", mergeFields}});
}

} // namespace sdk
