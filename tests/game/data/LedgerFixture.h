#pragma once
/// Boots Main headless with analytics on and the ledger's outside calls replaced by recording fakes, in a
/// data folder of the test's own so that a restart can read the saved records back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "tests/game/TestGame.h"

/// What the ledger asked of the energy manager, the store, the shop screens and the tutorials.
struct LedgerCalls {
    std::vector<std::pair<std::string, int64_t>> energyUses;
    bool energyResult = true;
    std::vector<std::pair<std::string, bool>> productChecks;
    bool offerAvailable = false;
    int lowGoldOpened = 0;
    int onlyOneChanceOpened = 0;
    int shopOpened = 0;
};

class LedgerFixture : public TestGame {
protected:
    /// A run of the game whose ledger calls the recording fakes.
    void Start(int64_t utcTicks) override {
        TestGame::Start(utcTicks);
        if (HasFatalFailure()) return;
        calls = LedgerCalls{};
        Ledger().SetServices(Fakes());
    }

    /// The next run on the same folder, secondsLater of UTC time afterwards.
    void Restart(double secondsLater) {
        RestartAfter(int64_t(secondsLater * double(eng::UtcClock::TICKS_PER_SECOND)));
    }

    DataManager::Services Fakes() {
        DataManager::Services services;
        services.useEnergy = [this](std::string_view reason, int64_t amount) {
            calls.energyUses.emplace_back(std::string(reason), amount);
            return calls.energyResult;
        };
        services.isProductAvailable = [this](std::string_view sku, bool skipCondition) {
            calls.productChecks.emplace_back(std::string(sku), skipCondition);
            return calls.offerAvailable;
        };
        services.openLowGold = [this] { ++calls.lowGoldOpened; };
        services.openOnlyOneChance = [this] { ++calls.onlyOneChanceOpened; };
        services.openShop = [this] { ++calls.shopOpened; };
        services.boardTutorialKeys = [](uint32_t level) {
            return level == 1 ? std::vector<std::string>{"first_order"} : std::vector<std::string>{};
        };
        services.metaTutorialKeys = [](uint32_t level) {
            return level == 1 ? std::vector<std::string>{"level_reward", "collection_book"}
                              : std::vector<std::string>{};
        };
        return services;
    }

    DataManager& Ledger() { return *Main::Data(); }
    CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }
    PlayPrefs& Play() { return *Prefs::Get<PlayPrefs>(); }
    ActionLogPrefs& ActionLog() { return *Prefs::Get<ActionLogPrefs>(); }

    /// The first n keys of an event: its own keys come before the common ones.
    static std::vector<std::string> OwnKeys(const sdk::CallRecord& record, size_t n) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : record.properties.items())
            if (keys.size() < n) keys.push_back(key);
        return keys;
    }

    LedgerCalls calls;
};
