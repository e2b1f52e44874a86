/*
 * Checks the conversion between C++ objects and the binary stream that class descriptors drive,
 * with the fixture's Root as the sample. Most data goes through NrbfSerialize and NrbfDeserialize;
 * tests that need a stream the fixture itself would not give build the graph between the two, edit
 * it and pass it to NrbfWriter. Results are compared as bytes, as fixture::Describe text or node
 * by node. Two reference files tie the format to the framework: one must be matched byte for byte,
 * the other must be readable.
 */
#include "engine/serial/NrbfClass.h"
#include "tests/engine/serial/NrbfFixture.h"
#include "tests/engine/serial/NrbfTestUtil.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using eng::NrbfGraph;
using eng::NrbfNull;
using eng::NrbfObject;
using eng::NrbfPrimitive;
using eng::NrbfRef;
using eng::NrbfType;
using eng::NrbfValue;
using fixture::Root;
using nrbf_test::DataFile;

// Uses EXPECT because ASSERT needs a function that returns void. A failure is recorded and gives
// an empty vector, so the caller's comparison still runs.
std::vector<uint8_t> Save(const Root& r) {
    auto bytes = eng::NrbfSerialize(r);
    EXPECT_TRUE(bytes.Ok()) << bytes.Error();
    return bytes.Ok() ? bytes.Value() : std::vector<uint8_t>{};
}

// Converts anew on each call, so a test may edit its graph without affecting the others.
NrbfGraph FixtureGraph() {
    return Root::NrbfDescribe().ToGraph(fixture::MakeFixture()).Value();
}

// The number of nodes a conversion into an empty graph makes, used as the measure for a reused
// one.
size_t FreshNodeCount(const Root& r) {
    return Root::NrbfDescribe().ToGraph(r).Value().nodes.size();
}

/// Writes an edited graph and reads it back as the fixture's root class.
eng::SerialResult<Root> ThroughStream(const NrbfGraph& g) {
    auto bytes = eng::NrbfWriter::Write(g);
    EXPECT_TRUE(bytes.Ok()) << bytes.Error();
    return eng::NrbfDeserialize<Root>(bytes.Value());
}

void ExpectFixtureContent(const Root& r) {
    EXPECT_EQ(fixture::Describe(r), fixture::Describe(fixture::MakeFixture()));
    // The pointers are dereferenced below, so a null has to end this helper here. ASSERT leaves
    // the helper but not the test that called it.
    ASSERT_TRUE(r.sharedA);
    EXPECT_EQ(r.sharedA, r.sharedB);
    EXPECT_EQ(r.sharedA, r.items.at(0));
    EXPECT_EQ(r.sharedA, r.byId.at(6));
    EXPECT_EQ(r.sharedA->readHooks, 1) << "a shared object is read once";
    EXPECT_EQ(r.item.readHooks, 1);
    EXPECT_TRUE(r.readHook);
    EXPECT_EQ(r.unsaved, 99) << "fields outside the descriptor keep their constructor value";
}

TEST(NrbfClass, RoundTripKeepsEveryValueAndSharing) {
    auto back = eng::NrbfDeserialize<Root>(Save(fixture::MakeFixture()));
    ASSERT_TRUE(back.Ok()) << back.Error();
    ExpectFixtureContent(back.Value());
}

TEST(NrbfClass, ResaveIsByteIdentical) {
    const auto first = Save(fixture::MakeFixture());
    EXPECT_EQ(Save(fixture::MakeFixture()), first);
    auto back = eng::NrbfDeserialize<Root>(first);
    ASSERT_TRUE(back.Ok()) << back.Error();
    // This save starts from objects that were read, so list capacities, versions and object order
    // must follow from the content and not from how the objects were built.
    EXPECT_EQ(Save(back.Value()), first);
}

// data/fixture.bin is this writer's stream of the fixture, checked with the framework's own reader
// (FixtureGen.cs "check": same values, same sharing). A change here needs that check again.
TEST(NrbfClass, WritesTheCheckedReferenceStream) {
    const auto golden = DataFile("fixture.bin");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Save(fixture::MakeFixture()), golden);
}

