// A player that picks valid actions at random (tap generators, merge equal items, move items, hand in orders,
// sell, buy a sold item back with gold, place stored items, use tools and consumables, open boxes and free
// bubbles with diamonds, let time pass) through the screen, as
// a person would, with a fixed seed. After every action: every change of the items on the board, in the
// storage and in the inventory is explained by the action; currencies are never negative and each spend was
// counted by the ledger; energy stays within its bounds; no error line was logged. Every hundred actions the
// game is left alone for an auto-save, and its files must hold exactly the items and balances it plays with.
// Memory is measured after warm-up and at the end and must stay flat.
//
// QH_SOAK_SECONDS (default 50) bounds the run, QH_SOAK_ACTIONS (default none) the actions, QH_SOAK_SEED
// (default 1) seeds it; the figures go to standard output and to QH_SOAK_FIGURES when set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "board/energy/EnergyManager.h"
#include "board/input/InputController.h"
#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/model/ItemMagicTool.h"
#include "board/model/ItemOrigin.h"
#include "board/orders/Order.h"
#include "board/orders/OrderCellObject.h"
#include "board/orders/OrderManager.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "data/GameActionType.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "data/Prefs/InventoryPrefs.h"
#include "data/Prefs/ItemStoragePrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/PrefIO.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "frame/types/RewardType.h"
#include "hud/UI_StorageCell.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

using Items = std::multiset<std::string>;
using Clock = std::chrono::steady_clock;

std::string Key(int group, int value) {
    return std::to_string(group) + "_" + std::to_string(value);
}

/// The item a storage entry names, whatever state it carries.
std::string StoredKey(const std::string& entry) {
    const std::shared_ptr<ItemData> item = ItemStoragePrefs::ItemOf(entry);
    return Key(item->group, item->value);
}

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

/// Resident memory now, in MB.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

/// The items that `after` has beyond `before`.
Items Minus(const Items& after, const Items& before) {
    Items extra = after;
    for (const std::string& key : before)
        if (auto it = extra.find(key); it != extra.end()) extra.erase(it);
    return extra;
}

std::string List(const Items& items) {
    std::string text;
    for (const std::string& key : items)
        text += (text.empty() ? "" : " ") + key;
    return text;
}

/// What an action may change among the items: these must go, these must come, and up to `freeAdded` /
/// `freeRemoved` others (bonus drops, a used-up generator, a tool's effect).
struct Allowed {
    std::string action;
    Items removed;
    Items added;
    int freeAdded = 0;
    int freeRemoved = 0;
    /// Rewards may raise energy above its maximum.
    bool rewards = false;
    /// These may go without being counted against freeRemoved (bubbles whose time ran out).
    Items mayGo;
    /// These may come without being counted against freeAdded (an order's item rewards).
    Items mayCome;
};

/// The balances and the ledger's counts, to compare across an action.
struct Ledger {
    int64_t gold = 0, dia = 0, energy = 0;
    int64_t usedGold = 0, usedDia = 0, usedEnergy = 0, addedExp = 0;
    uint32_t level = 0, exp = 0;
};

class SoakBot : public BootFixture {
protected:
    /// The frame reads and writes the real save records, in a country with analytics on.
    SoakBot() {
        FrameRecords::Set(nullptr);
        eng::Platform::SetRegionOverride("KR");
    }

    /// The items and balances as the save files on disk hold them; board items named with their cell, on the
    /// cells open in play (a cell opened by a level keeps its lock in the file until the next start opens it
    /// again).
    static std::pair<Items, Ledger> Saved() {
        Items items;
        auto board = PrefIO::Deserialize<BoardPrefs>(BoardPrefs::KEY).record;
        for (Cell* open : TheBoard()->Cells())
            if (std::shared_ptr<CellData> cell = board->GetCell(open->X(), open->Y());
                !open->IsLocked() && cell && cell->itemData)
                items.insert(BoardPrefs::GetCellKey(open->X(), open->Y()) + ":" +
                             Key(cell->itemData->group, cell->itemData->value));
        const auto storage = PrefIO::Deserialize<ItemStoragePrefs>(ItemStoragePrefs::KEY).record;
        for (const std::string& entry : storage->Entries())
            items.insert(StoredKey(entry));
        const auto inventory = PrefIO::Deserialize<InventoryPrefs>(InventoryPrefs::KEY).record;
        for (const auto& stored : inventory->Items())
            if (stored && stored->itemData)
                items.insert(Key(stored->itemData->group, stored->itemData->value));
        Ledger ledger;
        auto currency = PrefIO::Deserialize<CurrencyPrefs>(CurrencyPrefs::KEY).record;
        auto play = PrefIO::Deserialize<PlayPrefs>(PlayPrefs::KEY).record;
        ledger.gold = currency->Gold().Value();
        ledger.dia = currency->Dia().Value();
        ledger.level = play->Level().Value();
        ledger.exp = play->Exp().Value();
        return {items, ledger};
    }

