#pragma once
/// Writes an object graph as an MS-NRBF stream the way the .NET Framework's BinaryFormatter lays it out.
///
/// Layout: header (root id 1), then the root object, then every other reference-type node in the order it was
/// first referenced (each written once, referenced by MemberReference, forward references included); value
/// types (NrbfClassInfo::valueType) are written inline with negative ids. Library records precede the first
/// record that needs them; a class seen before with the same members is written as ClassWithId. Null runs in
/// arrays use ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple. Equal strings are written once.
/// The same graph always gives the same bytes.
#include "engine/serial/Nrbf.h"
#include "engine/serial/SerialResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class NrbfWriter {
public:
    /// Value types nested inside each other deeper than this are refused (the reader refuses them too).
    static constexpr int MAX_DEPTH = 64;

    /// The stream, or a failure naming the first problem: a dangling reference, a value that does not fit its
    /// member's type, invalid UTF-8 or decimal text, a primitive the value model does not hold.
    static SerialResult<std::vector<uint8_t>> Write(const NrbfGraph& graph);
    /// The same stream in `out`, replacing its bytes and keeping its capacity (a writer that saves again and
    /// again reuses one buffer). The failure text as Write gives it; empty when written.
    static std::string WriteInto(const NrbfGraph& graph, std::vector<uint8_t>& out);
};

} // namespace eng
