#include "data/Prefs/PrefSaveBatch.h"

#include <latch>
#include <utility>

#include "data/Prefs/PrefIO.h"
#include "engine/async/WorkerPool.h"
#include "engine/serial/NrbfWriter.h"

eng::NrbfGraph PrefWriteLane::TakeGraph() {
    std::lock_guard lock(_graphMutex);
    return std::exchange(_graph, {});
}

void PrefWriteLane::GiveBackGraph(eng::NrbfGraph graph) {
    {
        std::lock_guard lock(_graphMutex);
        std::swap(_graph, graph);
    }
    // A graph of an older save still kept is freed here, outside the lock.
}

std::vector<PrefSaveBatch::Outcome>
PrefSaveBatch::Write(eng::WorkerPool* pool, const std::function<void(const std::string&)>& hook) {
    std::vector<Outcome> outcomes(_entries.size());
    auto stage = [&](size_t i) {
        Entry& entry = _entries[i];
        if (hook) hook(entry.key);
        outcomes[i] = {entry.key, entry.snapshot, {}};
        std::vector<uint8_t>& plain = entry.lane->plain;
        std::string error = eng::NrbfWriter::WriteInto(entry.graph, plain);
        entry.lane->GiveBackGraph(std::move(entry.graph));
        if (!error.empty())
            outcomes[i].failure = "[PrefIO] Serialize Error: " + error;
        else if (auto staged = PrefIO::StageFile(entry.key, plain); !staged)
            outcomes[i].failure = staged.ErrorText();
    };
    if (pool) {
        // Syncing the files one by one would cost a disk flush each; in parallel they share them.
        std::latch staged(std::ptrdiff_t(_entries.size()));
        for (size_t i = 0; i < _entries.size(); ++i)
            pool->Run([&, i] {
                stage(i);
                staged.count_down();
            });
        staged.wait();
    } else {
        for (size_t i = 0; i < _entries.size(); ++i)
            stage(i);
    }

    // All or nothing: committing the others would leave records of this save beside older ones of the
    // failed record (an item moved between them would be lost or doubled).
    for (const Outcome& failed : outcomes) {
        if (failed.failure.empty()) continue;
        for (size_t i = 0; i < _entries.size(); ++i)
            if (outcomes[i].failure.empty()) {
                PrefIO::DiscardStaged(_entries[i].key);
                outcomes[i].failure = failed.failure;
            }
        return outcomes;
    }

    // Damaged files found at load are kept aside first, so the renames of the set follow each other.
    std::vector<std::string> keys;
    std::vector<size_t> committing;
    for (size_t i = 0; i < _entries.size(); ++i) {
        bool keepAside = _entries[i].lane->keepDamagedAside.load();
        auto kept = PrefIO::KeepDamagedAside(_entries[i].key, keepAside);
        _entries[i].lane->keepDamagedAside = keepAside;
        if (!kept) {
            outcomes[i].failure = kept.ErrorText();
            continue;
        }
        keys.push_back(_entries[i].key);
        committing.push_back(i);
    }
    std::vector<eng::Status> committed = PrefIO::CommitFiles(keys);
    for (size_t j = 0; j < committing.size(); ++j)
        if (!committed[j]) outcomes[committing[j]].failure = committed[j].ErrorText();
    return outcomes;
}
