/*
 * Checks how single table fields are read as numbers, booleans and lists, and how a table text is
 * cut into records and fields. The number and boolean tests run a table of inputs through two
 * forms of a parser: the Try form reports success and writes to an output argument, the plain form
 * returns the value alone. Both must agree, and a field that does not parse must read as zero or
 * false. The list and splitting tests pin down where empty pieces are dropped and where they are
 * kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/FieldParse.h"

namespace slingball {
namespace {

// For a text that does not parse, `value` holds the fallback 0, because the output is checked on
// failure too.
struct IntCase {
    const char* text;
    bool valid;
    int32_t value;
};

TEST(FieldParseTest, IntegersAllowWhiteSpaceAndSignOnly) {
    // The limits are tested from both sides: 2147483647 parses, while 2147483648, one more, is
    // refused rather than clamped or wrapped. White space may surround the number but not split
    // it, so "- 3" fails.
    const IntCase cases[] = {
        {"42", true, 42},
        {" 7 ", true, 7},
        {"\t-3\r\n", true, -3},
        {"+5", true, 5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"- 3", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const IntCase& c : cases) {
        // Starts at -1, which no case expects, so a parser that leaves the output untouched on
        // failure is caught.
        int32_t value = -1;
        EXPECT_EQ(FieldParse::TryInt(c.text, value), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(FieldParse::Int(c.text), c.value) << '"' << c.text << '"';
    }
}

struct FloatCase {
    const char* text;
    bool valid;
    float value;
};

TEST(FieldParseTest, FloatsTakeDecimalPointAndExponent) {
    // Too small and too large differ: "1e-50" is valid and rounds to 0, while "1e39" lies above
    // the float maximum of about 3.4e38 and is refused.
    const FloatCase cases[] = {
        {"1.5", true, 1.5f},    {" -2.25 ", true, -2.25f}, {"+3", true, 3.0f},
        {"1e3", true, 1000.0f}, {"2.5E-2", true, 0.025f},  {".5", true, 0.5f},
        {"5.", true, 5.0f},     {"\n10\t", true, 10.0f},   {"1e-50", true, 0.0f},
        {"", false, 0.0f},      {"abc", false, 0.0f},      {"1,5", false, 0.0f},
        {"inf", false, 0.0f},   {"nan", false, 0.0f},      {"1e", false, 0.0f},
        {".", false, 0.0f},     {"1e39", false, 0.0f},     {"0x1p3", false, 0.0f},
        {"1.5f", false, 0.0f},  {"--1", false, 0.0f},
    };
    for (const FloatCase& c : cases) {
        float value = -1.0f;
        EXPECT_EQ(FieldParse::TryFloat(c.text, value), c.valid) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(FieldParse::Float(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(FieldParseTest, BooleansIgnoreCaseAndWhiteSpace) {
    const struct {
        const char* text;
        bool valid;
        bool value;
    } cases[] = {
        {"True", true, true},    {"false", true, false},  {"TRUE", true, true},
        {" tRuE\n", true, true}, {"False ", true, false}, {"yes", false, false},
        {"1", false, false},     {"", false, false},      {"Truee", false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check passes only if TryBool writes
        // its output, on failure as well.
        bool value = !c.value;
        EXPECT_EQ(FieldParse::TryBool(c.text, value), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(FieldParse::Bool(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(FieldParseTest, ListsSkipEmptyItemsAndKeepTheRestVerbatim) {
    using V = std::vector<std::string_view>;
    // The five comma-separated pieces are "", "x", "", "y" and ""; only the two with text remain.
    EXPECT_EQ(FieldParse::ListItems(",x,,y,"), (V{"x", "y"}));
    EXPECT_EQ(FieldParse::ListItems(""), V{});
    EXPECT_EQ(FieldParse::ListItems(",,"), V{});
    EXPECT_EQ(FieldParse::ListItems(" a ,b"), (V{" a ", "b"}));
}

TEST(FieldParseTest, SplittingKeepsEmptyPieces) {
    using V = std::vector<std::string_view>;
    // Split returns one piece more than there are separators: two here give three pieces, and the
    // empty text gives one empty piece.
    EXPECT_EQ(FieldParse::Split("a%^%%^%x", "%^%"), (V{"a", "", "x"}));
    EXPECT_EQ(FieldParse::Split("", "%^%"), V{""});
    EXPECT_EQ(FieldParse::Split("%^%", "%^%"), (V{"", ""}));

    // Records are cut at %-% first and fields at %^% after that. Unlike Split, an empty text gives
    // no records at all.
    auto records = FieldParse::SplitRecords("a%^%1%-%b%^%2\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (V{"a", "1"}));
    EXPECT_EQ(records[1], (V{"b", "2\n"}));  // a line break belongs to its field
    EXPECT_TRUE(FieldParse::SplitRecords("").empty());
}

}  // namespace
}  // namespace slingball
