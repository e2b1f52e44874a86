// A fresh save played as a player plays it, from the first order to the end of wave eight: generators
// tapped, equal items merged, cards handed in, stored rewards placed, popups answered, a customer's quest
// item handed in on the way. The board tutorial is left out here (its own scenario leads a new player
// through it). Energy the player would wait or pay for comes from the ledger. After every wave no item on
// the board is stuck: each can be merged, sold, handed in or put away.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "board/energy/EnergyManager.h"
#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemOrigin.h"
#include "board/orders/CustomerQuestManager.h"
#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "board/views/ItemObject.h"
#include "data/BoardItemProperty.h"
#include "data/DataManager.h"
#include "data/Prefs/CustomerQuestPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/OrderPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "frame/types/RewardItem.h"
#include "tests/game/frame/boot/BootFixture.h"
#include "ui/UI_Popup.h"
#include "ui/UIManager.h"

namespace {

using Identity = std::pair<int, int>;

std::string Key(const Item& item) {
    return fmt::format("{}_{}", item.Group(), item.Value());
}

class WavesScenario : public BootFixture {
protected:
    static constexpr int LAST_WAVE = 8;
    static constexpr int QUEST_ID = 1;
    static constexpr int ENERGY_GRANT = 100;
    static constexpr int MAX_ACTIONS = 6000;

    static Board* TheBoard() { return Main::Board()->GetBoard(); }
    static int Wave() { return Prefs::Get<OrderPrefs>()->CurrentWave(); }
    static std::vector<std::shared_ptr<Item>> BoardItems() {
        std::vector<std::shared_ptr<Item>> items;
        for (Cell* cell : TheBoard()->Cells())
            if (cell->GetItem() && !cell->IsLocked()) items.push_back(cell->GetItem());
        return items;
    }
    static eng::Vec2 ScreenOf(const Item& item) {
        const eng::Vec3 p =
            eng::Camera::Main()->WorldToScreenPoint(item.GetItemObject()->GetTransform().Position());
        return {p.x, p.y};
    }
    static Item* Selected() {
        ItemObject* view = InputController::CurrentObject();
        return view ? dynamic_cast<Item*>(view->Model()) : nullptr;
    }
    /// The first object of that name under `root` that is shown.
    static eng::GameObject* FindActiveIn(eng::GameObject* root, std::string_view name) {
        if (!root->ActiveInHierarchy()) return nullptr;
        if (root->GetName() == name) return root;
        for (const auto& child : root->Children())
            if (eng::GameObject* found = FindActiveIn(child.get(), name)) return found;
        return nullptr;
    }
    eng::GameObject* FindActive(std::string_view name) const {
        eng::GameObject* found = nullptr;
        h->GetEngine().ForEachRoot([&](eng::GameObject* root) {
            if (!found) found = FindActiveIn(root, name);
        });
        return found;
    }
    bool TapNamed(std::string_view name, eng::GameObject* under = nullptr) {
        eng::GameObject* button = under ? FindActiveIn(under, name) : FindActive(name);
        return button && h->TapObject(button->Path()).Ok();
    }
    /// Lets flights, merges and order completions finish.
    void Settle() {
        StepFor(0.35);
        StepUntil([] { return Main::Order()->CompletingCount() == 0; }, 4);
    }
    /// Selects the item with a tap unless it is selected already (a second tap would use it).
    void Select(const Item& item) {
        if (Selected() != &item) h->Tap(ScreenOf(item));
        StepFor(0.15);
    }

    /// How many of each item the open orders still ask for.
    static std::map<Identity, int> Needed() {
        std::map<Identity, int> needed;
        for (const auto& order : Main::Order()->Orders())
            for (const MergeItemProperty& item : order->Prop().mergeItems)
                ++needed[{item.Group, item.Value}];
        return needed;
    }

public:
    // The player's moves; each returns true when it played one.

