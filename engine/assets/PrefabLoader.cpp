/*
 * Builds trees of GameObjects from prefab and scene JSON in two steps. Expand works on the JSON
 * alone: it loads nested prefabs, lays each node's own keys over them and applies overrides,
 * giving one plain tree. BuildNode then turns that tree into objects and components, and Build
 * runs the steps that field reads have put off. Faults are collected as texts while the build goes
 * on, and the callers log or return them. Two loaders share the prefab extension, one giving the
 * raw document and one the built asset; scenes go through the same builder.
 */
#include "engine/assets/PrefabLoader.h"

#include <algorithm>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* kPrefabExtension = ".prefab.json";
constexpr const char* kSceneExtension = ".scene.json";
constexpr int kMaxNesting = 32;
// Object trees deeper than this are cut there (real prefabs and scenes stay under 10 levels):
// with nested prefabs a tree can outgrow the nesting its files allow.
constexpr int kMaxObjectDepth = 40;

// Makes the node path used in fault texts, such as "Car/Wheel" for the child Wheel of Car; a node
// without a text name shows as "?". DepthOf measures the same path, so a '/' inside a name counts
// as one more level.
std::string ChildWhere(const std::string& where, const json& node) {
    std::string name = JsonTextOr(node, "name", "?");
    return where.empty() ? name : where + "/" + name;
}

// The number of '/'-separated names in a node path.
int DepthOf(const std::string& where) {
    return static_cast<int>(std::count(where.begin(), where.end(), '/')) + 1;
}

// Applies `patch` onto the expanded node `base` by the nesting rules. The patch is consumed:
// moving its children in, rather than copying them at every level, keeps expansion linear in the
// size of the tree.
void MergeNode(json& base, json patch) {
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab" || key == "overrides") continue;
        if (key == "components") {
            json& comps = base["components"];
            if (!comps.is_array()) comps = json::array();
            if (!it->is_array()) continue;
            // Each patch component merges into the first unmatched one of its type.
            const size_t nested = comps.size();
            // `nested` is fixed before the loop, so components that this patch appends are not
            // matched by its later ones. With two components of one type in the base and three in
            // the patch, the first two patch entries merge in order and the third is appended.
            std::vector<bool> used(nested, false);
            for (json& c : *it) {
                bool merged = false;
                for (size_t i = 0; i < nested && c.is_object(); ++i) {
                    if (used[i] || !comps[i].is_object() ||
                        JsonTextOr(comps[i], "type", "") != JsonTextOr(c, "type", "?"))
                        continue;
                    for (auto f = c.begin(); f != c.end(); ++f) comps[i][f.key()] = f.value();
                    used[i] = merged = true;
                    break;
                }
                if (!merged) comps.push_back(std::move(c));
            }
        } else if (key == "children") {
            // Children are appended, not matched by name: a patch child named like an existing one
            // becomes a second child. Changing an existing child is done through "overrides".
            json& children = base["children"];
            if (!children.is_array()) children = json::array();
            if (it->is_array())
                for (json& c : *it) children.push_back(std::move(c));
        } else if ((key == "transform" || key == "rect") && it->is_object() && base.contains(key) &&
                   base[key].is_object()) {
            // Merged key by key, so a patch that gives just a position keeps the base's rotation
            // and scale. If either side is not an object, the last branch replaces the value
            // whole.
            for (auto f = it->begin(); f != it->end(); ++f) base[key][f.key()] = f.value();
        } else {
            base[key] = std::move(*it);
        }
    }
}

// The descendant of an expanded node at a path of child names, or null.
json* FindDescendant(json& node, std::string_view path) {
    // For "Arm/Hand" the loop takes the first child named Arm, then the first child named Hand
    // below it. A name that is not found sets `current` to null and ends the loop; an empty path
    // gives the node itself.
    json* current = &node;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        json* next = nullptr;
        if (current->contains("children") && (*current)["children"].is_array())
            for (json& child : (*current)["children"])
                if (JsonTextOr(child, "name", "") == part) {
                    next = &child;
                    break;
                }
        current = next;
    }
    return current;
}

