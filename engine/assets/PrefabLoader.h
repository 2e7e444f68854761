#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace engine {

class GameObject;

// A loaded template object tree ("Entities/Prefabs/object/coin"), outside every scene. Make
// copies with Instantiate(prefab->Root()).
class PrefabAsset : public Asset {
public:
    explicit PrefabAsset(std::unique_ptr<GameObject> root);
    ~PrefabAsset() override;
    GameObject& Root() const { return *mRoot; }

private:
    std::unique_ptr<GameObject> mRoot;
};

// Builds object trees from prefab/scene JSON nodes:
//   {"name", "tag", "layer" (name or index), "active",
//    "transform": {"position": [x, y, z], "rotation": degrees about z or [x, y, z], "scale"},
//    "rect": {...} (a RectTransform with its fields), "components": [{"type": T, field: value}],
//    "children": [...], "prefab": "path of a nested prefab", "overrides": {"a/b": {node patch}}}
// A node with "prefab" starts from that prefab's root node: its own keys replace the nested
// ones, its components merge into the nested components of the same type (or are added), its
// children are added, and "overrides" patch nested descendants by path. Problems are collected
// as "file: node 'a/b': what is wrong"; the tree is built with safe values regardless.
class PrefabBuilder {
public:
    explicit PrefabBuilder(std::string file) : mFile(std::move(file)) {}

    std::unique_ptr<GameObject> Build(const nlohmann::json& node);
    const std::vector<std::string>& Errors() const { return mErrors; }

    // The node with every nested prefab expanded (exposed for tools and tests).
    nlohmann::json Expand(const nlohmann::json& node);

private:
    nlohmann::json ExpandNode(const nlohmann::json& node, const std::string& where,
                              std::vector<std::string>& stack);
    std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, const std::string& where,
                                          class FieldReadContext& ctx);
    void Error(const std::string& where, const std::string& what);

public:
    // Takes the children out of a detached holder object (scene roots are built under one).
    static std::vector<std::unique_ptr<GameObject>> TakeChildren(GameObject& holder);

private:
    std::string mFile;
    std::vector<std::string> mErrors;
};

// The parsed JSON of one prefab file, immutable, kept by the asset store so that a prefab nested
// many times (every coin of a level) is read and parsed once while it stays cached. A file that
// cannot be read or parsed gives a document holding its fault, reported by whoever nests it.
class PrefabDocument : public Asset {
public:
    PrefabDocument(nlohmann::json json, std::string fault)
        : mJson(std::move(json)), mFault(std::move(fault)) {}
    // The document; discarded when there is a fault.
    const nlohmann::json& Json() const { return mJson; }
    const std::string& Fault() const { return mFault; }

private:
    const nlohmann::json mJson;
    const std::string mFault;
};

// The parsed document of the prefab at `path` ("<path>.prefab.json"), or null with `error` set
// (no such file, or the file's fault).
std::shared_ptr<const PrefabDocument> LoadPrefabJson(std::string_view path, std::string& error);

// The file of the scene asset "Scenes/<name>" under the asset root (it may not exist).
std::filesystem::path SceneFile(std::string_view name);

// The root objects of the scene asset "Scenes/<name>", detached and not yet awake; errors are
// logged. An unknown scene gives none.
std::vector<std::unique_ptr<GameObject>> BuildSceneObjects(std::string_view name);

// Problems of a scene or prefab file, for validate-assets.
std::vector<std::string> ValidatePrefabFile(std::string_view path, bool isScene);

}  // namespace engine
