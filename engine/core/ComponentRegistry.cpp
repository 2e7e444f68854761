/*
 * Collects component registrations and turns them into ComponentType records on the first lookup.
 * Add only queues an entry until then; Find and All run BuildAll, which builds each queued type
 * once. A type that names a base builds it from within its own build, so bases are complete before
 * their fields are copied. The byType map owns the records and byName points to them.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Contract.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Pending {
    std::string name;
    std::type_index type;
    ComponentRegistry::RegisterFn fn;
};

struct RegistryState {
    std::vector<Pending> pending;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::vector<std::type_index> building;
    bool built = false;
};

RegistryState& State() {
    // Created on first use, because registrations in other source files may run before this file's
    // own statics are initialised.
    static RegistryState state;
    return state;
}

void BuildAll() {
    RegistryState& s = State();
    if (s.built) return;
    // Set before the loop, so a type added while building is built by Add at once. The loop goes
    // by index since such an addition may reallocate the list.
    s.built = true;
    for (size_t i = 0; i < s.pending.size(); ++i) ComponentRegistry::Build(s.pending[i].type);
}

const ComponentRegistration<Transform> kTransform("Transform");

// What a type that cannot be built stands for: a base that adds no fields and no methods.
ComponentType& Unregistered() {
    static ComponentType none;
    // Cleared on each call, as callers get a reference they can write to.
    none = ComponentType{};
    return none;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    auto it = methods.find(methodName);
    return it == methods.end() ? nullptr : &it->second;
}

void ComponentRegistry::Add(std::string name, std::type_index type, RegisterFn fn) {
    RegistryState& s = State();
    s.pending.push_back(Pending{std::move(name), type, std::move(fn)});
    if (s.built) Build(type);  // registered after first use (e.g. a test's own type)
}

ComponentType& ComponentRegistry::Build(std::type_index type) {
    RegistryState& s = State();
    if (auto it = s.byType.find(type); it != s.byType.end()) return *it->second;
    auto pending = std::find_if(s.pending.begin(), s.pending.end(),
                                [&](const Pending& p) { return p.type == type; });
    if (!SB_EXPECT(
            pending != s.pending.end(),
            "ComponentRegistry: a Base<> type has no ComponentRegistration; register it too"))
        return Unregistered();
    // If A names B as its base and B names A, the second Build of A finds it still in the building
    // list and stops the endless recursion.
    if (!SB_EXPECT(std::find(s.building.begin(), s.building.end(), type) == s.building.end(),
                   "ComponentRegistry: a type names itself as its own base; name its real base"))
        return Unregistered();
    s.building.push_back(type);
    auto info = std::make_unique<ComponentType>();
    info->name = pending->name;
    info->type = type;
    // Copied first: running it can add registrations, which would leave the pending iterator
    // dangling.
    RegisterFn fn = pending->fn;
    fn(*info);
    s.building.pop_back();
    ComponentType& ref = *info;
    // This pointer stays valid after the move below, which hands over ownership without moving the
    // record.
    s.byName[ref.name] = &ref;
    s.byType.emplace(type, std::move(info));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    BuildAll();
    auto& byName = State().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    BuildAll();
    auto& byType = State().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second.get();
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    BuildAll();
    std::vector<const ComponentType*> all;
    for (auto& [name, type] : State().byName) all.push_back(type);
    return all;
}

}  // namespace engine
