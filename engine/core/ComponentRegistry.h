#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentCallbacks.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/MethodArg.h"

namespace engine {

class Component;

// One serialised field of a component type: read from prefab JSON, written for dumps, and
// remapped when a copy of a template is made.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, FieldReadContext&, std::string& error)>
        read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component&, const RefRemap&)> remap;
};

// A method callable by name: Invoke, SendMessage and animation events.
using MethodInfo = std::function<void(Component&, const MethodArg&)>;

// What the engine knows of a component type: how to make one, copy one, fill its fields and
// call its methods by name.
class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null: not creatable by name
    std::function<std::unique_ptr<Component>(const Component&)> clone;  // null: not copyable
    std::vector<FieldInfo> fields;  // own and inherited, in registration order
    std::map<std::string, MethodInfo, std::less<>> methods;
    // The frame and contact callbacks the type overrides (ComponentCallback bits); the others
    // do nothing.
    uint16_t callbacks = kAllComponentCallbacks;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

// Declares a component type's fields and methods; used inside a ComponentRegistration.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : mType(type) {}

    // Inherits the fields and methods registered for the base class B.
    template <class B>
    TypeBuilder& Base();

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo info;
        info.name = name;
        info.read = [member](Component& c, const nlohmann::json& j, FieldReadContext& ctx,
                             std::string& error) {
            return FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx, error);
        };
        info.write = [member](const Component& c) {
            return FieldCodec<V>::Write(static_cast<const T&>(c).*member);
        };
        info.remap = [member](Component& c, const RefRemap& map) {
            FieldCodec<V>::Remap(static_cast<T&>(c).*member, map);
        };
        AddField(std::move(info));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        mType.methods[std::move(name)] = [fn](Component& c, const MethodArg&) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    template <class A>
    TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        mType.methods[std::move(name)] = [fn](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*fn)(ConvertArg<Arg>(arg));
        };
        return *this;
    }

private:
    void AddField(FieldInfo info) {
        for (auto& f : mType.fields)
            if (f.name == info.name) {
                f = std::move(info);
                return;
            }
        mType.fields.push_back(std::move(info));
    }

    template <class Arg>
    static Arg ConvertArg(const MethodArg& arg) {
        if constexpr (std::is_same_v<Arg, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg)) return *s;
            if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
            if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
            return {};
        } else {
            if (auto* i = std::get_if<int>(&arg)) return static_cast<Arg>(*i);
            if (auto* f = std::get_if<float>(&arg)) return static_cast<Arg>(*f);
            if (auto* s = std::get_if<std::string>(&arg)) {
                try {
                    return static_cast<Arg>(std::stod(*s));
                } catch (...) {
                }
            }
            return Arg{};
        }
    }

    ComponentType& mType;
};

// The registry of component types. Registrations are collected at static-initialisation time
// and built on first use, bases before derived types.
class ComponentRegistry {
public:
    using RegisterFn = std::function<void(ComponentType&)>;

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();

    // Adds a registration; called by ComponentRegistration's constructor.
    static void Add(std::string name, std::type_index type, RegisterFn fn);
    // Makes sure the type has been built (used by TypeBuilder::Base).
    static ComponentType& Build(std::type_index type);
};

// Declare one next to each component class, in its .cpp:
//   static const engine::ComponentRegistration<Spike> kSpike("Spike", [](auto& t) {
//       t.template Base<ItemBase>();
//       t.Field("damage", &Spike::damage);
//       t.Method("PlaySpikeSound", &Spike::PlaySpikeSound);
//   });
template <class T>
class ComponentRegistration {
public:
    ComponentRegistration(std::string name, std::function<void(TypeBuilder<T>&)> declare = {}) {
        ComponentRegistry::Add(std::move(name), typeid(T), [declare](ComponentType& type) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                type.create = [] { return std::unique_ptr<Component>(new T()); };
            if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
                type.clone = [](const Component& c) {
                    return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
                };
            if constexpr (std::is_base_of_v<Component, T>)
                type.callbacks = ComponentCallbacksOf<T>();
            TypeBuilder<T> builder(type);
            if (declare) declare(builder);
        });
    }
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    const ComponentType& base = ComponentRegistry::Build(typeid(B));
    for (const FieldInfo& f : base.fields) AddField(f);
    for (const auto& [name, m] : base.methods) mType.methods.emplace(name, m);
    return *this;
}

}  // namespace engine