TEST(NrbfClass, ReadsTheFrameworksOwnStream) {
    const auto theirs = DataFile("mono_fixture.bin");
    ASSERT_FALSE(theirs.empty());
    auto back = eng::NrbfDeserialize<Root>(theirs);
    ASSERT_TRUE(back.Ok()) << back.Error();
    // The content is compared and not the bytes: the framework's stream may lay out the same
    // objects differently.
    ExpectFixtureContent(back.Value());
}

TEST(NrbfClass, CollectionsUseTheFrameworkLayout) {
    NrbfGraph g = FixtureGraph();
    auto member = [&](const NrbfValue& owner, const std::string& name) -> const NrbfValue& {
        // Dereferences the result directly, so the name must exist; a member that may be absent is
        // looked up with Member() and compared with nullptr, as for KeyValuePairs. The reference
        // points into g, which must not change while it is held.
        return *g.ObjectAt(owner)->Member(name);
    };
    const NrbfValue& numbers = nrbf_test::RootValue(g, "numbers");
    EXPECT_EQ(g.ObjectAt(numbers)->cls->name,
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, "
              "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    EXPECT_EQ(g.ArrayAt(member(numbers, "_items"))->items.size(), 8u) << "5 additions leave capacity 8";
    // The version counts changes, here one for each of the five additions.
    EXPECT_EQ(std::get<int32_t>(member(numbers, "_version")), 5);

    const NrbfValue& history = nrbf_test::RootValue(g, "history");
    EXPECT_EQ(g.ObjectAt(history)->cls->library, eng::NRBF_SYSTEM);
    const auto& stack = g.ArrayAt(member(history, "_array"))->items;
    // Three strings sit in a capacity of 4. The bottom of the stack is slot 0 and the unused slot
    // 3 is null.
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(std::get<std::string>(stack[0]), "bottom");
    EXPECT_TRUE(std::holds_alternative<NrbfNull>(stack[3]));

    const NrbfValue& points = nrbf_test::RootValue(g, "pointList");
    const auto& slots = g.ArrayAt(member(points, "_items"))->items;
    // pointList holds one point, so slots 1 to 3 are spare. A struct slot cannot be null and needs
    // an object of zeros.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(std::get<int32_t>(*g.ObjectAt(slots[3])->Member("x")), 0) << "spare struct slots hold defaults";

    const NrbfValue& counts = nrbf_test::RootValue(g, "counts");
    const NrbfValue& empty = nrbf_test::RootValue(g, "emptyCounts");
    // Four entries need 7 buckets, as in the table of the next test.
    EXPECT_EQ(std::get<int32_t>(member(counts, "HashSize")), 7);
    EXPECT_EQ(std::get<int32_t>(member(empty, "HashSize")), 0);
    EXPECT_EQ(g.ObjectAt(empty)->Member("KeyValuePairs"), nullptr) << "no pair array when empty";
    EXPECT_EQ(member(counts, "Comparer"), member(empty, "Comparer")) << "one comparer object per key type";
    EXPECT_EQ(
        g.ObjectAt(member(counts, "Comparer"))->cls->name,
        "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    // Enum keys use another comparer class than strings, and its name carries the enum's own
    // library.
    EXPECT_EQ(g.ObjectAt(member(nrbf_test::RootValue(g, "byColor"), "Comparer"))->cls->name,
              "System.Collections.Generic.EnumEqualityComparer`1[[Fixture.Color, " + fixture::LIBRARY + "]]");
}

TEST(NrbfClass, GrowthFollowsTheFramework) {
    // Bucket counts observed in the framework's Dictionary after n additions.
    const std::vector<std::pair<int32_t, int32_t>> hash = {{0, 0},     {1, 3},     {3, 3},      {4, 7},
                                                           {8, 17},    {18, 37},   {38, 89},    {90, 197},
                                                           {198, 431}, {432, 919}, {920, 1931}, {1932, 4049}};
    // Most steps sit at the first count that no longer fits: 7 buckets hold 7 entries, and the 8th
    // makes the table grow to 17, a prime above twice the old size.
    for (auto [n, size] : hash)
        EXPECT_EQ(eng::NrbfDictionaryHashSize(n), size) << n;
    // Capacity starts at 4 and doubles when full, so 5 elements need 8 and 9 need 16.
    const std::vector<std::pair<size_t, size_t>> capacity = {{0, 0}, {1, 4},  {4, 4},
                                                             {5, 8}, {9, 16}, {17, 32}};
    for (auto [n, c] : capacity)
        EXPECT_EQ(eng::NrbfCollectionCapacity(n), c) << n;
}

TEST(NrbfClass, AbsentMembersAreZeroAndUnknownOnesSkipped) {
    NrbfGraph g = FixtureGraph();
    nrbf_test::EditRoot(g, [](eng::NrbfClassInfo& cls, std::vector<NrbfValue>& values) {
        // Members and values are parallel lists, so both lose the same index here and both gain an
        // entry below. The writer refuses an object whose counts differ.
        const auto lives = size_t(cls.MemberIndex("lives"));
        cls.members.erase(cls.members.begin() + long(lives));
        values.erase(values.begin() + long(lives));
        cls.members.push_back({"addedLater", NrbfType::String()});
        values.emplace_back(std::in_place_type<std::string>, "ignored");
    });
    auto back = ThroughStream(g);
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value().lives, 0) << "absent, so zero rather than the constructor's 3";
    // A member after the changed layout still reads correctly, so values are matched by name and
    // not by position.
    EXPECT_EQ(back.Value().small, -42);
}

TEST(NrbfClass, MemberOfAnotherDeclaredTypeKeepsItsZero) {
    NrbfGraph g = FixtureGraph();
    nrbf_test::EditRoot(g, [](eng::NrbfClassInfo& cls, std::vector<NrbfValue>& values) {
        const auto small = size_t(cls.MemberIndex("small"));
        // The declared type changes together with the value, because the writer rejects a value
        // that does not fit its member.
        cls.members[small].type = NrbfType::Primitive(NrbfPrimitive::Int64);
        values[small] = int64_t(-42);
        const auto nick = size_t(cls.MemberIndex("nick"));
        cls.members[nick].type = NrbfType::String();
        values[nick] = std::string("not a PrefValue");
    });
    auto back = ThroughStream(g);
    ASSERT_TRUE(back.Ok()) << back.Error();
    // -42 would fit an int32, but a member declared with another type is not converted; it is
    // skipped and the field stays zero.
    EXPECT_EQ(back.Value().small, 0);
    EXPECT_EQ(back.Value().nick._value, "");
    EXPECT_EQ(back.Value().big, -9876543210123);
}

TEST(NrbfClass, NullWhereAnObjectIsRequiredReadsAsDefault) {
    NrbfGraph g = FixtureGraph();
    // The names cover classes, collections, wrappers, a struct, an enum and a string. The
    // shared_ptr members are not listed, since null is an ordinary value for them.
    for (const char* m : {"item", "items", "numbers", "history", "counts", "byId", "gold", "nick", "sort",
                          "text", "intArray", "point", "color"}) {
        nrbf_test::SetRootValue(g, m, NrbfNull{});
    }
    auto back = ThroughStream(g);
    ASSERT_TRUE(back.Ok()) << back.Error();
    const Root& r = back.Value();
    EXPECT_EQ(r.item.id, 0);
    EXPECT_EQ(r.item.readHooks, 0) << "a default object was not read";
    EXPECT_TRUE(r.items.empty() && r.numbers.empty() && r.history.empty() && r.intArray.empty());
    EXPECT_TRUE(r.counts.empty() && r.byId.empty());
    EXPECT_EQ(r.gold._value, 0);
    EXPECT_EQ(r.sort._value, fixture::Color::Red);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.point, fixture::Point{});
}

