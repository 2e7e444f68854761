#pragma once

#include <memory>

#include "engine/core/FieldCodec.h"

namespace engine {

class GameObject;
class Transform;

// Copies of object trees for Instantiate (internal to the core): every component cloned
// through its registered type, and references inside the copy remapped onto the copy.
class PrefabInstancer {
public:
    // Copies `src` and its subtree; fills `map` with every source object and its copy.
    static std::unique_ptr<GameObject> Copy(const GameObject& src, RefRemap& map);
    static void Remap(GameObject& go, const RefRemap& map);
    static std::unique_ptr<GameObject> Clone(const GameObject& original);
    // A copy of `original` placed under `parent` (or at the scene root), not yet awake.
    static GameObject* Place(const GameObject& original, Transform* parent);
};

}  // namespace engine
