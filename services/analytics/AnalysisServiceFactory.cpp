/*
 * Creates the service objects and packs raw call inputs into event, purchase and ad revenue
 * records through their builders. No state is kept here, so each call gives new objects.
 */
#include "services/analytics/AnalysisServiceFactory.h"

#include "services/analytics/AppMetricsService.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/GameMetricsService.h"

std::vector<std::shared_ptr<IAnalyticsService>> AnalysisServiceFactory::CreateServices() {
    return {std::make_shared<AppMetricsService>(), std::make_shared<AttributionService>(),
            std::make_shared<GameMetricsService>()};
}

EventData AnalysisServiceFactory::CreateEventData(const std::string& eventName,
                                                  const std::string& paramValue) {
    return EventData::Builder(eventName).SetParamValue(paramValue).Build();
}

IAPEventData AnalysisServiceFactory::CreateIAPEventData(const std::string& storeKey,
                                                        const sdk::PurchaseRecord& purchase) {
    // Amount and currency code come from the same metadata, so they stay a pair. The price is
    // stored twice: as a double among the attributes and as the Decimal itself in the record's
    // revenue.
    const sdk::ProductMetadata& paid = purchase.product.metadata;
    sdk::Properties attributes = {{"Revenue", paid.price.ToDouble()}, {"Currency", paid.isoCurrencyCode}};
    return IAPEventData::Builder(storeKey, purchase.product)
        .SetRevenue(paid.price, paid.isoCurrencyCode)
        .SetAttributes(std::move(attributes))
        .Build();
}

AdRevenueData AnalysisServiceFactory::CreateFromMediation(const sdk::AdInfo& adInfo,
                                                          AdvertisementType adType) {
    // The currency is fixed, so adInfo.revenue must already be in US dollars. With no precision
    // set, services that look for a label take their branch without one.
    return AdRevenueData::Builder(MEDIATION_PLATFORM, adInfo.revenue)
        .SetCurrencyCode("USD")
        .SetNetworkName(adInfo.networkName)
        .SetAdUnitId(adInfo.adUnitId)
        .SetPlacementName(adInfo.placement)
        .SetAdFormat(adInfo.adFormat)
        .SetAdType(adType)
        .Build();
}