TEST(NrbfClass, WriterRefusesWhatTheReaderWouldReject) {
    struct Case {
        const char* what;
        std::function<void(Root&)> spoil;
        const char* error;
    };
    // The second text is invalid because \xC3 opens a two-byte UTF-8 sequence and \x28 cannot
    // continue it. The third makes a loop of two items, sharedA and its next.
    const std::vector<Case> cases = {
        {"decimal text", [](Root& r) { r.money.text = "1e5"; }, "invalid decimal text"},
        {"UTF-8", [](Root& r) { r.item.name = "bad \xC3\x28"; }, "not valid UTF-8"},
        {"cycle", [](Root& r) { r.sharedA->next->next = r.sharedA; }, "reference cycle"},
        {"depth",
         [](Root& r) {
             // Starts at the item after sharedA and hangs 70 more behind it, which passes the
             // limit of 64 named in the message.
             auto tail = r.sharedA->next;
             for (int i = 0; i < 70; ++i) {
                 tail->next = fixture::MakeItem(i, "chain", fixture::Color::Red);
                 tail = tail->next;
             }
         },
         "deeper than 64"},
    };
    for (const Case& c : cases) {
        Root r = fixture::MakeFixture();
        c.spoil(r);
        auto bytes = eng::NrbfSerialize(r);
        ASSERT_FALSE(bytes.Ok()) << c.what;
        EXPECT_NE(bytes.Error().find(c.error), std::string::npos) << c.what << ": " << bytes.Error();
        // Items that point at each other through shared_ptr would outlive r. In the first two
        // cases the pointer is already null, and in the depth case this drops the added chain.
        r.sharedA->next->next.reset(); // break the cycle
    }
}

