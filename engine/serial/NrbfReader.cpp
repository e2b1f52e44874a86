/*
 * Parses a binary object stream into an NrbfGraph in two passes. The first walks the records in
 * order, adding a node for each class or array and recursing into nested records. References may
 * point forward to ids not yet read, so each is queued as a fixup with a null placeholder. The
 * second pass, after the end record, resolves the queue through the id table and then picks the
 * root. Reads share one cursor, and a failing step returns false up the call chain, with the first
 * message kept as the result.
 */
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace eng {
namespace {

// Holds the state of a single parse and is meant for one Run, which moves the graph out. It views
// the input bytes without copying them, so they must outlive the call; text is copied out, so the
// finished graph does not depend on them.
class StreamReader {
public:
    // The budget limits how much text references may copy, in proportion to the input. A 1000-byte
    // stream gets 32000 + 1048576 = 1080576 bytes.
    explicit StreamReader(std::span<const uint8_t> bytes)
        : _data(bytes), _stringBudget(uint64_t(bytes.size()) * 32 + (1u << 20)) {}

    SerialResult<NrbfGraph> Run() {
        if (!ReadAll()) return SerialResult<NrbfGraph>::Failure(_error);
        return SerialResult<NrbfGraph>::Success(std::move(_graph));
    }

private:
    // What an object id stands for. The index points into _strings when isString is set, otherwise
    // into _graph.nodes, because strings are stored as plain values and get no node.
    struct Entry {
        bool isString;
        uint32_t index;
    };
    // A reference to be resolved later: the slot of the node that holds it, and the object id it
    // names. Indices are used because nodes move in memory as the vector grows.
    struct Fixup {
        uint32_t node;
        uint32_t slot;
        int32_t id;
    };

    // Keeps the first message, so a later failure on the way out cannot hide the cause. Returning
    // false lets callers write return Fail(...). The offset is the cursor at the time of failure;
    // for errors found while resolving references that is the end of the input.
    bool Fail(const std::string& message) {
        if (_error.empty()) _error = "offset " + std::to_string(_pos) + ": " + message;
        return false;
    }

    size_t Left() const { return _data.size() - _pos; }

    bool U8(uint8_t& v) {
        if (Left() < 1) return Fail("stream ends early");
        v = _data[_pos++];
        return true;
    }
    // Assembles the bytes lowest first, so the result does not depend on the host's byte order: 2C
    // 01 00 00 gives 0x12C, or 300. The length is checked before the cursor moves.
    bool I32(int32_t& v) {
        if (Left() < 4) return Fail("stream ends early");
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= uint32_t(_data[_pos + i]) << (8 * i);
        _pos += 4;
        v = int32_t(u);
        return true;
    }
    bool U64(uint64_t& v) {
        if (Left() < 8) return Fail("stream ends early");
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(_data[_pos + i]) << (8 * i);
        _pos += 8;
        return true;
    }

    // Reads a length prefix of seven bits per byte, lowest group first, then that many bytes of
    // UTF-8. For example AC 02 gives 0x2C + (2 << 7) = 300.
    bool Text(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            // The fifth byte may add just three bits, which caps the length at 2^31 - 1. The test
            // also rejects a set high bit there, so the loop ends after at most five bytes.
            if (shift == 28 && b > 0x07) return Fail("bad string length prefix");
            length |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Must come before the copy, so that a huge claimed length fails without allocating
        // anything.
        if (length > Left()) return Fail("string length " + std::to_string(length) + " runs past the end");
        out.assign(reinterpret_cast<const char*>(_data.data() + _pos), length);
        _pos += length;
        if (!NrbfValidUtf8(out)) return Fail("string is not valid UTF-8");
        return true;
    }

    // Reads one bare value whose type is already known, with no record byte in front. Int32,
    // UInt32 and Single share a four-byte read and differ in how the bits are interpreted; Int64
    // and Double do the same with eight. Decimal is stored as text and kept as text once
    // validated.
    bool Primitive(NrbfPrimitive type, NrbfValue& out) {
        switch (type) {
        case NrbfPrimitive::Boolean: {
            uint8_t b = 0;
            if (!U8(b)) return false;
            out = b != 0;
            return true;
        }
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: {
            int32_t v = 0;
            if (!I32(v)) return false;
            if (type == NrbfPrimitive::Int32)
                out = v;
            else if (type == NrbfPrimitive::UInt32)
                out = uint32_t(v);
            else
                out = std::bit_cast<float>(uint32_t(v));
            return true;
        }
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::Double: {
            uint64_t v = 0;
            if (!U64(v)) return false;
            if (type == NrbfPrimitive::Int64)
                out = int64_t(v);
            else
                out = std::bit_cast<double>(v);
            return true;
        }
        case NrbfPrimitive::Decimal: {
            NrbfDecimal d;
            if (!Text(d.text)) return false;
            if (!NrbfValidDecimalText(d.text)) return Fail("invalid decimal text");
            out = std::move(d);
            return true;
        }
        default:
            return Fail("unsupported primitive type " + std::to_string(int(type)));
        }
    }

    bool PrimitiveCode(NrbfPrimitive& out) {
        uint8_t code = 0;
        if (!U8(code)) return false;
        out = NrbfPrimitive(code);
        if (!NrbfPrimitiveSupported(out))
            return Fail("unsupported primitive type " + std::to_string(int(code)));
        return true;
    }

    // Reads the extra data that follows a binary type code: a primitive code, a class name, a
    // class name with library id, or nothing. For PrimitiveArray the primitive is the element
    // type; the slot itself still holds a record.
    bool TypeInfo(NrbfBinaryType binary, NrbfType& out) {
        out = NrbfType{};
        out.binary = binary;
        switch (binary) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            return PrimitiveCode(out.primitive);
        case NrbfBinaryType::String:
        case NrbfBinaryType::Object:
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
            return true;
        case NrbfBinaryType::SystemClass:
            return Text(out.className);
        case NrbfBinaryType::Class: {
            int32_t libraryId = 0;
            if (!Text(out.className) || !I32(libraryId)) return false;
            // The library record must already have been read, since the name is copied into the
            // type here and is not looked up again later.
            auto lib = _libraries.find(libraryId);
            if (lib == _libraries.end()) return Fail("unknown library id " + std::to_string(libraryId));
            out.library = lib->second;
            return true;
        }
        }
        return Fail("unknown binary type " + std::to_string(int(binary)));
    }

    bool BinaryTypeCode(NrbfBinaryType& out) {
        uint8_t code = 0;
        if (!U8(code)) return false;
        // Checked before the cast, so later code sees just the known enumerators. This relies on
        // PrimitiveArray having the highest code.
        if (code > uint8_t(NrbfBinaryType::PrimitiveArray))
            return Fail("unknown binary type " + std::to_string(code));
        out = NrbfBinaryType(code);
        return true;
    }

    bool Library() {
        int32_t id = 0;
        std::string name;
        if (!I32(id) || !Text(name)) return false;
        if (id == 0) return Fail("library id 0");
        if (!_libraries.emplace(id, std::move(name)).second)
            return Fail("duplicate library id " + std::to_string(id));
        return true;
    }

    // Strings, objects and arrays share one id space, so a duplicate is rejected even between
    // different kinds. Negative ids are accepted; zero is not.
    bool Register(int32_t id, Entry entry) {
        if (id == 0) return Fail("object id 0");
        if (!_objects.emplace(id, entry).second) return Fail("duplicate object id " + std::to_string(id));
        return true;
    }

    /// The next record type, reading any library records in front of it.
    bool NextRecord(NrbfRecord& out) {
        // Library records can precede any record, including one nested in a member or array slot,
        // and there may be several in a row. They are absorbed here so that callers get a record
        // that carries a value, a null or the end mark.
        for (;;) {
            uint8_t code = 0;
            if (!U8(code)) return false;
            if (code != uint8_t(NrbfRecord::BinaryLibrary)) {
                out = NrbfRecord(code);
                return true;
            }
            if (!Library()) return false;
        }
    }

    // Checks the header, reads top-level records until the end mark, resolves references, then
    // looks up the root. The root id is kept until last because its object may appear anywhere
    // among the top-level or nested records.
    bool ReadAll() {
        uint8_t code = 0;
        if (!U8(code)) return false;
        if (code != uint8_t(NrbfRecord::SerializationHeader)) return Fail("no serialization header");
        int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unsupported format version");
        if (rootId == 0) return Fail("root id 0");

        for (;;) {
            NrbfRecord record{};
            if (!NextRecord(record)) return false;
            if (record == NrbfRecord::MessageEnd) break;
            // A top-level string belongs to no slot. Reading it registers its id, which is what
            // later or earlier references need, and the value itself is dropped.
            if (record == NrbfRecord::BinaryObjectString) {
                NrbfValue ignored;
                if (!StringRecord(ignored)) return false;
                continue;
            }
            uint32_t node = 0;
            if (!Node(record, 1, node)) return false;
        }
        if (_pos != _data.size()) return Fail("bytes after the end of the message");

        // Runs after all records are read, when every id is known and every node holds its final
        // values. Forward, backward and cyclic references are therefore handled alike.
        for (const Fixup& f : _fixups) {
            auto it = _objects.find(f.id);
            if (it == _objects.end()) return Fail("reference to missing object id " + std::to_string(f.id));
            NrbfValue& slot = Slot(f.node, f.slot);
            if (it->second.isString) {
                const std::string& text = _strings[it->second.index];
                // Each reference to a string copies its text, so a few bytes of input could
                // otherwise expand enormously: 1000 references to a 1 MB string would need about 1
                // GB. Inline strings are not charged, as their bytes are in the input.
                if (text.size() > _stringBudget) return Fail("too much repeated string data");
                _stringBudget -= text.size();
                slot = text;
            } else {
                slot = NrbfRef{it->second.index};
            }
        }
        auto root = _objects.find(rootId);
        if (root == _objects.end() || root->second.isString) return Fail("root object missing");
        _graph.root = root->second.index;
        return true;
    }

    // Valid just after the node's values have been moved in; while a node is still being read, its
    // stored vector is empty.
    NrbfValue& Slot(uint32_t node, uint32_t slot) {
        NrbfNode& n = _graph.nodes[node];
        if (auto* obj = std::get_if<NrbfObject>(&n)) return obj->values[slot];
        return std::get<NrbfArray>(n).items[slot];
    }

    bool StringRecord(NrbfValue& out) {
        int32_t id = 0;
        std::string text;
        if (!I32(id) || !Text(text)) return false;
        // The index is the position the string is about to take, so the registration and the push
        // below must stay together.
        if (!Register(id, {true, uint32_t(_strings.size())})) return false;
        _strings.push_back(text);
        out = std::move(text);
        return true;
    }

    /// The value in a non-primitive member or array slot, given its record type.
    bool Value(NrbfRecord record, const NrbfType& declared, uint32_t node, uint32_t slot, int depth,
               NrbfValue& out) {
        switch (record) {
        case NrbfRecord::ObjectNull:
            out = NrbfNull{};
            return true;
        case NrbfRecord::MemberReference: {
            int32_t id = 0;
            if (!I32(id)) return false;
            if (id == 0) return Fail("reference to id 0");
            // Queued even if the id is already known, which leaves one place that resolves ids and
            // charges the string budget. The null is a placeholder until then.
            _fixups.push_back({node, slot, id});
            out = NrbfNull{};
            return true;
        }
        case NrbfRecord::BinaryObjectString:
            return StringRecord(out);
        case NrbfRecord::MemberPrimitiveTyped: {
            if (declared.binary != NrbfBinaryType::Object)
                return Fail("typed primitive outside an object slot");
            NrbfPrimitive type{};
            return PrimitiveCode(type) && Primitive(type, out);
        }
        default: {
            uint32_t child = 0;
            // Anything else must be a nested class or array. Null runs and the end mark also
            // arrive here when misplaced, and Node rejects them as unexpected.
            if (!Node(record, depth + 1, child)) return false;
            out = NrbfRef{child};
            return true;
        }
        }
    }

    /// A class or array record, stored as a new node.
    bool Node(NrbfRecord record, int depth, uint32_t& node) {
        // Object, Array, Value and Node call each other recursively, so this limit bounds the
        // stack. Top-level records start at depth 1 and each nested record adds one.
        if (depth > NrbfReader::MAX_DEPTH) return Fail("records nested deeper than 64");
        switch (record) {
        case NrbfRecord::ClassWithId:
        case NrbfRecord::SystemClassWithMembersAndTypes:
        case NrbfRecord::ClassWithMembersAndTypes:
            return Object(record, depth, node);
        case NrbfRecord::ArraySinglePrimitive:
        case NrbfRecord::ArraySingleString:
        case NrbfRecord::ArraySingleObject:
        case NrbfRecord::BinaryArray:
            return Array(record, depth, node);
        case NrbfRecord::SystemClassWithMembers:
        case NrbfRecord::ClassWithMembers:
            return Fail("class records without member types are not supported");
        default:
            return Fail("unexpected record type " + std::to_string(int(record)));
        }
    }

    // Reads the class description in stream order: name, member count, all names, all type codes,
    // the extra data for each type, then the library id for records that carry one. The groups are
    // not interleaved, hence the separate loops.
    bool ClassMetadata(NrbfRecord record, int32_t id, std::shared_ptr<const NrbfClassInfo>& out) {
        auto cls = std::make_shared<NrbfClassInfo>();
        int32_t count = 0;
        if (!Text(cls->name) || !I32(count)) return false;
        // Each member takes at least a one-byte name and a type byte.
        if (count < 0 || size_t(count) > Left() / 2) return Fail("member count " + std::to_string(count));
        cls->members.resize(size_t(count));
        // The views point into the member names, which stay put because the vector already has its
        // final size.
        std::unordered_set<std::string_view> names;
        for (NrbfMember& m : cls->members) {
            if (!Text(m.name)) return false;
        }
        for (const NrbfMember& m : cls->members) {
            if (!names.insert(m.name).second) return Fail("duplicate member " + m.name + " in " + cls->name);
        }
        std::vector<NrbfBinaryType> binaries(static_cast<size_t>(count));
        for (NrbfBinaryType& b : binaries) {
            if (!BinaryTypeCode(b)) return false;
        }
        for (size_t i = 0; i < cls->members.size(); ++i) {
            if (!TypeInfo(binaries[i], cls->members[i].type)) return false;
        }
        if (record == NrbfRecord::ClassWithMembersAndTypes) {
            int32_t libraryId = 0;
            if (!I32(libraryId)) return false;
            auto lib = _libraries.find(libraryId);
            if (lib == _libraries.end()) return Fail("unknown library id " + std::to_string(libraryId));
            cls->library = lib->second;
        }
        cls->valueType = id < 0;
        // Stored under the id of the object that introduced the class, so later ClassWithId
        // records can share it. An id used twice does not overwrite the entry here and then fails
        // in Register.
        _metadata.emplace(id, cls);
        out = std::move(cls);
        return true;
    }

    // Gets the class layout, either newly read or shared from an earlier object, then reads one
    // value per member in declared order.
    bool Object(NrbfRecord record, int depth, uint32_t& node) {
        int32_t id = 0;
        if (!I32(id)) return false;
        std::shared_ptr<const NrbfClassInfo> cls;
        if (record == NrbfRecord::ClassWithId) {
            int32_t metadataId = 0;
            if (!I32(metadataId)) return false;
            auto it = _metadata.find(metadataId);
            if (it == _metadata.end())
                return Fail("class metadata id " + std::to_string(metadataId) + " not seen");
            cls = it->second;
        } else if (!ClassMetadata(record, id, cls)) {
            return false;
        }
        // Every member value takes at least one byte.
        if (cls->members.size() > Left()) return Fail("object of " + cls->name + " runs past the end");

        // The node is registered and appended before its members are read, so nested records take
        // later indices and a reference back to this object can resolve.
        node = uint32_t(_graph.nodes.size());
        if (!Register(id, {false, node})) return false;
        _graph.nodes.emplace_back(NrbfObject{cls, {}});
        // Filled locally and moved in at the end. Nested records append to _graph.nodes, which may
        // reallocate, so a reference to this node held across the loop could dangle.
        std::vector<NrbfValue> values(cls->members.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const NrbfType& type = cls->members[i].type;
            bool ok = false;
            // Primitive members are stored bare, with no record byte; all other members begin with
            // one.
            if (type.binary == NrbfBinaryType::Primitive) {
                ok = Primitive(type.primitive, values[i]);
            } else {
                NrbfRecord next{};
                ok = NextRecord(next) && Value(next, type, node, uint32_t(i), depth, values[i]);
            }
            if (!ok) return false;
        }
        std::get<NrbfObject>(_graph.nodes[node]).values = std::move(values);
        return true;
    }

    // Reads the three single-dimension array records and the general one, which differ in how they
    // state the element type, then fills the items. The node is set up early and the items kept
    // local, as in Object.
    bool Array(NrbfRecord record, int depth, uint32_t& node) {
        int32_t id = 0, length = 0;
        NrbfType element;
        if (!I32(id)) return false;
        switch (record) {
        case NrbfRecord::ArraySinglePrimitive:
            element.binary = NrbfBinaryType::Primitive;
            if (!I32(length) || !PrimitiveCode(element.primitive)) return false;
            break;
        case NrbfRecord::ArraySingleString:
            element = NrbfType::String();
            if (!I32(length)) return false;
            break;
        case NrbfRecord::ArraySingleObject:
            element = NrbfType::Object();
            if (!I32(length)) return false;
            break;
        default: {
            uint8_t shape = 0;
            int32_t rank = 0;
            NrbfBinaryType binary{};
            if (!U8(shape) || !I32(rank)) return false;
            if (shape != 0 || rank != 1) return Fail("only single-dimension arrays are supported");
            if (!I32(length) || !BinaryTypeCode(binary) || !TypeInfo(binary, element)) return false;
            break;
        }
        }
        if (length < 0) return Fail("negative array length");

        node = uint32_t(_graph.nodes.size());
        if (!Register(id, {false, node})) return false;
        _graph.nodes.emplace_back(NrbfArray{element, {}});
        std::vector<NrbfValue> items;
        const auto count = size_t(length);
        if (element.binary == NrbfBinaryType::Primitive) {
            // The floor of one avoids dividing by zero for a type without a fixed size; even a
            // text value needs its length byte. With 100 bytes left and a size of 4, up to 25
            // items pass.
            const size_t size = std::max<size_t>(NrbfPrimitiveSize(element.primitive), 1);
            if (count > Left() / size)
                return Fail("array length " + std::to_string(length) + " runs past the end");
            items.resize(count);
            for (NrbfValue& v : items) {
                if (!Primitive(element.primitive, v)) return false;
            }
        } else {
            // A slot costs at least one byte unless a null run covers it, so the possible length
            // is the bytes left plus the unused null allowance. The subtraction cannot wrap
            // because _nullSlots is kept at or below the maximum.
            if (count > Left() + (NrbfReader::MAX_NULL_RUN_SLOTS - _nullSlots)) {
                return Fail("array length " + std::to_string(length) + " runs past the end");
            }
            // Reserves by input size, so a long array made of null runs grows as the runs are
            // actually read.
            items.reserve(std::min(count, Left()));
            while (items.size() < count) {
                NrbfRecord next{};
                if (!NextRecord(next)) return false;
                if (next == NrbfRecord::ObjectNullMultiple256 || next == NrbfRecord::ObjectNullMultiple) {
                    size_t run = 0;
                    if (next == NrbfRecord::ObjectNullMultiple256) {
                        uint8_t n = 0;
                        if (!U8(n)) return false;
                        run = n;
                    } else {
                        int32_t n = 0;
                        if (!I32(n)) return false;
                        run = n < 0 ? 0 : size_t(n);
                    }
                    // A run must cover at least one slot and stay within the array: with length 5
                    // and 2 items read, a run of 4 fails. Negative counts were turned into 0 above
                    // and fail here too.
                    if (run == 0 || run > count - items.size()) return Fail("bad null run");
                    // The allowance is shared by all arrays in the stream, since a run of a few
                    // bytes can create a great many slots.
                    if (run > NrbfReader::MAX_NULL_RUN_SLOTS - _nullSlots) return Fail("too many null slots");
                    _nullSlots += run;
                    items.resize(items.size() + run);
                    continue;
                }
                NrbfValue v;
                if (!Value(next, element, node, uint32_t(items.size()), depth, v)) return false;
                items.push_back(std::move(v));
            }
        }
        std::get<NrbfArray>(_graph.nodes[node]).items = std::move(items);
        return true;
    }

    std::span<const uint8_t> _data;
    size_t _pos = 0;
    std::string _error;
    NrbfGraph _graph;
    std::unordered_map<int32_t, Entry> _objects;
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClassInfo>> _metadata;
    std::unordered_map<int32_t, std::string> _libraries;
    std::vector<std::string> _strings;
    std::vector<Fixup> _fixups;
    uint64_t _nullSlots = 0;
    uint64_t _stringBudget;
};

} // namespace

// The reader lives just for this call, so no state carries over between streams.
SerialResult<NrbfGraph> NrbfReader::Read(std::span<const uint8_t> bytes) {
    return StreamReader(bytes).Run();
}

} // namespace eng
