/*
 * Reads a date with an optional time and offset strictly from left to right. Small readers share
 * one position, which each moves on when it succeeds, and the first failure ends the parse.
 * Without an offset the fields are converted through the local time zone, with one through UTC.
 */
#include "app/IsoTime.h"

namespace slingball {
namespace {

// Reads exactly `digits` decimal digits at `pos` (no sign, no spaces) and moves past them.
std::optional<int> Digits(std::string_view text, size_t& pos, size_t digits) {
    // The first test must come first: with `pos` past the end the unsigned subtraction would wrap
    // to a huge number.
    if (pos > text.size() || text.size() - pos < digits) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    return value;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// `month` must be 1 to 12, since it indexes the table; the caller checks that first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // So 2024 and 2000 are leap years and 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "Z" or "+HH:MM" / "-HH:MM" up to 14 hours: seconds east of UTC.
std::optional<long> ParseOffset(std::string_view text, size_t pos) {
    if (text.substr(pos) == "Z") return 0L;
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
    long sign = text[pos++] == '-' ? -1 : 1;
    std::optional<int> hours = Digits(text, pos, 2);
    if (!hours || !Expect(text, pos, ':')) return std::nullopt;
    std::optional<int> minutes = Digits(text, pos, 2);
    // Works in minutes: "+14:00" gives 840 and passes, "+14:01" gives 841 and fails. Text left
    // after the minutes fails too.
    if (!minutes || pos != text.size() || *minutes > 59 || *hours * 60 + *minutes > 14 * 60)
        return std::nullopt;
    return sign * (*hours * 3600L + *minutes * 60L);
}

}  // namespace

std::optional<std::time_t> ParseIsoTime(std::string_view text) {
    size_t pos = 0;
    std::optional<int> year = Digits(text, pos, 4);
    if (!year || !Expect(text, pos, '-')) return std::nullopt;
    std::optional<int> month = Digits(text, pos, 2);
    if (!month || !Expect(text, pos, '-')) return std::nullopt;
    std::optional<int> day = Digits(text, pos, 2);
    if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        std::optional<int> h = Digits(text, pos, 2);
        if (!h || !Expect(text, pos, ':')) return std::nullopt;
        std::optional<int> m = Digits(text, pos, 2);
        if (!m) return std::nullopt;
        std::optional<int> s = 0;
        // `++pos` steps over the colon before the digits are read; without a colon the seconds
        // stay 0.
        if (pos < text.size() && text[pos] == ':' && !(s = Digits(text, ++pos, 2)))
            return std::nullopt;
        if (*h > 23 || *m > 59 || *s > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        second = *s;
    }

    std::tm tm{};
    tm.tm_year = *year - 1900;
    tm.tm_mon = *month - 1;
    tm.tm_mday = *day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    if (pos == text.size()) {
        // -1 makes mktime work out itself whether daylight saving applies on that date.
        tm.tm_isdst = -1;
        std::time_t t = std::mktime(&tm);
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        return t;
    }
    std::optional<long> offset = ParseOffset(text, pos);
    if (!offset) return std::nullopt;
    // Zones east of UTC are ahead of it, so the offset is taken off: 12:00+02:00 becomes 10:00
    // UTC.
    return timegm(&tm) - *offset;
}

}  // namespace slingball
