/*
 * Exercises the saved board, the inventory and the item storage, first in memory and then through
 * their files. Board reads fall back to a starting board that must stay unchanged, the inventory
 * enforces a capacity and sorts in place, and the storage is a stack of text entries. Tests that
 * need a file save with LoseFocusAndWait, may replace the file with altered bytes, and then call
 * Restart; pointers to records are fetched again after that.
 */
#include <algorithm>

#include "data/Prefs/PrefEncrypt.h"
#include "engine/base/Clock.h"
#include "tests/game/data/Prefs/PrefsTestSupport.h"
#include "tests/game/data/Prefs/RecordFill.h"

namespace {

using BoardRecordsTest = PrefsTest;

TEST_F(BoardRecordsTest, AnUnsavedCellIsACopyThatNeverReachesTheStartingBoard) {
    BoardPrefs* board = Prefs::Get<BoardPrefs>();
    std::shared_ptr<CellData> copy = board->GetCell(6, 2);
    std::shared_ptr<CellData> original = board->GetDefaultCell(6, 2);
    ASSERT_TRUE(copy && original && copy->itemData);
    // The cell, its item and its lock data must all be separate objects. A shallow copy would pass
    // the first check and still let the writes below change the starting board.
    EXPECT_NE(copy, original);
    EXPECT_NE(copy->itemData, original->itemData);
    EXPECT_NE(copy->unlockData, original->unlockData);
    copy->itemData->value = 9;
    copy->unlockData->isLocked = true;
    EXPECT_EQ(original->itemData->value, 1);
    EXPECT_FALSE(original->unlockData->isLocked);
    EXPECT_EQ(board->GetCell(6, 2)->itemData->value, 1) << "the copy was not stored";
    EXPECT_TRUE(board->Cells().empty());
    EXPECT_FALSE(PrefSystem::IsDirty("BoardPrefs"));

    auto item = FullItem(10, 2);
    // Unlike the copies handed out for unsaved cells, a set item is shared with the caller, so
    // later changes to it show on the board.
    board->SetCell(6, 2, item);
    EXPECT_EQ(board->GetCell(6, 2)->itemData, item) << "the item object itself is stored";
    // The lock set on the discarded copy was never stored, so the saved cell is still unlocked, as
    // on the starting board.
    EXPECT_FALSE(board->GetCell(6, 2)->unlockData->isLocked);
    EXPECT_EQ(original->itemData->value, 1);
    EXPECT_TRUE(PrefSystem::IsDirty("BoardPrefs"));
    EXPECT_EQ(BoardPrefs::GetCellKey(6, 8), "6_8");
}

TEST_F(BoardRecordsTest, CountsWalkAllSixtyThreePositions) {
    BoardPrefs* board = Prefs::Get<BoardPrefs>();
    int lockedAtStart = 0;
    for (int y = 0; y < BoardPrefs::BOARD_HEIGHT; ++y)
        for (int x = 0; x < BoardPrefs::BOARD_WIDTH; ++x)
            if (board->GetDefaultCell(x, y)->unlockData->isLocked) ++lockedAtStart;
    // A guard for the last check: unlocking the bottom row adds 7 only when all 7 of its cells
    // were locked before.
    ASSERT_GE(lockedAtStart, 7) << "the shipped board locks at least its bottom row";
    EXPECT_EQ(board->GetUnlockedCellCount(), 63 - lockedAtStart);
    const int items = board->GetItemCount();
    // The count can rise by one only if this position starts without an item. Setting the item
    // leaves the lock state alone, which the final unlocked count relies on.
    board->SetCell(0, 1, FullItem(1, 1));
    EXPECT_EQ(board->GetItemCount(), items + 1);
    EXPECT_TRUE(board->IsBottomRowLocked());
    board->UnlockBottomRow();
    EXPECT_FALSE(board->IsBottomRowLocked());
    EXPECT_EQ(board->GetUnlockedCellCount(), 63 - lockedAtStart + 7);
}

TEST_F(BoardRecordsTest, TheInventoryRefusesItemsBeyondItsCapacity) {
    InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();
    int changes = 0;
    inventory->onInventoryChanged.Add(this, [&] { ++changes; });
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(inventory->Add(FullItem(1, i + 1)));
    EXPECT_EQ(changes, 4);
    // With the starting capacity of 4, the fifth item is refused by the return value, and no
    // change event is raised for it.
    EXPECT_FALSE(inventory->Add(FullItem(1, 9)));
    EXPECT_EQ(changes, 4);
    inventory->SetCurrentCapacity(5);
    // A new capacity raises the same event as a new item, hence 4 + 1.
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(inventory->Add(FullItem(1, 9)));

    inventory->SetCurrentCapacity(127);
    EXPECT_EQ(inventory->CurrentCapacity(), 127);
    // 127 is the largest capacity accepted; 128 is ignored and the earlier value stays, neither
    // cut down nor wrapped round.
    inventory->SetCurrentCapacity(128);
    EXPECT_EQ(inventory->CurrentCapacity(), 127);
    // The save clears the mark left by the earlier changes, so the mark checked below can come
    // only from setting 127 again.
    LoseFocusAndWait();
    inventory->SetCurrentCapacity(127);
    EXPECT_TRUE(PrefSystem::IsDirty("InventoryPrefs")) << "an unchanged capacity still marks the record";
}

TEST_F(BoardRecordsTest, RemovingAnEntryThatIsNotStoredIsLogged) {
    InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();
    inventory->Add(FullItem(1, 1));
    auto stranger = std::make_shared<InventoryData>();
    inventory->Remove(stranger);
    EXPECT_TRUE(h->Logs().ContainsExact("Error removing item inventory"));
    EXPECT_EQ(inventory->Count(), 1);
    // The entry is passed as the list itself holds it, so it is found and the count drops to 0.
    inventory->Remove(inventory->Items().front());
    EXPECT_EQ(inventory->Count(), 0);
}

TEST_F(BoardRecordsTest, SortingOrdersByEachSortType) {
    InventoryPrefs* inventory = Prefs::Get<InventoryPrefs>();
    inventory->SetCurrentCapacity(10);
    auto add = [&](int group, int value, ItemType type, int64_t ms) {
        auto item = FullItem(group, value);
        item->type = type;
        inventory->Add(item);
        // Fixed times replace whatever Add stored, so ties at 1000 are certain. This counts on Add
        // putting the new entry last, and the cast is needed because Items hands out entries for
        // reading only.
        const_cast<InventoryData&>(*inventory->Items().back()).acquiredTime = ms;
    };
    add(5, 1, ItemType::A, 1000);
    add(3, 2, ItemType::Origin, 1000);    // same millisecond: group ascending
    add(3, 4, ItemType::MagicTool, 1000); // same group: value descending
    add(9, 9, ItemType::C, 2000);
    // Reads the order from the inventory itself, which shows that GetSorted rearranges the stored
    // list.
    auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& entry : inventory->Items())
            out.push_back(std::to_string(entry->itemData->group) + "_" +
                          std::to_string(entry->itemData->value));
        return out;
    };
    struct Case {
        SortType type;
        std::vector<std::string> order;
    };
    // Newest puts 2000 first, then settles the tie at 1000 by group 3 before 5 and, within group
    // 3, value 4 before 2. Level goes by value: 9, 4, 2, 1. Item gives the types A, C, MagicTool,
    // Origin. Origin starts with the Origin item, then MagicTool, so 3_2 comes before 3_4 although
    // its value is lower.
    const std::vector<Case> cases = {
        {SortType::Newest, {"9_9", "3_4", "3_2", "5_1"}},
        {SortType::Level, {"9_9", "3_4", "3_2", "5_1"}},
        {SortType::Item, {"5_1", "9_9", "3_4", "3_2"}},
        {SortType::Origin, {"3_2", "3_4", "5_1", "9_9"}},
    };
    // Each case sorts the list that the previous one left, so the expected orders must not depend
    // on where the entries stood before.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        inventory->GetSorted(c.type);
        EXPECT_EQ(ids(), c.order);
        EXPECT_EQ(inventory->CurrentSortType(), c.type);
    }
}

