/*
 * Holds the non-template half of the mapping between C++ structs and object graphs. Writing codecs
 * take node slots from NrbfWriteContext in order, look up shared objects in NrbfSharedNodes, and
 * finish by trimming slots left from an earlier conversion. Reading codecs pass each value through
 * the Expect helpers, which record the first failure in the context, while a budget set from the
 * graph's size bounds the work. The name, bucket and capacity functions reproduce .NET's own
 * results, so the written collections look as .NET would leave them.
 */
#include "engine/serial/NrbfClass.h"

#include <algorithm>
#include <array>
#include <utility>

namespace eng {
namespace {

// .NET's HashHelpers table of bucket counts.
constexpr std::array<int32_t, 72> PRIMES = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int32_t HASH_PRIME = 101;
constexpr int32_t MAX_PRIME_ARRAY_LENGTH = 0x7FEFFFFD;

bool IsPrime(int32_t n) {
    if ((n & 1) == 0) return n == 2;
    // The 64-bit divisor keeps d * d from overflowing when n is near INT32_MAX.
    for (int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

int32_t GetPrime(int32_t min) {
    for (int32_t p : PRIMES) {
        if (p >= min) return p;
    }
    // Reached only above 7199369, the last table entry. Starting from min | 1 tests odd numbers
    // only.
    for (int32_t i = min | 1; i < INT32_MAX; i += 2) {
        if (IsPrime(i) && (i - 1) % HASH_PRIME != 0) return i;
    }
    return min;
}

int32_t ExpandPrime(int32_t oldSize) {
    // Doubled in 64 bits, since an int32_t would overflow before the cap is compared.
    const int64_t newSize = int64_t(oldSize) * 2;
    if (newSize > MAX_PRIME_ARRAY_LENGTH && MAX_PRIME_ARRAY_LENGTH > oldSize) return MAX_PRIME_ARRAY_LENGTH;
    return GetPrime(int32_t(newSize));
}

} // namespace

// Each argument gets its own brackets because a qualified name contains commas itself. An empty
// list gives "Base[]".
std::string NrbfGenericName(std::string_view genericName, std::initializer_list<std::string> argumentNames) {
    std::string name(genericName);
    name += '[';
    bool first = true;
    for (const std::string& arg : argumentNames) {
        if (!first) name += ',';
        first = false;
        name += '[';
        name += arg;
        name += ']';
    }
    name += ']';
    return name;
}

int32_t NrbfDictionaryHashSize(int32_t count) {
    if (count <= 0) return 0;
    // A new dictionary starts with 3 buckets and grows when an addition finds it full.
    int32_t size = GetPrime(0);
    // Replays the growth step by step, as the result depends on the path: count 4 goes 3, 6, then
    // prime 7; count 8 goes on to 14, then 17.
    while (size < count)
        size = ExpandPrime(size);
    return size;
}

size_t NrbfCollectionCapacity(size_t count) {
    if (count == 0) return 0;
    size_t capacity = 4;
    while (capacity < count)
        capacity *= 2;
    return capacity;
}

void NrbfSharedNodes::Reserve(size_t count) {
    // At most half full, so probes stay short.
    size_t size = 16;
    while (size < count * 2)
        size *= 2;
    // The table never shrinks. Sizes are powers of two, which the mask in SlotOf relies on.
    if (size <= _slots.size()) return;
    std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(size));
    // Every entry must be placed again, because its slot depends on the table size.
    for (const Slot& slot : old) {
        if (slot.object) _slots[SlotOf(slot.object)] = slot;
    }
}

// Returns the object's slot, or the empty slot where it belongs. The table must not be empty, and
// the probe ends only because Insert keeps at least half the slots free.
size_t NrbfSharedNodes::SlotOf(const void* object) const {
    const size_t mask = _slots.size() - 1;
    // Fibonacci hashing of the address: objects of one allocator are spread over the table.
    size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (_slots[i].object && _slots[i].object != object)
        i = (i + 1) & mask;
    return i;
}

// The pointer is good only until the next Insert, which may move the table; look the object up
// again after nested writes.
uint32_t* NrbfSharedNodes::Find(const void* object) {
    if (_slots.empty()) return nullptr;
    Slot& slot = _slots[SlotOf(object)];
    return slot.object ? &slot.node : nullptr;
}

void NrbfSharedNodes::Insert(const void* object, uint32_t node) {
    // With 16 slots the ninth object triggers growth to 32. The first insertion also lands here
    // and applies the expected count.
    if ((_count + 1) * 2 > _slots.size()) Reserve(std::max(_count + 1, _expected));
    _slots[SlotOf(object)] = {object, node};
    ++_count;
}

// Appending may move the nodes, so a reference to an earlier node does not survive this call; keep
// its index instead.
template <class T> T& NrbfWriteContext::NextNode(uint32_t& node) {
    node = used++;
    if (node == graph.nodes.size()) graph.nodes.emplace_back(std::in_place_type<T>);
    T* slot = std::get_if<T>(&graph.nodes[node]);
    return slot ? *slot : graph.nodes[node].emplace<T>();
}

uint32_t NrbfWriteContext::AddObject(const std::shared_ptr<const NrbfClassInfo>& cls, size_t count) {
    uint32_t node = 0;
    NrbfObject& obj = NextNode<NrbfObject>(node);
    // The same class as last time costs no reference count change.
    if (obj.cls != cls) obj.cls = cls;
    obj.values.resize(count);
    return node;
}

uint32_t NrbfWriteContext::AddArray(const NrbfType& element, size_t count) {
    uint32_t node = 0;
    NrbfArray& array = NextNode<NrbfArray>(node);
    // Compared by content first, so a reused node keeps its type strings without copying them.
    if (array.element != element) array.element = element;
    array.items.resize(count);
    return node;
}

void NrbfWriteContext::Finish(uint32_t root) {
    graph.nodes.erase(graph.nodes.begin() + used, graph.nodes.end());
    graph.root = root;
}

NrbfReadContext::NrbfReadContext(const NrbfGraph& g) : graph(g), inProgress(g.nodes.size(), false) {
    uint64_t slots = g.nodes.size();
    for (const NrbfNode& node : g.nodes) {
        if (const auto* array = std::get_if<NrbfArray>(&node)) slots += array->items.size();
    }
    // Ten nodes with one array of 100 items give 110 * 16 + 4096 = 5856 units.
    budget = slots * 16 + 4096;
}

namespace nrbf_detail {

// Null fails here too, so callers that allow it must test for it first. Classes are matched by
// name and library, not by pointer.
const NrbfObject* ExpectObject(const NrbfValue& in, const std::string& name, const std::string& library,
                               NrbfReadContext& ctx) {
    const NrbfObject* obj = ctx.graph.ObjectAt(in);
    if (!obj || !obj->cls) {
        ctx.Fail("expected an object of " + name);
        return nullptr;
    }
    if (obj->cls->name != name || obj->cls->library != library) {
        ctx.Fail("expected an object of " + name + ", found " + obj->cls->name);
        return nullptr;
    }
    return obj;
}

// True with a null out means the value was null, so callers check out before using it.
bool ExpectArray(const NrbfValue& in, const NrbfType& element, NrbfReadContext& ctx, const NrbfArray*& out) {
    out = nullptr;
    if (std::holds_alternative<NrbfNull>(in)) return true;
    out = ctx.graph.ArrayAt(in);
    if (!out) return ctx.Fail("expected an array of " + element.Describe());
    if (out->element != element) {
        return ctx.Fail("expected an array of " + element.Describe() + ", found one of " +
                        out->element.Describe());
    }
    return true;
}

bool ExpectMember(const NrbfObject& obj, std::string_view name, const NrbfType& type, NrbfReadContext& ctx,
                  const NrbfValue*& out) {
    out = nullptr;
    const int i = obj.cls->MemberIndex(name);
    // An absent member is no failure: out stays null and the caller picks the default.
    if (i < 0) return true;
    if (obj.cls->members[size_t(i)].type != type || size_t(i) >= obj.values.size()) {
        return ctx.Fail(obj.cls->name + "." + std::string(name) + " is not of type " + type.Describe());
    }
    out = &obj.values[size_t(i)];
    // Callers dereference std::get_if on the result without a check, which relies on this test.
    if (type.binary == NrbfBinaryType::Primitive && NrbfPrimitiveOf(*out) != type.primitive) {
        return ctx.Fail(obj.cls->name + "." + std::string(name) + " does not hold a " + type.Describe());
    }
    return true;
}

// Not a value type, so one comparer node can be referenced by many dictionaries.
std::shared_ptr<const NrbfClassInfo> EmptyClass(std::string name) {
    return std::make_shared<const NrbfClassInfo>(NrbfClassInfo{std::move(name), "", {}, false});
}

} // namespace nrbf_detail
} // namespace eng
