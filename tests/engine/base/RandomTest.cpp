/*
 * Tests three generators. LegacyRandom must reproduce a reference sequence exactly, Random is the
 * shared generator for game draws and can be seeded or scripted, and RandomGenerator is a
 * standalone seeded object. Many tests depend on how many draws a call uses, because one draw too
 * many shifts the results that follow. Random's state outlives a test, so each test seeds it or
 * sets a source first.
 */
#include "engine/base/Random.h"
#include "engine/base/Log.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace eng {
namespace {

// Golden values printed by the reference platform's System.Random (mono) for these seeds: five Next(), five
// Next(100), five Next(-50, 50), three Next(int.MinValue, int.MaxValue), three NextDouble(), in that order.
struct Golden {
    int32_t seed;
    int32_t next[5];
    int32_t next100[5];
    int32_t range[5];
    int32_t large[3];
    double doubles[3];
};

// INT32_MIN has no positive counterpart in int32_t. Its row differs from that of seed 0 in just
// three values, such as the third Next(), 1649316172 against 1649316166, so a mix-up of the two is
// easy to miss.
const Golden GOLDEN[] = {
    {0,
     {1559595546, 1755192844, 1649316166, 1198642031, 442452829},
     {55, 90, 44, 97, 27},
     {-21, -4, 13, -4, 48},
     {65212615, -2137491582, 675580730},
     {0.84805178309234408, 0.99190217535565706, 0.032625198379450104}},
    {1,
     {534011718, 237820880, 1002897798, 1657007234, 1412011072},
     {43, 35, 94, 10, 64},
     {-48, -26, -18, 48, 18},
     {1406361027, -1321446351, 1507096883},
     {0.09338848064345702, 0.16090718571138904, 0.38197107770572003}},
    {42,
     {1434747710, 302596119, 269548474, 1122627734, 361709742},
     {26, 72, 51, 17, 76},
     {-27, -25, 0, -18, -12},
     {558871097, 75846582, 1239520804},
     {0.15219308023908784, 0.090112610296398679, 0.7051521300827861}},
    {-7,
     {822959691, 1871007331, 1419354884, 112231158, 786909589},
     {67, 4, 95, 84, 85},
     {-6, 43, -6, -39, 38},
     {863316911, -720142259, -53742863},
     {0.56540866595013473, 0.17493724784578069, 0.47804635366333942}},
    {INT32_MIN,
     {1559595546, 1755192844, 1649316172, 1198642031, 442452829},
     {55, 90, 44, 97, 27},
     {-21, -4, 13, -4, 48},
     {65212615, -2137491582, 675580700},
     {0.84805178309234408, 0.99190217535565706, 0.032625194654159806}},
};

TEST(LegacyRandom, MatchesTheReferenceGeneratorBitForBit) {
    for (const Golden& g : GOLDEN) {
        SCOPED_TRACE(g.seed);
        // One generator runs through all the arrays without reseeding, so the loops must keep this
        // order. A call that used the wrong number of draws would also break the checks after it.
        LegacyRandom r(g.seed);
        for (int32_t v : g.next)
            EXPECT_EQ(r.Next(), v);
        for (int32_t v : g.next100)
            EXPECT_EQ(r.Next(100), v);
        for (int32_t v : g.range)
            EXPECT_EQ(r.Next(-50, 50), v);
        for (int32_t v : g.large)
            EXPECT_EQ(r.Next(INT32_MIN, INT32_MAX), v);
        for (double v : g.doubles)
            EXPECT_EQ(r.NextDouble(), v);
    }
}

TEST(LegacyRandom, EdgeBounds) {
    // Reference: seed 5, Next(0) = 0, Next(7, 7) = 7, then Next() = 564707973 (both edge calls still draw).
    LegacyRandom r(5);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(7, 7), 7);
    EXPECT_EQ(r.Next(), 564707973);