TEST_F(BoardRecordsTest, TheStorageIsAStackOfItemIdentities) {
    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    storage->Push({12, 3});
    storage->Push({5, 1});
    EXPECT_EQ(storage->Peek(), (IntPair{5, 1}));
    EXPECT_EQ(storage->Count(), 2);
    EXPECT_EQ(storage->Pop(), (IntPair{5, 1}));
    EXPECT_EQ(storage->Pop(), (IntPair{12, 3}));
    // An empty stack answers with a pair of zeros and a log line. A caller can't tell this from an
    // unreadable entry by the pair alone, so Count or IsEmpty has to be asked.
    EXPECT_EQ(storage->Pop(), (IntPair{0, 0}));
    EXPECT_TRUE(h->Logs().ContainsExact("[ItemStoragePrefs] Cannot pop from empty stack."));
    EXPECT_EQ(storage->Peek(), (IntPair{0, 0}));
}

TEST_F(BoardRecordsTest, AStoredEntryThatIsNoPairReadsAsZeroWithoutThrowing) {
    // A file edited by hand may hold anything; the storage text comes from it unchecked.
    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    storage->Push({1, 1});
    // Saves and waits first, so that no write of this push is still due when the test puts its own
    // bytes in the file.
    LoseFocusAndWait();
    auto graph = eng::NrbfSerialize(*storage);
    ASSERT_TRUE(graph.Ok());
    std::vector<uint8_t> plain = graph.Value();
    const std::string good = "1_1";
    auto at = std::search(plain.begin(), plain.end(), good.begin(), good.end());
    ASSERT_NE(at, plain.end());
    // The replacement has the same three characters in length, because the graph stores the length
    // of each string before its text; a longer or shorter one would damage the whole graph and not
    // just this entry.
    std::copy_n("a_b", 3, at);
    WriteBytes(FileOf("ItemStoragePrefs"), *PrefEncrypt::Encrypt(plain));
    Restart();
    EXPECT_EQ(Prefs::Get<ItemStoragePrefs>()->Peek(), (IntPair{0, 0}));
    // Pop removes the entry even though it can't be read, so one bad entry does not block the
    // stack.
    EXPECT_EQ(Prefs::Get<ItemStoragePrefs>()->Pop(), (IntPair{0, 0}));
    EXPECT_TRUE(Prefs::Get<ItemStoragePrefs>()->IsEmpty());
}

