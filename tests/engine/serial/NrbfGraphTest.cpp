/*
 * Checks the stream writer and reader on graphs built by hand, without class descriptors. A graph
 * is a table of nodes with a root index, and its values are primitives, text, null or an NrbfRef
 * to another node. EveryRecord builds the main sample; tests write it, read it back and compare
 * both sides through Text, which walks from the root and so does not depend on node numbers.
 * Further tests look for exact record bytes, or spoil one part of a fresh sample and expect the
 * writer to refuse it.
 */
#include "engine/serial/Nrbf.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace eng;
using Bytes = std::vector<uint8_t>;

const std::string LIB = "Graph, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Returns a shared, constant description, so several objects can point at one class. valueType
// marks a struct, which is copied at each use.
std::shared_ptr<const NrbfClassInfo> Class(std::string name, std::vector<NrbfMember> members,
                                           bool valueType = false, std::string library = LIB) {
    return std::make_shared<const NrbfClassInfo>(
        NrbfClassInfo{std::move(name), std::move(library), std::move(members), valueType});
}

// Looks for the bytes anywhere in the stream, without regard to where records begin.
bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

/// A canonical text of what a node holds, following references (each shared node once).
std::string Text(const NrbfGraph& g, const NrbfValue& v, std::vector<bool>& seen);

std::string NodeText(const NrbfGraph& g, uint32_t n, std::vector<bool>& seen) {
    const auto* o = std::get_if<NrbfObject>(&g.nodes[n]);
    const bool copied = o && o->cls->valueType; // value types are copies, never shared
    // A second visit gives "@", which shows sharing and also ends loops. Value types are written
    // out again, since after a read each use has its own node and "@" on one side would not match.
    // A value type must therefore not contain itself here.
    if (seen[n] && !copied) return "@";
    seen[n] = true;
    std::string s;
    if (o) {
        s = o->cls->name + "(" + o->cls->library + "){";
        for (size_t i = 0; i < o->values.size(); ++i) {
            s += o->cls->members[i].name + ":" + o->cls->members[i].type.Describe() + "=" +
                 Text(g, o->values[i], seen) + ";";
        }
        return s + "}";
    }
    // A node that is not an object has to be an array; std::get throws for anything else.
    const auto& a = std::get<NrbfArray>(g.nodes[n]);
    s = a.element.Describe() + "[";
    for (const auto& v : a.items)
        s += Text(g, v, seen) + ",";
    return s + "]";
}

std::string Text(const NrbfGraph& g, const NrbfValue& v, std::vector<bool>& seen) {
    // The last branch takes numbers and booleans and adds the primitive kind, so 7 as an int32 and
    // 7 as an int64 give different text. The other kinds must be caught before it, because
    // std::to_string accepts numbers only.
    return std::visit(
        [&](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, NrbfNull>)
                return "null";
            else if constexpr (std::is_same_v<X, std::string>)
                return "'" + x + "'";
            else if constexpr (std::is_same_v<X, NrbfDecimal>)
                return "m" + x.text;
            else if constexpr (std::is_same_v<X, NrbfRef>)
                return NodeText(g, x.node, seen);
            else
                return std::to_string(x) + "/" + std::to_string(int(NrbfPrimitiveOf(v)));
        },
        v);
}

std::string Text(const NrbfGraph& g) {
    // One flag per node, all unset. Nodes the root does not reach stay out of the text.
    std::vector<bool> seen(g.nodes.size());
    return NodeText(g, g.root, seen);
}

