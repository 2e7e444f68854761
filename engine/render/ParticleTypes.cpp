/*
 * Reads particle settings from JSON, writes them back, and works out the colour of a gradient at a
 * given time. The readers throw on input that does not fit, with a text describing the expected
 * form. Reading a gradient also sorts its keys, and Evaluate relies on that order.
 */
#include "engine/render/ParticleTypes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/JsonValue.h"
#include "engine/core/FieldCodec.h"

namespace engine {
namespace {

float FiniteNumber(const nlohmann::json& j, const char* what) {
    return JsonNumberOrThrow<float>(j, what);
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // Getting here means `t` is past the previous key. Two keys at the same time therefore
        // make a hard step: at that very time the earlier colour holds, just after it the later
        // one. With keys at 0 and 0.5, a `t` of 0.25 blends them half and half.
        if (t <= b.t) {
            float span = b.t - a.t;
            float f = span > 0 ? (t - a.t) / span : 1.f;
            return Lerp(a.color, b.color, f);
        }
    }
    return keys.back().color;
}

void from_json(const nlohmann::json& j, FloatRange& r) {
    if (j.is_array()) {
        if (j.size() != 2) throw std::invalid_argument("a range is [min, max]");
        // The ends are kept as given: for [3, 1], At runs down from 3 to 1.
        r = FloatRange(FiniteNumber(j[0], "min"), FiniteNumber(j[1], "max"));
    } else {
        r = FloatRange(FiniteNumber(j, "value"));
    }
}

void to_json(nlohmann::json& j, const FloatRange& r) {
    // Equal ends are written as one number, which reads back as the same range.
    j = r.min == r.max ? nlohmann::json(r.min) : nlohmann::json{r.min, r.max};
}

void from_json(const nlohmann::json& j, Gradient& g) {
    if (!j.is_array())
        throw std::invalid_argument("a gradient is a list of {\"t\", \"color\"} keys");
    g.keys.clear();
    for (const auto& k : j) {
        if (!k.is_object() || !k.contains("t") || !k.contains("color"))
            throw std::invalid_argument("a gradient key is {\"t\": 0..1, \"color\": colour}");
        Gradient::Key key;
        key.t = FiniteNumber(k.at("t"), "t");
        std::string error;
        if (!ReadColor(k.at("color"), key.color, error))
            throw std::invalid_argument("gradient colour: " + error);
        g.keys.push_back(key);
    }
    // A stable sort keeps keys of equal time in file order, which decides the sides of a hard
    // step.
    std::stable_sort(g.keys.begin(), g.keys.end(),
                     [](const Gradient::Key& a, const Gradient::Key& b) { return a.t < b.t; });
}

void to_json(nlohmann::json& j, const Gradient& g) {
    j = nlohmann::json::array();
    for (const auto& k : g.keys)
        j.push_back({{"t", k.t}, {"color", {k.color.r, k.color.g, k.color.b, k.color.a}}});
}

void from_json(const nlohmann::json& j, ParticleBurst& b) {
    if (!j.is_object()) throw std::invalid_argument("a burst is {\"time\", \"count\"}");
    b.time = j.contains("time") ? FiniteNumber(j.at("time"), "time") : 0.f;
    int count = -1;
    std::string unfit;
    // The integer test comes first, so 2.0 is refused just like 2.5. The reader's own message in
    // `unfit` gives way to the one text below.
    if (!j.contains("count") || !j.at("count").is_number_integer() ||
        !ReadJsonNumber(j.at("count"), count, unfit) || count < 0)
        throw std::invalid_argument("a burst needs a whole \"count\" of at least 0");
    b.count = count;
}

void to_json(nlohmann::json& j, const ParticleBurst& b) {
    j = {{"time", b.time}, {"count", b.count}};
}

}  // namespace engine
