#pragma once
/// The record classes the registry can create, found by key (the class name).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Prefs/PrefIO.h"
#include "engine/serial/SerialResult.h"

struct PrefType {
    const char* key;
    /// Reads the record from its file (or makes a new one with defaults).
    PrefIO::Loaded<PrefData> (*load)();
    /// The record's object graph (its class is this type's) in `graph`: a copy the writer turns into bytes.
    /// The graph may hold an earlier snapshot, whose storage is reused. The failure text, empty on success.
    std::string (*snapshot)(const PrefData&, eng::NrbfGraph& graph);

    template <class T> static PrefType Of() {
        return {T::KEY,
                [] {
                    auto loaded = PrefIO::Deserialize<T>(T::KEY);
                    return PrefIO::Loaded<PrefData>{std::move(loaded.record), loaded.damaged, loaded.created};
                },
                [](const PrefData& data, eng::NrbfGraph& graph) {
                    return eng::NrbfToGraphInto(static_cast<const T&>(data), graph);
                }};
    }
};

/// Null when no record class has this name.
const PrefType* FindPrefType(std::string_view key);
