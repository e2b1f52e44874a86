#pragma once
/// Maps C++ structs to MS-NRBF classes: each saved field is declared once, for writing and reading.
///
/// Declaring a class (a static member function, so private fields can be named):
///
///     struct OrderData {
///         int32_t id = 0;
///         std::vector<int32_t> items;                          // List<Int32>
///         static const eng::NrbfClass<OrderData>& NrbfDescribe() {
///             static const auto c = eng::NrbfClass<OrderData>("OrderData", GAME_LIBRARY)
///                                       .Field("id", &OrderData::id)
///                                       .Field("items", &OrderData::items);
///             return c;
///         }
///     };
///     auto bytes = eng::NrbfSerialize(order);                  // SerialResult<std::vector<uint8_t>>
///     auto back = eng::NrbfDeserialize<OrderData>(bytes.Value()); // SerialResult<OrderData>
///
/// A field's C++ type picks its wire form:
/// - bool, int32_t, int64_t, uint32_t, float, double: Boolean, Int32, Int64, UInt32, Single, Double.
/// - NrbfDecimal: Decimal (invariant text). std::string: String (null reads as "").
/// - enum E: a value-type class with the member "value__". Name it with a free function beside the enum,
///   found by ADL: `eng::NrbfEnumName NrbfDescribe(E) { return {"Ns.E", LIB}; }`.
/// - a described class T: a nested object, copied (null reads as T{}).
/// - std::shared_ptr<T>: a nested object with identity. However often it is reached it is one object in
///   the stream, and it reads back as one shared object; may be null.
/// - std::vector<E>: System.Collections.Generic.List`1 (_items sized to capacity, _size, _version).
///   Field(name, ptr, NrbfAsArray{}) saves E[] instead, Field(name, ptr, NrbfAsStack{}) Stack`1 (element 0
///   is the bottom).
/// - a map (key_type, mapped_type, find, emplace): Dictionary`2 (Version, Comparer, HashSize,
///   KeyValuePairs) with .NET's comparer and prime. Pairs are written in iteration order: use an ordered map.
/// Structs of the game (value types in .NET) pass NrbfClassKind::Struct. Generic game classes build their
/// name with NrbfGenericName, e.g. for PrefValue<T>:
///     NrbfGenericName("Vantrel.Preference.PrefValue`1", {eng::NrbfQualifiedName<T>()})
/// Property(name, getter, setter) maps a value reached through accessors; OnRead(&T::Hook) runs after an
/// object's members are read.
///
/// Reading: the stream's root must be the expected class, and every object must be of the class its field
/// declares (classes are only ever created from these descriptors). Each object is created with T{} and then
/// every declared field is reset to zero (0, "", empty, T{}, null) before the stream's members are applied,
/// so absent members are zero, not the constructor's values; unknown members are skipped; a member whose
/// declared type differs from the descriptor keeps its zero value. Values that contradict their declared
/// type, reference cycles, nesting deeper than 64, duplicate or null dictionary keys and malformed
/// collections reject the whole stream with one failure text. Descriptors are immutable once built: any
/// thread may use them.
#include "engine/serial/Nrbf.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SerialResult.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

template <class T> class NrbfClass;

enum class NrbfClassKind { Class, Struct };

/// Stream name and library of an enum (empty library = the core library).
struct NrbfEnumName {
    std::string name;
    std::string library;
};

/// Field tags choosing T[] or Stack`1 for a std::vector field instead of List`1.
struct NrbfAsArray {};
struct NrbfAsStack {};

/// "Base[[Arg1],[Arg2]]": the stream name of a generic class from its arguments' qualified names.
std::string NrbfGenericName(std::string_view genericName, std::initializer_list<std::string> argumentNames);
/// The bucket count .NET's Dictionary has after `count` additions to a new dictionary (0 when empty).
int32_t NrbfDictionaryHashSize(int32_t count);
/// The capacity .NET's List and Stack have after `count` additions to a new one (0, then 4, 8, 16 ...).
size_t NrbfCollectionCapacity(size_t count);

/// The node each shared object was written as: an open-addressing table, so a conversion of many shared
/// objects allocates once instead of once per object.
class NrbfSharedNodes {
public:
    /// Room for this many objects without growing.
    void Reserve(size_t count);
    /// About this many objects are expected: the table is made that large at the first insertion.
    void Expect(size_t count) { _expected = count; }
    /// The node recorded for the object, or nullptr.
    uint32_t* Find(const void* object);
    /// Records the object (not recorded yet) with this node.
    void Insert(const void* object, uint32_t node);

private:
    struct Slot {
        const void* object = nullptr;
        uint32_t node = 0;
    };
    size_t SlotOf(const void* object) const;
    std::vector<Slot> _slots;
    size_t _count = 0;
    size_t _expected = 0;
};