    /// Claims, starts or closes whatever popup is open, as its buttons offer.
    bool AnswerPopup() {
        if (Main::UI()->OpenPopups().empty()) return false;
        UI_Popup* top = Main::UI()->OpenPopups().back();
        // Its buttons take taps once it has finished opening.
        StepUntil([top] { return top->GetState() != UI_Popup::State::Opening; }, 2);
        eng::GameObject* popup = top->GetGameObject();
        // The quest popup: each reached goal is claimed, then the quest is finished once all are.
        if (Main::CustomerQuest()->IsAllClaimed(QUEST_ID) && TapNamed("button_CompleteReward", popup)) {
            questFinished = true;
            return true;
        }
        const bool goalReady = Main::CustomerQuest()->AnyUnclaimed(QUEST_ID);
        if (goalReady && TapNamed("button_Reward", popup)) return true;
        for (const char* name : {"button_Complete", "button_Start", "button_Close"})
            if (TapNamed(name, popup)) return true;
        ADD_FAILURE() << "the popup " << Main::UI()->OpenPopups().back()->GetGameObject()->Path()
                      << " offers no button to go on with";
        Main::UI()->OpenPopups().back()->Close();
        return true;
    }
    bool HandInOrder() {
        for (const auto& order : Main::Order()->Orders()) {
            if (!order->CanComplete() || !order->Object()) continue;
            eng::GameObject* button = order->Object()->GetGameObject()->FindChild("CompleteBtn");
            if (button && button->ActiveInHierarchy() && h->TapObject(button->Path()).Ok()) return true;
        }
        return false;
    }
    bool HandInQuestItem() {
        for (const auto& item : BoardItems())
            if (item->Type() == ItemType::CustomerQuest && item->IsHighest()) {
                Select(*item);
                if (!TapNamed("button_GetCustomerQuest")) continue;
                ++questItemsHandedIn;
                return true;
            }
        return false;
    }
    /// Opens the quest from its cell in the order strip when a goal waits to be claimed.
    bool OpenQuest() {
        CustomerQuestManager* quests = Main::CustomerQuest();
        if (!quests->AnyUnclaimed(QUEST_ID) && !quests->IsAllClaimed(QUEST_ID)) return false;
        return TapNamed("UI_CustomerQuestCell");
    }
    bool PlaceStored() {
        if (Prefs::Get<ItemStoragePrefs>()->IsEmpty() || TheBoard()->GetEmptyCellCount() == 0) return false;
        return TapNamed("UI_StorageCell");
    }
    /// Uses up a gold, diamond or energy drop.
    bool CollectConsumable() {
        for (const auto& item : BoardItems())
            if (item->Type() == ItemType::Consumable && item->CanDrag()) {
                Select(*item);
                if (TapNamed("button_GetConsumable")) return true;
            }
        return false;
    }
    /// Starts the timed unlock of a closed chest, one chest at a time as the game allows.
    bool UnlockChest() {
        const auto items = BoardItems();
        const bool running = std::any_of(items.begin(), items.end(), [](const auto& item) {
            auto* origin = dynamic_cast<ItemOrigin*>(item.get());
            return origin && origin->IsUnlocking();
        });
        if (running) return false;
        for (const auto& item : items) {
            auto* origin = dynamic_cast<ItemOrigin*>(item.get());
            if (!origin || !origin->IsLocked() || origin->IsUnlocking()) continue;
            Select(*origin);
            if (TapNamed("button_Unlock")) return true;
        }
        return false;
    }
    /// Merges the lowest equal pair that leaves every item an order asks for on the board.
    bool MergeEqualItems() {
        const std::map<Identity, int> needed = Needed();
        std::map<Identity, std::vector<std::shared_ptr<Item>>> byIdentity;
        for (const auto& item : BoardItems())
            if (item->CanMerge()) byIdentity[{item->Group(), item->Value()}].push_back(item);
        std::vector<std::pair<int, Identity>> candidates;
        for (const auto& [identity, items] : byIdentity) {
            const auto need = needed.find(identity);
            const int keep = need == needed.end() ? 0 : need->second;
            if (int(items.size()) >= keep + 2) candidates.push_back({identity.second, identity});
        }
        std::sort(candidates.begin(), candidates.end());
        for (const auto& candidate : candidates) {
            const auto& items = byIdentity[candidate.second];
            auto source =
                std::find_if(items.begin(), items.end(), [](const auto& i) { return i->CanDrag(); });
            if (source == items.end()) continue;
            const auto& target = *source == items[0] ? items[1] : items[0];
            h->Drag(ScreenOf(**source), ScreenOf(*target), 0.2);
            return true;
        }
        return false;
    }
    /// Taps a generator that makes something an open order still lacks (any ready one otherwise).
    bool Generate() {
        if (TheBoard()->GetEmptyCellCount() == 0) return false;
        EnergyManager* energy = Main::Energy();
        if (energy->Current() <= 0)
            Main::Data()->AddRewardItem(RewardItem(RewardType::Energy, "", ENERGY_GRANT));
        std::map<int, int> lacking;
        for (const auto& [identity, count] : Needed())
            lacking[identity.first] += count;
        ItemOrigin* best = nullptr;
        bool bestUseful = false;
        for (const auto& item : BoardItems()) {
            auto* origin = dynamic_cast<ItemOrigin*>(item.get());
            if (!origin || !origin->CanSpawn() || !origin->HasBattery() || origin->IsLocked() ||
                !origin->Prop())
                continue;
            const auto& groups = origin->Prop()->spawnGroupIds;
            const bool useful =
                std::any_of(groups.begin(), groups.end(), [&](int g) { return lacking.count(g); });
            if (!best || std::pair(useful, origin->Value()) > std::pair(bestUseful, best->Value())) {
                best = origin;
                bestUseful = useful;
            }
        }
        if (!best) return false;
        Select(*best);
        h->Tap(ScreenOf(*best));
        return true;
    }
    /// With the board full, sells the lowest item no order asks for.
    bool SellSpare() {
        if (TheBoard()->GetEmptyCellCount() > 0) return false;
        const std::map<Identity, int> needed = Needed();
        std::shared_ptr<Item> spare;
        for (const auto& item : BoardItems())
            if (item->Type() != ItemType::Origin && item->CanDrag() &&
                !needed.count({item->Group(), item->Value()}) && (!spare || item->Value() < spare->Value()))
                spare = item;
        if (!spare) return false;
        Select(*spare);
        return TapNamed("button_Sell");
    }

protected:
    /// The items on the board that can be neither merged, sold, handed in nor put away (dragged to the
    /// inventory), by identity.
    std::vector<std::string> StuckItems() {
        const std::map<Identity, int> needed = Needed();
        std::vector<std::string> stuck;
        for (const auto& item : BoardItems()) {
            // A box opens when a neighbour merges; a bubble ends with its timer.
            if (item->Data()->state == ItemState::Box || item->IsBubble()) continue;
            if (item->CanMerge() || item->CanDrag() || needed.count({item->Group(), item->Value()})) continue;
            Select(*item);
            if (FindActive("button_Sell") || FindActive("button_GetCustomerQuest") ||
                FindActive("button_GetConsumable") || FindActive("button_Unfreeze"))
                continue;
            stuck.push_back(Key(*item));
        }
        return stuck;
    }