/// A graph using every record the writer emits.
NrbfGraph EveryRecord() {
    NrbfGraph g;
    auto point = Class("G.Point", {{"x", NrbfType::Primitive(NrbfPrimitive::Int32)}}, true);
    auto item = Class("G.Item", {{"name", NrbfType::String()}, {"at", NrbfType::Class("G.Point", LIB)}});
    auto comparer = Class("System.Comparer", {}, false, "");
    // Reserves the root's node; it is filled at the end, once the nodes it refers to exist.
    const NrbfRef root = g.Add(NrbfObject{});
    const NrbfRef pointA = g.Add(NrbfObject{point, {int32_t(-3)}});
    const NrbfRef shared = g.Add(NrbfObject{item, {std::string("shared"), pointA}});
    // Has the same text as shared but is a node of its own, so equal content must not be taken for
    // sharing.
    const NrbfRef other = g.Add(NrbfObject{item, {std::string("shared"), NrbfNull{}}});
    const NrbfRef system = g.Add(NrbfObject{comparer, {}});

    // Elements of an object array carry their own type, so this one mixes primitives, text, null
    // and a reference.
    NrbfArray objects{NrbfType::Object(),
                      {int32_t(1), std::string("s"), NrbfNull{}, shared, 2.5, true, int64_t(7), uint32_t(3),
                       NrbfDecimal{"-1.25"}, 0.5f}};
    NrbfArray items{NrbfType::Class("G.Item", LIB), {NrbfNull{}, shared}};
    // The result has 306 slots: other goes to index 4, shared to the last index 305, and the nulls
    // form runs of 1, 2 and 300.
    items.items.resize(2 + 2 + 1 + 300 + 1); // null, shared, 2 nulls, other, 300 nulls, shared
    items.items[4] = other;
    items.items.back() = shared;
    NrbfArray strings{NrbfType::String(), {std::string("p"), NrbfNull{}, std::string("q"), std::string("p")}};
    NrbfArray ints{NrbfType::Primitive(NrbfPrimitive::Int32), {int32_t(1), int32_t(-2)}};
    // One struct node used twice here and once more by shared; the writer must put a copy at each
    // place.
    NrbfArray points{NrbfType::Class("G.Point", LIB), {pointA, pointA}};
    const NrbfRef objectsRef = g.Add(std::move(objects));
    const NrbfRef itemsRef = g.Add(std::move(items));
    const NrbfRef stringsRef = g.Add(std::move(strings));
    const NrbfRef intsRef = g.Add(std::move(ints));
    const NrbfRef pointsRef = g.Add(std::move(points));

    // Members and values match by position, and WriterRejectsInconsistentGraphs addresses them by
    // index, so a member inserted here shifts the numbers used there.
    auto rootClass = Class("G.Root", {{"b", NrbfType::Primitive(NrbfPrimitive::Boolean)},
                                      {"i", NrbfType::Primitive(NrbfPrimitive::Int32)},
                                      {"l", NrbfType::Primitive(NrbfPrimitive::Int64)},
                                      {"u", NrbfType::Primitive(NrbfPrimitive::UInt32)},
                                      {"f", NrbfType::Primitive(NrbfPrimitive::Single)},
                                      {"d", NrbfType::Primitive(NrbfPrimitive::Double)},
                                      {"m", NrbfType::Primitive(NrbfPrimitive::Decimal)},
                                      {"s", NrbfType::String()},
                                      {"boxed", NrbfType::Object()},
                                      {"first", NrbfType::Class("G.Item", LIB)},
                                      {"again", NrbfType::Class("G.Item", LIB)},
                                      {"nothing", NrbfType::Class("G.Item", LIB)},
                                      {"objects", NrbfType::ObjectArray()},
                                      {"items", NrbfType::Class("G.Item[]", LIB)},
                                      {"strings", NrbfType::StringArray()},
                                      {"ints", NrbfType::PrimitiveArray(NrbfPrimitive::Int32)},
                                      {"points", NrbfType::Class("G.Point[]", LIB)},
                                      {"system", NrbfType::SystemClass("System.Comparer")}});
    // Several values sit at the edge of their type: 1 << 40 needs more than 32 bits, 4000000000
    // does not fit a signed int32, and the decimal is the largest .NET holds, 2^96 - 1.
    g.nodes[root.node] =
        NrbfObject{rootClass,
                   {true, int32_t(-5), int64_t(1) << 40, uint32_t(4000000000u), 1.25f, -0.1,
                    NrbfDecimal{"79228162514264337593543950335"}, std::string("p"), int32_t(9), shared,
                    shared, NrbfNull{}, objectsRef, itemsRef, stringsRef, intsRef, pointsRef, system}};
    g.root = root.node;
    return g;
}

