#pragma once
/// The MS-NRBF (.NET BinaryFormatter) value model: class descriptors with wire types, and object graphs.
///
/// A stream holds one object graph. Here a graph is an arena of nodes (class objects and arrays) addressed by
/// index; member values are primitives, strings, null or a reference to a node. Two references to one node
/// are one object in the stream (written once, then referenced). Strings are plain values: the writer
/// writes each distinct text once and references it afterwards.
///
/// NrbfWriter turns a graph into bytes, NrbfReader turns bytes into a graph (checking the structure only);
/// NrbfClass.h maps graphs to C++ structs. All of it is free of global state and callable from any thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// Record type codes (RecordTypeEnumeration). The reader accepts all but the two without member types.
enum class NrbfRecord : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// The primitive codes of the format (PrimitiveTypeEnumeration). The value model supports Boolean, Int32,
/// Int64, UInt32, Single, Double and Decimal; streams using other primitives are rejected.
enum class NrbfPrimitive : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// How a member's type is described in a class record (BinaryTypeEnumeration).
enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The assembly of the framework's core types (List`1, Dictionary`2, primitives) and of Stack`1.
inline constexpr std::string_view NRBF_MSCORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, "
                                                  "PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view NRBF_SYSTEM = "System, Version=4.0.0.0, Culture=neutral, "
                                                "PublicKeyToken=b77a5c561934e089";

/// A wire type: the binary type plus its additional information (primitive code, or class name and library).
struct NrbfType {
    NrbfBinaryType binary = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Null; ///< Primitive and PrimitiveArray only.
    std::string className;                         ///< SystemClass and Class only ("Ns.Name", "Ns.Name[]").
    std::string library;                           ///< Class only.

    static NrbfType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType String() { return {NrbfBinaryType::String, NrbfPrimitive::Null, {}, {}}; }
    static NrbfType Object() { return {NrbfBinaryType::Object, NrbfPrimitive::Null, {}, {}}; }
    static NrbfType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitive::Null, {}, {}}; }
    static NrbfType ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitive::Null, {}, {}}; }
    static NrbfType PrimitiveArray(NrbfPrimitive p) { return {NrbfBinaryType::PrimitiveArray, p, {}, {}}; }
    /// A class of the framework's core library (written without a library record).
    static NrbfType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, std::move(name), {}};
    }
    /// A class of a named library; an empty library means the core library (same as SystemClass).
    static NrbfType Class(std::string name, std::string library) {
        if (library.empty()) return SystemClass(std::move(name));
        return {NrbfBinaryType::Class, NrbfPrimitive::Null, std::move(name), std::move(library)};
    }
    /// The type of an array whose elements have this type (int -> int[], Ns.A -> Ns.A[]).
    NrbfType ArrayOf() const;
    /// Human-readable form for error texts.
    std::string Describe() const;

    bool operator==(const NrbfType&) const = default;
};

struct NrbfMember {
    std::string name;
    NrbfType type;
    bool operator==(const NrbfMember&) const = default;
};

/// One class as the stream describes it: name, library (empty = core library) and members in declaration
/// order. Value types (structs, enums, KeyValuePair`2) are written inline each time they occur; other classes
/// are written once and referenced.
struct NrbfClassInfo {
    std::string name;
    std::string library;
    std::vector<NrbfMember> members;
    bool valueType = false;

    /// Index of the member of this name, or -1.
    int MemberIndex(std::string_view memberName) const;
};

struct NrbfNull {
    bool operator==(const NrbfNull&) const = default;
};
/// A decimal in its invariant text form ("4.490", "-12", "0.5").
struct NrbfDecimal {
    std::string text;
    bool operator==(const NrbfDecimal&) const = default;
};
/// A reference to a node of the graph.
struct NrbfRef {
    uint32_t node = 0;
    bool operator==(const NrbfRef&) const = default;
};

using NrbfValue = std::variant<NrbfNull, bool, int32_t, int64_t, uint32_t, float, double, NrbfDecimal,
                               std::string, NrbfRef>;

/// The primitive code of a primitive value, or Null for null, strings and references.
NrbfPrimitive NrbfPrimitiveOf(const NrbfValue& value);
/// Size in bytes of a fixed-size primitive of the value model; 0 for Decimal and unsupported codes.
size_t NrbfPrimitiveSize(NrbfPrimitive p);
/// True for the primitives the value model holds.
bool NrbfPrimitiveSupported(NrbfPrimitive p);
/// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool NrbfValidUtf8(std::string_view text);
/// The invariant decimal text the format carries: optional '-', digits, optionally '.' and digits.
bool NrbfValidDecimalText(std::string_view text);
inline constexpr size_t NRBF_MAX_DECIMAL_TEXT = 64;

/// A class instance: its class and one value per member, in the class's member order.
struct NrbfObject {
    std::shared_ptr<const NrbfClassInfo> cls;
    std::vector<NrbfValue> values;

    /// The value of the named member, or nullptr when the class has no such member.
    const NrbfValue* Member(std::string_view name) const;
};

/// A single-dimension array. The element type picks the record: Primitive -> ArraySinglePrimitive,
/// String -> ArraySingleString, Object -> ArraySingleObject, anything else -> BinaryArray (single, rank 1).
struct NrbfArray {
    NrbfType element;
    std::vector<NrbfValue> items;
};

using NrbfNode = std::variant<NrbfObject, NrbfArray>;

/// An object graph: nodes and the root node.
struct NrbfGraph {
    std::vector<NrbfNode> nodes;
    uint32_t root = 0;

    NrbfRef Add(NrbfNode node) {
        nodes.push_back(std::move(node));
        return {uint32_t(nodes.size() - 1)};
    }
    /// The object or array a value refers to, or nullptr (not a reference, dangling, other node kind).
    const NrbfObject* ObjectAt(const NrbfValue& value) const;
    const NrbfArray* ArrayAt(const NrbfValue& value) const;
};

} // namespace eng
