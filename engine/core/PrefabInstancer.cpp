/*
 * Copies an object tree in two passes. Copy builds the new objects and notes each source and its
 * copy in the map; Remap then hands the finished map to every registered field of the copies. One
 * pass would not do, since a field may refer to an object that is copied later.
 */
#include "engine/core/PrefabInstancer.h"

#include <string>
#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Transform.h"

namespace engine {

std::unique_ptr<GameObject> PrefabInstancer::Copy(const GameObject& src, RefRemap& map) {
    std::unique_ptr<GameObject> dst(new GameObject(src.mName));
    dst->mTag = src.mTag;
    dst->mLayer = src.mLayer;
    dst->mActiveSelf = src.mActiveSelf;
    map[&src] = dst.get();
    dst->mComponents.reserve(src.mComponents.size());
    for (const auto& c : src.mComponents) {
        const ComponentType* type = c->Type();
        std::unique_ptr<Component> copy;
        // The registered clone comes first; a transform without one is copied directly. Any other
        // component without one yields null, is logged and is left out of both the copy and the
        // map.
        if (type && type->clone)
            copy = type->clone(*c);
        else if (c.get() == src.mTransform)
            copy = std::make_unique<Transform>(*src.mTransform);
        if (!copy) {
            Log::Error("Instantiate: component of type '" +
                       std::string(type ? type->name : typeid(*c).name()) + "' on '" + src.mName +
                       "' cannot be copied; it is left out");
            continue;
        }
        copy->mGameObject = dst.get();
        map[c.get()] = copy.get();
        if (c.get() == src.mTransform) dst->mTransform = static_cast<Transform*>(copy.get());
        dst->mComponents.push_back(std::move(copy));
    }
    dst->mChildren.reserve(src.mChildren.size());
    for (const auto& child : src.mChildren) {
        // Children already marked destroyed but not yet freed are not carried into the copy.
        if (child->mDestroyed) continue;
        std::unique_ptr<GameObject> childCopy = Copy(*child, map);
        childCopy->mParent = dst.get();
        childCopy->ForgetActiveState();
        dst->mChildren.push_back(std::move(childCopy));
    }
    return dst;
}

void PrefabInstancer::Remap(GameObject& go, const RefRemap& map) {
    // Components without a registered type have no field list, so their references stay as copied.
    for (auto& c : go.mComponents)
        if (const ComponentType* type = c->Type())
            for (const FieldInfo& f : type->fields) f.remap(*c, map);
    for (auto& child : go.mChildren) Remap(*child, map);
}

std::unique_ptr<GameObject> PrefabInstancer::Clone(const GameObject& original) {
    RefRemap map(ObjectMemory());
    std::unique_ptr<GameObject> copy = Copy(original, map);
    Remap(*copy, map);
    return copy;
}

GameObject* PrefabInstancer::Place(const GameObject& original, Transform* parent) {
    return GameObject::Adopt(Clone(original), parent);
}

}  // namespace engine
