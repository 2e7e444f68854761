/*
 * Converts typed event values to text by visiting their variant, then joins keys and values into
 * the single comma-separated line.
 */
#include "platform/AnalyticsCustom.h"

#include <charconv>

namespace slingball {
namespace {

template <class F>
std::string ShortestText(F v) {
    // The shortest form of a double needs at most 24 characters, so the conversion can't run out
    // of room. No terminator is written, hence the end pointer.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string AnalyticsValueText(const engine::AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // Kept apart from double: 0.1f gives "0.1", but widened first it would give
        // "0.10000000149011612".
        std::string operator()(float v) const { return ShortestText(v); }
        std::string operator()(double v) const { return ShortestText(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value.Value());
}

std::string EncodeAnalyticsParams(const engine::AnalyticsParams& params) {
    std::string text;
    for (const auto& [key, value] : params.Entries()) {
        text += key;
        text += ',';
        text += AnalyticsValueText(value);
        text += ',';
    }
    // The guard matters because pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace slingball