// A record saved again and again is converted into the graph of its last save: whatever that graph held
// (more nodes, other node kinds in a slot, longer texts, a conversion that failed half way) must not show in
// the new stream.
TEST(NrbfClass, ConvertingIntoAnEarlierGraphGivesTheFreshStream) {
    const Root full = fixture::MakeFixture();
    Root crowded = fixture::MakeFixture();
    crowded.items = {fixture::MakeItem(2, "two", fixture::Color::Red), crowded.sharedA,
                     fixture::MakeItem(3, "three", fixture::Color::Blue), crowded.sharedA};
    // The copy shares its items with crowded, which does no harm because conversion reads them.
    // Cutting the list to one leaves the earlier graph with nodes that have to go.
    Root fewer = crowded;
    fewer.items.resize(1);
    Root shrunk = fixture::MakeFixture();
    shrunk.text = "short";
    shrunk.item.tags.clear();
    shrunk.sharedA = shrunk.sharedB = nullptr;
    shrunk.items = {fixture::MakeItem(1, "one", fixture::Color::Red)};
    shrunk.counts.clear();
    // The item is shared between the list and the map, so a reference now stands where the earlier
    // graph had other nodes.
    shrunk.byId = {{1, shrunk.items[0]}};
    shrunk.names = {"a much longer name than any before"};
    Root spoiled = fixture::MakeFixture();
    spoiled.pointList = {{9, 9}};
    // The bad decimal makes the first conversion return an error and leaves the graph in whatever
    // state it had reached.
    spoiled.money.text = "1e5";
    struct Case {
        const char* what;
        const Root* earlier;
        const Root* now;
    };
    // A default Root: null pointers and empty collections, though lives is still 3.
    const Root empty;
    const std::vector<Case> cases = {
        {"fewer items", &crowded, &fewer},
        {"shrunk", &crowded, &shrunk},
        {"emptied", &full, &empty},
        {"grown", &empty, &full},
        {"regrown", &shrunk, &full},
        {"same again", &full, &full},
        {"after a failure", &spoiled, &shrunk},
    };
    for (const Case& c : cases) {
        NrbfGraph g;
        const std::string first = Root::NrbfDescribe().ToGraphInto(*c.earlier, g);
        // The first conversion must fail for spoiled and succeed for the other cases.
        EXPECT_EQ(first.empty(), c.earlier != &spoiled) << c.what << ": " << first;
        ASSERT_EQ(Root::NrbfDescribe().ToGraphInto(*c.now, g), "") << c.what;
        auto bytes = eng::NrbfWriter::Write(g);
        ASSERT_TRUE(bytes.Ok()) << c.what << ": " << bytes.Error();
        EXPECT_EQ(bytes.Value(), Save(*c.now)) << c.what;
        // Nodes that the root no longer reaches could go unnoticed in the bytes, so the count is
        // compared too.
        EXPECT_EQ(g.nodes.size(), FreshNodeCount(*c.now))
            << c.what << ": nodes of the earlier graph left over";
    }
}

TEST(NrbfClass, WorksFromManyThreads) {
    // This save builds the descriptors before the threads start; the threads then share them,
    // while each builds its own Root.
    const auto expected = Save(fixture::MakeFixture());
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                auto bytes = eng::NrbfSerialize(fixture::MakeFixture());
                // Failure("") stands in for the read when the write failed, so Value() is called
                // on successful results only.
                auto back = bytes.Ok() ? eng::NrbfDeserialize<Root>(bytes.Value())
                                       : eng::SerialResult<Root>::Failure("");
                if (!bytes.Ok() || bytes.Value() != expected || !back.Ok() || back.Value().small != -42) {
                    ++failures[size_t(t)];
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

} // namespace
