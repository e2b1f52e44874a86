#pragma once
/// One row of the item table: an item level with its kind, what it pays, what it spawns as a generator and
/// how its battery charges.
#include <string>
#include <vector>

#include "data/ICsvGenerate.h"
#include "data/ItemType.h"

class BoardItemProperty : public ICsvGenerate {
public:
    ItemType itemType{};
    int group = 0;
    /// Level from 1.
    int value = 0;
    /// What a consumable grants, what a sold item returns.
    int reward = 0;
    /// Groups a generator spawns, with their weights by position.
    std::vector<int> spawnGroupIds;
    std::vector<int> spawnGroupRates;
    /// Fixed spawn candidates "group_value", used when spawnGroupIds is empty.
    std::vector<std::string> spawnItems;
    /// Weights of the spawned level (level = position + 1), or of spawnItems by position.
    std::vector<int> spawnValueRates;
    /// Sprite name of the item's picture.
    std::string resource;
    /// Battery size; seconds per charge; minutes until an empty battery is full again.
    int chargeCount = 0;
    int chargeInterval = 0;
    int fullChargeInterval = 0;
    /// The generator is a chest that goes away when used up.
    bool destroy = false;
    /// Minutes that unlocking a chest takes.
    int unlockDuration = 0;

    /// Columns type, group, value, reward, spawn_group_id, spawn_group_rates, spawn_items, spawn_value_rates,
    /// resource, destroy; charge_count, charge_interval, full_charge_interval and unlock_duration may be
    /// absent (0).
    bool FromCsv(const CsvRowMap& data) override;

    bool IsSameItem(const BoardItemProperty& prop) const {
        return group == prop.group && value == prop.value;
    }
};
