#pragma once
/// Shared by the save-library tests: a headless engine in a temporary data folder, the registry loaded from
/// it, and helpers to save, restart and look at the record files.
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "data/Prefs/Prefs.h"
#include "data/Prefs/PrefSystem.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/testing/Harness.h"
#include "frame/managers/GameEvents.h"
#include "tests/game/TestWorld.h"

class PrefsTest : public TestWorld {
protected:
    /// A player whose records were saved once and whose files are gone again: every record is loaded and
    /// clean, and the data folder is empty, so each test sees only the marks and files it makes.
    PrefsTest() : TestWorld(eng::Harness::Options{}) {}

    void SetUp() override {
        Prefs::Initialize();
        PrefSystem::SaveAll(false);
        PrefSystem::WaitForWrites();
        eng::MainThreadQueue::Default().Drain();
        PrefSystem::DeleteAll();
    }
    void TearDown() override { EndWorld(); }

    /// A loss of focus (the game's save trigger), then the writes finish and their reports are handled.
    void LoseFocusAndWait() {
        h->FocusLost();
        PrefSystem::WaitForWrites();
        eng::MainThreadQueue::Default().Drain();
        h->FocusGained();
    }
    /// The next run on the same data folder: every record is read from its file again.
    void Restart() {
        Prefs::ResetForTests();
        Prefs::Initialize();
    }

    std::string PathOf(const std::string& name) const { return h->DataDir() + "/" + name; }
    std::string FileOf(const std::string& key) const { return PathOf(key + ".dat"); }

    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};
