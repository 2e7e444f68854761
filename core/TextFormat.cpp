/*
 * Builds display text from a pattern and a list of numbers in one pass from left to right: a brace
 * group that parses as a placeholder is replaced, everything else is copied byte by byte.
 * StringText finds the pattern by key, fills it and then replaces the line-break markers.
 */
#include "core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/Log.h"

namespace slingball {

namespace {

std::string Number(double value, size_t digits) {
    char buffer[64];
    // The zero count is a minimum width: 7 with "00" gives "07", while 123 stays "123".
    if (digits > 0 || value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%0*lld", static_cast<int>(digits),
                      static_cast<long long>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.7g", value);
    }
    return buffer;
}

// The text of the placeholder "{...}" whose inside is `spec`, or nothing when it is none.
bool Placeholder(std::string_view spec, const std::vector<double>& args, std::string& out) {
    std::string_view index = spec.substr(0, spec.find(':'));
    // "0:00" splits into index "0" and padding "00"; without a colon the index is the whole inside
    // and the padding is empty.
    std::string_view padding = index.size() < spec.size() ? spec.substr(index.size() + 1) : "";
    size_t n = 0;
    auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), n);
    // The number must take up the whole index, so "{}", "{1x}" and "{-1}" are no placeholders.
    if (error != std::errc() || end != index.data() + index.size() || n >= args.size())
        return false;
    if (padding.find_first_not_of('0') != std::string_view::npos) return false;
    // Nothing is appended before all checks have passed, so a false answer leaves the output
    // untouched.
    out += Number(args[n], padding.size());
    return true;
}

}  // namespace

std::string FormatText(std::string_view pattern, std::initializer_list<double> args) {
    std::vector<double> values(args);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos &&
            Placeholder(pattern.substr(i + 1, close - i - 1), values, out)) {
            i = close + 1;
            continue;
        }
        // After a failed placeholder only its "{" is copied and the scan goes on right behind it:
        // "{{0}" with argument 5 gives "{5".
        out += pattern[i++];
    }
    return out;
}

std::string StringText(std::string_view key, std::initializer_list<double> args) {
    const StringTemplate* row = StringTemplate::Tem(key);
    if (!row) {
        engine::Log::Write("The String Key " + std::string(key) + " is missing");
        return std::string(key);
    }
    std::string text = FormatText(row->text, args);
    std::string lines;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, TolvikUtils::linebreakN.size(), TolvikUtils::linebreakN) == 0) {
            lines += TolvikUtils::newline;
            at += TolvikUtils::linebreakN.size();
        } else {
            lines += text[at++];
        }
    }
    return lines;
}

}  // namespace slingball
