#pragma once
/// One paid ad impression for the analytics services.
#include <string>

#include "services/ads/AdvertisementType.h"

/// Read-only; made by its Builder. Empty texts stand for missing values.
class AdRevenueData {
public:
    class Builder;

    /// The ad platform that paid.
    const std::string& Platform() const { return _platform; }
    const std::string& NetworkName() const { return _networkName; }
    const std::string& AdUnitId() const { return _adUnitId; }
    const std::string& PlacementName() const { return _placementName; }
    /// The format as the mediation SDK names it.
    const std::string& AdFormat() const { return _adFormat; }
    const std::string& CurrencyCode() const { return _currencyCode; }
    double Revenue() const { return _revenue; }
    /// The precision label of the revenue; sent as "estimated" when present.
    const std::string& Precision() const { return _precision; }
    AdvertisementType AdType() const { return _adType; }

private:
    AdRevenueData() = default;
    std::string _platform;
    std::string _networkName;
    std::string _adUnitId;
    std::string _placementName;
    std::string _adFormat;
    std::string _currencyCode;
    double _revenue = 0;
    std::string _precision;
    AdvertisementType _adType = AdvertisementType::Unknown;
};

class AdRevenueData::Builder {
public:
    /// Currency "USD", the network named like the platform, type Unknown.
    Builder(std::string platform, double revenue)
        : Platform(std::move(platform)), NetworkName(Platform), Revenue(revenue) {}

    Builder& SetCurrencyCode(std::string value);
    Builder& SetNetworkName(std::string value);
    Builder& SetAdUnitId(std::string value);
    Builder& SetPlacementName(std::string value);
    Builder& SetAdFormat(std::string value);
    Builder& SetAdType(AdvertisementType value);
    Builder& SetRevenue(double value);
    Builder& SetPrecision(std::string value);
    AdRevenueData Build() const;

    std::string Platform;
    std::string NetworkName;
    std::string AdUnitId;
    std::string PlacementName;
    std::string AdFormat;
    std::string CurrencyCode = "USD";
    double Revenue = 0;
    std::string Precision;
    AdvertisementType AdType = AdvertisementType::Unknown;
};