    static Board* TheBoard() { return Main::Board() ? Main::Board()->GetBoard() : nullptr; }
    static std::vector<std::shared_ptr<Item>> BoardItems() {
        std::vector<std::shared_ptr<Item>> items;
        if (Board* board = TheBoard())
            for (Cell* cell : board->Cells())
                if (cell->GetItem() && !cell->IsLocked()) items.push_back(cell->GetItem());
        return items;
    }
    /// Every item the player has in play: on the open cells, in the storage, in the inventory. With `where`,
    /// board items are named with their cell.
    static Items AllItems(bool where = false) {
        Items items;
        if (Board* board = TheBoard())
            for (Cell* cell : board->Cells())
                if (const auto& item = cell->GetItem(); item && !cell->IsLocked())
                    items.insert(
                        (where ? BoardPrefs::GetCellKey(cell->X(), cell->Y()) + ":" : std::string()) +
                        Key(item->Group(), item->Value()));
        for (const std::string& entry : Prefs::Get<ItemStoragePrefs>()->Entries())
            items.insert(StoredKey(entry));
        for (const auto& stored : Prefs::Get<InventoryPrefs>()->Items())
            if (stored && stored->itemData)
                items.insert(Key(stored->itemData->group, stored->itemData->value));
        return items;
    }
    static Ledger TakeLedger() {
        Ledger ledger;
        CurrencyPrefs* currency = Prefs::Get<CurrencyPrefs>();
        ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>();
        PlayPrefs* play = Prefs::Get<PlayPrefs>();
        ledger.gold = currency->Gold().Value();
        ledger.dia = currency->Dia().Value();
        ledger.energy = currency->Energy().Value();
        ledger.usedGold = log->GetCumulativeCount(GameActionType::USE_GOLD, "");
        ledger.usedDia = log->GetCumulativeCount(GameActionType::USE_DIA, "");
        ledger.usedEnergy = log->GetCumulativeCount(GameActionType::USE_ENERGY, "");
        ledger.addedExp = log->GetCumulativeCount(GameActionType::ADD_EXP, "");
        ledger.level = play->Level().Value();
        ledger.exp = play->Exp().Value();
        return ledger;
    }

    /// Where an item is drawn on the screen (pixels, origin bottom left).
    static eng::Vec2 ScreenOf(const Item& item) {
        ItemObject* view = item.GetItemObject();
        eng::Camera* camera = eng::Camera::Main();
        if (!view || !camera) return {-1, -1};
        const eng::Vec3 p = camera->WorldToScreenPoint(view->GetTransform().Position());
        return {p.x, p.y};
    }
    /// Lets animations, flights and order completions finish.
    void Settle() {
        StepFor(0.35);
        if (OrderManager* orders = Main::Order())
            StepUntil([&] { return orders->CompletingCount() == 0; }, 4);
    }
    template <class T> std::shared_ptr<T> Pick(const std::vector<std::shared_ptr<T>>& from) {
        if (from.empty()) return nullptr;
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    }

public:
    // The actions. Each plays through the screen and says what it may change; none when it cannot be played.

