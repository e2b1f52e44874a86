#pragma once
/// The buttons that open a chest: the free timed unlock (one chest at a time), for diamonds at once, or for a
/// rewarded ad (a few a day).
#include <cstdint>
#include <memory>
#include <string_view>

#include "hud/DailyAdCounter.h"
#include "hud/UI_ItemActionButton.h"

class ItemOrigin;

/// The free timed unlock of a chest; one chest unlocks at a time.
class UI_UnlockOriginButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockOriginButton";
    virtual void Set(ItemOrigin* item);
    void OnButton() override;

protected:
    /// The kept item when it is still a chest on the board.
    ItemOrigin* Chest() const;
    /// Opens the chest at once and tells analytics how.
    void OpenNow(ItemOrigin* chest, const char* unlockType);
    std::weak_ptr<Item> _origin;
};

class UI_UnlockOriginButton_Dia : public UI_UnlockOriginButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockOriginButton_Dia";
    bool Initialize() override;
    void Set(ItemOrigin* item) override;
    void OnButton() override;
    int64_t GetUnlockCost() const;

private:
    UI_Text* _qtyText = nullptr;
};

class UI_UnlockOriginButton_Ad : public UI_UnlockOriginButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockOriginButton_Ad";
    static constexpr int MAX_AD_COUNT = 3;
    static constexpr const char* KEY = "origin_unlock/ad_count";
    static constexpr const char* PLACEMENT_KEY = "generator_box_unlock";
    bool Initialize() override;
    void Set(ItemOrigin* item) override;
    void OnButton() override;
    int AdView() const { return _counter.Count(); }
    bool CanUnlock() const { return AdView() < MAX_AD_COUNT; }

private:
    DailyAdCounter _counter{KEY};
};
