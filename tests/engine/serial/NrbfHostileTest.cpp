/*
 * Feeds the NRBF reader and the deserializer input they must refuse, and mostly checks that the
 * error text names the reason as well. Damage comes in two kinds: raw bytes put together with the
 * Stream builder, and the fixture's own object graph, altered in memory and written out again as a
 * well-formed stream. The remaining tests add bytes to valid streams, cut the reference file short
 * at each length, and ask for the wrong root class. Where a test damages a valid stream, it first
 * checks that the undamaged one is accepted, or that the altered graph can be written.
 */
#include "engine/serial/NrbfClass.h"
#include "tests/engine/serial/NrbfFixture.h"
#include "tests/engine/serial/NrbfTestUtil.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace eng;
using Bytes = std::vector<uint8_t>;
using fixture::Root;

/// Raw record bytes for streams no writer would produce.
class Stream {
public:
    Stream& U8(uint8_t v) {
        _b.push_back(v);
        return *this;
    }
    Stream& I32(int32_t v) {
        // Lowest byte first. The cast to unsigned comes before the shift, so negative ids and
        // lengths keep their two's complement bits: -2 becomes FE FF FF FF.
        for (int i = 0; i < 4; ++i)
            _b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Writes a one-byte length prefix, which is correct up to 127 bytes. From 128 on, the high bit
    // would mean that another length byte follows, so longer or broken prefixes have to be written
    // with Raw.
    Stream& Str(const std::string& s) {
        U8(uint8_t(s.size()));
        _b.insert(_b.end(), s.begin(), s.end());
        return *this;
    }
    Stream& Raw(std::initializer_list<uint8_t> bytes) {
        _b.insert(_b.end(), bytes);
        return *this;
    }
    // Record type 0, root id, header id -1, major and minor version. The defaults give an
    // acceptable header; cases change the root id or the major version to spoil it.
    Stream& Header(int32_t root = 1, int32_t major = 1) { return U8(0).I32(root).I32(-1).I32(major).I32(0); }
    Stream& Library(int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    /// A system class record with one member of the given binary type (plus its additional bytes).
    Stream& OneMemberClass(int32_t id, const std::string& member, std::initializer_list<uint8_t> type) {
        // Record type 4 has no library id after the member types. The member's value is not
        // written here: the caller appends it, or leaves it out on purpose.
        U8(4).I32(id).Str("A").I32(1).Str(member);
        return Raw(type);
    }
    Stream& End() { return U8(11); }
    // Moves the buffer out, so this must be the last call on a stream. Returning by value also
    // lets a chain that began on a temporary Stream be returned.
    Bytes Take() { return std::move(_b); }

private:
    Bytes _b;
};

/// The smallest valid stream: a system class with no members.
Bytes Minimal() {
    return Stream().Header().U8(4).I32(1).Str("A").I32(0).End().Take();
}

/// 100 value types, each inline in the previous one.
Bytes DeepNesting() {
    Stream s;
    // Class N has one member, "inner", whose declared type (binary type 4) is N itself in library
    // 2. The trailing 2 is the class's own library id, and the value of "inner" comes next.
    s.Header().Library(2, "L").U8(5).I32(1).Str("N").I32(1).Str("inner").U8(4).Str("N").I32(2).I32(2);
    // Record type 1 reuses the layout of object 1, so each round supplies the "inner" value that
    // the previous object still waits for. The ids run from -2 to -101 and do not collide.
    for (int i = 0; i < 100; ++i)
        s.U8(1).I32(-2 - i).I32(1);
    // A null record (10) fills the innermost member, so the depth of 100, above the limit of 64,
    // is what is wrong with the stream.
    return s.U8(10).End().Take();
}

TEST(NrbfHostile, MalformedStreamsAreRejected) {
    // The error is a fragment to be found in the full message, so wording around it can change
    // without breaking a case.
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    // Many cases stop right after the bad field, so the expected error must come up before the
    // reader misses the rest. The length bytes FF FF FF FF 07 decode to 0x7FFFFFFF, a legal length
    // far beyond the data; with 7F as the fifth byte the value needs more than 32 bits, so the
    // prefix itself is wrong. C0 AF is an overlong form of "/", and ED A0 80 encodes the surrogate
    // U+D800.
    const std::vector<Case> cases = {
        {"empty", {}, "stream ends early"},
        {"no header", Stream().End().Take(), "no serialization header"},
        {"format version", Stream().Header(1, 2).End().Take(), "unsupported format version"},
        {"root id 0", Stream().Header(0).End().Take(), "root id 0"},
        {"huge string length", Stream().Header().U8(12).I32(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).Take(),
         "runs past the end"},
        {"length prefix too long", Stream().Header().U8(12).I32(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).Take(),
         "bad string length prefix"},
        {"bad UTF-8", Stream().Header().Library(2, "L\xC0\xAF").End().Take(), "not valid UTF-8"},
        {"surrogate in UTF-8", Stream().Header().Library(2, "\xED\xA0\x80").End().Take(), "not valid UTF-8"},
        {"huge primitive array", Stream().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).Take(),
         "runs past the end"},
        {"huge string array", Stream().Header().U8(17).I32(1).I32(0x7FFFFFF0).Take(), "runs past the end"},
        {"huge object array", Stream().Header().U8(7).I32(1).U8(0).I32(1).I32(0x7FFFFFF0).U8(1).Take(),
         "runs past the end"},
        {"huge member count", Stream().Header().U8(4).I32(1).Str("A").I32(0x7FFFFFFF).Take(), "member count"},
        {"negative array length", Stream().Header().U8(17).I32(1).I32(-1).End().Take(),
         "negative array length"},
        {"duplicate id", Stream().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End().Take(),
         "duplicate object id"},
        {"object id 0", Stream().Header().U8(6).I32(0).Str("a").End().Take(), "object id 0"},
        {"dangling reference", Stream().Header().OneMemberClass(1, "s", {1}).U8(9).I32(42).End().Take(),
         "missing object id 42"},
        {"reference to id 0", Stream().Header().OneMemberClass(1, "s", {1}).U8(9).I32(0).End().Take(),
         "reference to id 0"},
        {"unknown library", Stream().Header().U8(5).I32(1).Str("A").I32(0).I32(9).End().Take(),
         "unknown library id 9"},
        {"duplicate library", Stream().Header().Library(2, "L").Library(2, "M").End().Take(),
         "duplicate library id"},
        {"unknown metadata", Stream().Header().U8(1).I32(1).I32(7).End().Take(), "not seen"},
        {"null run outside an array", Stream().Header().OneMemberClass(1, "s", {1}).U8(13).U8(2).End().Take(),
         "unexpected record type 13"},
        {"null run past the array", Stream().Header().U8(17).I32(1).I32(2).U8(13).U8(3).End().Take(),
         "bad null run"},
        {"unsupported primitive", Stream().Header().OneMemberClass(1, "t", {0, 13}).End().Take(),
         "unsupported primitive"},
        {"record without member types", Stream().Header().U8(3).I32(1).Take(), "without member types"},
        {"two-dimensional array", Stream().Header().U8(7).I32(1).U8(2).I32(2).Take(), "single-dimension"},
        {"duplicate member", Stream().Header().U8(4).I32(1).Str("A").I32(2).Str("m").Str("m").Take(),
         "duplicate member"},
        {"bad decimal", Stream().Header().OneMemberClass(1, "d", {0, 5}).Str("1e5").End().Take(),
         "invalid decimal text"},
        {"typed primitive in a string member",
         Stream().Header().OneMemberClass(1, "s", {1}).U8(8).U8(8).I32(1).End().Take(), "typed primitive"},
        {"missing root", Stream().Header(5).U8(4).I32(1).Str("A").I32(0).End().Take(), "root object missing"},
        {"deep nesting", DeepNesting(), "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        auto graph = NrbfReader::Read(c.bytes);
        // Stops the test at the first accepted stream, because the next line reads the error,
        // which needs a failed result.
        ASSERT_FALSE(graph.Ok()) << c.what;
        EXPECT_NE(graph.Error().find(c.error), std::string::npos) << c.what << ": " << graph.Error();
        // The same bytes must fail through the full path too; here the message is not compared.
        EXPECT_FALSE(NrbfDeserialize<Root>(c.bytes).Ok()) << c.what;
    }
}

TEST(NrbfHostile, TrailingBytesAreRejected) {
    // Shows that the stream is accepted as it is, so the failure below is due to the extra byte.
    ASSERT_TRUE(NrbfReader::Read(Minimal()).Ok());
    Bytes longer = Minimal();
    longer.push_back(0);
    auto graph = NrbfReader::Read(longer);
    ASSERT_FALSE(graph.Ok());
    EXPECT_NE(graph.Error().find("bytes after the end"), std::string::npos) << graph.Error();

    Bytes saved = nrbf_test::DataFile("fixture.bin");
    // 11 is the end record's type, so the file now has a second end record after its real one.
    saved.push_back(11);
    EXPECT_FALSE(NrbfDeserialize<Root>(saved).Ok());
}

TEST(NrbfHostile, EveryTruncationIsRejected) {
    const Bytes saved = nrbf_test::DataFile("fixture.bin");
    // DataFile returns an empty vector when the file cannot be opened. Checking that first keeps a
    // missing file from looking like a refused stream.
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(NrbfDeserialize<Root>(saved).Ok());
    // Runs from 0 bytes up to one byte short of the whole; the full length was accepted just
    // above.
    for (size_t n = 0; n < saved.size(); ++n) {
        auto r = NrbfDeserialize<Root>(std::span(saved).first(n));
        ASSERT_FALSE(r.Ok()) << "accepted the first " << n << " bytes";
        ASSERT_FALSE(r.Error().empty());
    }
}

/// Hostile object graphs: each is written as a well-formed stream, then read as the fixture.
TEST(NrbfHostile, GraphsThatDoNotFitTheClassesAreRejected) {
    struct Case {
        const char* what;
        std::function<void(NrbfGraph&)> spoil;
        const char* error;
    };
    // Follows the owner's reference to its node and returns the member's slot for writing; at()
    // throws if the index is out of range. The result refers into g.nodes, so take it after calls
    // to g.Add, not before.
    auto member = [](NrbfGraph& g, const NrbfValue& owner, const std::string& name) -> NrbfValue& {
        auto& obj = std::get<NrbfObject>(g.nodes[std::get<NrbfRef>(owner).node]);
        return obj.values.at(size_t(obj.cls->MemberIndex(name)));
    };
    auto array = [](NrbfGraph& g, const NrbfValue& v) -> NrbfArray& {
        return std::get<NrbfArray>(g.nodes[std::get<NrbfRef>(v).node]);
    };
    const std::vector<Case> cases = {
        {"unknown class in a list",
         [&](NrbfGraph& g) {
             auto evil =
                 std::make_shared<const NrbfClassInfo>(NrbfClassInfo{"Evil", fixture::LIBRARY, {}, false});
             NrbfValue items = member(g, nrbf_test::RootValue(g, "items"), "_items");
             // The right side of an assignment is evaluated first, so g.Add has finished before
             // array() takes its reference into the nodes.
             array(g, items).items[1] = g.Add(NrbfObject{evil, {}});
         },
         "expected an object of Fixture.Item, found Evil"},
        {"reference loop",
         [&](NrbfGraph& g) {
             const NrbfValue shared = nrbf_test::RootValue(g, "sharedA");
             // The object after the shared one now points back to it, which makes a loop of two
             // objects.
             member(g, member(g, shared, "next"), "next") = shared;
         },
         "reference cycle through Fixture.Item"},
        {"duplicate key",
         [&](NrbfGraph& g) {
             NrbfValue pairs = member(g, nrbf_test::RootValue(g, "counts"), "KeyValuePairs");
             // Relies on another pair of the fixture already having the key "a".
             member(g, array(g, pairs).items[1], "key") = std::string("a");
         },
         "duplicate dictionary key"},
        {"null key",
         [&](NrbfGraph& g) {
             NrbfValue pairs = member(g, nrbf_test::RootValue(g, "counts"), "KeyValuePairs");
             member(g, array(g, pairs).items[0], "key") = NrbfNull{};
         },
         "dictionary key is null"},
        {"list size beyond its items",
         [&](NrbfGraph& g) { member(g, nrbf_test::RootValue(g, "numbers"), "_size") = int32_t(9); },
         "does not fit its items"},
        {"list items of another type",
         [&](NrbfGraph& g) {
             NrbfValue items = member(g, nrbf_test::RootValue(g, "numbers"), "_items");
             NrbfArray& a = array(g, items);
             // The element type and the values change together, so the array stays consistent and
             // can be written; it just no longer matches a list of Int32.
             a.element = NrbfType::Primitive(NrbfPrimitive::Int64);
             for (auto& v : a.items)
                 v = int64_t(std::get<int32_t>(v));
         },
         "expected an array of System.Int32"},
        {"enum without value__",
         [&](NrbfGraph& g) {
             auto& color =
                 std::get<NrbfObject>(g.nodes[std::get<NrbfRef>(nrbf_test::RootValue(g, "color")).node]);
             // The class info is const and may be shared, so it is replaced, not edited. The name
             // stays the same, and the values are cleared to match the empty member list.
             color.cls = std::make_shared<const NrbfClassInfo>(
                 NrbfClassInfo{"Fixture.Color", fixture::LIBRARY, {}, true});
             color.values.clear();
         },
         "without value__"},
        {"chain deeper than 64",
         [&](NrbfGraph& g) {
             NrbfValue tail = member(g, nrbf_test::RootValue(g, "sharedA"), "next");
             // A copy, so it stays valid while g.Add extends the nodes in the loop.
             const NrbfObject last = std::get<NrbfObject>(g.nodes[std::get<NrbfRef>(tail).node]);
             for (int i = 0; i < 70; ++i) {
                 // Each new object is linked behind the current tail and becomes the tail itself.
                 // Seventy of them exceed the limit of 64 without forming a loop.
                 const NrbfValue next = g.Add(NrbfObject{last.cls, last.values});
                 member(g, tail, "next") = next;
                 tail = next;
             }
         },
         "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        // A fresh graph for each case, so one case's damage does not reach the next.
        NrbfGraph g = Root::NrbfDescribe().ToGraph(fixture::MakeFixture()).Value();
        c.spoil(g);
        auto bytes = NrbfWriter::Write(g);
        // The writer has to accept the altered graph; otherwise the case would not get as far as
        // the deserializer.
        ASSERT_TRUE(bytes.Ok()) << c.what << ": " << bytes.Error();
        auto r = NrbfDeserialize<Root>(bytes.Value());
        ASSERT_FALSE(r.Ok()) << c.what;
        EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.what << ": " << r.Error();
    }
}

TEST(NrbfHostile, WrongRootIsRejected) {
    // The item is a valid stream in itself, so the root's class is the one thing that does not
    // fit.
    auto item = NrbfSerialize(*fixture::MakeItem(1, "one", fixture::Color::Red));
    ASSERT_TRUE(item.Ok());
    auto r = NrbfDeserialize<Root>(item.Value());
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Error(), "root is Fixture.Item, expected Fixture.Root");
}

} // namespace
