#pragma once
/// The sale rule of one timed product: how long a sale runs from its start, how long the product then rests
/// (counted from the same start), how often it may be bought per cycle, what rests with it and what it asks
/// of the player.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/IAPCondition.h"

class IAPProductConfig {
public:
    IAPProductConfig() = default;
    IAPProductConfig(std::string skuId, int saleDurationMinutes, int cooldownMinutes, int maxPurchaseCount,
                     bool resetCountCooldown)
        : _skuId(std::move(skuId)), _saleDurationMinutes(saleDurationMinutes),
          _cooldownMinutes(cooldownMinutes), _maxPurchaseCount(maxPurchaseCount),
          _resetCountCooldown(resetCountCooldown) {}

    const std::string& SKUId() const { return _skuId; }
    void SetSKUId(std::string sku) { _skuId = std::move(sku); }
    /// 0 or less: a started sale never ends.
    int SaleDurationMinutes() const { return _saleDurationMinutes; }
    void SetSaleDurationMinutes(int minutes) { _saleDurationMinutes = minutes; }
    /// From the sale start; 0 or less: once its sale has ended the product rests for good.
    int CooldownMinutes() const { return _cooldownMinutes; }
    void SetCooldownMinutes(int minutes) { _cooldownMinutes = minutes; }
    /// Per cycle; 0 or less: unlimited.
    int MaxPurchaseCount() const { return _maxPurchaseCount; }
    void SetMaxPurchaseCount(int count) { _maxPurchaseCount = count; }
    /// The end of the rest also resets the cycle's purchase counter.
    bool ResetCountCooldown() const { return _resetCountCooldown; }
    void SetResetCountCooldown(bool reset) { _resetCountCooldown = reset; }
    /// Products reset together with this one; none by default.
    const std::optional<std::vector<std::string>>& LinkedSkuIds() const { return _linkedSkuIds; }
    void SetLinkedSkuIds(std::optional<std::vector<std::string>> skus) { _linkedSkuIds = std::move(skus); }
    const std::vector<std::shared_ptr<IAPCondition>>& Conditions() const { return _conditions; }
    void SetConditions(std::vector<std::shared_ptr<IAPCondition>> conditions) {
        _conditions = std::move(conditions);
    }
    void AddCondition(std::shared_ptr<IAPCondition> condition) {
        _conditions.push_back(std::move(condition));
    }

private:
    std::string _skuId;
    int _saleDurationMinutes = 0;
    int _cooldownMinutes = 0;
    int _maxPurchaseCount = 0;
    bool _resetCountCooldown = false;
    std::optional<std::vector<std::string>> _linkedSkuIds;
    std::vector<std::shared_ptr<IAPCondition>> _conditions;
};
