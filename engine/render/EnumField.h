#pragma once

#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonValue.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// A field codec for an enum that reads its name ("World") or its number. Specialise
// FieldCodec<E> as a struct deriving from EnumFieldCodec<E> with a `kNames` table in value order.
template <class E, class Derived = FieldCodec<E>>
struct EnumFieldCodec {
    static bool Read(E& out, const nlohmann::json& j, FieldReadContext&, std::string& error) {
        constexpr int count = static_cast<int>(std::size(Derived::kNames));
        if (j.is_number_integer()) {
            int v = -1;
            if (!ReadJsonNumber(j, v, error) || v < 0 || v >= count) {
                error = "value " + j.dump() + " out of range";
                return false;
            }
            out = static_cast<E>(v);
            return true;
        }
        if (j.is_string()) {
            for (int i = 0; i < count; ++i)
                if (j.get<std::string>() == Derived::kNames[i]) {
                    out = static_cast<E>(i);
                    return true;
                }
        }
        error = "expected one of";
        for (int i = 0; i < count; ++i) error += std::string(i ? ", " : " ") + Derived::kNames[i];
        return false;
    }
    static nlohmann::json Write(const E& v) {
        int i = static_cast<int>(v);
        constexpr int count = static_cast<int>(std::size(Derived::kNames));
        return i >= 0 && i < count ? nlohmann::json(Derived::kNames[i]) : nlohmann::json(i);
    }
    static void Remap(E&, const RefRemap&) {}
};

}  // namespace engine
