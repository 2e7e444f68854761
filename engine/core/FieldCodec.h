#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonValue.h"
#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Maps the objects of a template to those of its copy, so references inside the template point
// into the copy. Made on ObjectMemory by the copier, so a copy's map takes nothing from the heap.
using RefRemap = std::pmr::unordered_map<const Object*, Object*>;

// Finds the object a reference path names, relative to `from`: "child/grandchild", "../sibling",
// "." (itself); "/" at the start walks from the root of `from`'s tree.
GameObject* ResolveRefPath(GameObject* from, std::string_view path);

namespace detail {
// The referenced T on `go`: the object itself, its transform or a component (defined in
// GameObject.h, which every component source includes).
template <class T>
T* RefTargetOn(GameObject* go);
}  // namespace detail

// What a field reader may need: the object that holds the component (for relative references)
// and a place to defer work until the whole tree exists. A deferred step returns an error text,
// or "" when all went well.
class FieldReadContext {
public:
    using DeferredStep = std::function<std::string()>;
    explicit FieldReadContext(GameObject* node) : mNode(node) {}
    GameObject* Node() const { return mNode; }
    void SetNode(GameObject* node) { mNode = node; }
    void Defer(DeferredStep fn) { mDeferred.push_back(std::move(fn)); }
    std::vector<DeferredStep>& Deferred() { return mDeferred; }

private:
    GameObject* mNode;
    std::vector<DeferredStep> mDeferred;
};

// How one field type is read from JSON, written back and remapped on copies. Plain types use
// nlohmann's conversions; game types may specialise this template or provide from_json/to_json.
template <class V, class Enable = void>
struct FieldCodec {
    static bool Read(V& out, const nlohmann::json& j, FieldReadContext&, std::string& error) {
        try {
            if constexpr (std::is_enum_v<V>) {
                if (!j.is_number_integer()) {
                    error = "expected an integer";
                    return false;
                }
                std::underlying_type_t<V> value{};
                if (!ReadJsonNumber(j, value, error)) return false;
                out = static_cast<V>(value);
            } else if constexpr (std::is_same_v<V, bool>) {
                if (!j.is_boolean()) {
                    error = "expected true or false";
                    return false;
                }
                out = j.get<bool>();
            } else if constexpr (std::is_arithmetic_v<V>) {
                if (!ReadJsonNumber(j, out, error)) return false;
            } else if constexpr (std::is_same_v<V, std::string>) {
                if (!j.is_string()) {
                    error = "expected a text";
                    return false;
                }
                out = j.get<std::string>();
            } else {
                out = j.get<V>();
            }
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    static nlohmann::json Write(const V& v) {
        if constexpr (std::is_enum_v<V>)
            return static_cast<int>(v);
        else
            return nlohmann::json(v);
    }
    static void Remap(V&, const RefRemap&) {}
};

bool ReadFloats(const nlohmann::json& j, float* out, int count, int required, std::string& error);

template <>
struct FieldCodec<Vector2> {
    static bool Read(Vector2& v, const nlohmann::json& j, FieldReadContext&, std::string& e) {
        return ReadFloats(j, &v.x, 2, 2, e);
    }
    static nlohmann::json Write(const Vector2& v) { return {v.x, v.y}; }
    static void Remap(Vector2&, const RefRemap&) {}
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(Vector3& v, const nlohmann::json& j, FieldReadContext&, std::string& e) {
        v.z = 0;
        return ReadFloats(j, &v.x, 3, 2, e);
    }
    static nlohmann::json Write(const Vector3& v) { return {v.x, v.y, v.z}; }
    static void Remap(Vector3&, const RefRemap&) {}
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const nlohmann::json& j, Color& out, std::string& error);

template <>
struct FieldCodec<Color> {
    static bool Read(Color& c, const nlohmann::json& j, FieldReadContext&, std::string& e) {
        return ReadColor(j, c, e);
    }
    static nlohmann::json Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static void Remap(Color&, const RefRemap&) {}
};

// A reference is a path relative to the object holding the component; "" is none.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& ref, const nlohmann::json& j, FieldReadContext& ctx,
                     std::string& error) {
        if (j.is_null()) {
            ref = nullptr;
            return true;
        }
        if (!j.is_string()) {
            error = "expected a reference path";
            return false;
        }
        std::string path = j.get<std::string>();
        if (path.empty()) {
            ref = nullptr;
            return true;
        }
        GameObject* node = ctx.Node();
        ctx.Defer([&ref, node, path]() -> std::string {
            GameObject* target = ResolveRefPath(node, path);
            if (!target) return "reference '" + path + "' names no object";
            ref = detail::RefTargetOn<T>(target);
            if (!ref) return "reference '" + path + "' names an object without the component";
            return "";
        });
        return true;
    }
    static nlohmann::json Write(const Ref<T>& ref) {
        return ref ? nlohmann::json(ref->GetInstanceID()) : nlohmann::json();
    }
    static void Remap(Ref<T>& ref, const RefRemap& map) {
        T* target = ref.Get();
        if (!target) return;
        auto it = map.find(static_cast<const Object*>(target));
        if (it != map.end()) ref = dynamic_cast<T*>(it->second);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(std::vector<V>& out, const nlohmann::json& j, FieldReadContext& ctx,
                     std::string& error) {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<V>::Read(out[i], j[i], ctx, error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        }
        return true;
    }
    static nlohmann::json Write(const std::vector<V>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const V& item : v) a.push_back(FieldCodec<V>::Write(item));
        return a;
    }
    static void Remap(std::vector<V>& v, const RefRemap& map) {
        for (V& item : v) FieldCodec<V>::Remap(item, map);
    }
};

// An asset field names the asset's path; it is loaded through the asset store.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static bool Read(std::shared_ptr<A>& out, const nlohmann::json& j, FieldReadContext&,
                     std::string& error) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            error = "expected an asset path";
            return false;
        }
        out = Resources::Load<A>(j.get<std::string>());
        if (!out) {
            error = "asset '" + j.get<std::string>() + "' not found";
            return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<A>& a) {
        return a ? nlohmann::json(a->Path()) : nlohmann::json();
    }
    static void Remap(std::shared_ptr<A>&, const RefRemap&) {}
};

}  // namespace engine