/// State of one conversion from C++ objects to a graph. The graph may come with the nodes of an earlier
/// conversion: their slots are overwritten in order, reusing their storage (value vectors, texts), and the
/// ones left over are dropped at the end, so a record saved again and again stops allocating.
struct NrbfWriteContext {
    static constexpr int MAX_DEPTH = 64;
    NrbfGraph graph;
    /// Nodes of this conversion: graph.nodes[0, used).
    uint32_t used = 0;
    /// Node of each shared object written (UINT32_MAX while its members are being written).
    NrbfSharedNodes shared;
    /// One comparer object per comparer class, shared by all dictionaries, as .NET does.
    std::vector<std::pair<const NrbfClassInfo*, uint32_t>> comparers;
    int depth = 0;
    std::string error;
    bool located = false;

    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    /// A new object node of this class with `count` values. Values left from an earlier conversion stay until
    /// the caller assigns every one. The values' buffer does not move while later nodes are added, so the
    /// caller may write into it across nested writes.
    uint32_t AddObject(const std::shared_ptr<const NrbfClassInfo>& cls, size_t count);
    /// A new array node of `count` items, on the same terms as AddObject.
    uint32_t AddArray(const NrbfType& element, size_t count);
    NrbfObject& Object(uint32_t node) { return std::get<NrbfObject>(graph.nodes[node]); }
    NrbfArray& Array(uint32_t node) { return std::get<NrbfArray>(graph.nodes[node]); }
    /// Ends a conversion whose root is this node: drops the nodes an earlier conversion left beyond it.
    void Finish(uint32_t root);

private:
    /// The next node slot as a T: the earlier conversion's node when it is one, else a fresh T.
    template <class T> T& NextNode(uint32_t& node);
};

/// State of one conversion from a graph to C++ objects.
struct NrbfReadContext {
    static constexpr int MAX_DEPTH = 64;
    explicit NrbfReadContext(const NrbfGraph& g);

    const NrbfGraph& graph;
    /// Objects already read through shared_ptr fields, by node, with the type they were read as.
    struct Shared {
        std::shared_ptr<void> object;
        const void* type;
    };
    std::unordered_map<uint32_t, Shared> shared;
    /// Nodes whose members are being read (a second visit is a cycle).
    std::vector<bool> inProgress;
    int depth = 0;
    /// Objects and elements that may still be read: bounds the work of copying objects reached many times.
    uint64_t budget = 0;
    std::string error;
    bool located = false;

    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    bool Spend(uint64_t amount) {
        if (amount > budget) return Fail("object graph too large to map");
        budget -= amount;
        return true;
    }
};

template <class T>
concept NrbfDescribed = requires {
    { T::NrbfDescribe() } -> std::same_as<const NrbfClass<T>&>;
};

template <class E>
concept NrbfDescribedEnum = std::is_enum_v<E> && requires(E e) {
    { NrbfDescribe(e) } -> std::convertible_to<NrbfEnumName>;
};

template <class M>
concept NrbfMapLike = requires(M m, const M& cm, typename M::key_type k, typename M::mapped_type v) {
    cm.find(k) != cm.end();
    m.emplace(std::move(k), std::move(v));
    cm.begin()->first;
    cm.begin()->second;
};

/// How one C++ type is written and read. Every specialization provides:
/// - static const NrbfType& Type(): the wire type of a member holding the value;
/// - static std::string TypeName(), Assembly(): its full name ("System.Int32") and library;
/// - static bool PadWithDefault(): value types fill spare List capacity with defaults, others with null;
/// - static bool Write(const M&, NrbfValue&, NrbfWriteContext&);
/// - static bool Read(M&, const NrbfValue&, NrbfReadContext&).
template <class M> struct NrbfCodec {
    static_assert(sizeof(M) == 0, "no MS-NRBF mapping for this type: describe it (NrbfDescribe) or use a "
                                  "supported primitive, string, enum, vector, map or shared_ptr");
};

/// "TypeName, Assembly": the name a type has as a generic argument.
template <class M> std::string NrbfQualifiedName() {
    return NrbfCodec<M>::TypeName() + ", " + NrbfCodec<M>::Assembly();
}

namespace nrbf_detail {

template <class M, NrbfPrimitive P> struct PrimitiveCodec {
    static const NrbfType& Type() {
        static const NrbfType t = NrbfType::Primitive(P);
        return t;
    }
    static std::string Assembly() { return std::string(NRBF_MSCORLIB); }
    static bool PadWithDefault() { return true; }
    static bool Write(const M& v, NrbfValue& out, NrbfWriteContext&) {
        out = v;
        return true;
    }
    static bool Read(M& v, const NrbfValue& in, NrbfReadContext& ctx) {
        const M* p = std::get_if<M>(&in);
        if (!p) return ctx.Fail("expected a " + Type().Describe() + " value");
        v = *p;
        return true;
    }
};

/// A value must be a reference to an object of exactly this class.
const NrbfObject* ExpectObject(const NrbfValue& in, const std::string& name, const std::string& library,
                               NrbfReadContext& ctx);
/// A value must be null (nullptr result, true) or a reference to an array of this element type.
bool ExpectArray(const NrbfValue& in, const NrbfType& element, NrbfReadContext& ctx, const NrbfArray*& out);
/// The named member of an object with the given declared type, or nullptr when absent. A different declared
/// type, or a primitive value not matching its declared primitive, fails.
bool ExpectMember(const NrbfObject& obj, std::string_view name, const NrbfType& type, NrbfReadContext& ctx,
                  const NrbfValue*& out);
/// A shared class info with no members (comparers).
std::shared_ptr<const NrbfClassInfo> EmptyClass(std::string name);

/// Elements [0, count) of an array into a vector.
template <class E>
bool ReadElements(std::vector<E>& out, const NrbfArray& array, size_t count, NrbfReadContext& ctx) {
    if (!ctx.Spend(count)) return false;
    out.clear();
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        E e{};
        if (!NrbfCodec<E>::Read(e, array.items[i], ctx)) return false;
        out.push_back(std::move(e));
    }
    return true;
}