TEST_F(BoardRecordsTest, AStoredItemKeepsItsWholeStateThroughASaveAndOldEntriesReadAsBefore) {
    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    storage->Push({101, 2}); // as every older save holds them
    auto generator = std::make_shared<ItemData>();
    generator->group = 100;
    generator->value = 3;
    generator->type = ItemType::Origin;
    generator->originItemData = std::make_shared<OriginItemData>();
    generator->originItemData->battery = std::make_shared<BatteryData>();
    generator->originItemData->battery->count = 7;
    generator->originItemData->battery->ChargeStartDate = 638'712'345'678'900'000;
    // PushItem keeps the nested state, while Push above keeps just the group and value. Both kinds
    // share one stack and must come back in reverse order.
    storage->PushItem(*generator);
    storage->PushItem(*FullItem(12, 4));
    LoseFocusAndWait();
    Restart();
    storage = Prefs::Get<ItemStoragePrefs>();
    ASSERT_EQ(storage->Count(), 3);

    std::shared_ptr<ItemData> full = storage->PeekItem();
    ASSERT_TRUE(full && full->originItemData && full->originItemData->originUnlock &&
                full->originItemData->battery && full->bubbleData);
    EXPECT_EQ(storage->Peek(), (IntPair{12, 4})) << "the pair reader still sees group and value";
    EXPECT_EQ(full->type, ItemType::Origin);
    EXPECT_EQ(full->state, ItemState::Frozen);
    EXPECT_TRUE(full->isEventPassSet);
    EXPECT_TRUE(full->originItemData->originUnlock->isLocked);
    // This value and the two times below differ by 1 from each other. Numbers of this size lose
    // single units in a double, so the checks hold only if the text keeps all 64 bits.
    EXPECT_EQ(full->originItemData->originUnlock->unlockFinishTime, 5'250'398'882'427'387'904);
    EXPECT_EQ(full->originItemData->battery->count, 220u);
    EXPECT_EQ(full->originItemData->battery->ChargeStartDate, 5'250'398'882'427'387'905);
    EXPECT_EQ(full->bubbleData->BubbleFinishTime, 5'250'398'882'427'387'906);
    EXPECT_EQ(full->bubbleData->bubbleType, BubbleType::Ad);
    EXPECT_EQ(storage->Pop(), (IntPair{12, 4}));

    std::shared_ptr<ItemData> charged = storage->PeekItem();
    ASSERT_TRUE(charged && charged->originItemData && charged->originItemData->battery);
    // A missing part must return as null, not as an object with default values, because the two
    // mean different things.
    EXPECT_EQ(charged->originItemData->originUnlock, nullptr) << "a plain generator has no lock";
    EXPECT_EQ(charged->originItemData->battery->count, 7u);
    EXPECT_EQ(charged->originItemData->battery->ChargeStartDate, 638'712'345'678'900'000);
    EXPECT_EQ(charged->bubbleData, nullptr);
    EXPECT_EQ(storage->Pop(), (IntPair{100, 3}));

    std::shared_ptr<ItemData> plain = storage->PeekItem();
    ASSERT_NE(plain, nullptr);
    // The older form is left as it was and not rewritten with a state.
    EXPECT_EQ(storage->Entries().back(), "101_2");
    EXPECT_EQ(plain->group, 101);
    EXPECT_EQ(plain->value, 2);
    EXPECT_EQ(plain->type, ItemType{}) << "the table names the kind of a plain entry";
    EXPECT_EQ(plain->state, ItemState::Normal);
    EXPECT_EQ(plain->originItemData, nullptr);
    EXPECT_EQ(plain->bubbleData, nullptr);
    // An entry without a state is a valid one, so reading it must not be reported as damage.
    EXPECT_TRUE(h->Logs().Errors().empty());
}

TEST_F(BoardRecordsTest, ADamagedStoredStateGivesThePlainItemWithAnError) {
    // The endings include numbers out of range, missing or extra parts, unknown letters, an empty
    // state and a number too large for 32 bits. The state is taken whole or not at all: in the
    // first entry the readable t1 is dropped together with the bad s9.
    const char* damaged[] = {"12_4_t1,s9",      "12_4_t1,b5", "12_4_zzz",         "12_4_t1,,s0",
                             "12_4_t1,l2:0",    "12_4_u1:7",  "12_4_b-1:0",       "12_4_t1,ox",
                             "12_4_t1,b5:1,e1", "12_4_",      "12_4_t99999999999"};
    for (const char* entry : damaged) {
        SCOPED_TRACE(entry);
        // Cleared for each entry, so the single error counted below belongs to this one.
        h->Logs().Clear();
        std::shared_ptr<ItemData> item = ItemStoragePrefs::ItemOf(entry);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->group, 12);
        EXPECT_EQ(item->value, 4);
        EXPECT_EQ(item->type, ItemType{});
        EXPECT_EQ(item->state, ItemState::Normal);
        EXPECT_EQ(item->originItemData, nullptr);
        EXPECT_EQ(item->bubbleData, nullptr);
        EXPECT_FALSE(item->isEventPassSet);
        EXPECT_EQ(h->Logs().Errors().size(), 1u);
    }

    // In a file: the damaged entry reads as its plain item, the one below it is untouched.
    ItemStoragePrefs* storage = Prefs::Get<ItemStoragePrefs>();
    auto below = FullItem(12, 4);
    storage->PushItem(*below);
    auto top = std::make_shared<ItemData>();
    top->group = 30;
    top->value = 1;
    top->state = ItemState::Box;
    storage->PushItem(*top);
    LoseFocusAndWait();
    auto graph = eng::NrbfSerialize(*storage);
    ASSERT_TRUE(graph.Ok());
    std::vector<uint8_t> plain = graph.Value();
    const std::string good = "30_1_t0,s1";
    auto at = std::search(plain.begin(), plain.end(), good.begin(), good.end());
    ASSERT_NE(at, plain.end());
    // Just the last digit changes, from the state Box to a number that is no state, and the length
    // stays the same so that the graph can still be read.
    std::copy_n("30_1_t0,s7", good.size(), at);
    WriteBytes(FileOf("ItemStoragePrefs"), *PrefEncrypt::Encrypt(plain));
    Restart();
    storage = Prefs::Get<ItemStoragePrefs>();
    // Cleared after the restart, so the message found below was logged by PeekItem: the state is
    // examined when the entry is read.
    h->Logs().Clear();
    std::shared_ptr<ItemData> read = storage->PeekItem();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->group, 30);
    EXPECT_EQ(read->state, ItemState::Normal);
    EXPECT_TRUE(h->Logs().Contains("has a damaged state"));
    storage->Pop();
    // Popping the damaged top must leave the text of the entry below exactly as it was written.
    EXPECT_EQ(storage->Entries(), std::vector<std::string>{ItemStoragePrefs::EntryOf(*below)});
    EXPECT_EQ(storage->PeekItem()->originItemData->battery->count, 220u);
}

} // namespace