// Applies the keys that are present and leaves the rest of the transform alone. It stops at the
// first fault: with a good position and a bad rotation, the position has been set and the scale is
// not looked at.
bool ReadPlacement(const json& t, Transform& transform, std::string& error) {
    if (!t.is_object()) {
        error = "'transform' must be an object";
        return false;
    }
    FieldReadContext unused(nullptr);
    if (auto it = t.find("position"); it != t.end()) {
        Vector3 p{0, 0, 0};
        if (!FieldCodec<Vector3>::Read(p, *it, unused, error)) {
            error = "position: " + error;
            return false;
        }
        transform.SetLocalPosition(p);
    }
    if (auto it = t.find("rotation"); it != t.end()) {
        if (it->is_number()) {
            float z = 0;
            if (!ReadJsonNumber(*it, z, error)) {
                error = "rotation: " + error;
                return false;
            }
            transform.SetLocalRotation(QuaternionFromZ(z));
        } else {
            Vector3 e{0, 0, 0};
            if (!FieldCodec<Vector3>::Read(e, *it, unused, error)) {
                error = "rotation: " + error;
                return false;
            }
            transform.SetLocalRotation(QuaternionFromEuler(e));
        }
    }
    if (auto it = t.find("scale"); it != t.end()) {
        Vector3 s{1, 1, 1};
        if (it->is_number()) {
            float v = 1;
            if (!ReadJsonNumber(*it, v, error)) {
                error = "scale: " + error;
                return false;
            }
            s = {v, v, v};
        } else {
            s.z = 1;
            if (!FieldCodec<Vector3>::Read(s, *it, unused, error)) {
                error = "scale: " + error;
                return false;
            }
        }
        transform.SetLocalScale(s);
    }
    return true;
}

// Names the keys ReadPlacement handles, so that BuildNode does not look them up as transform
// fields as well. The two must change together.
bool IsPlacementKey(const std::string& key) {
    return key == "position" || key == "rotation" || key == "scale";
}

}  // namespace

// Hands the holder's children to the caller as roots. Their parent pointers have to be cleared,
// because BuildScene destroys the holder straight after and they would dangle.
std::vector<std::unique_ptr<GameObject>> PrefabBuilder::TakeChildren(GameObject& holder) {
    std::vector<std::unique_ptr<GameObject>> children = std::move(holder.mChildren);
    holder.mChildren.clear();
    for (auto& child : children) {
        child->mParent = nullptr;
        child->transform()->InvalidateWorld();
        child->ForgetActiveState();
    }
    return children;
}

PrefabAsset::PrefabAsset(std::unique_ptr<GameObject> root) : mRoot(std::move(root)) {}
PrefabAsset::~PrefabAsset() = default;

// Records the fault and returns; the caller carries on with a default or skips the bad part, so
// one build can report several faults.
void PrefabBuilder::Error(const std::string& where, const std::string& what) {
    mErrors.push_back(mFile + ": node '" + where + "': " + what);
}

// The stack starts empty, without the path of the document itself. A prefab A with a child that
// nests A is therefore expanded once more before its path is found on the stack and refused.
json PrefabBuilder::Expand(const json& node) {
    std::vector<std::string> stack;
    return ExpandNode(node, ChildWhere("", node), stack);
}