    std::optional<Allowed> TapGenerator() {
        std::vector<std::shared_ptr<Item>> ready;
        for (const auto& item : BoardItems())
            if (auto* origin = dynamic_cast<ItemOrigin*>(item.get()); origin && origin->CanSpawn())
                ready.push_back(item);
        auto origin = Pick(ready);
        EnergyManager* energy = Main::Energy();
        if (!origin || TheBoard()->GetEmptyCellCount() == 0 || !energy || energy->Current() <= 0)
            return std::nullopt;
        const eng::Vec2 at = ScreenOf(*origin);
        // The first tap selects it, a tap on the selected generator spawns.
        if (Selected() != origin.get()) {
            h->Tap(at);
            StepFor(0.1);
        }
        h->Tap(at);
        // One spawn; a generator that empties may go away.
        return Allowed{"spawn", {}, {}, 1, 1};
    }
    std::optional<Allowed> MergeEqualItems() {
        std::map<std::string, std::vector<std::shared_ptr<Item>>> byKey;
        for (const auto& item : BoardItems())
            if (item->CanMerge() && item->CanDrag() && !item->IsHighest() && !item->IsBubble())
                byKey[Key(item->Group(), item->Value())].push_back(item);
        std::vector<std::string> pairs;
        for (const auto& [key, items] : byKey)
            if (items.size() >= 2) pairs.push_back(key);
        if (pairs.empty()) return std::nullopt;
        const auto& items = byKey[pairs[std::uniform_int_distribution<size_t>(0, pairs.size() - 1)(random)]];
        const auto& a = items[0];
        const auto& b = items[1];
        const std::string from = Key(a->Group(), a->Value());
        h->Drag(ScreenOf(*a), ScreenOf(*b), 0.2);
        // The merged item, and bonus drops beside it.
        return Allowed{"merge", {from, from}, {Key(a->Group(), a->Value() + 1)}, 2, 0};
    }
    std::optional<Allowed> MoveItem() {
        std::vector<std::shared_ptr<Item>> movable;
        for (const auto& item : BoardItems())
            if (item->CanDrag()) movable.push_back(item);
        auto item = Pick(movable);
        Board* board = TheBoard();
        if (!item || !board) return std::nullopt;
        std::vector<Cell*> empty;
        for (Cell* cell : board->Cells())
            if (cell->IsEmpty() && !cell->IsLocked() && cell->Object()) empty.push_back(cell);
        if (empty.empty()) return std::nullopt;
        Cell* to = empty[std::uniform_int_distribution<size_t>(0, empty.size() - 1)(random)];
        eng::Camera* camera = eng::Camera::Main();
        const eng::Vec3 p = camera->WorldToScreenPoint(to->Object()->GetTransform().Position());
        h->Drag(ScreenOf(*item), {p.x, p.y}, 0.2);
        return Allowed{"move"};
    }
    std::optional<Allowed> HandInOrder() {
        OrderManager* orders = Main::Order();
        if (!orders) return std::nullopt;
        for (const auto& order : orders->Orders()) {
            if (!order->CanComplete() || !order->Object()) continue;
            eng::GameObject* button = order->Object()->GetGameObject()->FindChild("CompleteBtn");
            if (!button || !button->ActiveInHierarchy()) continue;
            Allowed allowed{"hand in"};
            for (const auto& item : order->MatchItems())
                allowed.removed.insert(Key(item->Group(), item->Value()));
            // Item rewards go to the storage.
            for (const auto* rewards : {&order->Prop().rewardItems, &order->Prop().extraRewardItems})
                for (const RewardItem& reward : *rewards)
                    if (reward.rewardType == RewardType::BoardItem)
                        for (int64_t i = 0; i < reward.qty; ++i)
                            allowed.mayCome.insert(Key(reward.group, reward.value));
            // The next wave may bring a customer's quest, whose box and first item come onto the board.
            allowed.freeAdded = 2;
            allowed.rewards = true;
            if (!h->TapObject(button->Path()).Ok()) return std::nullopt;
            return allowed;
        }
        return std::nullopt;
    }
    /// The model of the selected item, if any.
    static Item* Selected() {
        ItemObject* view = InputController::CurrentObject();
        return view ? dynamic_cast<Item*>(view->Model()) : nullptr;
    }
    std::optional<Allowed> SellItem() {
        std::vector<std::shared_ptr<Item>> sellable;
        for (const auto& item : BoardItems())
            if (item->Type() != ItemType::Origin && item->CanDrag() && !item->IsBubble())
                sellable.push_back(item);
        auto item = Pick(sellable);
        if (!item) return std::nullopt;
        if (Selected() != item.get()) h->Tap(ScreenOf(*item));
        StepFor(0.2);
        // The button sells whatever is selected.
        Item* selected = Selected();
        eng::GameObject* sell = FindNamed("button_Sell");
        if (!selected || !sell || !sell->ActiveInHierarchy()) return std::nullopt;
        const std::string sold = Key(selected->Group(), selected->Value());
        if (!h->TapObject(sell->Path()).Ok()) return std::nullopt;
        lastSold = sold;
        return Allowed{"sell", {lastSold}, {}};
    }
    std::optional<Allowed> BuyBackWithGold() {
        eng::GameObject* back = FindNamed("button_Return");
        if (lastSold.empty() || !back || !back->ActiveInHierarchy()) return std::nullopt;
        if (!h->TapObject(back->Path()).Ok()) return std::nullopt;
        // Without enough gold nothing comes back.
        Allowed allowed{"buy back"};
        allowed.mayCome.insert(lastSold);
        lastSold.clear();
        return allowed;
    }
    std::optional<Allowed> PlaceFromStorage() {
        if (Prefs::Get<ItemStoragePrefs>()->IsEmpty() || TheBoard()->GetEmptyCellCount() == 0)
            return std::nullopt;
        eng::GameObject* cell = FindNamed("UI_StorageCell");
        if (!cell || !cell->ActiveInHierarchy() || !h->TapObject(cell->Path()).Ok()) return std::nullopt;
        return Allowed{"place from storage"};
    }
    std::optional<Allowed> UseTool() {
        std::vector<std::shared_ptr<Item>> tools, targets;
        for (const auto& item : BoardItems())
            (dynamic_cast<ItemMagicTool*>(item.get()) ? tools : targets).push_back(item);
        auto tool = Pick(tools);
        auto target = Pick(targets);
        if (!tool || !target) return std::nullopt;
        h->Drag(ScreenOf(*tool), ScreenOf(*target), 0.2);
        // Used, the tool goes; its effect may change the target and make or take one more item.
        return Allowed{"use tool", {}, {}, 2, 2};
    }
    /// Selects an item and presses the bottom bar's button for it: a consumable is used up for its reward; a
    /// box is opened, a generator charged, a bubble or a frozen item freed with diamonds.
    std::optional<Allowed> UseItemButton() {
        auto item = Pick(BoardItems());
        if (!item) return std::nullopt;
        if (Selected() != item.get()) h->Tap(ScreenOf(*item));
        StepFor(0.2);
        Item* selected = Selected();
        if (!selected) return std::nullopt;
        if (eng::GameObject* use = FindNamed("button_GetConsumable"); use && use->ActiveInHierarchy()) {
            const std::string used = Key(selected->Group(), selected->Value());
            if (!h->TapObject(use->Path()).Ok()) return std::nullopt;
            Allowed allowed{"use item", {used}, {}};
            allowed.rewards = true;
            return allowed;
        }
        for (const char* name : {"button_UnlockDia", "button_Unlock", "button_ChargeDia",
                                 "button_UnlockBubble", "button_Unfreeze"}) {
            eng::GameObject* button = FindNamed(name);
            if (!button || !button->ActiveInHierarchy()) continue;
            if (!h->TapObject(button->Path()).Ok()) return std::nullopt;
            // Freed or opened, the item stays what it is.
            return Allowed{"spend diamonds"};
        }
        return std::nullopt;
    }
    std::optional<Allowed> LetTimePass() {
        Allowed allowed{"time passes"};
        for (const auto& item : BoardItems())
            if (item->IsBubble()) allowed.mayGo.insert(Key(item->Group(), item->Value()));
        h->AdvanceUtc(600);
        // Energy comes back; a bubble whose time runs out leaves a small reward in its place, and a box that
        // opens drops what it holds.
        allowed.freeAdded = int(allowed.mayGo.size()) + 2;
        return allowed;
    }

protected:
    eng::GameObject* FindNamed(std::string_view name) const {
        eng::GameObject* found = nullptr;
        h->GetEngine().ForEachRoot([&](eng::GameObject* root) {
            if (!found) found = root->FindChild(name, true);
        });
        return found;
    }

