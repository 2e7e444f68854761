/*
 * Cuts a table text into records and fields and reads fields as numbers and booleans. The pieces
 * handed out are views into the caller's text, which must outlive them. Each strict reader trims,
 * checks the whole text and leaves zero or false behind on failure; its lenient partner calls it
 * and drops the verdict.
 */
#include "config/FieldParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace slingball {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only A to Z change, whatever the locale; other bytes pass through.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

bool FieldParse::IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view FieldParse::Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool FieldParse::TryInt(std::string_view text, int32_t& value) {
    value = 0;
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    // Accumulate as a negative number so that the most negative value fits.
    int64_t acc = 0;
    for (char c : t) {
        if (!IsDigit(c)) return false;
        // Digits are subtracted, so "12" takes acc to -1 and then to -12.
        acc = acc * 10 - (c - '0');
        // Checking after each digit keeps acc close to the 32-bit range, so the 64-bit product
        // cannot overflow however long the text is.
        if (acc < static_cast<int64_t>(std::numeric_limits<int32_t>::min())) return false;
    }
    if (!negative) {
        // 2147483648 is refused here, while -2147483648 fits and skips this branch.
        if (-acc > std::numeric_limits<int32_t>::max()) return false;
        acc = -acc;
    }
    value = static_cast<int32_t>(acc);
    return true;
}

int32_t FieldParse::Int(std::string_view text) {
    int32_t value = 0;
    return TryInt(text, value) ? value : 0;
}

bool FieldParse::TryFloat(std::string_view text, float& value) {
    value = 0.0f;
    std::string_view t = Trim(text);
    // Check the grammar first: from_chars alone would also take "inf", "nan" and hex forms.
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // from_chars accepts no leading plus, so the sign stays out of the parsed part and is applied
    // at the end.
    size_t numberStart = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++intDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++fracDigits;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." fails.
    if (intDigits + fracDigits == 0) return false;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;

    std::string_view number = t.substr(numberStart);
    double parsed = 0.0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed,
                                     std::chars_format::general);
    // from_chars gives the same code for too large and too small, so the exponent's sign decides:
    // "1e400" is refused, "1e-400" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        if (!negativeExponent) return false;
        parsed = 0.0;  // too small to represent: reads as zero
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        return false;
    }
    // The range is checked while still a double, because casting a value beyond the float range is
    // undefined.
    if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(negative ? -parsed : parsed);
    return true;
}

float FieldParse::Float(std::string_view text) {
    float value = 0.0f;
    return TryFloat(text, value) ? value : 0.0f;
}

bool FieldParse::TryBool(std::string_view text, bool& value) {
    std::string_view t = Trim(text);
    value = EqualsIgnoreCase(t, "true");
    // Text that is neither word leaves value false and also returns false.
    return value || EqualsIgnoreCase(t, "false");
}

bool FieldParse::Bool(std::string_view text) {
    bool value = false;
    TryBool(text, value);
    return value;
}

std::vector<std::string_view> FieldParse::ListItems(std::string_view text) {
    std::vector<std::string_view> items;
    // "a,,b" gives two items, while a lone space counts as an item.
    for (std::string_view piece : Split(text, ","))
        if (!piece.empty()) items.push_back(piece);
    return items;
}

std::vector<std::string_view> FieldParse::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // The separator must not be empty, or start would never advance and the loop would not end.
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::vector<std::string_view>> FieldParse::SplitRecords(std::string_view text) {
    std::vector<std::vector<std::string_view>> records;
    // Split would turn an empty text into one empty piece, which would then count as a record.
    if (text.empty()) return records;
    for (std::string_view piece : Split(text, kRecordSeparator))
        records.push_back(Split(piece, kFieldSeparator));
    return records;
}

}  // namespace slingball
