/*
 * Pins down how JSON text enters and leaves the engine. ParseJson returns a result that holds
 * either a value or an error with a position, and DumpJson turns a value back into compact text.
 * JsonGet and JsonFind read members without throwing: a wrong type, a missing key or a parent that
 * is not an object gives the caller's default or null.
 */
#include "engine/base/Json.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Json, ObjectsKeepInsertionOrder) {
    Json j = Json::object();
    j["zeta"] = 1;
    j["alpha"] = 2;
    j["mid"] = 3;
    EXPECT_EQ(DumpJson(j), R"({"zeta":1,"alpha":2,"mid":3})");
    auto parsed = ParseJson(R"({"b": 1, "a": 2})");
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(DumpJson(parsed.Value()), R"({"b":1,"a":2})");
}

TEST(Json, ParseFailuresCarryAPosition) {
    struct Case {
        std::string text;
        size_t position;
    };
    // Positions are zero-based byte offsets. The stray } in the first text is at 5, the unclosed
    // array fails at its end, also 5, and the invalid byte after the opening quote is at 1.
    const Case cases[] = {
        {"{\"a\":}", 5}, {"[1, 2", 5}, {"", 0}, {"{} x", 3}, {"\"\xff\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ParseJson(c.text);
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Err().position, c.position);
        EXPECT_NE(r.Err().message.find("parse error"), std::string::npos) << r.Err().message;
        EXPECT_NE(r.Err().message[0], '[') << "the library's tag is dropped";
    }
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape. The expected text below is split for the same reason.
    Json j = std::string("a\xff"
                         "b");
    // EF BF BD is U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(DumpJson(j), "\"a\xEF\xBF\xBD"
                           "b\"");
}

TEST(Json, TypedFieldsWithDefaults) {
    Json j = ParseJson(R"({"i": 5, "neg": -3, "big": 5000000000, "f": 1.5, "s": "text", "b": true, "n": null,
                          "arr": [1]})")
                 .Value();
    EXPECT_EQ(JsonGet(j, "i", 0), 5);
    EXPECT_EQ(JsonGet(j, "neg", 0), -3);
    EXPECT_EQ(JsonGet<uint32_t>(j, "neg", 9u), 9u) << "negative into unsigned";
    EXPECT_EQ(JsonGet(j, "big", 0), 0) << "out of int range";
    EXPECT_EQ(JsonGet<int64_t>(j, "big", 0), 5000000000);
    EXPECT_EQ(JsonGet(j, "f", 0), 0) << "a float is not an int";
    EXPECT_EQ(JsonGet(j, "f", 0.0), 1.5);
    EXPECT_EQ(JsonGet(j, "i", 0.0f), 5.0f) << "an int reads as a float";
    EXPECT_EQ(JsonGet(j, "s", "none"), "text");
    EXPECT_EQ(JsonGet(j, "i", "none"), "none");
    EXPECT_EQ(JsonGet(j, "b", false), true);
    EXPECT_EQ(JsonGet(j, "i", false), false) << "an int is not a bool";
    EXPECT_EQ(JsonGet(j, "n", 4), 4);
    EXPECT_EQ(JsonGet(j, "missing", 4), 4);
    EXPECT_EQ(JsonGet(Json::array(), "i", 4), 4);
    ASSERT_NE(JsonFind(j, "arr"), nullptr);
    EXPECT_TRUE(JsonFind(j, "arr")->is_array());
    EXPECT_EQ(JsonFind(j, "missing"), nullptr);
    EXPECT_EQ(JsonFind(Json(3), "i"), nullptr);
}

} // namespace
} // namespace eng
