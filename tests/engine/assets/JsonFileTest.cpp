/*
 * Exercises reading JSON from disk and taking typed values out of it. The tests go from the raw
 * read with its size cap, through parsing with its depth limit, to ReadJsonFile, where faults of
 * both steps come out. A fault shows as an error string together with an empty or discarded
 * result. Tables of cases pair an input with its expected outcome.
 */
#include "engine/assets/JsonFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/assets/JsonValue.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using testing_support::TempDir;

// Balanced brackets are valid JSON from depth 1 up, so depth is the sole reason such a text can be
// refused: Nested(3) gives [[[]]]. A negative depth would convert to a huge length and make
// std::string throw.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonFileTest, ReadTextFileRefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    const auto small = dir.Write("small.json", "0123456789");
    struct Case {
        std::filesystem::path file;
        std::uintmax_t cap;
        const char* fault;  // "" when the read succeeds
    } cases[] = {
        {small, 10, ""},
        {small, 9, "is larger than 9 bytes"},
        {dir.Path(), kMaxInputFileBytes, "is not a regular file"},
        {"/dev/zero", kMaxInputFileBytes, "is not a regular file"},
        {dir.Path() / "absent.json", kMaxInputFileBytes, "cannot be read"},
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9. /dev/zero never ends,
    // so it has to be refused for its file type, not after reading it through.
    for (const Case& c : cases) {
        std::string error;
        std::optional<std::string> text = ReadTextFile(c.file, error, c.cap);
        EXPECT_EQ(text.has_value(), *c.fault == '\0') << c.file;
        EXPECT_EQ(error, c.fault) << c.file;
        if (text) {
            EXPECT_EQ(*text, "0123456789");
        }
    }
}

TEST(JsonFileTest, ParseJsonReportsEveryFaultWithoutThrowing) {
    struct Case {
        std::string text;
        const char* fault;  // "" when the text parses
    } cases[] = {
        {R"({"a": [1, 2.5, "x"]})", ""},
        {Nested(kMaxJsonDepth), ""},
        {Nested(kMaxJsonDepth + 1), "nests arrays and objects deeper than 100 levels"},
        {Nested(50000), "nests arrays and objects deeper than 100 levels"},
        {R"({"speed": 1e400})", "number overflow parsing '1e400'"},
        {R"([-1e400])", "number overflow parsing '-1e400'"},
        {R"({"a": )", "is not valid JSON: [json.exception.parse_error"},
        {"", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<nlohmann::json> j;
        EXPECT_NO_THROW(j = ParseJson(c.text, error)) << c.text.substr(0, 40);
        EXPECT_EQ(j.has_value(), *c.fault == '\0') << c.text.substr(0, 40) << ": " << error;
        // Searching for an empty string gives position 0, so for texts that parse this check holds
        // whatever error contains; the has_value check above decides those cases.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(JsonFileTest, ReadJsonFileNamesTheFaultOfAHostileFile) {
    TempDir dir;
    std::string error;
    EXPECT_TRUE(ReadJsonFile(dir.Write("deep.json", Nested(50000)), error).is_discarded());
    EXPECT_EQ(error, "nests arrays and objects deeper than 100 levels");
    // The same error string is reused, so the exact match below also shows that the old message is
    // replaced, not extended.
    EXPECT_TRUE(ReadJsonFile("/dev/zero", error).is_discarded());
    EXPECT_EQ(error, "is not a regular file");
    EXPECT_EQ(ReadJsonFile(dir.Write("ok.json", R"({"k": 3})"), error), nlohmann::json({{"k", 3}}));
}

TEST(JsonValueTest, NumbersAreReadOnlyWhenTheyFitTheType) {
    using nlohmann::json;
    struct Case {
        json value;
        bool asInt, asFloat, asUnsigned;
    } cases[] = {
        {json(7), true, true, true},
        {json(-7), true, true, false},
        {json(45.0), true, true, true},  // a whole number written with a fraction
        {json(2.5), false, true, false},
        {json(INT_MAX), true, true, true},
        {json(static_cast<int64_t>(INT_MAX) + 1), false, true, true},
        {json(static_cast<double>(INT_MAX) + 1), false, true, true},
        {json(static_cast<double>(INT_MIN)), true, true, false},
        {json(static_cast<double>(INT_MIN) - 1), false, true, false},
        {json(18446744073709551615ull), false, true, false},
        {json(1e300), false, false, false},
        {json(-1e300), false, false, false},
        {json(std::numeric_limits<double>::infinity()), false, false, false},
        {json("12"), false, false, false},
        {json(true), false, false, false},
        {json(nullptr), false, false, false},
    };
    for (const Case& c : cases) {
        // No case holds -123, so a target that still has it was not written to.
        int i = -123;
        float f = -123;
        unsigned u = 123;
        std::string error;
        EXPECT_EQ(ReadJsonNumber(c.value, i, error), c.asInt) << c.value.dump();
        EXPECT_EQ(ReadJsonNumber(c.value, f, error), c.asFloat) << c.value.dump();
        EXPECT_EQ(ReadJsonNumber(c.value, u, error), c.asUnsigned) << c.value.dump();
        // The conditional evaluates just the chosen side, so get is not called on a text or a
        // null, where nlohmann would throw.
        EXPECT_EQ(i, c.asInt ? c.value.get<double>() : -123)
            << "a refused value leaves the target alone";
    }
}

TEST(JsonValueTest, TextOrFallsBackOnAnythingButAText) {
    using nlohmann::json;
    const json node = {{"type", 5}, {"name", "coin"}};
    EXPECT_EQ(JsonTextOr(node, "name", "?"), "coin");
    EXPECT_EQ(JsonTextOr(node, "type", "?"), "?");
    EXPECT_EQ(JsonTextOr(node, "absent", "?"), "?");
    // The array holds the very text that is looked up, yet a node that is not an object gives the
    // fallback.
    EXPECT_EQ(JsonTextOr(json::array({"name"}), "name", "?"), "?");
}

}  // namespace
}  // namespace engine
