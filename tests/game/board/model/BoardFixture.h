/*
 * Turns a map of cell records into a running board for tests. SetUp fills the map with open, empty
 * cells, a test changes it through Put, Lock and FillExcept, and Build stores it and generates the
 * model and, if wanted, the views. The layout has to be finished before Build, since that is where
 * the map is handed over. Other helpers move saved times and show whether the board record has
 * unsaved changes.
 */
#pragma once
/// Boots Main headless with the real tables and the board's view templates, in an empty scene, with the
/// board scene Playing; helpers lay out the board record before a board is built.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Item.h"
#include "board/model/ItemManager.h"
#include "board/scene/BoardServices.h"
#include "board/scene/GameState.h"
#include "board/views/BoardComponentTypes.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/FrameRecords.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/managers/MemoryFrameRecords.h"
#include "frame/utilities/TimeUtilities.h"
#include "sdk/Sdk.h"
#include "tests/game/TestWorld.h"

class BoardFixture : public TestWorld {
protected:
    void SetUp() override {
        SetDevice("KR");
        UseMemoryRecords();
        h = std::make_unique<eng::Harness>();
        BoardComponentTypes::Register();
        eng::SceneManager::Register("BoardTestScene", [](eng::Scene&) {});
        ASSERT_TRUE(h->LoadScene("BoardTestScene"));
        Main::Instance();
        // Resources initialise over several frames, so the harness is stepped until they are
        // ready, and only then is the label loaded.
        ASSERT_TRUE(h->StepUntil([] { return Main::Resource() && Main::Resource()->IsInitialized(); }));
        bool loaded = false, done = false;
        Await(Main::Resource()->LoadLabel("InGame"), loaded, done).Forget("InGame label");
        ASSERT_TRUE(h->StepUntil([&] { return done; }));
        ASSERT_TRUE(loaded);
        h->Step(2);
        BoardSceneState::Set(GameState::Playing);
        // Every cell open and empty unless a test says otherwise.
        for (int x = 0; x < Board::WIDTH; ++x)
            for (int y = 0; y < Board::HEIGHT; ++y)
                cells[BoardPrefs::GetCellKey(x, y)] = OpenCell();
    }

    void TearDown() override { EndWorld(); }

    static eng::Task<> Await(eng::Task<bool> task, bool& result, bool& done) {
        // The result is written before done is set, so a caller that waits for done can rely on
        // it. Two flags are needed because a failed load also finishes, with result false.
        result = co_await std::move(task);
        done = true;
    }

    static std::shared_ptr<CellData> OpenCell(std::shared_ptr<ItemData> item = nullptr) {
        auto cell = std::make_shared<CellData>();
        // Open cells carry an unlock record too, which Lock writes to without creating one.
        cell->unlockData = std::make_shared<CellUnlockData>();
        cell->itemData = std::move(item);
        return cell;
    }
    // Only the basic fields are set. Tests that need a certain charge count or lock attach the
    // origin data themselves.
    static std::shared_ptr<ItemData> MakeItem(int group, int value, ItemType type,
                                              ItemState state = ItemState::Normal) {
        auto item = std::make_shared<ItemData>();
        item->group = group;
        item->value = value;
        item->type = type;
        item->state = state;
        return item;
    }
    void Put(int x, int y, std::shared_ptr<ItemData> item) {
        // Replaces the whole cell record, unlock state included, so a Lock on the same cell has to
        // come after Put.
        cells[BoardPrefs::GetCellKey(x, y)] = OpenCell(item);
    }
    void Lock(int x, int y, int level) {
        // Changes the existing record in place, so an item already put there stays under the lock.
        auto& cell = cells[BoardPrefs::GetCellKey(x, y)];
        cell->unlockData->isLocked = true;
        cell->unlockData->requiredLevel = level;
    }
    /// Every open cell holds a level-1 normal item, except those listed.
    void FillExcept(const std::vector<IntPair>& free) {
        // Goes through Put and overwrites unlisted cells, so call it before placing particular
        // items or locks. Listed cells keep what they held, and each filled cell gets its own
        // record.
        for (int x = 0; x < Board::WIDTH; ++x)
            for (int y = 0; y < Board::HEIGHT; ++y) {
                bool keep = false;
                for (IntPair p : free)
                    keep = keep || (p.x == x && p.y == y);
                if (!keep) Put(x, y, MakeItem(101, 1, ItemType::A));
            }
    }

    /// Stores the laid-out cells and builds the board model; with views, also the board and item views.
    Board& Build(bool views = true) {
        BoardPrefs& prefs = *Prefs::Get<BoardPrefs>();
        // The cells are stored before the model is generated, and the views come last because they
        // show that model.
        prefs.SetCells(cells);
        Main::Board()->GenerateBoard();
        if (views) Main::Board()->GenerateBoardObject();
        return *Main::Board()->GetBoard();
    }
    Board& GetBoard() { return *Main::Board()->GetBoard(); }
    ItemManager& Items() { return *Main::Item(); }
    static bool BoardDirty() { return PrefSystem::IsDirty(BoardPrefs::KEY); }
    // Call this before an action to clear earlier changes, so that BoardDirty afterwards reports
    // that action alone.
    static void SaveNow() { Prefs::SaveAll(true); }
    /// A UTC time value this many seconds from now.
    static int64_t FromNow(double seconds) {
        // Fractions of a second are cut off toward zero. Negative values give a time in the past.
        return TimeUtilities::AddSeconds(TimeUtilities::TimeCurrent(), int(seconds));
    }

    // Keyed by column and row, so cell (2, 2) is stored as "2_2".
    BoardPrefs::CellMap cells;
};