/// An array node of `capacity` slots holding the elements, spare slots padded as .NET leaves them.
template <class E>
bool WriteElements(const std::vector<E>& in, size_t capacity, NrbfWriteContext& ctx, NrbfValue& out) {
    const uint32_t node = ctx.AddArray(NrbfCodec<E>::Type(), capacity);
    NrbfValue* items = ctx.Array(node).items.data();
    for (size_t i = 0; i < in.size(); ++i) {
        if (!NrbfCodec<E>::Write(in[i], items[i], ctx)) return false;
    }
    for (size_t i = in.size(); i < capacity; ++i) {
        if (!NrbfCodec<E>::PadWithDefault())
            items[i] = NrbfNull{};
        else if (!NrbfCodec<E>::Write(E{}, items[i], ctx))
            return false;
    }
    out = NrbfRef{node};
    return true;
}

/// List`1 and Stack`1 share one layout: (items array, _size, _version).
template <class E, bool STACK> struct SequenceCodec {
    static std::string TypeName() {
        return NrbfGenericName(STACK ? "System.Collections.Generic.Stack`1"
                                     : "System.Collections.Generic.List`1",
                               {NrbfQualifiedName<E>()});
    }
    static std::string Assembly() { return std::string(STACK ? NRBF_SYSTEM : NRBF_MSCORLIB); }
    static const char* ItemsName() { return STACK ? "_array" : "_items"; }
    static const NrbfType& Type() {
        static const NrbfType t =
            NrbfType::Class(TypeName(), STACK ? std::string(NRBF_SYSTEM) : std::string());
        return t;
    }
    static const std::shared_ptr<const NrbfClassInfo>& Info() {
        static const std::shared_ptr<const NrbfClassInfo> info = std::make_shared<const NrbfClassInfo>(
            NrbfClassInfo{Type().className,
                          Type().library,
                          {{ItemsName(), NrbfCodec<E>::Type().ArrayOf()},
                           {"_size", NrbfType::Primitive(NrbfPrimitive::Int32)},
                           {"_version", NrbfType::Primitive(NrbfPrimitive::Int32)}},
                          false});
        return info;
    }
    static bool PadWithDefault() { return false; }

    static bool Write(const std::vector<E>& v, NrbfValue& out, NrbfWriteContext& ctx) {
        if (v.size() > size_t(INT32_MAX / 2)) return ctx.Fail("collection too large");
        const uint32_t node = ctx.AddObject(Info(), 3);
        NrbfValue* values = ctx.Object(node).values.data();
        if (!WriteElements(v, NrbfCollectionCapacity(v.size()), ctx, values[0])) return false;
        const auto size = int32_t(v.size());
        values[1] = size;
        values[2] = size;
        out = NrbfRef{node};
        return true;
    }

    static bool Read(std::vector<E>& v, const NrbfValue& in, NrbfReadContext& ctx) {
        v.clear();
        if (std::holds_alternative<NrbfNull>(in)) return true;
        const NrbfObject* obj = ExpectObject(in, Type().className, Type().library, ctx);
        if (!obj) return false;
        const NrbfValue* size = nullptr;
        const NrbfValue* items = nullptr;
        if (!ExpectMember(*obj, "_size", NrbfType::Primitive(NrbfPrimitive::Int32), ctx, size) ||
            !ExpectMember(*obj, ItemsName(), NrbfCodec<E>::Type().ArrayOf(), ctx, items)) {
            return false;
        }
        const int32_t count = size ? *std::get_if<int32_t>(size) : 0;
        const NrbfArray* array = nullptr;
        if (items && !ExpectArray(*items, NrbfCodec<E>::Type(), ctx, array)) return false;
        if (count < 0 || (count > 0 && (!array || size_t(count) > array->items.size()))) {
            return ctx.Fail("collection size " + std::to_string(count) + " does not fit its items");
        }
        return count == 0 || ReadElements(v, *array, size_t(count), ctx);
    }
};

/// A plain array E[] of exactly the vector's elements.
template <class E> struct ArrayCodec {
    static const NrbfType& Type() {
        static const NrbfType t = NrbfCodec<E>::Type().ArrayOf();
        return t;
    }
    static bool Write(const std::vector<E>& v, NrbfValue& out, NrbfWriteContext& ctx) {
        return WriteElements(v, v.size(), ctx, out);
    }
    static bool Read(std::vector<E>& v, const NrbfValue& in, NrbfReadContext& ctx) {
        v.clear();
        const NrbfArray* array = nullptr;
        if (!ExpectArray(in, NrbfCodec<E>::Type(), ctx, array)) return false;
        return !array || ReadElements(v, *array, array->items.size(), ctx);
    }
};