    /// The open orders and the board, for a failure message.
    static std::string Situation() {
        std::string text = "orders:";
        for (const auto& order : Main::Order()->Orders())
            for (const MergeItemProperty& item : order->Prop().mergeItems)
                text += fmt::format(" {}_{}", item.Group, item.Value);
        text += "; board:";
        for (const auto& item : BoardItems()) {
            auto* origin = dynamic_cast<ItemOrigin*>(item.get());
            text += fmt::format(" {}{}{}{}", Key(*item), item->CanDrag() ? "" : "(fixed)",
                                item->CanMerge() ? "" : "(no merge)",
                                origin && !origin->HasBattery() ? "(resting)" : "");
        }
        text += fmt::format("; input {} state {} popups {}", InputController::AllowInput,
                            int(GameScene::GetGameState()), Main::UI()->OpenPopups().size());
        text += fmt::format("; energy {}; storage {}", Main::Energy()->Current(),
                            Prefs::Get<ItemStoragePrefs>()->Count());
        return text;
    }

    int questItemsHandedIn = 0;
    bool questFinished = false;
};

TEST_F(WavesScenario, AFreshSavePlaysToTheEndOfWaveEightWithNothingStuck) {
    ASSERT_TRUE(BootToBoard());
    StepFor(1);
    ASSERT_EQ(Wave(), 1);
    EXPECT_EQ(StuckItems(), std::vector<std::string>{}) << "the starting board";

    using Move = bool (WavesScenario::*)();
    const Move moves[] = {&WavesScenario::AnswerPopup,     &WavesScenario::HandInOrder,
                          &WavesScenario::HandInQuestItem, &WavesScenario::OpenQuest,
                          &WavesScenario::PlaceStored,     &WavesScenario::CollectConsumable,
                          &WavesScenario::MergeEqualItems, &WavesScenario::UnlockChest,
                          &WavesScenario::Generate,        &WavesScenario::SellSpare};
    int wave = Wave();
    int actions = 0;
    while ((wave <= LAST_WAVE || !questFinished) && actions < MAX_ACTIONS) {
        bool played = false;
        for (Move move : moves)
            if ((played = (this->*move)())) break;
        // Nothing to do: the generators recharge while the player waits.
        if (!played) h->AdvanceUtc(600);
        ++actions;
        Settle();
        ASSERT_TRUE(Logs().Errors().empty()) << "action " << actions << ": " << Logs().Errors().front().text;
        if (Wave() != wave) {
            SCOPED_TRACE(fmt::format("wave {} done after {} actions", wave, actions));
            wave = Wave();
            EXPECT_EQ(StuckItems(), std::vector<std::string>{});
        }
    }
    EXPECT_GT(wave, LAST_WAVE) << "after " << actions << " actions; " << Situation();
    EXPECT_GE(questItemsHandedIn, 1);
    EXPECT_TRUE(questFinished) << "the first customer's quest is handed in";
    EXPECT_EQ(Prefs::Get<CustomerQuestPrefs>()->GetQuestData(QUEST_ID).state, CustomerQuestState::Finished);
}

} // namespace
