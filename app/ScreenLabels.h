#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace slingball {

// A label of a shipped screen: an object with a Text in a template or scene file. One whose name
// begins with "@" gets the string-table text of that whole name when its screen opens
// (TolvikUtils::AutoSetLabel); any other keeps its text unless the code sets it.
struct ScreenLabel {
    std::string file;  // the template or scene, relative to the asset root
    std::string path;  // the object's path in it, from its root object ("Panel/Btn/caption")
    std::string text;  // the text the file gives it
    // The object's name: for a keyed label, its string key ("@" included).
    std::string Name() const { return path.substr(path.rfind('/') + 1); }
    bool HasKey() const {
        const std::string name = Name();
        return name.size() > 1 && name.front() == '@';
    }
};

// Every label in the templates and scenes below `assetRoot`, in file order. Files that do not
// parse are skipped: validate-assets reports them on their own.
std::vector<ScreenLabel> ScreenLabels(const std::filesystem::path& assetRoot);

}  // namespace slingball