template <class E> std::string ComparerName() {
    if constexpr (std::is_enum_v<E>) {
        const bool intEnum = std::is_same_v<std::underlying_type_t<E>, int32_t>;
        return NrbfGenericName(intEnum ? "System.Collections.Generic.EnumEqualityComparer`1"
                                       : "System.Collections.Generic.ObjectEqualityComparer`1",
                               {NrbfQualifiedName<E>()});
    } else {
        return NrbfGenericName("System.Collections.Generic.GenericEqualityComparer`1",
                               {NrbfQualifiedName<E>()});
    }
}

} // namespace nrbf_detail

template <> struct NrbfCodec<bool> : nrbf_detail::PrimitiveCodec<bool, NrbfPrimitive::Boolean> {
    static std::string TypeName() { return "System.Boolean"; }
};
template <> struct NrbfCodec<int32_t> : nrbf_detail::PrimitiveCodec<int32_t, NrbfPrimitive::Int32> {
    static std::string TypeName() { return "System.Int32"; }
};
template <> struct NrbfCodec<int64_t> : nrbf_detail::PrimitiveCodec<int64_t, NrbfPrimitive::Int64> {
    static std::string TypeName() { return "System.Int64"; }
};
template <> struct NrbfCodec<uint32_t> : nrbf_detail::PrimitiveCodec<uint32_t, NrbfPrimitive::UInt32> {
    static std::string TypeName() { return "System.UInt32"; }
};
template <> struct NrbfCodec<float> : nrbf_detail::PrimitiveCodec<float, NrbfPrimitive::Single> {
    static std::string TypeName() { return "System.Single"; }
};
template <> struct NrbfCodec<double> : nrbf_detail::PrimitiveCodec<double, NrbfPrimitive::Double> {
    static std::string TypeName() { return "System.Double"; }
};
template <> struct NrbfCodec<NrbfDecimal> : nrbf_detail::PrimitiveCodec<NrbfDecimal, NrbfPrimitive::Decimal> {
    static std::string TypeName() { return "System.Decimal"; }
    /// A zero-initialized decimal (empty text) is written as "0".
    static bool Write(const NrbfDecimal& v, NrbfValue& out, NrbfWriteContext& ctx) {
        if (v.text.empty()) {
            out = NrbfDecimal{"0"};
            return true;
        }
        if (!NrbfValidDecimalText(v.text)) return ctx.Fail("invalid decimal text \"" + v.text + "\"");
        out = v;
        return true;
    }
};

template <> struct NrbfCodec<std::string> {
    static const NrbfType& Type() {
        static const NrbfType t = NrbfType::String();
        return t;
    }
    static std::string TypeName() { return "System.String"; }
    static std::string Assembly() { return std::string(NRBF_MSCORLIB); }
    static bool PadWithDefault() { return false; }
    static bool Write(const std::string& v, NrbfValue& out, NrbfWriteContext&) {
        out = v;
        return true;
    }
    static bool Read(std::string& v, const NrbfValue& in, NrbfReadContext& ctx) {
        if (std::holds_alternative<NrbfNull>(in)) {
            v.clear();
            return true;
        }
        const std::string* p = std::get_if<std::string>(&in);
        if (!p) return ctx.Fail("expected a string value");
        v = *p;
        return true;
    }
};

template <NrbfDescribedEnum E> struct NrbfCodec<E> {
    using Underlying = std::underlying_type_t<E>;
    static_assert(std::is_same_v<Underlying, int32_t> || std::is_same_v<Underlying, uint32_t> ||
                      std::is_same_v<Underlying, int64_t>,
                  "enums are saved with an int32_t, uint32_t or int64_t underlying type");

    static const NrbfEnumName& Names() {
        static const NrbfEnumName n = NrbfDescribe(E{});
        return n;
    }
    static const NrbfType& Type() {
        static const NrbfType t = NrbfType::Class(Names().name, Names().library);
        return t;
    }
    static std::string TypeName() { return Names().name; }
    static std::string Assembly() {
        return Names().library.empty() ? std::string(NRBF_MSCORLIB) : Names().library;
    }
    static const std::shared_ptr<const NrbfClassInfo>& Info() {
        static const std::shared_ptr<const NrbfClassInfo> info = std::make_shared<const NrbfClassInfo>(
            NrbfClassInfo{Names().name, Names().library, {{"value__", NrbfCodec<Underlying>::Type()}}, true});
        return info;
    }
    static bool PadWithDefault() { return true; }
    static bool Write(const E& v, NrbfValue& out, NrbfWriteContext& ctx) {
        const uint32_t node = ctx.AddObject(Info(), 1);
        ctx.Object(node).values[0] = static_cast<Underlying>(v);
        out = NrbfRef{node};
        return true;
    }
    static bool Read(E& v, const NrbfValue& in, NrbfReadContext& ctx) {
        v = E{};
        if (std::holds_alternative<NrbfNull>(in)) return true;
        const NrbfObject* obj = nrbf_detail::ExpectObject(in, Names().name, Names().library, ctx);
        if (!obj) return false;
        const NrbfValue* raw = nullptr;
        if (!nrbf_detail::ExpectMember(*obj, "value__", NrbfCodec<Underlying>::Type(), ctx, raw))
            return false;
        if (!raw) return ctx.Fail("enum " + Names().name + " without value__");
        v = static_cast<E>(*std::get_if<Underlying>(raw));
        return true;
    }
};

