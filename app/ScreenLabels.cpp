/*
 * Lists the texts found in the prefab and scene files below a folder, working on the JSON alone
 * without building any objects. ScreenLabels gathers and sorts the files, parses each one and
 * hands its root nodes to Collect, which walks the tree and appends to one shared list. Members
 * that are missing or of the wrong type are passed over, so a partly malformed file still gives
 * the labels that can be read.
 */
#include "app/ScreenLabels.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;

// The member `key` of `object` when it is a text, else "" (a malformed file is reported by the
// prefab checks, not here).
std::string StringField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The node's Text component; nothing when it has none.
const nlohmann::json* TextOf(const nlohmann::json& node) {
    auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components)
        if (c.is_object() && StringField(c, "type") == "Text") return &c;
    return nullptr;
}

void Collect(const nlohmann::json& node, const std::string& file, const std::string& parent,
             std::vector<ScreenLabel>& labels) {
    if (!node.is_object()) return;
    // The path grows on the way down: a root "Panel" passes "Panel/" to its child "Btn", which
    // becomes "Panel/Btn". A parent's label is added before those of its children.
    const std::string path = parent + StringField(node, "name");
    if (const nlohmann::json* text = TextOf(node))
        labels.push_back({file, path, StringField(*text, "text")});
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const nlohmann::json& child : *children) Collect(child, file, path + "/", labels);
}

bool IsScreenFile(const fs::path& file) {
    // Both endings hold two dots, and extension() would give just ".json", so the whole file name
    // is compared.
    const std::string name = file.filename().string();
    return name.ends_with(".prefab.json") || name.ends_with(".scene.json");
}

}  // namespace

std::vector<ScreenLabel> ScreenLabels(const fs::path& assetRoot) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a root that cannot be opened gives the end iterator, and so an empty
    // list, instead of an exception.
    for (auto it = fs::recursive_directory_iterator(assetRoot, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && IsScreenFile(it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<ScreenLabel> labels;
    for (const fs::path& path : files) {
        std::string error;
        nlohmann::json document = engine::ReadJsonFile(path, error);
        if (!error.empty()) continue;
        const std::string file = fs::relative(path, assetRoot).generic_string();
        // A template is its root object; a scene lists its root objects.
        if (auto roots = document.find("objects"); roots != document.end() && roots->is_array())
            for (const nlohmann::json& root : *roots) Collect(root, file, "", labels);
        else
            Collect(document, file, "", labels);
    }
    return labels;
}

}  // namespace slingball
