#pragma once
/// Feeds the game's random generator exact draws and counts how many were taken.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/base/Random.h"

class ScriptedRandom {
public:
    ScriptedRandom() {
        eng::Random::SetSource([this] {
            if (_next >= _script.size()) throw std::logic_error("scripted random ran out of draws");
            return _script[_next++];
        });
    }
    ~ScriptedRandom() { eng::Random::Seed(1); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    /// Replaces the remaining script.
    void Script(std::vector<uint32_t> draws) {
        _script = std::move(draws);
        _next = 0;
    }
    /// Queues the raw draw that makes RangeInclusive(0, total) give r.
    void PushInclusive(int r, int total) {
        uint64_t outcomes = uint64_t(total) + 1;
        _script.push_back(uint32_t(((uint64_t(r) << 32) + outcomes - 1) / outcomes));
    }
    void Push(uint32_t draw) { _script.push_back(draw); }
    size_t Taken() const { return _next; }

    static constexpr uint32_t MAX_DRAW = 0xFFFFFFFFu;

private:
    std::vector<uint32_t> _script;
    size_t _next = 0;
};
