#pragma once
/// The game's ledger: loads tables and records, grants and spends currencies, experience and rewards.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/managers/CoreManager.h"
#include "frame/types/RewardItem.h"
#include "frame/types/RewardType.h"

class ItemDataSO;
class CharacterDataSO;
class LevelUpDataSO;
class LevelUpProperty;
class MetaDataSO;
class CutsceneDataSO;
class InventoryDataSO;
class CurrencyPrefs;
class ItemStoragePrefs;
class PlayPrefs;

/// Gains change a value at once and leave its display value behind until the reward icons land
/// (OnItemReceived); spends show the new balance at once. Main thread only.
class DataManager : public CoreManager {
public:
    static constexpr const char* DATA_FOLDER = "DataSO";
    static constexpr const char* ONLY_ONE_CHANCE_SKU = "xqr_only_one_chance";
    static constexpr const char* ENERGY_REWARD_REASON = "reward";

    /// The calls the ledger makes into the energy manager, the store, the shop screens and the tutorials,
    /// handed in by their owners. One left empty is logged when needed and answers no: energy refused,
    /// product unavailable, no popup, no tutorial keys.
    struct Services {
        /// Uses energy for a reason; a negative amount adds it. True when done.
        std::function<bool(std::string_view reason, int64_t amount)> useEnergy;
        /// Whether the store can sell the product now (skipCondition leaves out its extra conditions).
        std::function<bool(std::string_view sku, bool skipCondition)> isProductAvailable;
        /// Opens the popup that says the gold does not suffice.
        std::function<void()> openLowGold;
        /// Opens the one-time diamond offer.
        std::function<void()> openOnlyOneChance;
        /// Opens the shop on its first tab.
        std::function<void()> openShop;
        /// The tutorial keys whose level condition is this level: of the board scene, of the decoration
        /// scene.
        std::function<std::vector<std::string>(uint32_t level)> boardTutorialKeys;
        std::function<std::vector<std::string>(uint32_t level)> metaTutorialKeys;
    };

    DataManager();
    ~DataManager() override;

    /// First call only: LoadDataSos, then PrefsInitialize.
    bool Initialize() override;
    /// Nothing of the ledger is scene-bound.
    void Clear() override;

    /// Loads the six tables from DATA_FOLDER; a missing one stays null, an error stops the sequence (logged).
    void LoadDataSos();
    /// Loads every save record (once per run) and takes the currency, item storage and play records.
    void PrefsInitialize();

    void SetServices(Services services);
    /// The services handed in so far (an owner replaces its own and keeps the others).
    const Services& GetServices() const { return _services; }
    /// Replaces only the energy service; the energy manager hands itself in when it initialises.
    void SetUseEnergy(std::function<bool(std::string_view reason, int64_t amount)> useEnergy);

    /// Null with an error log when the item table is missing.
    const ItemDataSO* ItemDataSo() const;
    const CharacterDataSO* CharacterDataSo() const { return _characterDataSo.get(); }
    const LevelUpDataSO* LevelUpDataSo() const { return _levelUpDataSo.get(); }
    const MetaDataSO* MetaDataSo() const { return _metaDataSo.get(); }
    const CutsceneDataSO* CutsceneDataSo() const { return _cutsceneDataSo.get(); }
    const InventoryDataSO* InventoryDataSo() const { return _inventoryDataSo.get(); }

    /// False, nothing changed and the low-gold popup opened, when the balance would go below zero.
    bool AddGold(int64_t amount);
    /// False, nothing changed and the one-time offer or the shop opened, when the balance would go below
    /// zero.
    bool AddDia(int64_t amount);
    /// Adds experience and passes every level it covers, one analytics event per level; grants nothing.
    void AddExp(uint32_t amount);
    /// Grants one reward by its type; true when granted (the caller flies its icons only then).
    bool AddRewardItem(const RewardItem& item);

    /// A reward icon landed: the display value of gold, energy or diamonds, or the displayed experience.
    void OnItemReceived(RewardType type, int64_t amount);
    /// The levelling rule on the display values.
    void AddExpDisplay(uint32_t amount);
    /// Every display value shows its value (a scene starts).
    void PrefSync();

    /// "te_shop_open" on the packages tab for a trigger ("diamond_shortage", "manual").
    static void SendShopOpenEvent(std::string_view trigger);

    /// The board-scene keys, then the decoration-scene keys.
    std::vector<std::string> GetLevelUnlockTutorials(uint32_t level) const;
    /// Displayed experience over the displayed level's requirement; 0 at the top level.
    float GetCurrentExpRatio() const;

    /// Tests: replaces the level table.
    void SetLevelUpDataSoForTests(std::shared_ptr<LevelUpDataSO> table) { _levelUpDataSo = std::move(table); }

private:
    /// The row of a level that can be passed: null when the row is missing or needs no experience.
    const LevelUpProperty* PassableRow(uint32_t level) const;
    void SendAccountLevel(uint32_t previousLevel, uint32_t newLevel, uint32_t required) const;
    void OpenDiamondShortage();

    std::shared_ptr<ItemDataSO> _itemDataSo;
    std::shared_ptr<CharacterDataSO> _characterDataSo;
    std::shared_ptr<LevelUpDataSO> _levelUpDataSo;
    std::shared_ptr<MetaDataSO> _metaDataSo;
    std::shared_ptr<CutsceneDataSO> _cutsceneDataSo;
    std::shared_ptr<InventoryDataSO> _inventoryDataSo;

    CurrencyPrefs* _currency = nullptr;
    ItemStoragePrefs* _itemStorage = nullptr;
    PlayPrefs* _play = nullptr;

    Services _services;
};