/// A C++ struct's MS-NRBF class: stream name, library, kind and fields in declaration order.
template <class T> class NrbfClass {
public:
    NrbfClass(std::string name, std::string library, NrbfClassKind kind = NrbfClassKind::Class)
        : _state(std::make_shared<State>()) {
        _state->name = std::move(name);
        _state->library = std::move(library);
        _state->valueType = kind == NrbfClassKind::Struct;
    }

    /// A field whose wire form follows from its C++ type (see the top of this file).
    template <class M> NrbfClass& Field(std::string name, M T::*field) {
        return AddField<NrbfCodec<M>, M>(
            std::move(name), [field](const T& o) -> const M& { return o.*field; },
            [field](T& o, M&& v) { o.*field = std::move(v); });
    }
    /// A std::vector field saved as a plain array E[].
    template <class E> NrbfClass& Field(std::string name, std::vector<E> T::*field, NrbfAsArray) {
        return AddField<nrbf_detail::ArrayCodec<E>, std::vector<E>>(
            std::move(name), [field](const T& o) -> const std::vector<E>& { return o.*field; },
            [field](T& o, std::vector<E>&& v) { o.*field = std::move(v); });
    }
    /// A std::vector field saved as Stack`1: element 0 is the bottom, back() the top.
    template <class E> NrbfClass& Field(std::string name, std::vector<E> T::*field, NrbfAsStack) {
        return AddField<nrbf_detail::SequenceCodec<E, true>, std::vector<E>>(
            std::move(name), [field](const T& o) -> const std::vector<E>& { return o.*field; },
            [field](T& o, std::vector<E>&& v) { o.*field = std::move(v); });
    }
    /// A value reached through accessors: get(const T&) returns it, set(T&, M) stores it (member function
    /// pointers or callables).
    template <class Get, class Set> NrbfClass& Property(std::string name, Get get, Set set) {
        using M = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        return AddField<NrbfCodec<M>, M>(
            std::move(name), [get](const T& o) -> M { return std::invoke(get, o); },
            [set](T& o, M&& v) { std::invoke(set, o, std::move(v)); });
    }
    /// Runs after an object's members were read (its nested objects first).
    NrbfClass& OnRead(void (T::*hook)()) {
        _state->onRead = [hook](T& o) { (o.*hook)(); };
        return *this;
    }
    NrbfClass& OnRead(std::function<void(T&)> hook) {
        _state->onRead = std::move(hook);
        return *this;
    }

    const std::string& Name() const { return _state->name; }
    const std::string& Library() const { return _state->library; }
    bool IsStruct() const { return _state->valueType; }
    /// The class as the stream describes it (built on first use, so classes may refer to themselves).
    const std::shared_ptr<const NrbfClassInfo>& Info() const {
        std::call_once(_state->once, [this] {
            auto info = std::make_shared<NrbfClassInfo>();
            info->name = _state->name;
            info->library = _state->library;
            info->valueType = _state->valueType;
            for (const FieldEntry& f : _state->fields)
                info->members.push_back({f.name, f.type()});
            _state->info = std::move(info);
        });
        return _state->info;
    }

    SerialResult<NrbfGraph> ToGraph(const T& root) const {
        NrbfGraph graph;
        std::string error = ToGraphInto(root, graph);
        if (!error.empty()) return SerialResult<NrbfGraph>::Failure(std::move(error));
        return SerialResult<NrbfGraph>::Success(std::move(graph));
    }
    /// The graph of root in `graph`, reusing the storage of the nodes it holds from an earlier conversion.
    /// The failure text, empty when converted; after a failure the graph is only good for converting again.
    std::string ToGraphInto(const T& root, NrbfGraph& graph) const {
        NrbfWriteContext ctx;
        ctx.graph = std::move(graph);
        // An earlier conversion of the same record had no more shared objects than nodes.
        ctx.shared.Expect(ctx.graph.nodes.size());
        uint32_t node = 0;
        const bool written = WriteNode(root, ctx, node);
        ctx.Finish(node);
        graph = std::move(ctx.graph);
        return written ? std::string() : std::move(ctx.error);
    }
    SerialResult<std::vector<uint8_t>> Serialize(const T& root) const {
        auto graph = ToGraph(root);
        if (!graph) return SerialResult<std::vector<uint8_t>>::Failure(graph.Error());
        return NrbfWriter::Write(graph.Value());
    }
    SerialResult<T> FromGraph(const NrbfGraph& graph) const {
        NrbfReadContext ctx(graph);
        const NrbfObject* root =
            graph.root < graph.nodes.size() ? std::get_if<NrbfObject>(&graph.nodes[graph.root]) : nullptr;
        if (!root || !root->cls) return SerialResult<T>::Failure("root is not an object");
        if (root->cls->name != Name()) {
            return SerialResult<T>::Failure("root is " + root->cls->name + ", expected " + Name());
        }
        if (root->cls->library != Library()) {
            return SerialResult<T>::Failure("root " + Name() + " is from library \"" + root->cls->library +
                                            "\", expected \"" + Library() + "\"");
        }
        T obj{};
        if (!ReadNode(obj, graph.root, ctx)) return SerialResult<T>::Failure(ctx.error);
        return SerialResult<T>::Success(std::move(obj));
    }
    SerialResult<T> Deserialize(std::span<const uint8_t> bytes) const {
        auto graph = NrbfReader::Read(bytes);
        if (!graph) return SerialResult<T>::Failure(graph.Error());
        return FromGraph(graph.Value());
    }

    /// Adds the object as a new node (used by codecs).
    bool WriteNode(const T& obj, NrbfWriteContext& ctx, uint32_t& node) const {
        if (ctx.depth >= NrbfWriteContext::MAX_DEPTH) return ctx.Fail("objects nested deeper than 64");
        const size_t count = _state->fields.size();
        node = ctx.AddObject(Info(), count);
        NrbfValue* values = ctx.Object(node).values.data();
        ++ctx.depth;
        for (size_t i = 0; i < count; ++i) {
            if (!_state->fields[i].write(obj, values[i], ctx)) {
                if (!ctx.located) {
                    ctx.error = Name() + "." + _state->fields[i].name + ": " + ctx.error;
                    ctx.located = true;
                }
                return false;
            }
        }
        --ctx.depth;
        return true;
    }

    /// Reads a node of this class into obj (used by codecs).
    bool ReadNode(T& obj, uint32_t node, NrbfReadContext& ctx) const {
        const NrbfObject* src =
            node < ctx.graph.nodes.size() ? std::get_if<NrbfObject>(&ctx.graph.nodes[node]) : nullptr;
        if (!src || !src->cls || src->cls->name != Name() || src->cls->library != Library()) {
            return ctx.Fail("expected an object of " + Name() + ", found " +
                            (src && src->cls ? src->cls->name : std::string("an array")));
        }
        if (ctx.inProgress[node]) return ctx.Fail("reference cycle through " + Name());
        if (ctx.depth >= NrbfReadContext::MAX_DEPTH) return ctx.Fail("objects nested deeper than 64");
        if (!ctx.Spend(1)) return false;
        const auto& info = Info();
        for (const FieldEntry& f : _state->fields)
            f.zero(obj);
        ctx.inProgress[node] = true;
        ++ctx.depth;
        for (size_t i = 0; i < src->cls->members.size() && i < src->values.size(); ++i) {
            const NrbfMember& member = src->cls->members[i];
            const int field = info->MemberIndex(member.name);
            if (field < 0 || member.type != info->members[size_t(field)].type) continue;
            if (!_state->fields[size_t(field)].read(obj, src->values[i], ctx)) {
                if (!ctx.located) {
                    ctx.error = Name() + "." + member.name + ": " + ctx.error;
                    ctx.located = true;
                }
                return false;
            }
        }
        --ctx.depth;
        ctx.inProgress[node] = false;
        if (_state->onRead) _state->onRead(obj);
        return true;
    }

private:
    struct FieldEntry {
        std::string name;
        const NrbfType& (*type)();
        std::function<bool(const T&, NrbfValue&, NrbfWriteContext&)> write;
        std::function<bool(T&, const NrbfValue&, NrbfReadContext&)> read;
        std::function<void(T&)> zero;
    };
    struct State {
        std::string name;
        std::string library;
        bool valueType = false;
        std::vector<FieldEntry> fields;
        std::function<void(T&)> onRead;
        std::once_flag once;
        std::shared_ptr<const NrbfClassInfo> info;
    };

    template <class Codec, class M, class Get, class Set>
    NrbfClass& AddField(std::string name, Get get, Set set) {
        FieldEntry f;
        f.name = std::move(name);
        f.type = &Codec::Type;
        f.write = [get](const T& o, NrbfValue& out, NrbfWriteContext& ctx) {
            return Codec::Write(get(o), out, ctx);
        };
        f.read = [set](T& o, const NrbfValue& in, NrbfReadContext& ctx) {
            M value{};
            if (!Codec::Read(value, in, ctx)) return false;
            set(o, std::move(value));
            return true;
        };
        f.zero = [set](T& o) { set(o, M{}); };
        _state->fields.push_back(std::move(f));
        return *this;
    }

    std::shared_ptr<State> _state;
};