    LogCapture capture;
    LegacyRandom bad(1);
    // Invalid bounds do not throw: a negative maximum gives 0, a reversed range gives its lower
    // bound, and each logs an error.
    EXPECT_EQ(bad.Next(-1), 0);
    EXPECT_EQ(bad.Next(5, 4), 5);
    EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST(Random, SameSeedSameDraws) {
    // Ints and floats both convert to double without loss, so one vector can compare all four
    // kinds of draw exactly.
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(Random::Range(0, 1000));
            out.push_back(Random::RangeInclusive(-5, 5));
            out.push_back(Random::Range(1.0f, 2.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    Random::Seed(1234);
    auto first = draw();
    Random::Seed(1234);
    EXPECT_EQ(draw(), first);
    Random::Seed(1235);
    EXPECT_NE(draw(), first);
}

TEST(Random, RangesStayInBoundsAndReachBothEnds) {
    Random::Seed(99);
    std::set<int> exclusive, inclusive;
    // With 2000 draws over four or five values, missing one is practically impossible, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        int e = Random::Range(3, 7);
        ASSERT_GE(e, 3);
        ASSERT_LT(e, 7);
        exclusive.insert(e);
        int n = Random::RangeInclusive(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, 7);
        inclusive.insert(n);
        float f = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(exclusive, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(inclusive, (std::set<int>{3, 4, 5, 6, 7}));
    // Whole int range without overflow.
    for (int i = 0; i < 100; ++i) {
        // This range has 2^32 values, one more than a uint32_t can count. Any int is a valid
        // result, so there is nothing to assert.
        int w = Random::RangeInclusive(INT_MIN, INT_MAX);
        (void)w;
        // The upper bound is exclusive, so INT_MAX itself must not appear.
        int x = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(x, INT_MAX);
    }
}

TEST(Random, ScriptedSourceMapsDrawsToBothEnds) {
    // The smallest and largest raw draws alternate, followed by the exact middle.
    std::vector<uint32_t> script = {0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0x80000000u};
    size_t next = 0;
    // The source refers to local variables, so it must not be called after this test returns.
    Random::SetSource([&] { return script[next++ % script.size()]; });
    EXPECT_EQ(Random::Range(10, 20), 10);
    // The largest raw draw gives 19 because 20 is excluded; the inclusive form below reaches 20.
    EXPECT_EQ(Random::Range(10, 20), 19);
    EXPECT_EQ(Random::RangeInclusive(10, 20), 10);
    EXPECT_EQ(Random::RangeInclusive(10, 20), 20);
    EXPECT_EQ(Random::Value(), 0.0f);
    // Value includes both of its ends, so the largest draw gives exactly 1.
    EXPECT_EQ(Random::Value(), 1.0f);
    // 0x80000000 is half of 2^32, and 0 + 0.5 * 4 = 2.
    EXPECT_EQ(Random::Range(0.0f, 4.0f), 2.0f);
    // Empty or reversed ranges give the lower bound and still use one draw each.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::RangeInclusive(5, 1), 5);
    // Seven draws went through the script once and the three calls above wrapped around to its
    // start, which makes ten.
    EXPECT_EQ(next, 10u);
    Random::Seed(1);
}

TEST(Random, EngineStreamsNeverShiftGameDraws) {
    Random::Seed(77);
    std::vector<int> plain;
    for (int i = 0; i < 10; ++i)
        plain.push_back(Random::Range(0, 1 << 30));

    Random::Seed(77);
    std::vector<int> interleaved;
    for (int i = 0; i < 10; ++i) {
        // These streams keep their own state. If either one shared the game's generator, the next
        // Range would return a later value than in the plain run.
        Random::Internal(RandomStream::Particles).Value();
        Random::Internal(RandomStream::Guid).NextUInt32();
        interleaved.push_back(Random::Range(0, 1 << 30));
    }
    EXPECT_EQ(interleaved, plain);
}

TEST(RandomGenerator, SeededSequenceIsStable) {
    // Equal seeds must agree at every step, while the neighbouring seed 6 must differ at each of
    // the ten.
    RandomGenerator a(5), b(5), c(6);
    for (int i = 0; i < 10; ++i) {
        uint32_t x = a.NextUInt32();
        EXPECT_EQ(x, b.NextUInt32());
        EXPECT_NE(x, c.NextUInt32());
    }
}

} // namespace
} // namespace eng