// Resolves a node in a fixed order: the nested prefab first, then the node's own keys over it,
// then its overrides, so later ones win. A fault leaves out the part concerned and still gives an
// object, so BuildNode can go on.
json PrefabBuilder::ExpandNode(const json& node, const std::string& where,
                               std::vector<std::string>& stack) {
    if (!node.is_object()) {
        Error(where, "a node must be a JSON object");
        return json::object({{"name", "invalid"}});
    }
    json result;
    if (auto p = node.find("prefab"); p != node.end()) {
        std::string path = p->is_string() ? p->get<std::string>() : "";
        std::string error;
        if (path.empty()) {
            Error(where, "'prefab' must name a prefab path");
        } else if (std::find(stack.begin(), stack.end(), path) != stack.end() ||
                   static_cast<int>(stack.size()) >= kMaxNesting) {
            Error(where, "prefab '" + path + "' nests itself");
        } else {
            // The shared pointer keeps the document alive while the recursion reads its JSON by
            // reference. That JSON is const; changes go into `result`, so the document can be used
            // again.
            std::shared_ptr<const PrefabDocument> nested = LoadPrefabJson(path, error);
            if (!nested) {
                Error(where, "prefab '" + path + "': " + error);
            } else {
                stack.push_back(path);
                // `where` is passed on unchanged: the prefab's root takes the place of this node,
                // so the depth count carries on from here instead of starting again.
                result = ExpandNode(nested->Json(), where, stack);
                stack.pop_back();
            }
        }
    }
    // `result` is still null when there is no prefab or it could not be loaded; the node is then
    // made from its own keys alone.
    if (!result.is_object()) result = json::object();

    // This node's own keys, with its children expanded, before merging them in. The children
    // are not copied first: a copy of every subtree at every level made memory grow with the
    // square of the depth.
    json own = json::object();
    for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() != "children") own[it.key()] = it.value();
    if (auto children = node.find("children"); children != node.end()) {
        // `where` counts this node too: one with 40 names in its path is kept and its children are
        // dropped.
        if (!children->is_array()) {
            Error(where, "'children' must be a list");
        } else if (!children->empty() && DepthOf(where) >= kMaxObjectDepth) {
            Error(where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                             " levels; the children here are left out");
        } else {
            json expanded = json::array();
            for (const json& child : *children)
                expanded.push_back(ExpandNode(child, ChildWhere(where, child), stack));
            own["children"] = std::move(expanded);
        }
    }
    MergeNode(result, std::move(own));

    // Taken from `node`, since `own` was moved away. Overrides come last so that they can reach
    // children from the nested prefab as well as this node's own.
    if (auto o = node.find("overrides"); o != node.end()) {
        if (!o->is_object()) {
            Error(where, "'overrides' must map child paths to node patches");
        } else {
            for (auto it = o->begin(); it != o->end(); ++it) {
                // Paths are tried in key order on the tree as changed so far. If the patch for
                // "Arm" renames it, the later "Arm/Hand" finds no child.
                json* target = FindDescendant(result, it.key());
                if (!target) {
                    Error(where, "override '" + it.key() + "' names no child");
                    continue;
                }
                if (!it->is_object()) {
                    Error(where, "override '" + it.key() + "' must be an object");
                    continue;
                }
                MergeNode(*target, it.value());
            }
        }
    }
    return result;
}

std::unique_ptr<GameObject> PrefabBuilder::Build(const json& node) {
    json expanded = Expand(node);
    FieldReadContext ctx(nullptr);
    std::unique_ptr<GameObject> root = BuildNode(expanded, ChildWhere("", expanded), ctx);
    // Runs after the whole tree is built, so a step may refer to objects made later than the one
    // that asked for it. An empty text means success.
    for (auto& step : ctx.Deferred()) {
        std::string error = step();
        if (!error.empty()) mErrors.push_back(mFile + ": " + error);
    }
    return root;
}

