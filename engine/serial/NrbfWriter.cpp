/*
 * Turns a graph of nodes into a flat record stream in one pass, appending bytes as it goes. A
 * queue holds nodes that have been given an id but have no record yet; writing a node's slots can
 * hand out more ids and queue more nodes, so the loop ends once everything reachable from the root
 * is out. Nodes, strings and libraries draw their ids from one counter, and maps remember which of
 * them, and which class layouts, are already in the stream. The first failure is kept as text and
 * ends the run, leaving the bytes written so far in the buffer.
 */
#include "engine/serial/NrbfWriter.h"

#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

namespace eng {
namespace {

using Bytes = std::vector<uint8_t>;

// State of a single run. The graph and the buffer are held by reference and must outlive it; the
// counter, queue and maps are not reset, so each stream needs a fresh instance.
class StreamWriter {
public:
    StreamWriter(const NrbfGraph& graph, Bytes& out)
        : _graph(graph), _out(out), _nodeIds(graph.nodes.size(), 0) {
        _out.clear();
    }

    /// The failure text, empty when the stream is complete in the output.
    std::string Run() {
        // Also catches an empty graph, where even root 0 is out of range.
        if (_graph.root >= _graph.nodes.size()) return "root node does not exist";
        U8(uint8_t(NrbfRecord::SerializationHeader));
        // Root id, header id, major and minor version. The root id is written as a constant, so
        // the root must be the first to draw from _lastId.
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        _nodeIds[_graph.root] = ++_lastId;
        _queue.push_back(_graph.root);
        // Nodes leave in the order they were first referenced. The bool from the node writers is
        // dropped on the way here, which is why _error is tested on each turn.
        while (!_queue.empty() && _error.empty()) {
            const uint32_t node = _queue.front();
            _queue.pop_front();
            WriteNode(node, _nodeIds[node], 0);
        }
        if (!_error.empty()) return _error;
        U8(uint8_t(NrbfRecord::MessageEnd));
        return {};
    }

private:
    // The id of the object whose record spelled out the class in full, and the class as it was
    // then. The pointer leads into the graph, which stays unchanged during the run.
    struct Metadata {
        int32_t id;
        const NrbfClassInfo* cls;
    };

    // Keeps the first message only, and returns false so that a caller can report and leave in one
    // statement.
    bool Fail(std::string message) {
        if (_error.empty()) _error = std::move(message);
        return false;
    }

