// TolvikUtils: files in the persistent data folder (textures, XML documents) and small leftovers.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "core/TolvikUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/services/RemoteSettings.h"

namespace slingball {

namespace fs = std::filesystem;

namespace {

// The photo lives in a function-local static that starts out null. It is returned by reference so
// TakePhoto can assign through it while lastTakePhotoTexture reads the same object. The texture
// stays alive until the next photo replaces it, even when no caller keeps it.
std::shared_ptr<engine::Texture>& LastPhoto() {
    static std::shared_ptr<engine::Texture> photo;
    return photo;
}

// The extension must bring its own dot: "screenShot" with ".png" gives the data folder followed by
// /screenShot.png. The folder is looked up on each call, so a changed data path takes effect at
// once.
std::string PersistentFile(const std::string& name, const char* extension) {
    return TolvikUtils::persistentDataPath() + "/" + name + extension;
}

// JSON values as XML: every node carries its kind, object members their key, so any document
// reads back as it was written.
void WriteNode(pugi::xml_node node, const nlohmann::json& value) {
    // Works by recursion: the caller creates the element and this fills it. The value {"a": [1,
    // true]} becomes a root of type object, holding a member named a of type array, holding an int
    // item 1 and a bool item true.
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            node.append_attribute("type") = "object";
            for (auto& [key, member] : value.items()) {
                pugi::xml_node child = node.append_child("member");
                // The key goes into an attribute because a JSON key may hold spaces or begin with
                // a digit, which an XML element name may not.
                child.append_attribute("name") = key.c_str();
                WriteNode(child, member);
            }
            break;
        case nlohmann::json::value_t::array:
            node.append_attribute("type") = "array";
            // Items carry no index; their order in the document is the order of the array, and
            // ReadNode relies on that.
            for (const auto& item : value) WriteNode(node.append_child("item"), item);
            break;
        case nlohmann::json::value_t::string:
            node.append_attribute("type") = "string";
            node.text() = value.get_ref<const std::string&>().c_str();
            break;
        case nlohmann::json::value_t::boolean:
            node.append_attribute("type") = "bool";
            node.text() = value.get<bool>() ? "true" : "false";
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            node.append_attribute("type") = "int";
            node.text() = value.dump().c_str();
            break;
        case nlohmann::json::value_t::number_float:
            node.append_attribute("type") = "float";
            // dump() writes the JSON spelling of the number, so 2.0 stays "2.0" and parses back as
            // a float, not as an integer.
            node.text() = value.dump().c_str();
            break;
        default:
            node.append_attribute("type") = "null";
            break;
    }
}

// The inverse of WriteNode, driven by the type attribute. The first failure stops the whole walk,
// with error naming the element at fault. By then out may be partly filled, so a caller must drop
// it when this returns false.
bool ReadNode(const pugi::xml_node& node, nlohmann::json& out, std::string& error) {
    std::string type = node.attribute("type").as_string();
    if (type == "object") {
        out = nlohmann::json::object();
        // Children with another element name are passed over. If two members share a name, the
        // later one replaces the earlier.
        for (pugi::xml_node child : node.children("member")) {
            nlohmann::json member;
            if (!ReadNode(child, member, error)) return false;
            out[child.attribute("name").as_string()] = std::move(member);
        }
    } else if (type == "array") {
        out = nlohmann::json::array();
        for (pugi::xml_node child : node.children("item")) {
            nlohmann::json item;
            if (!ReadNode(child, item, error)) return false;
            out.push_back(std::move(item));
        }
    } else if (type == "string") {
        out = std::string(node.text().get());
    } else if (type == "bool") {
        out = std::string_view(node.text().get()) == "true";
    } else if (type == "int" || type == "float") {
        // With a null callback and exceptions off, bad text gives a discarded value instead of a
        // throw. The is_number test is still needed, since text such as "true" is valid JSON but
        // no number. Whether the result is an integer or a float follows from the text, not from
        // the type attribute.
        out = nlohmann::json::parse(node.text().get(), nullptr, false);
        if (out.is_discarded() || !out.is_number()) {
            error = std::string("element '") + node.name() + "' holds no number";
            return false;
        }
    } else if (type == "null") {
        out = nullptr;
    } else {
        error = std::string("element '") + node.name() + "' has an unknown type '" + type + "'";
        return false;
    }
    return true;
}

}  // namespace

// An empty configured path means none was set, and the default data folder is used instead.
std::string TolvikUtils::persistentDataPath() {
    const auto& path = engine::Application::persistentDataPath;
    return (path.empty() ? engine::PrefsStore::DefaultDataDir() : path).string();
}

void TolvikUtils::SetPersistentDataPath(std::string path) {
    engine::Application::persistentDataPath = std::move(path);
}

bool TolvikUtils::IsDebugAds() {
    return engine::RemoteSettings::GetBool("isDebugAds", true);
}

bool TolvikUtils::SaveTexture(const engine::Texture* texture, const std::string& path) {
    if (!texture) return false;
    std::error_code ec;
    fs::path file(path);
    // The error code keeps create_directories from throwing. It is not examined, so success is
    // judged by SavePng alone.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string error;
    if (!engine::Texture::SavePng(file, texture->width(), texture->height(), texture->Pixels(),
                                  error)) {
        engine::Log::Error("SaveTexture: " + path + ": " + error);
        return false;
    }
    return true;
}