TEST(NrbfGraph, EveryRecordRoundTrips) {
    const NrbfGraph g = EveryRecord();
    auto bytes = NrbfWriter::Write(g);
    ASSERT_TRUE(bytes.Ok()) << bytes.Error();
    auto back = NrbfReader::Read(bytes.Value());
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(Text(back.Value()), Text(g));

    const Bytes& b = bytes.Value();
    // Counts are little-endian: 0x2C 0x01 0x00 0x00 is 0x012C, which is 300 and too large for the
    // one-byte count used for two nulls.
    EXPECT_TRUE(Contains(b, {0x0D, 0x02})) << "ObjectNullMultiple256 for two nulls";
    EXPECT_TRUE(Contains(b, {0x0E, 0x2C, 0x01, 0x00, 0x00})) << "ObjectNullMultiple for 300 nulls";
    EXPECT_TRUE(Contains(b, {0x08, 0x08, 0x09, 0x00, 0x00, 0x00})) << "MemberPrimitiveTyped Int32 9";
    EXPECT_TRUE(Contains(b, {0x0F})) << "ArraySinglePrimitive";
    // The stream opens with the header record, type 0, and closes with the end record, type 11.
    EXPECT_EQ(b.front(), 0x00);
    EXPECT_EQ(b.back(), 0x0B);
}

TEST(NrbfGraph, SharedNodesAreWrittenOnceAndValueTypesInline) {
    const NrbfGraph g = EveryRecord();
    auto back = NrbfReader::Read(NrbfWriter::Write(g).Value());
    ASSERT_TRUE(back.Ok()) << back.Error();
    const NrbfGraph& r = back.Value();
    const NrbfObject& root = std::get<NrbfObject>(r.nodes[r.root]);
    // Two equal references mean the same node, so the shared item was not duplicated.
    EXPECT_EQ(std::get<NrbfRef>(*root.Member("first")), std::get<NrbfRef>(*root.Member("again")));
    const auto& points = r.ArrayAt(*root.Member("points"))->items;
    // Both slots referred to one node in the graph that was written; reading gives them separate
    // nodes.
    EXPECT_NE(std::get<NrbfRef>(points[0]), std::get<NrbfRef>(points[1])) << "a struct is copied at each use";
    EXPECT_TRUE(r.ObjectAt(points[0])->cls->valueType);
}

TEST(NrbfGraph, SameGraphSameBytes) {
    // The two graphs are built separately and their class descriptions lie at different addresses,
    // so the output must not depend on pointers.
    EXPECT_EQ(NrbfWriter::Write(EveryRecord()).Value(), NrbfWriter::Write(EveryRecord()).Value());
}

TEST(NrbfGraph, AReusedBufferHoldsOnlyTheNewStream) {
    const Bytes expected = NrbfWriter::Write(EveryRecord()).Value();
    // Starts at twice the needed size and full of 0xEE, so a writer that did not cut the buffer
    // down would leave a visible tail.
    Bytes buffer(expected.size() * 2, 0xEE);
    EXPECT_EQ(NrbfWriter::WriteInto(EveryRecord(), buffer), "");
    EXPECT_EQ(buffer, expected);
    NrbfGraph broken = EveryRecord();
    broken.root = 12345;
    // Both entry points must report the same text. What the buffer holds after a failure is not
    // checked.
    EXPECT_EQ(NrbfWriter::WriteInto(broken, buffer), NrbfWriter::Write(broken).Error());
}