    std::string Explain(const Allowed& allowed, const Items& before, const Items& after) const {
        // An action the game turned down changes nothing, which is fine.
        if (after == before) return {};
        Items expected = Minus(before, allowed.removed);
        expected.insert(allowed.added.begin(), allowed.added.end());
        const Items missing = Minus(Minus(expected, after), allowed.mayGo);
        const Items extra = Minus(Minus(after, expected), allowed.mayCome);
        std::string problem;
        if (int(missing.size()) > allowed.freeRemoved) problem += "vanished: " + List(missing) + "; ";
        if (int(extra.size()) > allowed.freeAdded) problem += "appeared: " + List(extra) + "; ";
        if (!problem.empty())
            problem += "(went: " + List(Minus(before, after)) + ", came: " + List(Minus(after, before)) + ")";
        return problem;
    }
    /// Every item on the board is where it thinks it is, and once.
    static std::string CheckCells() {
        std::set<const Item*> seen;
        for (Cell* cell : TheBoard()->Cells()) {
            const auto& item = cell->GetItem();
            if (!item) continue;
            if (item->GetCell() != cell)
                return fmt::format(
                    "the item {} on cell {} belongs to cell {}", Key(item->Group(), item->Value()),
                    BoardPrefs::GetCellKey(cell->X(), cell->Y()),
                    item->GetCell() ? BoardPrefs::GetCellKey(item->GetCell()->X(), item->GetCell()->Y())
                                    : std::string("none"));
            if (!seen.insert(item.get()).second)
                return fmt::format("the item {} is on two cells", Key(item->Group(), item->Value()));
        }
        return {};
    }
    std::string CheckLedger(const Allowed& allowed, const Ledger& before, const Ledger& after) {
        std::string problem;
        if (after.gold < 0 || after.dia < 0 || after.energy < 0)
            problem += fmt::format("a negative balance: gold {} dia {} energy {}; ", after.gold, after.dia,
                                   after.energy);
        // Every spend went through the ledger, which counts it.
        auto spent = [](int64_t was, int64_t now) { return now < was ? was - now : 0; };
        if (spent(before.gold, after.gold) > after.usedGold - before.usedGold)
            problem += fmt::format("gold fell by {} but the ledger counted {} spent; ",
                                   before.gold - after.gold, after.usedGold - before.usedGold);
        if (spent(before.dia, after.dia) > after.usedDia - before.usedDia)
            problem += fmt::format("diamonds fell by {} but the ledger counted {}; ", before.dia - after.dia,
                                   after.usedDia - before.usedDia);
        // Energy also comes back over time, so a spend may be hidden by a charge, never the other way.
        if (spent(before.energy, after.energy) > after.usedEnergy - before.usedEnergy)
            problem += fmt::format("energy fell by {} but the ledger counted {}; ",
                                   before.energy - after.energy, after.usedEnergy - before.usedEnergy);
        // Experience only grows, by what the ledger counted.
        const bool levelled = after.level > before.level;
        if (!levelled && int64_t(after.exp) - int64_t(before.exp) != after.addedExp - before.addedExp)
            problem += fmt::format("experience went {} -> {} but the ledger counted {}; ", before.exp,
                                   after.exp, after.addedExp - before.addedExp);
        if (after.level < before.level) problem += "the level went down; ";
        EnergyManager* energy = Main::Energy();
        if (energy && !allowed.rewards && after.energy > before.energy && after.energy > energy->Max())
            problem += fmt::format("energy {} went above its maximum {} without a reward; ", after.energy,
                                   energy->Max());
        return problem;
    }