std::shared_ptr<engine::Texture> TolvikUtils::GetTexture(const std::string& path) {
    std::error_code ec;
    // A missing file is an ordinary case and gives null without a log entry; only a file that
    // exists but cannot be loaded is logged.
    if (!fs::exists(path, ec)) return nullptr;
    std::string error;
    auto texture = engine::Texture::LoadPng(path, error);
    if (!texture) engine::Log::Error("GetTexture: " + path + ": " + error);
    return texture;
}

// True means a file was really deleted. A file that was not there gives false, just as a failed
// deletion does.
bool TolvikUtils::RemoveTexture(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

// A missing source gives false before anything is touched. A file already at the target is
// replaced, as std::filesystem::rename does, and the target folder must already exist.
bool TolvikUtils::RenameTexture(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return false;
    fs::rename(from, to, ec);
    return !ec;
}

bool TolvikUtils::SaveTexturePersistent(const engine::Texture* texture, const std::string& name) {
    return SaveTexture(texture, PersistentFile(name, ".png"));
}

std::shared_ptr<engine::Texture> TolvikUtils::GetTextureFrom(const std::string& name) {
    return GetTexture(PersistentFile(name, ".png"));
}

bool TolvikUtils::RemoveTexturePersistent(const std::string& name) {
    return RemoveTexture(PersistentFile(name, ".png"));
}

bool TolvikUtils::RenameTexturePersistent(const std::string& from, const std::string& to) {
    return RenameTexture(PersistentFile(from, ".png"), PersistentFile(to, ".png"));
}

std::shared_ptr<engine::Sprite> TolvikUtils::GetSprite(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(std::move(texture), {0.5f, 0.5f});
}

// Null passes down the chain: with no such file GetTextureFrom gives null, and the other overload
// turns that into a null sprite.
std::shared_ptr<engine::Sprite> TolvikUtils::GetSprite(const std::string& name) {
    return GetSprite(GetTextureFrom(name));
}

std::shared_ptr<engine::Texture> TolvikUtils::TakePhoto() {
    int everythingButUi = -1;
    int ui = engine::ProjectSettings::NameToLayer("UI");
    // Clears one bit and keeps the rest: with the layer at 5 the mask is ~(1u << 5), which is -33
    // as an int. A negative index means there is no such layer, and the mask stays -1 with every
    // bit set.
    if (ui >= 0) everythingButUi = static_cast<int>(~(1u << ui));
    auto capture = CaptureScreen(engine::Camera::main(), false, everythingButUi);
    // A failed capture leaves the previous photo in place, both in memory and on disk.
    if (!capture) return nullptr;
    // A copy: the capture texture is reused by the next capture.
    LastPhoto() =
        std::make_shared<engine::Texture>(capture->width(), capture->height(), capture->Pixels());
    // Each photo overwrites the same file. The result is not checked, so the photo is returned
    // even when it could not be written.
    SaveTexturePersistent(LastPhoto().get(), "screenShot");
    return LastPhoto();
}

std::shared_ptr<engine::Texture> TolvikUtils::lastTakePhotoTexture() {
    return LastPhoto();
}

std::string TolvikUtils::JsonToXmlText(const nlohmann::json& value) {
    pugi::xml_document doc;
    // The element name must match the one XmlTextToJson looks for.
    WriteNode(doc.append_child("root"), value);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

// A document that holds JSON null gives an optional containing a null value, while nullopt means
// failure. Callers must test the optional itself, not whether the value is null.
std::optional<nlohmann::json> TolvikUtils::XmlTextToJson(std::string_view xml, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = parsed.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("root");
    if (!root) {
        error = "no <root> element";
        return std::nullopt;
    }
    nlohmann::json value;
    if (!ReadNode(root, value, error)) return std::nullopt;
    return value;
}

bool TolvikUtils::SaveJsonAsXml(const std::string& name, const nlohmann::json& value) {
    std::string file = PersistentFile(name, ".xml");
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << JsonToXmlText(value);
    // Closing flushes the buffered text, so the test below also catches a write that fails only at
    // that point, such as on a full disk.
    out.close();
    if (!out) {
        ReportXmlError(name, "cannot write " + file);
        return false;
    }
    return true;
}

std::optional<nlohmann::json> TolvikUtils::LoadJsonFromXml(const std::string& name) {
    std::string file = PersistentFile(name, ".xml");
    std::ifstream in(file, std::ios::binary);
    // No file means nothing was saved yet, and the caller gets nullopt without a log entry. An
    // empty file does get reported, because pugixml finds no document element in it.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<nlohmann::json> value = XmlTextToJson(text.str(), error);
    if (!value) ReportXmlError(name, file + ": " + error);
    return value;
}

void TolvikUtils::ReportXmlError(const std::string& name, const std::string& what) {
    engine::Log::Error("XML document '" + name + "': " + what);
}

}  // namespace slingball
