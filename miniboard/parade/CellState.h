#pragma once
/// Where a cell of a reward track stands: not reached yet, the one to claim, or claimed.
#include <cstdint>

enum class CellState : int32_t {
    Lock = 0,
    Ready = 1,
    Claimed = 2,
};