template <NrbfDescribed T> struct NrbfCodec<T> {
    static const NrbfType& Type() {
        static const NrbfType t = NrbfType::Class(T::NrbfDescribe().Name(), T::NrbfDescribe().Library());
        return t;
    }
    static std::string TypeName() { return T::NrbfDescribe().Name(); }
    static std::string Assembly() {
        const std::string& lib = T::NrbfDescribe().Library();
        return lib.empty() ? std::string(NRBF_MSCORLIB) : lib;
    }
    static bool PadWithDefault() { return T::NrbfDescribe().IsStruct(); }
    static bool Write(const T& v, NrbfValue& out, NrbfWriteContext& ctx) {
        uint32_t node = 0;
        if (!T::NrbfDescribe().WriteNode(v, ctx, node)) return false;
        out = NrbfRef{node};
        return true;
    }
    static bool Read(T& v, const NrbfValue& in, NrbfReadContext& ctx) {
        if (std::holds_alternative<NrbfNull>(in)) {
            v = T{};
            return true;
        }
        const auto* ref = std::get_if<NrbfRef>(&in);
        if (!ref) return ctx.Fail("expected an object of " + TypeName());
        return T::NrbfDescribe().ReadNode(v, ref->node, ctx);
    }
};

template <NrbfDescribed T> struct NrbfCodec<std::shared_ptr<T>> {
    static const NrbfType& Type() { return NrbfCodec<T>::Type(); }
    static std::string TypeName() { return NrbfCodec<T>::TypeName(); }
    static std::string Assembly() { return NrbfCodec<T>::Assembly(); }
    static bool PadWithDefault() { return false; }
    static const void* Tag() {
        static const char tag = 0;
        return &tag;
    }
    static bool Write(const std::shared_ptr<T>& v, NrbfValue& out, NrbfWriteContext& ctx) {
        if (!v) {
            out = NrbfNull{};
            return true;
        }
        if (const uint32_t* known = ctx.shared.Find(v.get())) {
            if (*known == UINT32_MAX) return ctx.Fail("reference cycle through " + TypeName());
            out = NrbfRef{*known};
            return true;
        }
        ctx.shared.Insert(v.get(), UINT32_MAX);
        uint32_t node = 0;
        if (!T::NrbfDescribe().WriteNode(*v, ctx, node)) return false;
        *ctx.shared.Find(v.get()) = node;
        out = NrbfRef{node};
        return true;
    }
    static bool Read(std::shared_ptr<T>& v, const NrbfValue& in, NrbfReadContext& ctx) {
        v.reset();
        if (std::holds_alternative<NrbfNull>(in)) return true;
        const auto* ref = std::get_if<NrbfRef>(&in);
        if (!ref) return ctx.Fail("expected an object of " + TypeName());
        auto known = ctx.shared.find(ref->node);
        if (known != ctx.shared.end()) {
            if (known->second.type != Tag()) return ctx.Fail("one object read as two types");
            v = std::static_pointer_cast<T>(known->second.object);
            return true;
        }
        auto obj = std::make_shared<T>();
        if (!T::NrbfDescribe().ReadNode(*obj, ref->node, ctx)) return false;
        ctx.shared[ref->node] = {obj, Tag()};
        v = std::move(obj);
        return true;
    }
};

