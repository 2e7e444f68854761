#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace slingball {

// The value rules of the table text format. Every reader has a lenient form, used when records
// are built (a malformed value reads as 0 / false, as the game expects), and a strict `Try` form,
// used by the asset validator to report the value instead.
class FieldParse {
public:
    // The two separators of the table text format.
    static constexpr std::string_view kRecordSeparator = "%-%";
    static constexpr std::string_view kFieldSeparator = "%^%";

    // Optional white space around an optional sign and decimal digits that fit in 32 bits.
    static int32_t Int(std::string_view text);
    static bool TryInt(std::string_view text, int32_t& value);

    // Optional white space around an optional sign, decimal digits with "." as the decimal point
    // and an optional exponent. Values beyond the float range are malformed; values too small to
    // represent read as 0.
    static float Float(std::string_view text);
    static bool TryFloat(std::string_view text, float& value);

    // "True" or "False" in any letter case, with optional white space around it.
    static bool Bool(std::string_view text);
    static bool TryBool(std::string_view text, bool& value);

    // The non-empty items of a "," list, in order; items are not trimmed.
    static std::vector<std::string_view> ListItems(std::string_view text);

    // Splits at every occurrence of `separator`, keeping empty pieces: "a%^%%^%b" gives
    // "a", "", "b" and "" gives one empty piece.
    static std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

    // Splits a table text into records and their fields, keeping empty pieces. An empty text has
    // no records.
    static std::vector<std::vector<std::string_view>> SplitRecords(std::string_view text);

    // The white space allowed around numbers and booleans: tab, line feed, vertical tab,
    // form feed, carriage return and space.
    static bool IsWhiteSpace(char c);
    static std::string_view Trim(std::string_view text);
};

}  // namespace slingball
