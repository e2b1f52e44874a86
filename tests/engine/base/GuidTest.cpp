/*
 * Checks the text form of generated ids: 36 lower-case characters whose version and variant digits
 * are set by Format whatever bytes come in. NewText takes its bytes from a source shared by the
 * whole process, so tests reseed or replace that source before they rely on its output. The last
 * test shows that drawing ids leaves the sequence behind Random where it was.
 */
#include "engine/base/Guid.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace eng {
namespace {

const std::regex GUID_TEXT("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");

TEST(Guid, VersionFourLowerCaseText) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string g = Guid::NewText();
        ASSERT_EQ(g.size(), 36u);
        ASSERT_TRUE(std::regex_match(g, GUID_TEXT)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, FormatSetsVersionAndVariantBits) {
    Guid::Bytes zeros{};
    EXPECT_EQ(Guid::Format(zeros), "00000000-0000-4000-8000-000000000000");
    Guid::Bytes ones;
    ones.fill(0xFF);
    EXPECT_EQ(Guid::Format(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    Guid::Bytes counting;
    for (size_t i = 0; i < counting.size(); ++i)
        counting[i] = uint8_t(i * 17);
    // Byte 6 is 6 * 17 = 0x66 and becomes 0x46, while byte 8 is 0x88, whose top bits are already
    // 10, so it stays as it is.
    EXPECT_EQ(Guid::Format(counting), "00112233-4455-4677-8899-aabbccddeeff");
}

TEST(Guid, SeedRepeatsAndInjectionScripts) {
    Guid::Seed(42);
    std::string a = Guid::NewText(), b = Guid::NewText();
    Guid::Seed(42);
    EXPECT_EQ(Guid::NewText(), a);
    EXPECT_EQ(Guid::NewText(), b);
    EXPECT_NE(a, b);

    Guid::SetSource([] { return Guid::Bytes{}; });
    EXPECT_EQ(Guid::NewText(), "00000000-0000-4000-8000-000000000000");
    // A null source ends the injection; otherwise later calls would keep giving the fixed id.
    Guid::SetSource(nullptr);
    EXPECT_NE(Guid::NewText(), "00000000-0000-4000-8000-000000000000");
}

TEST(Guid, NeverDrawsFromTheGameGenerator) {
    Random::Seed(5);
    int first = Random::Range(0, 1 << 30);
    Random::Seed(5);
    for (int i = 0; i < 10; ++i)
        Guid::NewText();
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

} // namespace
} // namespace eng
