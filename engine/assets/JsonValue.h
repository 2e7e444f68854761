#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// Checked reads of single JSON values for every loader of ours: the wrong type or a value that
// does not fit gives false (or the fallback) with a fault to report, never an exception and
// never an out-of-range conversion.

// `j` as the number type T: integers must be whole and in T's range, floating types finite and
// in T's range. On a fault `error` says what was expected and `out` is left as it was.
template <class T>
bool ReadJsonNumber(const nlohmann::json& j, T& out, std::string& error) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!j.is_number()) {
        error = "expected a number";
        return false;
    }
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                error = "out of range";
                return false;
            }
            out = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const int64_t i = j.get<int64_t>();
            if (!std::in_range<T>(i)) {
                error = "out of range";
                return false;
            }
            out = static_cast<T>(i);
            return true;
        }
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            error = "expected a whole number";
            return false;
        }
        // 2^digits is exact in a double, where T's maximum may not be.
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (d >= end || d < (std::is_signed_v<T> ? -end : 0.0)) {
            error = "out of range";
            return false;
        }
        out = static_cast<T>(d);
        return true;
    } else {
        const double d = j.get<double>();
        if (!std::isfinite(d)) {
            error = "not a finite number";
            return false;
        }
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            error = "out of range";
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
}

// `j` as the number type T for from_json conversions, which report a fault by throwing (the
// field codecs catch it): std::invalid_argument "<what>: <fault>".
template <class T>
T JsonNumberOrThrow(const nlohmann::json& j, std::string_view what) {
    T value{};
    std::string error;
    if (!ReadJsonNumber(j, value, error))
        throw std::invalid_argument(std::string(what) + ": " + error);
    return value;
}

// The text under `key` of the object `j`; `fallback` when `j` is no object, the key is absent
// or its value is not a text.
inline std::string JsonTextOr(const nlohmann::json& j, std::string_view key,
                              std::string_view fallback) {
    if (!j.is_object()) return std::string(fallback);
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// The value under `key` of the object `j` as a text (or as true / false for bool): `out` is left
// as it was when the key is absent; false, with `error` "'<key>' must be ...", when it holds
// another type.
template <class T>
bool ReadJsonField(const nlohmann::json& j, std::string_view key, T& out, std::string& error) {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, bool>);
    auto it = j.find(key);
    if (it == j.end()) return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) {
            error = "'" + std::string(key) + "' must be true or false";
            return false;
        }
    } else if (!it->is_string()) {
        error = "'" + std::string(key) + "' must be a text";
        return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace engine
