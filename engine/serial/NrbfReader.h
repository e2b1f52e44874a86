#pragma once
/// Reads an MS-NRBF stream into an object graph, treating the bytes as hostile outside input.
///
/// Only the structure is checked here (what the classes mean is NrbfClass's business): every length and count
/// against the bytes left before allocating; nesting of inline records up to MAX_DEPTH; ids non-zero and
/// unique; references, class metadata and libraries resolved (forward references to objects included);
/// strings valid UTF-8; decimals valid invariant text; nothing after MessageEnd. Records without member types
/// and multi-dimensional arrays are refused, as are primitives the value model does not hold. Cycles are
/// representable here; NrbfClass refuses them. Class names are kept as data: nothing is created by name.
#include "engine/serial/Nrbf.h"
#include "engine/serial/SerialResult.h"

#include <cstdint>
#include <span>

namespace eng {

class NrbfReader {
public:
    static constexpr int MAX_DEPTH = 64;
    /// Array slots that null-run records may claim in one stream beyond the bytes they take.
    static constexpr uint64_t MAX_NULL_RUN_SLOTS = 1u << 20;

    /// The graph, or one failure whose text says what was wrong and at which byte offset.
    static SerialResult<NrbfGraph> Read(std::span<const uint8_t> bytes);
};

} // namespace eng
