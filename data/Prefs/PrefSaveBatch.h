#pragma once
/// One save of several records, written so that a crash leaves each record's previous or new file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/serial/Nrbf.h"

namespace eng {
class WorkerPool;
}

/// What the writers keep for one record across saves.
class PrefWriteLane {
public:
    /// The file found at load was unreadable: it is kept aside before it is first replaced.
    std::atomic<bool> keepDamagedAside{false};
    /// The record's stream, kept between saves so its capacity is reused. Saves are written one after
    /// another, so only one stager at a time touches it.
    std::vector<uint8_t> plain;

    /// The graph of an earlier save, for the next snapshot to overwrite (its nodes, value vectors and texts
    /// are reused, so a save of an unchanged record allocates next to nothing); empty while none is back.
    eng::NrbfGraph TakeGraph();
    /// Hands a graph back once its bytes are made (any thread).
    void GiveBackGraph(eng::NrbfGraph graph);

private:
    std::mutex _graphMutex;
    eng::NrbfGraph _graph;
};

/// Every record's file is written and synced beside its old one first; only when all are staged are they
/// renamed into place, in the order they were added, and the folder synced once. So the records of two saves
/// mix only while the renames run. When any record cannot be staged, none is committed: the records of one
/// save stay together.
class PrefSaveBatch {
public:
    struct Entry {
        std::string key;
        /// The record's values, copied on the main thread; the batch owns them, so the record may change
        /// while the writer turns them into bytes.
        eng::NrbfGraph graph;
        /// Number of the snapshot these bytes are.
        uint64_t snapshot = 0;
        std::shared_ptr<PrefWriteLane> lane;
    };
    /// How one record's write ended: failure is the log line, empty when the file was written.
    struct Outcome {
        std::string key;
        uint64_t snapshot = 0;
        std::string failure;
    };

    void Add(Entry entry) { _entries.push_back(std::move(entry)); }
    bool Empty() const { return _entries.empty(); }
    size_t Size() const { return _entries.size(); }

    /// Writes the batch: serializing, enciphering and staging on the pool's threads when one is given, else
    /// here. Runs the hook (tests) with each key before its record is staged.
    std::vector<Outcome> Write(eng::WorkerPool* pool, const std::function<void(const std::string&)>& hook);

private:
    std::vector<Entry> _entries;
};
