/*
 * Fills an ad revenue record step by step: each setter stores its value in the builder and returns
 * the builder for chaining, and Build copies the whole state into a read-only record. Nothing is
 * checked on the way, so empty texts and any revenue pass through as given.
 */
#include "services/analytics/AdRevenueData.h"

AdRevenueData::Builder& AdRevenueData::Builder::SetCurrencyCode(std::string value) {
    CurrencyCode = std::move(value);
    return *this;
}

// Replaces the platform name the constructor put here; an empty value stays empty and does not
// bring the platform back.
AdRevenueData::Builder& AdRevenueData::Builder::SetNetworkName(std::string value) {
    NetworkName = std::move(value);
    return *this;
}

AdRevenueData::Builder& AdRevenueData::Builder::SetAdUnitId(std::string value) {
    AdUnitId = std::move(value);
    return *this;
}

AdRevenueData::Builder& AdRevenueData::Builder::SetPlacementName(std::string value) {
    PlacementName = std::move(value);
    return *this;
}

AdRevenueData::Builder& AdRevenueData::Builder::SetAdFormat(std::string value) {
    AdFormat = std::move(value);
    return *this;
}

AdRevenueData::Builder& AdRevenueData::Builder::SetAdType(AdvertisementType value) {
    AdType = value;
    return *this;
}

AdRevenueData::Builder& AdRevenueData::Builder::SetRevenue(double value) {
    Revenue = value;
    return *this;
}

AdRevenueData::Builder& AdRevenueData::Builder::SetPrecision(std::string value) {
    Precision = std::move(value);
    return *this;
}

// The builder keeps its values, so it can be changed and built again without touching earlier
// records. A platform "P" with revenue 0.5 and no setters gives network "P", currency "USD" and
// type Unknown.
AdRevenueData AdRevenueData::Builder::Build() const {
    AdRevenueData data;
    data._platform = Platform;
    data._networkName = NetworkName;
    data._adUnitId = AdUnitId;
    data._placementName = PlacementName;
    data._adFormat = AdFormat;
    data._currencyCode = CurrencyCode;
    data._revenue = Revenue;
    data._precision = Precision;
    data._adType = AdType;
    return data;
}