    void U8(uint8_t v) { _out.push_back(v); }
    // Least significant byte first whatever the host's byte order: 1 becomes 01 00 00 00, and -1
    // becomes four FF bytes.
    void I32(int32_t v) {
        const auto u = uint32_t(v);
        for (int i = 0; i < 4; ++i)
            _out.push_back(uint8_t(u >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            _out.push_back(uint8_t(v >> (8 * i)));
    }

    // The length counts bytes, not characters, and goes out seven bits at a time, low bits first,
    // with the top bit set while more follow. A text of 300 bytes starts with AC 02: 300 & 0x7F is
    // 2C, plus the 0x80 flag, then 300 >> 7 is 2.
    bool Text(std::string_view text) {
        if (text.size() > size_t(INT32_MAX)) return Fail("string too long");
        if (!NrbfValidUtf8(text)) return Fail("string is not valid UTF-8");
        auto n = uint32_t(text.size());
        while (n >= 0x80) {
            U8(uint8_t(n | 0x80));
            n >>= 7;
        }
        U8(uint8_t(n));
        _out.insert(_out.end(), text.begin(), text.end());
        return true;
    }

    bool Primitive(NrbfPrimitive type, const NrbfValue& value) {
        // Every std::get below relies on this check; without it a mismatched value would throw
        // instead of giving a failure text.
        if (NrbfPrimitiveOf(value) != type) {
            return Fail("value does not match its primitive type " + NrbfType::Primitive(type).Describe());
        }
        switch (type) {
        case NrbfPrimitive::Boolean:
            U8(std::get<bool>(value) ? 1 : 0);
            return true;
        case NrbfPrimitive::Int32:
            I32(std::get<int32_t>(value));
            return true;
        case NrbfPrimitive::UInt32:
            I32(int32_t(std::get<uint32_t>(value)));
            return true;
        case NrbfPrimitive::Int64:
            U64(uint64_t(std::get<int64_t>(value)));
            return true;
        case NrbfPrimitive::Single:
            // The bit pattern is copied, so negative zero and NaN payloads survive.
            I32(int32_t(std::bit_cast<uint32_t>(std::get<float>(value))));
            return true;
        case NrbfPrimitive::Double:
            U64(std::bit_cast<uint64_t>(std::get<double>(value)));
            return true;
        case NrbfPrimitive::Decimal: {
            const std::string& text = std::get<NrbfDecimal>(value).text;
            if (!NrbfValidDecimalText(text)) return Fail("invalid decimal text \"" + text + "\"");
            return Text(text);
        }
        default:
            return Fail("unsupported primitive type");
        }
    }

    // The first call for a library emits a whole record, so it must happen between records, never
    // inside one. Later calls only look the id up. A bad library name is left in _error, which Run
    // reports.
    int32_t LibraryId(const std::string& library) {
        auto it = _libraryIds.find(library);
        if (it != _libraryIds.end()) return it->second;
        const int32_t id = ++_lastId;
        _libraryIds.emplace(library, id);
        U8(uint8_t(NrbfRecord::BinaryLibrary));
        I32(id);
        Text(library);
        return id;
    }

    /// Library records for a type that names one, written before the record that uses it.
    void NeedLibrary(const NrbfType& type) {
        if (type.binary == NrbfBinaryType::Class) LibraryId(type.library);
    }

    // The extra data that follows a type code; types in the default branch have none. For a class
    // type the library must already have been written through NeedLibrary, otherwise LibraryId
    // would drop a library record into the middle of the current one.
    void TypeInfo(const NrbfType& type) {
        switch (type.binary) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            U8(uint8_t(type.primitive));
            break;
        case NrbfBinaryType::SystemClass:
            Text(type.className);
            break;
        case NrbfBinaryType::Class:
            Text(type.className);
            I32(LibraryId(type.library));
            break;
        default:
            break;
        }
    }

    // Called before the record using the type is begun.
    bool CheckType(const NrbfType& type) {
        if ((type.binary == NrbfBinaryType::Primitive || type.binary == NrbfBinaryType::PrimitiveArray) &&
            !NrbfPrimitiveSupported(type.primitive)) {
            return Fail("unsupported primitive type " + NrbfType::Primitive(type.primitive).Describe());
        }
        if (type.binary == NrbfBinaryType::Class && type.library.empty()) {
            return Fail("class type " + type.className + " without a library");
        }
        return true;
    }

    void WriteNode(uint32_t node, int32_t id, int depth) {
        if (const auto* obj = std::get_if<NrbfObject>(&_graph.nodes[node])) {
            WriteObject(*obj, id, depth);
        } else {
            WriteArray(std::get<NrbfArray>(_graph.nodes[node]), id, depth);
        }
    }

    bool WriteObject(const NrbfObject& obj, int32_t id, int depth) {
        // A queued node starts at depth 0 and each inline value adds one, so depth 64 passes and
        // 65 fails. This is also what stops a value type that contains itself, since inline
        // objects are not tracked by id.
        if (depth > NrbfWriter::MAX_DEPTH) return Fail("value types nested deeper than 64");
        if (!obj.cls) return Fail("object without a class");
        const NrbfClassInfo& cls = *obj.cls;
        // The value loop below indexes both lists with one counter.
        if (obj.values.size() != cls.members.size()) {
            return Fail("object of " + cls.name + " has " + std::to_string(obj.values.size()) +
                        " values for " + std::to_string(cls.members.size()) + " members");
        }
        for (const NrbfMember& m : cls.members) {
            if (!CheckType(m.type)) return false;
        }

        // The separator keeps name "ab" with library "c" apart from name "a" with library "bc".
        const std::string key = cls.name + '\n' + cls.library;
        auto known = _metadata.find(key);
        // The short form refers to an earlier member list, so it is right only if that list is
        // identical. A same-named class with other members gets the full form each time, because
        // the map keeps the first layout.
        if (known != _metadata.end() && known->second.cls->members == cls.members) {
            U8(uint8_t(NrbfRecord::ClassWithId));
            I32(id);
            I32(known->second.id);
        } else {
            // All library records must go out before the class record begins. The 0 stands for no
            // library and is not written.
            const int32_t libraryId = cls.library.empty() ? 0 : LibraryId(cls.library);
            for (const NrbfMember& m : cls.members)
                NeedLibrary(m.type);
            // Registered before the values are written, so that an inline value of the same class
            // can already refer to this record.
            if (known == _metadata.end()) _metadata.emplace(key, Metadata{id, &cls});
            U8(uint8_t(cls.library.empty() ? NrbfRecord::SystemClassWithMembersAndTypes
                                           : NrbfRecord::ClassWithMembersAndTypes));
            I32(id);
            if (!Text(cls.name)) return false;
            I32(int32_t(cls.members.size()));
            // Member data is laid out by column: all names, then all type codes, then all extra
            // type data.
            for (const NrbfMember& m : cls.members) {
                if (!Text(m.name)) return false;
            }
            for (const NrbfMember& m : cls.members)
                U8(uint8_t(m.type.binary));
            for (const NrbfMember& m : cls.members)
                TypeInfo(m.type);
            if (!cls.library.empty()) I32(libraryId);
        }

        for (size_t i = 0; i < cls.members.size(); ++i) {
            const NrbfType& type = cls.members[i].type;
            // Primitives are bare bytes, as the class record already gives their type; other
            // values need a record of their own.
            const bool ok = type.binary == NrbfBinaryType::Primitive
                                ? Primitive(type.primitive, obj.values[i])
                                : ValueRecord(type, obj.values[i], depth);
            if (!ok) {
                // Assigned directly, because Fail would keep the old text. Each inline level adds
                // its prefix as the calls return, giving for example "Outer.pos: Inner.x: value
                // does not match...".
                _error = cls.name + "." + cls.members[i].name + ": " + _error;
                return false;
            }
        }
        return true;
    }

    bool StringRecord(const std::string& text) {
        auto it = _stringIds.find(text);
        if (it != _stringIds.end()) {
            U8(uint8_t(NrbfRecord::MemberReference));
            I32(it->second);
            return true;
        }
        const int32_t id = ++_lastId;
        _stringIds.emplace(text, id);
        U8(uint8_t(NrbfRecord::BinaryObjectString));
        I32(id);
        return Text(text);
    }

    /// A value in a member or array slot of a non-primitive type.
    bool ValueRecord(const NrbfType& declared, const NrbfValue& value, int depth) {
        if (std::holds_alternative<NrbfNull>(value)) {
            U8(uint8_t(NrbfRecord::ObjectNull));
            return true;
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (declared.binary != NrbfBinaryType::String && declared.binary != NrbfBinaryType::Object) {
                return Fail("string value for a member of type " + declared.Describe());
            }
            return StringRecord(*text);
        }
        if (const auto* ref = std::get_if<NrbfRef>(&value)) {
            if (declared.binary == NrbfBinaryType::String) return Fail("object value for a string member");
            if (ref->node >= _graph.nodes.size()) return Fail("reference to a missing node");
            const NrbfNode& node = _graph.nodes[ref->node];
            // Inline objects are copied at each place that refers to them. Negating the shared
            // counter keeps ids unique: after 6 comes -7, and the next reference type gets 8.
            if (const auto* obj = std::get_if<NrbfObject>(&node); obj && obj->cls && obj->cls->valueType) {
                return WriteObject(*obj, -(++_lastId), depth + 1);
            }
            // Zero means not seen yet. The id is fixed now and the record follows later from the
            // queue, so cycles among reference types end here.
            int32_t& id = _nodeIds[ref->node];
            if (id == 0) {
                id = ++_lastId;
                _queue.push_back(ref->node);
            }
            U8(uint8_t(NrbfRecord::MemberReference));
            I32(id);
            return true;
        }
        if (declared.binary != NrbfBinaryType::Object) {
            return Fail("primitive value for a member of type " + declared.Describe());
        }
        const NrbfPrimitive type = NrbfPrimitiveOf(value);
        // A primitive in an Object slot carries its own type code, since the declared type does
        // not tell it.
        U8(uint8_t(NrbfRecord::MemberPrimitiveTyped));
        U8(uint8_t(type));
        return Primitive(type, value);
    }

    // Primitive elements are packed without records and return early; the other kinds write their
    // header and share the slot loop below.
    bool WriteArray(const NrbfArray& array, int32_t id, int depth) {
        const NrbfType& element = array.element;
        if (!CheckType(element)) return false;
        if (array.items.size() > size_t(INT32_MAX)) return Fail("array too long");
        const auto length = int32_t(array.items.size());
        switch (element.binary) {
        case NrbfBinaryType::Primitive:
            U8(uint8_t(NrbfRecord::ArraySinglePrimitive));
            I32(id);
            I32(length);
            U8(uint8_t(element.primitive));
            for (const NrbfValue& v : array.items) {
                if (!Primitive(element.primitive, v)) return false;
            }
            return true;
        case NrbfBinaryType::String:
            U8(uint8_t(NrbfRecord::ArraySingleString));
            I32(id);
            I32(length);
            break;
        case NrbfBinaryType::Object:
            U8(uint8_t(NrbfRecord::ArraySingleObject));
            I32(id);
            I32(length);
            break;
        default:
            NeedLibrary(element);
            U8(uint8_t(NrbfRecord::BinaryArray));
            I32(id);
            U8(0); // single-dimension
            I32(1);
            I32(length);
            U8(uint8_t(element.binary));
            TypeInfo(element);
            break;
        }
        // Consecutive nulls collapse into one record: two nulls become ObjectNullMultiple256 with
        // count 2, while 300 need the four-byte count because 300 does not fit in a byte.
        for (size_t i = 0; i < array.items.size();) {
            size_t run = 0;
            while (i + run < array.items.size() && std::holds_alternative<NrbfNull>(array.items[i + run]))
                ++run;
            if (run == 1) {
                U8(uint8_t(NrbfRecord::ObjectNull));
            } else if (run > 1 && run < 256) {
                U8(uint8_t(NrbfRecord::ObjectNullMultiple256));
                U8(uint8_t(run));
            } else if (run >= 256) {
                U8(uint8_t(NrbfRecord::ObjectNullMultiple));
                I32(int32_t(run));
            } else if (!ValueRecord(element, array.items[i], depth)) {
                return false;
            }
            // Skips the whole null run, or the single value just written.
            i += run > 0 ? run : 1;
        }
        return true;
    }

    const NrbfGraph& _graph;
    Bytes& _out;
    std::string _error;
    int32_t _lastId = 0;
    // Indexed by node number; 0 until the node is first referenced.
    std::vector<int32_t> _nodeIds;
    std::deque<uint32_t> _queue;
    std::unordered_map<std::string, int32_t> _libraryIds;
    std::unordered_map<std::string, int32_t> _stringIds;
    std::unordered_map<std::string, Metadata> _metadata;
};

} // namespace

SerialResult<std::vector<uint8_t>> NrbfWriter::Write(const NrbfGraph& graph) {
    Bytes out;
    std::string error = StreamWriter(graph, out).Run();
    if (!error.empty()) return SerialResult<Bytes>::Failure(std::move(error));
    return SerialResult<Bytes>::Success(std::move(out));
}

// The old contents of the buffer are gone even on failure, when it holds an incomplete stream.
std::string NrbfWriter::WriteInto(const NrbfGraph& graph, std::vector<uint8_t>& out) {
    return StreamWriter(graph, out).Run();
}

} // namespace eng
