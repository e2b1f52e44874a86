#pragma once
/// The bottom bar's action buttons for the selected board item: each is handed the item, shows its price or
/// counter, and on a tap pays (diamonds or a rewarded ad), changes the item and makes the bar redraw.
#include <memory>
#include <optional>
#include <string>

#include "frame/utilities/DateLifeCycle.h"
#include "ui/UI_Button.h"

class Item;
class ItemConsume;
class ItemCustomerQuest;
class ItemNormal;
class ItemOrigin;
class SimplePrefs;
class UI_Text;

/// The whole button is the click target; OnButton is the tap, so subclasses replace it.
class UI_ItemActionButton : public UI_Button {
public:
    bool Initialize() override;
    virtual void OnButton() {}

private:
    void OnClick() { OnButton(); }
};

/// A day-long counter of watched ads: reset when its day period is new or has run out, checked once when
/// the button is first set up (the board screen is rebuilt each time the board scene loads).
class DailyAdCounter {
public:
    explicit DailyAdCounter(std::string key) : _key(std::move(key)) {}
    void Check();
    int Count() const;
    void Add();
    const std::string& Key() const { return _key; }
    int64_t PeriodEnd() const { return _period ? _period->EndDate() : 0; }

private:
    std::string _key;
    std::optional<DateLifeCycle> _period;
};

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
    UI_Text* _adCountText = nullptr;
    DailyAdCounter _counter{KEY};
};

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
    UI_Text* _adCountText = nullptr;
    DailyAdCounter _counter{KEY};
};

/// Opens a bubble: the item becomes ordinary, with its sound and burst.
class UI_UnlockBubble : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockBubble";
    virtual void Set(Item* item);
    void OnButton() override;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    /// The kept item while it is still a bubble.
    Item* BubbleItem() const;
    UI_Text* _leftTimeText = nullptr;
    std::weak_ptr<Item> _item;
};

class UI_UnlockBubble_Dia : public UI_UnlockBubble {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockBubble_Dia";
    bool Initialize() override;
    void Set(Item* item) override;
    void OnButton() override;
    /// Free mode until the next Set or a successful tap: price 0, "btn_free".
    void SetFree();
    void ClickButton() { OnButton(); }
    int64_t GetBubbleCost() const;
    bool IsFreeMode() const { return _isFreeMode; }

private:
    void RefreshQty();
    UI_Text* _qtyText = nullptr;
    bool _isFreeMode = false;
};

class UI_UnlockBubble_Ad : public UI_UnlockBubble {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnlockBubble_Ad";
    static constexpr const char* PLACEMENT_KEY = "unlock_bubble";
    bool Initialize() override;
    void OnButton() override;
};

class UI_UnfreezeButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_UnfreezeButton";
    bool Initialize() override;
    void Set(ItemNormal* item);
    void OnButton() override;
    int64_t GetDiaQty() const;

private:
    UI_Text* _qtyText = nullptr;
    std::weak_ptr<Item> _item;
};

/// Discards a bubble for one diamond after a confirmation: the board bursts it soon after.
class UI_RemoveBubbleButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_RemoveBubbleButton";
    void Set(Item* item);
    void OnButton() override;
    void OnConfirm();
    void OnCancel() {}

private:
    std::weak_ptr<Item> _item;
};

class UI_SellButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_SellButton";
    bool Initialize() override;
    void Set(Item* item);
    void OnButton() override;

protected:
    void OnDisable() override;

private:
    UI_Text* _qtyText = nullptr;
    std::weak_ptr<Item> _item;
};

class UI_ReturnButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ReturnButton";
    void OnButton() override;
};

class UI_GetConsumableButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GetConsumableButton";
    bool Initialize() override;
    void Set(ItemConsume* item);
    void OnButton() override;

private:
    UI_Image* _iconImage = nullptr;
    UI_Text* _qtyText = nullptr;
    std::weak_ptr<Item> _item;
};

class UI_GetCustomerQuestButton : public UI_ItemActionButton {
public:
    static constexpr std::string_view TYPE_NAME = "UI_GetCustomerQuestButton";
    bool Initialize() override;
    void Set(ItemCustomerQuest* item);
    void OnButton() override;

private:
    UI_Image* _iconImage = nullptr;
    std::weak_ptr<Item> _item;
};