std::unique_ptr<GameObject> PrefabBuilder::BuildNode(const json& node, const std::string& where,
                                                     FieldReadContext& ctx) {
    std::string name = "GameObject";
    if (auto n = node.find("name"); n != node.end()) {
        if (n->is_string())
            name = n->get<std::string>();
        else
            Error(where, "'name' must be a text");
    }

    // The kind of transform has to be settled first, because CreateDetached takes it when the
    // object is made.
    const ComponentType* transformType = ComponentRegistry::Find(typeid(Transform));
    const json* rect = nullptr;
    if (auto r = node.find("rect"); r != node.end()) {
        rect = &*r;
        // Looked up by name, so no UI header is needed here. Without that type a plain Transform
        // is used, and `rect` stays set, so its placement keys still apply.
        transformType = ComponentRegistry::Find("RectTransform");
        if (!transformType) {
            Error(where, "'rect' needs the UI module's RectTransform");
            transformType = ComponentRegistry::Find(typeid(Transform));
        }
    }
    std::unique_ptr<GameObject> go = GameObject::CreateDetached(name, transformType);

    if (auto t = node.find("tag"); t != node.end()) {
        if (!t->is_string())
            Error(where, "'tag' must be a text");
        else if (!ProjectSettings::HasTag(t->get<std::string>()))
            Error(where, "unknown tag '" + t->get<std::string>() + "'");
        else
            go->SetTag(t->get<std::string>());
    }
    if (auto l = node.find("layer"); l != node.end()) {
        // -1 stands for no valid layer. It remains for an integer that does not fit, a number
        // written as 2.0, and any other type. Accepted layers run from 0 to kLayerCount - 1.
        int layer = -1;
        if (l->is_string()) layer = ProjectSettings::NameToLayer(l->get<std::string>());
        std::string fault;
        if (l->is_number_integer() && !ReadJsonNumber(*l, layer, fault)) layer = -1;
        if (layer < 0 || layer >= ProjectSettings::kLayerCount)
            Error(where, "unknown layer " + l->dump());
        else
            go->SetLayer(layer);
    }
    if (auto a = node.find("active"); a != node.end()) {
        if (a->is_boolean())
            go->SetActive(a->get<bool>());
        else
            Error(where, "'active' must be true or false");
    }

    std::string error;
    if (auto t = node.find("transform");
        t != node.end() && !ReadPlacement(*t, *go->transform(), error))
        Error(where, "transform " + error);
    if (rect) {
        // Comes after "transform", so on a node with both keys the rect's placement wins.
        if (!ReadPlacement(*rect, *go->transform(), error)) Error(where, "rect " + error);
        ctx.SetNode(go.get());
        // ReadPlacement has already reported a rect that is no object; the test in the loop keeps
        // such a value from being walked, as key() throws on it.
        for (auto f = rect->begin(); rect->is_object() && f != rect->end(); ++f) {
            if (IsPlacementKey(f.key())) continue;
            const FieldInfo* field = transformType->FindField(f.key());
            if (!field)
                Error(where, "RectTransform has no field '" + f.key() + "'");
            else if (!field->read(*go->transform(), f.value(), ctx, error))
                Error(where, "RectTransform." + f.key() + ": " + error);
        }
    }

    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) Error(where, "'components' must be a list");
        for (const json& c : comps->is_array() ? *comps : json::array()) {
            std::string typeName = JsonTextOr(c, "type", "");
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type || !type->create) {
                Error(where, typeName.empty() ? "a component needs a 'type' naming its class"
                                              : "unknown component type '" + typeName + "'");
                continue;
            }
            // Attached before its fields are read, so the component already belongs to its object
            // when the reads and SetEnabled run.
            Component* component = go->AttachComponent(type->create());
            ctx.SetNode(go.get());
            for (auto f = c.begin(); f != c.end(); ++f) {
                if (f.key() == "type") continue;
                if (f.key() == "enabled") {
                    if (f->is_boolean())
                        component->SetEnabled(f->get<bool>());
                    else
                        Error(where, typeName + ".enabled must be true or false");
                    continue;
                }
                const FieldInfo* field = type->FindField(f.key());
                if (!field) {
                    Error(where, typeName + " has no field '" + f.key() + "'");
                    continue;
                }
                if (!field->read(*component, f.value(), ctx, error))
                    Error(where, typeName + "." + f.key() + ": " + error);
            }
        }
    }

    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const json& child : *children) {
            std::unique_ptr<GameObject> built = BuildNode(child, ChildWhere(where, child), ctx);
            built->mParent = go.get();
            built->transform()->InvalidateWorld();
            built->ForgetActiveState();
            go->mChildren.push_back(std::move(built));
        }
    }
    return go;
}

// Gives the raw JSON of a prefab, or null with `error` set. A file that exists but does not parse
// still loads as a document carrying its fault, so the fault is checked last.
std::shared_ptr<const PrefabDocument> LoadPrefabJson(std::string_view path, std::string& error) {
    std::filesystem::path file = Resources::Root() / (std::string(path) + kPrefabExtension);
    if (!Resources::Exists<PrefabDocument>(path)) {
        error = "no prefab file " + file.string();
        return nullptr;
    }
    auto document = Resources::Load<PrefabDocument>(path);
    if (!document) {
        error = "no prefab file " + file.string();
        return nullptr;
    }
    if (!document->Fault().empty()) {
        error = document->Fault();
        return nullptr;
    }
    return document;
}