template <class E> struct NrbfCodec<std::vector<E>> : nrbf_detail::SequenceCodec<E, false> {};

template <NrbfMapLike Map> struct NrbfCodec<Map> {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;

    static std::string TypeName() {
        return NrbfGenericName("System.Collections.Generic.Dictionary`2",
                               {NrbfQualifiedName<K>(), NrbfQualifiedName<V>()});
    }
    static std::string Assembly() { return std::string(NRBF_MSCORLIB); }
    static bool PadWithDefault() { return false; }
    static const NrbfType& Type() {
        static const NrbfType t = NrbfType::SystemClass(TypeName());
        return t;
    }
    static const NrbfType& PairType() {
        static const NrbfType t = NrbfType::SystemClass(NrbfGenericName(
            "System.Collections.Generic.KeyValuePair`2", {NrbfQualifiedName<K>(), NrbfQualifiedName<V>()}));
        return t;
    }
    static const std::shared_ptr<const NrbfClassInfo>& PairInfo() {
        static const std::shared_ptr<const NrbfClassInfo> info = std::make_shared<const NrbfClassInfo>(
            NrbfClassInfo{PairType().className,
                          "",
                          {{"key", NrbfCodec<K>::Type()}, {"value", NrbfCodec<V>::Type()}},
                          true});
        return info;
    }
    static const std::string& Comparer() {
        static const std::string name = nrbf_detail::ComparerName<K>();
        return name;
    }
    static const std::shared_ptr<const NrbfClassInfo>& ComparerInfo() {
        static const std::shared_ptr<const NrbfClassInfo> info = nrbf_detail::EmptyClass(Comparer());
        return info;
    }
    static const std::shared_ptr<const NrbfClassInfo>& Info(bool withPairs) {
        static const auto make = [](bool pairs) {
            NrbfClassInfo info{TypeName(),
                               "",
                               {{"Version", NrbfType::Primitive(NrbfPrimitive::Int32)},
                                {"Comparer", NrbfType::SystemClass(Comparer())},
                                {"HashSize", NrbfType::Primitive(NrbfPrimitive::Int32)}},
                               false};
            if (pairs) info.members.push_back({"KeyValuePairs", PairType().ArrayOf()});
            return std::make_shared<const NrbfClassInfo>(std::move(info));
        };
        static const std::shared_ptr<const NrbfClassInfo> full = make(true);
        static const std::shared_ptr<const NrbfClassInfo> empty = make(false);
        return withPairs ? full : empty;
    }

    static bool Write(const Map& map, NrbfValue& out, NrbfWriteContext& ctx) {
        size_t count = 0;
        if constexpr (requires { map.size(); }) {
            count = size_t(map.size());
        } else {
            for (auto it = map.begin(); it != map.end(); ++it)
                ++count;
        }
        if (count > size_t(INT32_MAX / 2)) return ctx.Fail("dictionary too large");
        const uint32_t comparer = ComparerNode(ctx);
        const auto n = int32_t(count);
        const uint32_t node = ctx.AddObject(Info(n > 0), n > 0 ? 4 : 3);
        NrbfValue* values = ctx.Object(node).values.data();
        values[0] = n;
        values[1] = NrbfRef{comparer};
        values[2] = NrbfDictionaryHashSize(n);
        out = NrbfRef{node};
        if (n == 0) return true;
        const uint32_t array = ctx.AddArray(PairType(), count);
        values[3] = NrbfRef{array};
        NrbfValue* pairs = ctx.Array(array).items.data();
        size_t i = 0;
        for (const auto& [key, value] : map) {
            const uint32_t pair = ctx.AddObject(PairInfo(), 2);
            NrbfValue* kv = ctx.Object(pair).values.data();
            if (!NrbfCodec<K>::Write(key, kv[0], ctx) || !NrbfCodec<V>::Write(value, kv[1], ctx))
                return false;
            pairs[i++] = NrbfRef{pair};
        }
        return true;
    }

    /// The conversion's comparer object of this key type: one per comparer class.
    static uint32_t ComparerNode(NrbfWriteContext& ctx) {
        const std::shared_ptr<const NrbfClassInfo>& info = ComparerInfo();
        for (const auto& [cls, node] : ctx.comparers) {
            if (cls == info.get() || cls->name == info->name) return node;
        }
        const uint32_t node = ctx.AddObject(info, 0);
        ctx.comparers.emplace_back(info.get(), node);
        return node;
    }

    static bool Read(Map& map, const NrbfValue& in, NrbfReadContext& ctx) {
        map = Map{};
        if (std::holds_alternative<NrbfNull>(in)) return true;
        const NrbfObject* obj = nrbf_detail::ExpectObject(in, Type().className, "", ctx);
        if (!obj) return false;
        const NrbfValue* pairsValue = nullptr;
        if (!nrbf_detail::ExpectMember(*obj, "KeyValuePairs", PairType().ArrayOf(), ctx, pairsValue))
            return false;
        const NrbfArray* pairs = nullptr;
        if (!pairsValue) return true;
        if (!nrbf_detail::ExpectArray(*pairsValue, PairType(), ctx, pairs)) return false;
        if (!pairs) return true;
        if (!ctx.Spend(pairs->items.size())) return false;
        for (const NrbfValue& item : pairs->items) {
            const NrbfObject* pair = nrbf_detail::ExpectObject(item, PairType().className, "", ctx);
            if (!pair) return false;
            const NrbfValue* key = nullptr;
            const NrbfValue* value = nullptr;
            if (!nrbf_detail::ExpectMember(*pair, "key", NrbfCodec<K>::Type(), ctx, key) ||
                !nrbf_detail::ExpectMember(*pair, "value", NrbfCodec<V>::Type(), ctx, value)) {
                return false;
            }
            if (!key || std::holds_alternative<NrbfNull>(*key)) return ctx.Fail("dictionary key is null");
            K k{};
            V v{};
            if (!NrbfCodec<K>::Read(k, *key, ctx)) return false;
            if (value && !NrbfCodec<V>::Read(v, *value, ctx)) return false;
            if (map.find(k) != map.end()) return ctx.Fail("duplicate dictionary key");
            map.emplace(std::move(k), std::move(v));
        }
        return true;
    }
};

template <NrbfDescribed T> SerialResult<std::vector<uint8_t>> NrbfSerialize(const T& root) {
    return T::NrbfDescribe().Serialize(root);
}

/// The object graph alone: it owns copies of every value, so NrbfWriter may turn it into bytes on another
/// thread while the object changes.
template <NrbfDescribed T> SerialResult<NrbfGraph> NrbfToGraph(const T& root) {
    return T::NrbfDescribe().ToGraph(root);
}
/// The same graph in `graph`, reusing the storage an earlier conversion left there (a record saved again and
/// again). The failure text, empty when converted.
template <NrbfDescribed T> std::string NrbfToGraphInto(const T& root, NrbfGraph& graph) {
    return T::NrbfDescribe().ToGraphInto(root, graph);
}

template <NrbfDescribed T> SerialResult<T> NrbfDeserialize(std::span<const uint8_t> bytes) {
    return T::NrbfDescribe().Deserialize(bytes);
}

} // namespace eng