TEST(NrbfGraph, ClassWithIdOnlyForTheSameMembers) {
    NrbfGraph g;
    auto a1 = Class("G.A", {{"x", NrbfType::Primitive(NrbfPrimitive::Int32)}});
    // Same name and library as a1, but x is 8 bytes wide instead of 4. Reusing the first
    // description would make the reader lose its place in the stream.
    auto a2 = Class("G.A", {{"x", NrbfType::Primitive(NrbfPrimitive::Int64)}});
    const NrbfRef one = g.Add(NrbfObject{a1, {int32_t(1)}});
    const NrbfRef two = g.Add(NrbfObject{a1, {int32_t(2)}});
    const NrbfRef three = g.Add(NrbfObject{a2, {int64_t(3)}});
    g.root = g.Add(NrbfArray{NrbfType::Class("G.A", LIB), {one, two, three}}).node;
    const Bytes b = NrbfWriter::Write(g).Value();
    // A full record is the type byte 5, a four-byte id, then the name with its length 3 in front.
    EXPECT_TRUE(Contains(b, {0x05, 0x03, 0x00, 0x00, 0x00, 0x03, 'G', '.', 'A'})) << "full record for id 3";
    EXPECT_TRUE(Contains(b, {0x05, 0x05, 0x00, 0x00, 0x00, 0x03, 'G', '.', 'A'})) << "full record for id 5";
    // The second object repeats no names: type byte 1, its own id 4, and id 3 as the object whose
    // class it shares.
    EXPECT_TRUE(Contains(b, {0x01, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00})) << "ClassWithId 4 -> 3";
    auto back = NrbfReader::Read(b);
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(Text(back.Value()), Text(g));
}

TEST(NrbfGraph, WriterRejectsInconsistentGraphs) {
    struct Case {
        const char* what;
        std::function<void(NrbfGraph&)> spoil;
    };
    // Returns a reference into the node table, which adding a node may move, so each use fetches
    // it again.
    auto root = [](NrbfGraph& g) -> NrbfObject& { return std::get<NrbfObject>(g.nodes[g.root]); };
    // Indexes follow the member list of G.Root: 1 is i, 6 is m, 7 is s, 8 is boxed and 9 is first.
    // Removing the last value leaves 17 values for 18 members.
    const std::vector<Case> cases = {
        {"primitive of another type", [&](NrbfGraph& g) { root(g).values[1] = int64_t(1); }},
        {"string in a class member", [&](NrbfGraph& g) { root(g).values[9] = std::string("x"); }},
        {"dangling reference", [&](NrbfGraph& g) { root(g).values[9] = NrbfRef{999}; }},
        {"value count", [&](NrbfGraph& g) { root(g).values.pop_back(); }},
        {"bad UTF-8", [&](NrbfGraph& g) { root(g).values[7] = std::string("\xFF"); }},
        {"bad decimal", [&](NrbfGraph& g) { root(g).values[6] = NrbfDecimal{"1.2.3"}; }},
        {"value type containing itself",
         [&](NrbfGraph& g) {
             // Structs are written in place, so one that holds itself would never end. The node is
             // added empty because its own reference is not known before Add. It goes into boxed,
             // which is declared as Object, so the refusal does not come from a type mismatch.
             auto self = Class("G.Self", {{"inner", NrbfType::Class("G.Self", LIB)}}, true);
             const NrbfRef loop = g.Add(NrbfObject{self, {}});
             std::get<NrbfObject>(g.nodes[loop.node]).values = {loop};
             root(g).values[8] = loop;
         }},
        {"missing root", [](NrbfGraph& g) { g.root = 12345; }},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case, so one fault cannot hide another.
        NrbfGraph g = EveryRecord();
        c.spoil(g);
        auto bytes = NrbfWriter::Write(g);
        EXPECT_FALSE(bytes.Ok()) << c.what;
        EXPECT_FALSE(bytes.Error().empty()) << c.what;
    }
}

} // namespace