    uint32_t seed = uint32_t(EnvNumber("QH_SOAK_SEED", 1));
    std::mt19937 random{seed};
    std::string lastSold;
};

TEST_F(SoakBot, RandomValidActionsKeepEveryInvariant) {
    const double seconds = EnvNumber("QH_SOAK_SECONDS", 50);
    const long maxActions = long(EnvNumber("QH_SOAK_ACTIONS", 0));
    constexpr int SAVE_CHECK_EVERY = 100;
    ASSERT_TRUE(BootToBoard());
    StepFor(1);
    ASSERT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;

    using Action = std::optional<Allowed> (SoakBot::*)();
    const std::vector<std::pair<Action, int>> actions = {
        {&SoakBot::TapGenerator, 30},    {&SoakBot::MergeEqualItems, 40}, {&SoakBot::MoveItem, 5},
        {&SoakBot::HandInOrder, 20},     {&SoakBot::SellItem, 2},         {&SoakBot::BuyBackWithGold, 2},
        {&SoakBot::PlaceFromStorage, 6}, {&SoakBot::UseTool, 4},          {&SoakBot::UseItemButton, 6},
        {&SoakBot::LetTimePass, 4}};
    std::vector<int> weights;
    for (const auto& [action, weight] : actions)
        weights.push_back(weight);
    std::discrete_distribution<size_t> choose(weights.begin(), weights.end());

    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    long played = 0, skipped = 0, checks = 0, saveChecks = 0;
    std::map<std::string, long> byKind;
    double memoryAfterWarmUp = 0;
    std::string failure;
    while (failure.empty() && elapsed() < seconds && (maxActions == 0 || played < maxActions)) {
        const Items before = AllItems();
        const Ledger ledgerBefore = TakeLedger();
        std::optional<Allowed> allowed = (this->*actions[choose(random)].first)();
        if (!allowed) {
            ++skipped;
            StepFor(0.05);
            continue;
        }
        Settle();
        ++played;
        ++byKind[allowed->action];
        const Items after = AllItems();
        const Ledger ledgerAfter = TakeLedger();
        checks += 4;
        if (std::string problem = Explain(*allowed, before, after); !problem.empty())
            failure = fmt::format("action {} ({}): items: {}", played, allowed->action, problem);
        else if (std::string ledger = CheckLedger(*allowed, ledgerBefore, ledgerAfter); !ledger.empty())
            failure = fmt::format("action {} ({}): {}", played, allowed->action, ledger);
        else if (std::string cells = CheckCells(); !cells.empty())
            failure = fmt::format("action {} ({}): {}", played, allowed->action, cells);
        else if (!Logs().Errors().empty())
            failure = fmt::format("action {} ({}): logged \"{}\"", played, allowed->action,
                                  Logs().Errors().front().text);
        if (played == 200) memoryAfterWarmUp = ResidentMb();

        if (failure.empty() && played % SAVE_CHECK_EVERY == 0) {
            // Left alone for an auto-save, the game's files hold exactly what it plays with.
            StepFor(PrefSystem::AutoSaveInterval + 0.2);
            // A save that came due while the one before was still being written follows it within frames.
            for (int i = 0; i < 3; ++i) {
                PrefSystem::WaitForWrites();
                h->Step(2);
            }
            PrefSystem::WaitForWrites();
            ++saveChecks;
            checks += 2;
            const auto [items, balances] = Saved();
            const Ledger now = TakeLedger();
            const Items playing = AllItems(true);
            if (items != playing)
                failure = fmt::format("the save after action {} lacks [{}] and has [{}] more", played,
                                      List(Minus(playing, items)), List(Minus(items, playing)));
            else if (balances.gold != now.gold || balances.dia != now.dia || balances.level != now.level ||
                     balances.exp != now.exp)
                failure = fmt::format("the save after action {} holds other balances", played);
        }
    }
    const double memoryAtEnd = ResidentMb();
    std::string kinds;
    for (const auto& [kind, count] : byKind)
        kinds += fmt::format("{}{} {}", kinds.empty() ? "" : ", ", count, kind);
    const std::string figures = fmt::format(
        "soak bot: {} actions played ({}), {} skipped as not possible, {} invariants checked, {} saves "
        "compared with play, "
        "resident memory {:.1f} MB after warm-up and {:.1f} MB at the end, peak {:.1f} MB, {:.1f} s",
        played, kinds, skipped, checks, saveChecks, memoryAfterWarmUp, memoryAtEnd, PeakMb(), elapsed());
    std::printf("%s\n", figures.c_str());
    if (const char* path = std::getenv("QH_SOAK_FIGURES"); path && *path)
        std::ofstream(path) << figures << "\n";

    EXPECT_TRUE(failure.empty()) << failure;
    EXPECT_GT(played, 100) << "the bot found too little to do";
    if (memoryAfterWarmUp > 0) EXPECT_LT(memoryAtEnd - memoryAfterWarmUp, 25.0) << "memory grows with play";
}

} // namespace
