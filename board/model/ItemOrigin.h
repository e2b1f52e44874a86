#pragma once
/// A generator on the board (a chest when its row has destroy set): its chest lock, merge rule, spawn pick,
/// battery, level-up and first overcharge.
#include <memory>

#include "board/model/Item.h"
#include "board/model/ItemOriginBattery.h"
#include "data/OriginUnlockData.h"

class ItemOriginObject;

class ItemOrigin : public Item {
public:
    /// Charges the first level-4 generator of each group gets once.
    static constexpr int FIRST_OVERCHARGE_COUNT = 220;
    static constexpr int FIRST_OVERCHARGE_VALUE = 4;
    static constexpr const char* FIRST_OVERCHARGE_KEY = "first_overcharge_given/{0}";
    /// Chances in 100 (rolls 0 to 7) of spawning the active quest's item.
    static constexpr int QUEST_SPAWN_ROLL_MAX = 7;
    static constexpr int TYPE_C_FILTER_LAST_WAVE = 6;

    ~ItemOrigin() override;

    ItemOriginObject* Object() const;
    ItemOriginBattery* Battery() const { return _battery.get(); }

    bool IsDestroyBox() const { return _prop && _prop->destroy; }
    std::shared_ptr<OriginUnlockData> UnlockData() const;
    bool IsLocked() const;
    bool IsUnlocking() const;
    bool CanSpawn() const;
    bool HasBattery() const { return _battery && _battery->Count() > 0; }

    bool CanMerge() const override;
    void OnMerged() override;
    void OnRemoved() override;
    void GenerateObject() override;
    void SetObject() override;

    /// Stores the lock, registers a running unlock timer for the chest check, refreshes the view, plays the
    /// unlock effect when open, and marks the record.
    void SetUnlock(std::shared_ptr<OriginUnlockData> data);
    /// A new item record (state Normal) picked from the generator's spawn lists.
    std::shared_ptr<ItemData> SelectRandomItemData() const;
    /// A new battery from the row (the saved count stays), refilled when needCharge.
    void InitializeBattery(bool needCharge);

protected:
    friend class Item;
    ItemOrigin() = default;
    void Construct(Cell* cell, std::shared_ptr<ItemData> data) override;

private:
    void InitializeUnlockData();
    void OnBatteryCountChanged();
    void CheckFirstOverCharge();
    void DisposeBattery();

    std::unique_ptr<ItemOriginBattery> _battery;
};
