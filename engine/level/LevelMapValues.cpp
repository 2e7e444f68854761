/*
 * Turns the values of Tiled map properties into JSON that prefab building can use. PropertyJson
 * picks the conversion by the property's type: texts that look like JSON, and class members, go
 * through ParseJsonText, while file references go through FileToAssetPath and then
 * IsPlainAssetPath. Text is checked twice, for nesting before the parse and for number and list
 * limits after it. No state is kept between calls; a failed conversion returns nothing and leaves
 * its reason in `error`.
 */
#include "engine/level/LevelMapValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::level_detail {

using nlohmann::json;

namespace {

// Deepest nesting of lists and records in `text`, counted outside strings (before parsing, so
// that a hostile text never reaches a recursive reader).
int NestingDepth(std::string_view text) {
    // Brackets are counted without matching their kinds, so {"a":[1,"[["]} gives 2. A stray closer
    // can take `depth` below zero, but the parser rejects such a text anyway.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields exactly one character. In "a\"[" the inner quote therefore does
            // not end the string, and the bracket after it stays uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// What makes a parsed value unusable (a number that is not finite, a list too long), or "".
std::string ValueFault(const json& root) {
    // Walks the tree with its own stack instead of recursion. The pointers stay valid because
    // `root` is not changed meanwhile.
    std::vector<const json*> stack{&root};
    while (!stack.empty()) {
        const json* j = stack.back();
        stack.pop_back();
        if (j->is_number_float() && !std::isfinite(j->get<double>()))
            return "JSON text holds a number that is not finite";
        // The limit applies to arrays at every level, not to the member count of objects: 256
        // items pass, 257 do not.
        if (j->is_array() && j->size() > kMaxJsonListItems)
            return "a list in the JSON text has " + std::to_string(j->size()) +
                   " items; a level list holds at most " + std::to_string(kMaxJsonListItems);
        if (j->is_structured())
            for (const json& child : *j) stack.push_back(&child);
    }
    return "";
}

// Returns a view into the caller's text, empty when the text is all blanks. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

}  // namespace

std::optional<json> ParseJsonText(std::string_view text, std::string& error) {
    // Exactly kMaxJsonDepth levels still pass; the next one is refused before the parser sees the
    // text.
    if (NestingDepth(text) > kMaxJsonDepth) {
        error = "JSON text nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        if (std::size_t close = what.find("] ");
            what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        error = "malformed JSON text: " + what;
        return std::nullopt;
    }
    // On success this also clears whatever message `error` held before the call.
    error = ValueFault(j);
    if (!error.empty()) return std::nullopt;
    return j;
}

// Only the first non-blank character decides. "[draft" therefore counts as JSON and later fails to
// parse, while "12" and "true" stay plain text.
bool LooksLikeJson(std::string_view text) {
    std::string_view t = Trim(text);
    return !t.empty() && (t.front() == '[' || t.front() == '{' || t.front() == '"');
}

bool IsPlainAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Checks one part per round. "a/b" passes; "a//b" and "a/" each yield an empty part and fail.
    // After a trailing slash `start` equals the path's size, which substr still allows.
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::string> FileToAssetPath(const std::string& file,
                                           const std::filesystem::path& assetRoot,
                                           std::string& error) {
    if (file.empty()) return std::string();
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made absolute and normalised by text alone, so ".." parts are folded before
    // the comparison and symbolic links are not followed.
    fs::path absFile = fs::absolute(fs::path(file), ec).lexically_normal();
    fs::path absRoot = fs::absolute(assetRoot, ec).lexically_normal();
    fs::path rel = absFile.lexically_relative(absRoot);
    std::string text = rel.generic_string();
    if (ec || rel.empty() || text == "." || text.rfind("..", 0) == 0) {
        error =
            "the file \"" + file + "\" lies outside the asset root " + assetRoot.generic_string();
        return std::nullopt;
    }
    // The dot is sought after the last slash, so dots in folder names survive, and from the name's
    // second character, so a leading dot is not taken for an extension. For
    // "Tiles/ground.tile.json" the name starts at 6 and the dot is at 12, which leaves
    // "Tiles/ground".
    std::size_t slash = text.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = text.find('.', nameStart + 1);
    if (dot != std::string::npos) text.resize(dot);
    if (!IsPlainAssetPath(text)) {
        error = "the file \"" + file + "\" gives no usable asset path";
        return std::nullopt;
    }
    return text;
}

std::optional<json> PropertyJson(const TiledProperty& p, const std::filesystem::path& assetRoot,
                                 std::string& error) {
    switch (p.type) {
        case TiledPropertyType::String:
            if (LooksLikeJson(p.text)) return ParseJsonText(p.text, error);
            return json(p.text);
        case TiledPropertyType::Int:
            return json(p.intValue);
        case TiledPropertyType::Float:
            // Refused here because the JSON library would write a non-finite number out as null.
            if (!std::isfinite(p.floatValue)) {
                error = "not a finite number";
                return std::nullopt;
            }
            return json(p.floatValue);
        case TiledPropertyType::Bool:
            return json(p.boolValue);
        case TiledPropertyType::Color:
            // Dividing by 255.0 keeps the fraction: a channel of 51 becomes 0.2, and 255 becomes
            // 1.
            return json::array(
                {p.color.r / 255.0, p.color.g / 255.0, p.color.b / 255.0, p.color.a / 255.0});
        case TiledPropertyType::File: {
            std::optional<std::string> path = FileToAssetPath(p.text, assetRoot, error);
            if (!path) return std::nullopt;
            return json(*path);
        }
        case TiledPropertyType::Class:
            // A class without text counts as one with no members. Other texts meet the same depth,
            // list and number limits as JSON in a string property.
            return ParseJsonText(p.text.empty() ? "{}" : p.text, error);
        case TiledPropertyType::Object:
            break;
    }
    error = "an object reference has no plain value";
    return std::nullopt;
}

// The point (5, 7) with origin (2, 3) becomes [3, 4]. No points give an empty array, not null.
json PointsJson(const std::vector<TiledVec2>& points, TiledVec2 origin) {
    json out = json::array();
    for (const TiledVec2& p : points) out.push_back(json::array({p.x - origin.x, p.y - origin.y}));
    return out;
}

}  // namespace engine::level_detail
