#pragma once
/// The energy shop: 100 energy for diamonds (20, 30, 40, then 50 a refill) or a rising amount for a rewarded
/// ad (20 to 60, five a UTC day). Closed while energy is nearly gone, it offers the paid energy packs.
#include <cstdint>
#include <memory>
#include <string>

#include "frame/utilities/DateLifeCycle.h"
#include "ui/UI_Popup.h"

class SimplePrefs;
class UI_Button;
class UI_Image;
class UI_Text;

class UI_EnergyShop : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_EnergyShop";
    static constexpr const char* DLC_KEY = "energy_shop/";
    static constexpr int64_t MAX_PURCHASE_DIA_QTY = 50;
    static constexpr int MAX_AD_VIEW_COUNT = 5;
    static constexpr const char* PLACEMENT_KEY = "energy_shop";
    /// Energy a diamond refill gives.
    static constexpr int64_t DIA_ENERGY_QTY = 100;
    /// Below this much energy a closed shop offers the energy packs.
    static constexpr int64_t PACK_OFFER_BELOW = 2;

    bool Initialize() override;
    /// reason: what ran short ("manual" from the energy counter).
    void Set(const std::string& reason);
    void UpdateUI();
    void UpdateUI(int64_t) { UpdateUI(); }
    void UpdateEnergyFill();
    void UpdateEnergyFill(int64_t) { UpdateEnergyFill(); }
    bool DiaAvailable() const;
    int64_t GetDiaCost() const;
    int64_t GetEnergyQty() const;
    void Close() override;

    int AdView() const;
    int DiaPurchaseCount() const;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
    void OnDisable() override;

private:
    void InitDLC();
    void ResetDay();
    void UpdateDiaButton();
    void UpdateAdButton();
    void OnDiaRefill();
    void OnAdRefill();
    void Unsubscribe();
    void SetAdView(int count);
    void SetDiaPurchaseCount(int count);

    UI_Button* _diaButton = nullptr;
    UI_Text* _purchaseDiaText = nullptr;
    UI_Button* _adButton = nullptr;
    UI_Text* _adDiaQtyText = nullptr;
    UI_Text* _adCountText = nullptr;
    UI_Image* _energyImage = nullptr;
    std::unique_ptr<DateLifeCycle> _dlc;
    SimplePrefs* _prefs = nullptr;
    std::string _reason;
    bool _wasEmpty = false;
};
