/*
 * Checks the JSON layer in both directions: Dump and ToJson write, Parse and FromJson read back.
 * Failure is reported through return values: Parse gives an empty optional, and FromJson returns
 * false and leaves its target as it was. The tests compare exact text and exact floats, so a
 * change in number formatting or key order shows up here.
 */
#include "engine/core/Json.h"

#include <limits>

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

// The keys are out of alphabetical order at both levels, so a container that sorts would fail.
TEST(Json, ObjectsKeepInsertionOrderThroughDumpAndParse) {
    Json j;
    j["zeta"] = 1;
    j["alpha"] = nullptr;
    j["mid"] = {{"b", 2}, {"a", 1}};
    const std::string text = R"({"zeta":1,"alpha":null,"mid":{"b":2,"a":1}})";
    EXPECT_EQ(Dump(j), text);
    auto parsed = Parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Dump(*parsed), text);
}

// 0.1f widened to double would print as 0.10000000149011612; the shortest text that reads back to
// the same float is 0.1. Whole numbers keep their .0, so they stay floats in the text.
TEST(Json, FloatsDumpInTheirShortestFloatForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0012f, "0.0012"},
        {12.5f, "12.5"},
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {-3.3f, "-3.3"},
        {0.0f, "0.0"},
        {100.0f, "100.0"},
        {1e-7f, "1e-07"},
        {16777216.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dump(JsonFloat(c.value)), c.text);
    // JSON has no way to write NaN, so it becomes null.
    EXPECT_EQ(Dump(JsonFloat(std::numeric_limits<float>::quiet_NaN())), "null");
    EXPECT_EQ(Dump(ToJson(Vector3(0.1f, 1, -2.5f))), R"({"x":0.1,"y":1.0,"z":-2.5})");
}

TEST(Json, CompactAndIndentedOutput) {
    Json j = {{"a", {1, 2}}, {"b", "x"}};
    EXPECT_EQ(Dump(j), R"({"a":[1,2],"b":"x"})");
    EXPECT_EQ(Dump(j, true), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": \"x\"\n}");
    // Bad UTF-8 from outside must not throw out of the writer.
    EXPECT_NO_THROW(Dump(Json("bad \xff byte")));
}

TEST(Json, ParseFailsWithoutThrowing) {
    for (const char* bad : {"", "{", R"({"a":})", "[1,2", "nul", "{} extra", R"({"a":1,})"}) {
        std::string error;
        EXPECT_FALSE(Parse(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    LogCapture capture;
    Log::SetConsoleMuted(true);
    // Without an error string to fill, Parse logs a warning instead. The capture still gets it
    // while the console is muted.
    EXPECT_FALSE(Parse("{oops").has_value());
    Log::SetConsoleMuted(false);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Json]"));
}

TEST(Json, ValueTypesRoundTripThroughText) {
    auto reparse = [](const Json& j) { return *Parse(Dump(j)); };
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q;
    Color c;
    ASSERT_TRUE(FromJson(reparse(ToJson(Vector2(0.25f, -7))), v2));
    ASSERT_TRUE(FromJson(reparse(ToJson(Vector3(0.1f, 2.2f, -3.3f))), v3));
    ASSERT_TRUE(FromJson(reparse(ToJson(Vector4(1, 0.3f, 0, -1e-3f))), v4));
    ASSERT_TRUE(FromJson(reparse(ToJson(Math::Euler(10, 20, 30))), q));
    ASSERT_TRUE(FromJson(reparse(ToJson(Color{0.2f, 0.4f, 0.6f, 0.8f})), c));
    EXPECT_EQ(v2, Vector2(0.25f, -7));
    EXPECT_EQ(v3, Vector3(0.1f, 2.2f, -3.3f));
    EXPECT_EQ(v4, Vector4(1, 0.3f, 0, -1e-3f));
    EXPECT_EQ(q, Math::Euler(10, 20, 30));
    EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(ToJson(q).begin().key(), "x");
}

TEST(Json, ReadersTakeArraysAndHexText) {
    Vector3 v;
    ASSERT_TRUE(FromJson(Json::parse("[1, 2.5, -3]"), v));
    EXPECT_EQ(v, Vector3(1, 2.5f, -3));
    Quaternion q;
    ASSERT_TRUE(FromJson(Json::parse("[0, 0, 0, 2]"), q));
    // (0, 0, 0, 2) has length 2 and is normalised to (0, 0, 0, 1); w comes last in the array.
    EXPECT_EQ(q, Math::Identity());
    Color c;
    ASSERT_TRUE(FromJson(Json("#FF000080"), c));
    // Eight hex digits are read as RRGGBBAA: hex 80 is 128, so alpha is 128 / 255.
    EXPECT_EQ(c, Color::Red.WithAlpha(128 / 255.0f));
    ASSERT_TRUE(FromJson(Json::parse(R"({"r":0,"g":1,"b":0})"), c));
    EXPECT_EQ(c, Color::Green);
}

TEST(Json, ReadersRejectBadInputAndKeepTheOldValue) {
    const char* badVectors[] = {
        "null",
        "3",
        R"("1,2,3")",
        "[1,2]",
        "[1,2,3,4]",
        R"([1,"2",3])",
        R"({"x":1,"y":2})",
        R"({"x":1,"y":true,"z":3})",
        R"({"x":1,"y":2,"z":1e300})",
    };
    // Each text is valid JSON, so it is FromJson that refuses it. 1e300 is a number, but too large
    // for a float.
    for (const char* text : badVectors) {
        Vector3 v(7, 8, 9);
        EXPECT_FALSE(FromJson(Json::parse(text), v)) << text;
        EXPECT_EQ(v, Vector3(7, 8, 9)) << text;
    }
    Quaternion q = Math::Euler(0, 45, 0);
    // A quaternion of length 0 cannot be normalised to a rotation.
    EXPECT_FALSE(FromJson(Json::parse(R"({"x":0,"y":0,"z":0,"w":0})"), q));
    EXPECT_FALSE(FromJson(Json::parse(R"({"x":0,"y":0,"z":0})"), q));
    EXPECT_EQ(q, Math::Euler(0, 45, 0));
    for (const char* text : {R"("#XYZ000")", R"("red")", R"({"r":1,"g":1})", "[1,1]", "true"}) {
        Color c = Color::Blue;
        EXPECT_FALSE(FromJson(Json::parse(text), c)) << text;
        EXPECT_EQ(c, Color::Blue) << text;
    }
}
