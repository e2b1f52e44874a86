#pragma once
/// The buttons that charge an empty generator: for diamonds or for a rewarded ad (a few a day).
#include <memory>
#include <string_view>

#include "hud/DailyAdCounter.h"
#include "hud/UI_ItemActionButton.h"

class ItemOrigin;

class UI_ChargeButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ChargeButton";
    virtual void Set(ItemOrigin* item);

protected:
    /// The kept generator when it is still on the board and empty.
    ItemOrigin* EmptyGenerator() const;
    static void ChargeFull(ItemOrigin* item);
    std::weak_ptr<Item> _item;
};

class UI_ChargeButton_Dia : public UI_ChargeButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ChargeButton_Dia";
    static constexpr int CHARGE_DIA = 15;
    void OnButton() override;
};

class UI_ChargeButton_Ad : public UI_ChargeButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ChargeButton_Ad";
    static constexpr int MAX_AD_COUNT = 3;
    static constexpr const char* KEY = "battery_charge/ad_count";
    static constexpr const char* PLACEMENT_KEY = "generator_charge";
    bool Initialize() override;
    void Set(ItemOrigin* item) override;
    void OnButton() override;
    int AdView() const { return _counter.Count(); }
    bool CanCharge() const { return AdView() < MAX_AD_COUNT; }

private:
    DailyAdCounter _counter{KEY};
};