namespace {

std::shared_ptr<Asset> LoadPrefabDocument(const std::filesystem::path& file, std::string_view,
                                          std::string&) {
    // A document is returned even when reading fails, with a discarded value and the fault inside.
    // That way LoadPrefabJson can pass the reason on to the prefab that nests this one.
    std::string fault;
    json j = ReadJsonFile(file, fault);
    return std::make_shared<PrefabDocument>(std::move(j), std::move(fault));
}

std::shared_ptr<Asset> LoadPrefabFile(const std::filesystem::path& file, std::string_view path,
                                      std::string& error) {
    std::shared_ptr<const PrefabDocument> document = LoadPrefabJson(path, error);
    if (!document) return nullptr;
    PrefabBuilder builder(file.string());
    std::unique_ptr<GameObject> root = builder.Build(document->Json());
    // Faults found while building are logged but do not fail the load; the asset holds what could
    // be built.
    for (const std::string& e : builder.Errors()) Log::Error(e);
    return std::make_shared<PrefabAsset>(std::move(root));
}

struct PrefabLoaderRegistration {
    PrefabLoaderRegistration() {
        // Both types use the same extension and are told apart by typeid: nesting reads the
        // document, while the asset holds the built tree.
        Resources::RegisterLoader(typeid(PrefabAsset), kPrefabExtension, LoadPrefabFile);
        Resources::RegisterLoader(typeid(PrefabDocument), kPrefabExtension, LoadPrefabDocument);
    }
} const kPrefabLoader;

std::vector<std::unique_ptr<GameObject>> BuildScene(const std::filesystem::path& file,
                                                    std::vector<std::string>& errors) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    json j = ReadJsonFile(file, error);
    if (j.is_discarded()) {
        errors.push_back(file.string() + ": " + error);
        return roots;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        errors.push_back(file.string() + ": a scene is an object with an 'objects' list");
        return roots;
    }
    // The scene's roots are built as children of one holder so that references between them
    // resolve; they are then taken out.
    PrefabBuilder builder(file.string());
    // The holder is the first level of each path: fault texts read "__scene__/Car", and a scene's
    // roots sit at level 2 of the 40.
    json holder = {{"name", "__scene__"}, {"children", std::move(j["objects"])}};
    std::unique_ptr<GameObject> top = builder.Build(holder);
    errors.insert(errors.end(), builder.Errors().begin(), builder.Errors().end());
    // Taken before `top` goes out of scope, which would destroy them with it.
    return PrefabBuilder::TakeChildren(*top);
}

}  // namespace

std::filesystem::path SceneFile(std::string_view name) {
    return Resources::Root() / ("Scenes/" + std::string(name) + kSceneExtension);
}

std::vector<std::unique_ptr<GameObject>> BuildSceneObjects(std::string_view name) {
    std::filesystem::path file = SceneFile(name);
    std::vector<std::string> errors;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!std::filesystem::is_regular_file(file))
        errors.push_back("SceneManager: no scene '" + std::string(name) + "' (" + file.string() +
                         ")");
    else
        roots = BuildScene(file, errors);
    for (const std::string& e : errors) Log::Error(e);
    return roots;
}

// Builds the file to gather its faults and throws the objects away. `path` is relative to the
// resource root and includes the folder, so a scene is "Scenes/Menu" here where BuildSceneObjects
// takes "Menu".
std::vector<std::string> ValidatePrefabFile(std::string_view path, bool isScene) {
    std::vector<std::string> errors;
    std::filesystem::path file =
        Resources::Root() / (std::string(path) + (isScene ? kSceneExtension : kPrefabExtension));
    if (isScene) {
        BuildScene(file, errors);
        return errors;
    }
    std::string error;
    json j = ReadJsonFile(file, error);
    if (j.is_discarded()) return {file.string() + ": " + error};
    PrefabBuilder builder(file.string());
    builder.Build(j);
    return builder.Errors();
}

}  // namespace engine
