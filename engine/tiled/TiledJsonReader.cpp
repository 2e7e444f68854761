// Tiled's JSON formats: maps (.tmj / .json), external tilesets (.tsj) and templates (.tj).
// Besides the current format this reads the older one Tiled and its early exporters wrote:
// camel-case keys ("tileWidth"), layer types "Layer" and "ObjectGroup", properties as a
// name -> value object with "propertytypes", tile data as an id -> tile object.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>

#include "engine/assets/JsonValue.h"
#include "engine/tiled/TiledLayerData.h"
#include "engine/tiled/TiledReadContext.h"

namespace engine {
namespace tiled_detail {
namespace {

using json = nlohmann::json;
using Keys = std::initializer_list<const char*>;

// Arrays and objects count alike and the root object is level 1. A group layer adds two levels,
// its object and its list of children, so this also bounds how deep groups can nest.
constexpr int kMaxJsonDepth = 64;

// Writes the value on one line. With the default handler dump throws on text that is not valid
// UTF-8; replacing bad bytes lets error messages quote arbitrary values.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// True when arrays and objects nest deeper than `limit` (the JSON parser and printer recurse).
bool NestsTooDeep(std::string_view text, int limit) {
    // Brackets inside strings do not count, so the scan tracks quotes and backslashes: in "a\"["
    // the escaped quote keeps the string open and the bracket is skipped. Malformed text is not
    // reported here; a stray closing bracket may take the depth below zero, and the parser then
    // rejects the text.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Turns a file's text into a JSON object, or reports one error and returns false. The size and
// depth checks come before the parse because they bound its work and its recursion. Callers may
// rely on the root being an object when this returns true.
bool ParseJson(std::string_view text, const std::string& file, TiledReadContext& ctx, json& out) {
    if (text.size() > TiledLimits::kMaxFileBytes) {
        ctx.Error(
            file, "",
            "the file is larger than " + std::to_string(TiledLimits::kMaxFileBytes >> 20) + " MB");
        return false;
    }
    if (NestsTooDeep(text, kMaxJsonDepth)) {
        ctx.Error(file, "", "JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    try {
        out = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        std::string what = e.what();
        // The library's messages start with a tag such as [json.exception.parse_error.101]; the
        // cut keeps what follows it.
        std::size_t cut = what.find("] ");
        ctx.Error(file, "",
                  "JSON error: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
        return false;
    }
    if (!out.is_object()) {
        ctx.Error(file, "", "the file is not a JSON object");
        return false;
    }
    return true;
}

// Tries the spellings in order and returns the first that is present, so the current name is
// listed before the older one. A field holding null counts as present. The pointer leads into obj
// and lasts as long as that document does.
const json* Find(const json& obj, Keys keys) {
    if (!obj.is_object()) return nullptr;
    for (const char* key : keys) {
        auto it = obj.find(key);
        if (it != obj.end()) return &*it;
    }
    return nullptr;
}

// A text field's value without reporting anything (the full read reports faults later).
std::string PeekText(const json& obj, const char* key) {
    const json* v = Find(obj, {key});
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Lowers a only, so b must already be lower case: "Layer" matches "layer", but not with the
// arguments swapped.
bool LowerEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// A JSON number that is a whole number, as int64.
bool WholeNumber(const json& v, std::int64_t& out) {
    std::string unfit;
    return ReadJsonNumber(v, out, unfit);
}

// A JSON number that is finite.
bool FiniteNumber(const json& v, double& out) {
    std::string unfit;
    return ReadJsonNumber(v, out, unfit);
}

// Reads Tiled's tilesets, objects and properties out of parsed JSON from one file. Errors carry
// mFile and relative paths are resolved against it, so a file needs a reader of its own. The
// context is held by reference and must outlive this object.
class JsonReader {
public:
    JsonReader(TiledReadContext& ctx, std::string file) : mCtx(ctx), mFile(std::move(file)) {}

    void Error(const std::string& where, const std::string& message) {
        mCtx.Error(mFile, where, message);
    }

    // Field readers leave `out` unchanged when the field is absent; a value of the wrong type is
    // an error, and so is a missing one when `required`.
    bool Int(const json& obj, Keys keys, int& out, const std::string& where,
             bool required = false) {
        const json* v = Find(obj, keys);
        // False means absent as well as wrong; a caller that must tell them apart asks Find too.
        if (!v) return Missing(keys, where, required);
        std::int64_t value;
        // Read as 64 bits first, so a value such as 3000000000 is reported instead of being cut
        // down to an int.
        if (!WholeNumber(*v, value) || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            Error(where, "field '" + std::string(*keys.begin()) +
                             "' is not a whole number: " + Shorten(Dump(*v)));
            return false;
        }
        out = int(value);
        return true;
    }

    bool Double(const json& obj, Keys keys, double& out, const std::string& where,
                bool required = false) {
        const json* v = Find(obj, keys);
        if (!v) return Missing(keys, where, required);
        if (!FiniteNumber(*v, out)) {
            Error(where, "field '" + std::string(*keys.begin()) +
                             "' is not a finite number: " + Shorten(Dump(*v)));
            return false;
        }
        return true;
    }

    // The result tells whether a value was read, not what it was. The numbers 0 and 1 are taken as
    // well; 2 is an error.
    bool Bool(const json& obj, Keys keys, bool& out, const std::string& where) {
        const json* v = Find(obj, keys);
        if (!v) return false;
        std::int64_t n;
        if (v->is_boolean())
            out = v->get<bool>();
        else if (WholeNumber(*v, n) && (n == 0 || n == 1))
            out = n == 1;
        else {
            Error(where, "field '" + std::string(*keys.begin()) +
                             "' is not true or false: " + Shorten(Dump(*v)));
            return false;
        }
        return true;
    }

    bool Str(const json& obj, Keys keys, std::string& out, const std::string& where,
             bool required = false) {
        const json* v = Find(obj, keys);
        if (!v) return Missing(keys, where, required);
        if (!v->is_string()) {
            Error(where,
                  "field '" + std::string(*keys.begin()) + "' is not a text: " + Shorten(Dump(*v)));
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    // An array field; null (with an error when it has another type) otherwise.
    const json* Array(const json& obj, Keys keys, const std::string& where) {
        const json* v = Find(obj, keys);
        if (v && !v->is_array()) {
            Error(where, "field '" + std::string(*keys.begin()) + "' is not a list");
            return nullptr;
        }
        return v;
    }

    // Accepts both layouts: a list of entries that carry their own type, or an object of values
    // with the types beside it in propertytypes. A bad entry is skipped and the others are still
    // read. The uniqueness check runs once at the end, over the whole of out.
    void Properties(const json& obj, TiledProperties& out, const std::string& where,
                    int depth = 0) {
        const json* list = Find(obj, {"properties"});
        if (!list || list->is_null()) return;
        if (list->is_array()) {
            for (const json& entry : *list) {
                if (mCtx.Full()) return;
                TiledProperty p;
                if (ModernProperty(entry, p, where, depth))
                    AddTiledProperty(out, std::move(p), mCtx, mFile, where);
            }
        } else if (list->is_object()) {
            LegacyProperties(*list, Find(obj, {"propertytypes"}), out, where, depth);
        } else {
            Error(where, "field 'properties' is neither a list nor an object");
        }
        CheckUniqueTiledProperties(out, mCtx, mFile, where);
    }

    // Fills out from the older layout. A name without a usable entry in types gets its type from
    // the JSON value, so {"speed": 3} becomes an int. Duplicates are left for the caller to check.
    void LegacyProperties(const json& values, const json* types, TiledProperties& out,
                          const std::string& where, int depth) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (mCtx.Full()) return;
            TiledProperty p;
            p.name = it.key();
            std::string type;
            if (types && types->is_object()) {
                auto t = types->find(it.key());
                if (t != types->end() && t->is_string()) type = t->get<std::string>();
            }
            if (type.empty()) type = InferType(*it);
            if (Value(*it, type, p, where, depth))
                AddTiledProperty(out, std::move(p), mCtx, mFile, where);
        }
    }

    // Reads a tileset body, whether embedded in a map or standing in its own file. A bad tile size
    // makes the result false but the reading goes on, so further faults are reported in the same
    // pass; a false from Tile ends it at once.
    bool Tileset(const json& obj, TiledTileset& t) {
        Str(obj, {"name"}, t.name, "tileset");
        std::string where = "tileset " + Quoted(t.name);
        Str(obj, {"class"}, t.className, where);
        bool ok = Int(obj, {"tilewidth", "tileWidth"}, t.tilewidth, where, true);
        // Int stands before ok so that the field is read and checked even after an earlier
        // failure.
        ok = Int(obj, {"tileheight", "tileHeight"}, t.tileheight, where, true) && ok;
        Int(obj, {"spacing"}, t.spacing, where);
        Int(obj, {"margin"}, t.margin, where);
        // Set before the read so that a file without a tile count differs from one that says 0.
        t.tilecount = -1;
        Int(obj, {"tilecount", "tileCount"}, t.tilecount, where);
        Int(obj, {"columns"}, t.columns, where);
        Str(obj, {"objectalignment"}, t.objectalignment, where);
        if (const json* offset = Find(obj, {"tileoffset"})) {
            Int(*offset, {"x"}, t.tileoffsetx, where);
            Int(*offset, {"y"}, t.tileoffsety, where);
        }
        if (const json* image = Find(obj, {"image"})) {
            std::string source;
            if (image->is_object()) {
                Str(*image, {"source"}, source, where);
                Int(*image, {"width"}, t.imagewidth, where);
                Int(*image, {"height"}, t.imageheight, where);
            } else {
                Str(obj, {"image"}, source, where);
                Int(obj, {"imagewidth", "imageWidth"}, t.imagewidth, where);
                Int(obj, {"imageheight", "imageHeight"}, t.imageheight, where);
            }
            t.image = ResolveTiledPath(mFile, source);
        }
        Properties(obj, t.properties, where);
        if (const json* tiles = Find(obj, {"tiles"})) {
            // In the list form a tile carries its id; in the object form the key is the id and is
            // passed along.
            if (tiles->is_array()) {
                for (const json& entry : *tiles)
                    if (!Tile(entry, nullptr, t, where)) return false;
            } else if (tiles->is_object()) {
                for (auto it = tiles->begin(); it != tiles->end(); ++it)
                    if (!Tile(*it, &it.key(), t, where)) return false;
            } else {
                Error(where, "field 'tiles' is neither a list nor an object");
            }
        }
        // The oldest files keep per-tile properties apart, keyed by tile id.
        if (const json* props = Find(obj, {"tileproperties"}); props && props->is_object()) {
            const json* types = Find(obj, {"tilepropertytypes"});
            // Maps a tile id to its position in t.tiles. Positions stay right when TileById
            // appends a tile and the vector moves its elements, which pointers would not. If an id
            // occurs twice, emplace keeps the first entry.
            std::map<int, std::size_t> index;
            for (std::size_t i = 0; i < t.tiles.size(); ++i) index.emplace(t.tiles[i].id, i);
            for (auto it = props->begin(); it != props->end(); ++it) {
                TiledTile* tile = TileById(t, index, it.key(), where);
                if (!tile || !it->is_object()) continue;
                // The contains test is needed because operator[] on a const object must not be
                // given a missing key.
                const json* tileTypes = types && types->is_object() && types->contains(it.key())
                                            ? &(*types)[it.key()]
                                            : nullptr;
                std::string tileWhere = where + " tile " + std::to_string(tile->id);
                LegacyProperties(*it, tileTypes, tile->properties, tileWhere, 0);
                // LegacyProperties makes no such check, and the tile may already hold properties
                // from its own entry in tiles.
                CheckUniqueTiledProperties(tile->properties, mCtx, mFile, tileWhere);
            }
        }
        return ok;
    }

    // Reads a map object, or the object inside a template. With instance set, a template reference
    // is resolved first and used to fill o; the field readers leave absent fields alone, so what
    // the object itself states replaces the template's values. The template's own object is read
    // with instance false, which leaves a template field there unread.
    bool Object(const json& obj, TiledObject& o, const std::string& where, bool instance) {
        if (!obj.is_object()) {
            Error(where, "is not a JSON object");
            return false;
        }
        std::string tplPath;
        if (instance && Str(obj, {"template"}, tplPath, where)) {
            const TiledTemplate* tpl =
                mCtx.Template(ResolveTiledPath(mFile, tplPath), mFile, where);
            if (!tpl || !InstantiateTemplate(*tpl, o, mCtx, mFile, where)) return false;
        }
        Int(obj, {"id"}, o.id, where);
        Str(obj, {"name"}, o.name, where);
        if (!Str(obj, {"class"}, o.type, where)) Str(obj, {"type"}, o.type, where);
        bool ok = true;
        // Double returns false for an absent field as well as for a bad one, and the Find test
        // lets the absent one pass: without x, false || true keeps ok, while a faulty x gives
        // false || false. The value is read before ok is consulted, so one bad coordinate does not
        // hide the next.
        ok = (Double(obj, {"x"}, o.x, where) || !Find(obj, {"x"})) && ok;
        ok = (Double(obj, {"y"}, o.y, where) || !Find(obj, {"y"})) && ok;
        ok = (Double(obj, {"width"}, o.width, where) || !Find(obj, {"width"})) && ok;
        ok = (Double(obj, {"height"}, o.height, where) || !Find(obj, {"height"})) && ok;
        ok = (Double(obj, {"rotation"}, o.rotation, where) || !Find(obj, {"rotation"})) && ok;
        Bool(obj, {"visible"}, o.visible, where);
        // A tile id with Tiled's flip flags uses the top bits of 32: tile 1 flipped horizontally
        // is 0x80000001, or 2147483649, more than an int holds. Hence the 64-bit read and the
        // unsigned limit.
        if (const json* gid = Find(obj, {"gid"})) {
            std::int64_t raw;
            if (!WholeNumber(*gid, raw) || raw < 0 || raw > 0xFFFFFFFFll) {
                Error(where, "field 'gid' is not a tile id: " + Shorten(Dump(*gid)));
                ok = false;
            } else {
                o.tile = TiledCell::FromRaw(std::uint32_t(raw));
                // An id of 0 means no tile, which also turns an object from a tile template back
                // into a rectangle.
                o.shape = o.tile.gid != 0 ? TiledShape::Tile : TiledShape::Rectangle;
            }
        }
        // A tile object keeps its shape whatever markers it carries. For the rest the later test
        // wins, from ellipse through point and text to polygon and polyline.
        if (o.shape != TiledShape::Tile) {
            bool flag = false;
            if (Bool(obj, {"ellipse"}, flag, where) && flag) o.shape = TiledShape::Ellipse;
            // Bool leaves flag alone when the field is absent, so its result is tested as well;
            // otherwise the true read for an ellipse would make the object a point.
            if (Bool(obj, {"point"}, flag, where) && flag) o.shape = TiledShape::Point;
            if (const json* text = Find(obj, {"text"}); text && text->is_object()) {
                o.shape = TiledShape::Text;
                Str(*text, {"text"}, o.text, where);
            }
            for (const char* kind : {"polygon", "polyline"})
                if (const json* points = Array(obj, {kind}, where)) {
                    // Index 4 is where the two names part: g in polygon, l in polyline.
                    o.shape = kind[4] == 'g' ? TiledShape::Polygon : TiledShape::Polyline;
                    ok = Points(*points, o.points, where, kind) && ok;
                }
        }
        // Read into a separate list so that the duplicate check covers this object's own
        // properties, not those a template has already put in o.
        TiledProperties own;
        Properties(obj, own, where);
        o.properties = MergeTiledProperties(o.properties, own);
        return ok;
    }

    TiledReadContext& Ctx() { return mCtx; }

private:
    static std::string Shorten(std::string text) {
        if (text.size() > 60) text = text.substr(0, 60) + "...";
        return text;
    }

    bool Missing(Keys keys, const std::string& where, bool required) {
        if (required) Error(where, "missing field '" + std::string(*keys.begin()) + "'");
        return false;
    }

    // A number written 2.0 is parsed as floating point and gives float. Null and lists fall
    // through to string, which Value then refuses with an error.
    static std::string InferType(const json& v) {
        if (v.is_boolean()) return "bool";
        if (v.is_number_integer() || v.is_number_unsigned()) return "int";
        if (v.is_number_float()) return "float";
        if (v.is_object()) return "class";
        return "string";
    }

    // The tile entry with this id (made when missing); `index` maps ids to positions in tiles.
    TiledTile* TileById(TiledTileset& t, std::map<int, std::size_t>& index, const std::string& key,
                        const std::string& where) {
        // The pointer returned leads into t.tiles and holds until the next tile is appended. Valid
        // ids run from 0 to kMaxTilesetTiles - 1.
        std::int64_t id;
        if (!ParseTiledInt(key, id) || id < 0 || id >= TiledLimits::kMaxTilesetTiles) {
            Error(where, "tile id " + Quoted(key) + " is not a valid id");
            return nullptr;
        }
        auto found = index.find(int(id));
        if (found != index.end()) return &t.tiles[found->second];
        if (int(t.tiles.size()) >= TiledLimits::kMaxTilesetTiles) return nullptr;
        index[int(id)] = t.tiles.size();
        t.tiles.push_back({});
        t.tiles.back().id = int(id);
        return &t.tiles.back();
    }

    // One tile entry; `key` is its id in the older object form.
    bool Tile(const json& entry, const std::string* key, TiledTileset& t,
              const std::string& where) {
        // The result says whether to go on with the tileset, not whether the tile was kept: a
        // faulty entry is reported and skipped with true, while a full context or too many tiles
        // ends the list with false.
        if (mCtx.Full()) return false;
        if (int(t.tiles.size()) >= TiledLimits::kMaxTilesetTiles) {
            Error(where, "more than " + std::to_string(TiledLimits::kMaxTilesetTiles) + " tiles");
            return false;
        }
        if (!entry.is_object()) {
            Error(where, "a tile entry is not a JSON object");
            return true;
        }
        TiledTile tile;
        if (key) {
            std::int64_t id;
            if (!ParseTiledInt(*key, id) || id < 0 || id >= TiledLimits::kMaxTilesetTiles) {
                Error(where, "tile id " + Quoted(*key) + " is not a valid id");
                return true;
            }
            tile.id = int(id);
        } else if (!Int(entry, {"id"}, tile.id, where, true)) {
            return true;
        }
        std::string tileWhere = where + " tile " + std::to_string(tile.id);
        if (!Str(entry, {"class"}, tile.type, tileWhere))
            Str(entry, {"type"}, tile.type, tileWhere);
        Properties(entry, tile.properties, tileWhere);
        std::string image;
        if (Str(entry, {"image"}, image, tileWhere)) tile.image = ResolveTiledPath(mFile, image);
        Int(entry, {"imagewidth"}, tile.imagewidth, tileWhere);
        Int(entry, {"imageheight"}, tile.imageheight, tileWhere);
        Int(entry, {"x"}, tile.x, tileWhere);
        Int(entry, {"y"}, tile.y, tileWhere);
        Int(entry, {"width"}, tile.width, tileWhere);
        Int(entry, {"height"}, tile.height, tileWhere);
        // Faults in the optional fields are reported above but do not drop the tile; its id was
        // the one thing it had to have.
        t.tiles.push_back(std::move(tile));
        return true;
    }

    bool Points(const json& list, std::vector<TiledPoint>& out, const std::string& where,
                const char* kind) {
        // Drops points that came from a template, which the object's own list replaces.
        out.clear();
        if (list.size() > std::size_t(TiledLimits::kMaxShapePoints)) {
            Error(where, std::string(kind) + " has more than " +
                             std::to_string(TiledLimits::kMaxShapePoints) + " points");
            return false;
        }
        for (const json& entry : list) {
            TiledPoint p;
            const json* x = Find(entry, {"x"});
            const json* y = Find(entry, {"y"});
            if (!x || !y || !FiniteNumber(*x, p.x) || !FiniteNumber(*y, p.y)) {
                Error(where, std::string(kind) + " point " + Shorten(Dump(entry)) +
                                 " is not a pair of finite numbers");
                return false;
            }
            out.push_back(p);
        }
        // Adds the points to the count kept in the context, which can refuse them and so fail the
        // shape.
        return mCtx.AddPoints(std::int64_t(out.size()), mFile, where);
    }

    bool ModernProperty(const json& entry, TiledProperty& p, const std::string& where, int depth) {
        if (!entry.is_object() || !Find(entry, {"name"}) || !entry["name"].is_string()) {
            Error(where, "a property has no name");
            return false;
        }
        p.name = entry["name"].get<std::string>();
        std::string type = "string";
        std::string propWhere = where;
        // An absent type leaves "string" in force. A type that is present but not a text has been
        // reported by Str and drops the property.
        if (!Str(entry, {"type"}, type, propWhere) && Find(entry, {"type"})) return false;
        Str(entry, {"propertytype"}, p.propertyType, propWhere);
        const json* value = Find(entry, {"value"});
        if (!value) {
            Error(where, "property " + Quoted(p.name) + " has no value");
            return false;
        }
        return Value(*value, type, p, where, depth);
    }

    // Converts v to the declared type and stores it in the field of p that belongs to that type. A
    // mismatch is reported and returns false, and the callers then drop the property. Numbers,
    // booleans and object ids are also accepted as text, so an int may be written "42"; the other
    // way round, a string property takes the number 3 as "3".
    bool Value(const json& v, const std::string& type, TiledProperty& p, const std::string& where,
               int depth) {
        std::string bad = "property " + Quoted(p.name) + ": " + Shorten(Dump(v)) + " is not ";
        std::int64_t whole = 0;
        if (type == "string") {
            p.type = TiledPropertyType::String;
            if (v.is_string())
                p.text = v.get<std::string>();
            else if (v.is_number() || v.is_boolean())
                p.text = Dump(v);
            else {
                Error(where, bad + "a text");
                return false;
            }
        } else if (type == "int" || type == "object") {
            p.type = type == "int" ? TiledPropertyType::Int : TiledPropertyType::Object;
            bool parsed =
                v.is_string() ? ParseTiledInt(v.get<std::string>(), whole) : WholeNumber(v, whole);
            // An empty text is a reference to no object and is stored as id 0, whatever the number
            // parse made of it.
            if (type == "object" && v.is_string() && v.get<std::string>().empty()) {
                parsed = true;
                whole = 0;
            }
            // An int property may be negative, an object id may not: -1 passes for the one and is
            // refused for the other.
            if (!parsed || whole < std::numeric_limits<int>::min() ||
                whole > std::numeric_limits<int>::max() || (type == "object" && whole < 0)) {
                Error(where, bad + (type == "int" ? "a whole number" : "an object id"));
                return false;
            }
            p.intValue = int(whole);
            p.floatValue = double(whole);
        } else if (type == "float") {
            p.type = TiledPropertyType::Float;
            bool parsed = v.is_string() ? ParseTiledDouble(v.get<std::string>(), p.floatValue)
                                        : FiniteNumber(v, p.floatValue);
            if (!parsed) {
                Error(where, bad + "a finite number");
                return false;
            }
        } else if (type == "bool") {
            p.type = TiledPropertyType::Bool;
            if (v.is_boolean())
                p.boolValue = v.get<bool>();
            else if (!(v.is_string() && ParseTiledBool(v.get<std::string>(), p.boolValue))) {
                Error(where, bad + "true or false");
                return false;
            }
        } else if (type == "color") {
            p.type = TiledPropertyType::Color;
            if (!v.is_string() || !ParseTiledColor(v.get<std::string>(), p.color)) {
                Error(where, bad + "a colour (#AARRGGBB)");
                return false;
            }
        } else if (type == "file") {
            p.type = TiledPropertyType::File;
            if (!v.is_string()) {
                Error(where, bad + "a file path");
                return false;
            }
            p.text = ResolveTiledPath(mFile, v.get<std::string>());
        } else if (type == "class") {
            p.type = TiledPropertyType::Class;
            if (depth >= TiledLimits::kMaxPropertyDepth) {
                Error(where, "property " + Quoted(p.name) + " nests classes too deep");
                return false;
            }
            if (!v.is_object()) {
                Error(where, bad + "an object of members");
                return false;
            }
            // The members are kept as JSON text and are not turned into properties at this point.
            p.text = Dump(v);
        } else {
            Error(where, "property " + Quoted(p.name) + " has unknown type " + Quoted(type));
            return false;
        }
        return true;
    }

    TiledReadContext& mCtx;
    std::string mFile;
};

// Builds a TiledMap from the root object of a map file. Read checks the header, then takes the
// tilesets, then walks the layers, and validates the whole at the end; field reading goes through
// mJson. The map's file must be set before construction, because mJson copies it for errors and
// paths.
class JsonMapReader {
public:
    JsonMapReader(TiledMap& map, TiledReadContext& ctx) : mMap(map), mJson(ctx, map.file) {}

    void Read(const json& root) {
        TiledReadContext& ctx = mJson.Ctx();
        // Later counts are compared with this one, which works even if the context already holds
        // errors.
        std::size_t before = ctx.ErrorCount();
        std::string type;
        if (mJson.Str(root, {"type"}, type, "") && type != "map") {
            mJson.Error("", "not a Tiled map (type " + Quoted(type) + ")");
            return;
        }
        mJson.Str(root, {"orientation"}, mMap.orientation, "", true);
        mJson.Bool(root, {"infinite"}, mMap.infinite, "");
        mJson.Str(root, {"class"}, mMap.className, "");
        // A map of another orientation goes to CheckMapHeader and ends here, whatever the answer,
        // before the sizes below are read and missing ones reported.
        if (ctx.ErrorCount() == before && mMap.orientation != "orthogonal") {
            CheckMapHeader(mMap, ctx);
            return;
        }
        mJson.Int(root, {"width"}, mMap.width, "", true);
        mJson.Int(root, {"height"}, mMap.height, "", true);
        mJson.Int(root, {"tilewidth", "tileWidth"}, mMap.tilewidth, "", true);
        mJson.Int(root, {"tileheight", "tileHeight"}, mMap.tileheight, "", true);
        // Stops on a header fault, because the layers take their size from the map and multiply it
        // into a cell count.
        if (ctx.ErrorCount() != before || !CheckMapHeader(mMap, ctx)) return;
        mJson.Properties(root, mMap.properties, "");
        if (const json* tilesets = mJson.Array(root, {"tilesets"}, ""))
            for (const json& entry : *tilesets) {
                if (ctx.Full()) return;
                // A tileset that cannot be used leaves its gids unchecked: one fault, one error.
                if (!Tileset(entry)) ctx.tilesetDropped = true;
            }
        if (const json* layers = mJson.Array(root, {"layers"}, "")) Layers(*layers, -1, 0, "");
        // With a full context the reading may have stopped half way, so the map is not validated
        // as if it were whole.
        if (!ctx.Full()) ValidateTiledMap(mMap, ctx);
    }

private:
    // An entry with a source names an external tileset, one without holds the tileset's fields
    // itself; firstgid stands in the entry in both cases. A false result makes Read mark a tileset
    // as dropped.
    bool Tileset(const json& entry) {
        if (!entry.is_object()) {
            mJson.Error("", "a tileset entry is not a JSON object");
            return false;
        }
        std::string source;
        bool external = mJson.Str(entry, {"source"}, source, "");
        std::string where = "tileset " + Quoted(external ? source : PeekText(entry, "name"));
        int firstgid = 0;
        if (!mJson.Int(entry, {"firstgid"}, firstgid, where, true)) return false;
        return AddMapTileset(mMap, mJson.Ctx(), firstgid, external ? &source : nullptr, where,
                             [&](TiledTileset& t) { return mJson.Tileset(entry, t); });
    }

    // Appends the layers in list to the map's flat list in file order and descends into groups. A
    // group comes before its children, which refer to it by parentIndex: a group at 0 with two
    // plain children puts them at 1 and 2, and the next sibling at 3. A return in the loop ends
    // this list, a continue skips one layer.
    void Layers(const json& list, int parentIndex, int depth, std::string prefix) {
        TiledReadContext& ctx = mJson.Ctx();
        for (const json& entry : list) {
            if (ctx.Full()) return;
            if (!entry.is_object()) {
                mJson.Error("", "a layer entry is not a JSON object");
                continue;
            }
            TiledLayer layer;
            mJson.Str(entry, {"name"}, layer.name, "layer");
            std::string where = PlaceTiledLayer(layer, parentIndex, depth, prefix);
            std::string type;
            // A layer without a usable type is skipped before AddLayer, so it does not count
            // towards the context's layers.
            if (!mJson.Str(entry, {"type"}, type, where, true)) continue;
            if (LowerEquals(type, "tilelayer") || LowerEquals(type, "layer"))
                layer.kind = TiledLayerKind::Tile;
            else if (LowerEquals(type, "objectgroup"))
                layer.kind = TiledLayerKind::Object;
            else if (LowerEquals(type, "imagelayer"))
                layer.kind = TiledLayerKind::Image;
            else if (LowerEquals(type, "group"))
                layer.kind = TiledLayerKind::Group;
            else {
                mJson.Error(where, "unknown layer type " + Quoted(type));
                continue;
            }
            if (!ctx.AddLayer(mMap.file, where)) return;
            mJson.Int(entry, {"id"}, layer.id, where);
            mJson.Str(entry, {"class"}, layer.className, where);
            mJson.Bool(entry, {"visible"}, layer.visible, where);
            mJson.Double(entry, {"opacity"}, layer.opacity, where);
            mJson.Double(entry, {"offsetx"}, layer.offsetx, where);
            mJson.Double(entry, {"offsety"}, layer.offsety, where);
            mJson.Properties(entry, layer.properties, where);
            // The layer goes into the map before its contents are read, and is then addressed by
            // index: reading a group appends to mMap.layers, which may move the elements and leave
            // a reference dangling.
            int index = int(mMap.layers.size());
            mMap.layers.push_back(std::move(layer));
            switch (mMap.layers[index].kind) {
                case TiledLayerKind::Tile:
                    TileLayer(entry, index, where);
                    break;
                case TiledLayerKind::Object:
                    ObjectGroup(entry, index, where);
                    break;
                case TiledLayerKind::Image: {
                    std::string image;
                    mJson.Str(entry, {"image"}, image, where);
                    mMap.layers[index].image = ResolveTiledPath(mMap.file, image);
                    break;
                }
                case TiledLayerKind::Group:
                    if (!CheckGroupDepth(depth, ctx, mMap.file, where)) return;
                    // The path is copied for the children, since appending their layers may move
                    // the string it comes from.
                    if (const json* children = mJson.Array(entry, {"layers"}, where))
                        Layers(*children, index, depth + 1, std::string(mMap.layers[index].path));
                    break;
            }
        }
    }

    // Fills the cells of a tile layer from a list of ids or an encoded text. The ids are gathered
    // in raw and turned into cells at the end, so a fault on the way leaves the cells untouched.
    // The reference to the layer stays good because no layer is added in here.
    void TileLayer(const json& entry, int index, const std::string& where) {
        TiledLayer& layer = mMap.layers[index];
        layer.width = mMap.width;
        layer.height = mMap.height;
        mJson.Int(entry, {"width"}, layer.width, where);
        mJson.Int(entry, {"height"}, layer.height, where);
        if (Find(entry, {"chunks"})) {
            mJson.Error(where,
                        "chunked layer data belongs to infinite maps, which are not supported");
            return;
        }
        // A layer whose size differs from the map's is reported by the validator.
        if (layer.width != mMap.width || layer.height != mMap.height) return;
        std::size_t expected = std::size_t(layer.width) * std::size_t(layer.height);
        // Charged to the context before the data is read, so that a refused size allocates nothing
        // for cells.
        if (!mJson.Ctx().AddCells(std::int64_t(expected), mMap.file, where)) return;
        const json* data = Find(entry, {"data"});
        if (!data) {
            mJson.Error(where, "missing field 'data'");
            return;
        }
        std::string encoding, compression;
        mJson.Str(entry, {"encoding"}, encoding, where);
        mJson.Str(entry, {"compression"}, compression, where);
        std::vector<std::uint32_t> raw;
        if (data->is_array()) {
            // A list holds plain numbers, so csv is the one encoding name it may carry.
            if (!encoding.empty() && encoding != "csv") {
                mJson.Error(where, "layer data is a list but its encoding is " + Quoted(encoding));
                return;
            }
            if (data->size() != expected) {
                mJson.Error(where, "layer data holds " + std::to_string(data->size()) +
                                       " tiles, the layer has " + std::to_string(expected));
                return;
            }
            raw.reserve(expected);
            for (const json& v : *data) {
                std::int64_t gid;
                // The range is that of 32 unsigned bits, since flip flags can set the top ones, as
                // with an object's gid.
                if (!WholeNumber(v, gid) || gid < 0 || gid > 0xFFFFFFFFll) {
                    mJson.Error(where, "layer data holds " + Dump(v).substr(0, 40) +
                                           ", which is not a tile id");
                    return;
                }
                raw.push_back(std::uint32_t(gid));
            }
        } else if (data->is_string()) {
            // A text without a named encoding is taken as base64. The decoder returns its error as
            // text, empty on success, and is told the expected number of cells: a layer of 20 by
            // 15 expects 300.
            std::string error = DecodeTiledLayerData(data->get_ref<const std::string&>(),
                                                     encoding.empty() ? "base64" : encoding,
                                                     compression, expected, raw);
            if (!error.empty()) {
                mJson.Error(where, error);
                return;
            }
        } else {
            mJson.Error(where, "field 'data' is neither a list nor a text");
            return;
        }
        layer.cells.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) layer.cells[i] = TiledCell::FromRaw(raw[i]);
    }

    // Hands the group's objects to AddLayerObject one at a time, with a callback that does the
    // full read through JsonReader::Object.
    void ObjectGroup(const json& entry, int index, const std::string& where) {
        TiledReadContext& ctx = mJson.Ctx();
        const json* objects = mJson.Array(entry, {"objects"}, where);
        if (!objects) return;
        int count = 0;
        for (const json& item : *objects) {
            if (ctx.Full()) return;
            // Raised before the item is judged, so the position passed on, count - 1, is its index
            // in the file's list even after faulty items.
            ++count;
            TiledObject obj;
            // Id and name only to name the object in errors; Object reads and checks them.
            std::int64_t id = 0;
            if (const json* v = Find(item, {"id"});
                v && WholeNumber(*v, id) && id > 0 && id <= std::numeric_limits<int>::max())
                obj.id = int(id);
            obj.name = PeekText(item, "name");
            auto read = [&](TiledObject& o, const std::string& w) {
                return mJson.Object(item, o, w, true);
            };
            if (!AddLayerObject(mMap, index, count - 1, std::move(obj), ctx, read)) return;
        }
    }

    TiledMap& mMap;
    JsonReader mJson;
};

}  // namespace

// Reads an external tileset. A missing type is accepted, another one is refused; the body is
// checked like that of an embedded tileset, since both go through JsonReader::Tileset.
bool ReadTsjTileset(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTileset& out) {
    json root;
    if (!ParseJson(text, file, ctx, root)) return false;
    JsonReader reader(ctx, file);
    std::string type;
    if (reader.Str(root, {"type"}, type, "") && type != "tileset") {
        ctx.Error(file, "", "not a Tiled tileset (type " + Quoted(type) + ")");
        return false;
    }
    return reader.Tileset(root, out);
}

// Reads an object template. The tileset is optional, but one that is given needs a firstgid,
// because the object's gid is counted from it. The source path is resolved against the template's
// file, not the map that uses it.
bool ReadTjTemplate(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTemplate& out) {
    json root;
    if (!ParseJson(text, file, ctx, root)) return false;
    JsonReader reader(ctx, file);
    const json* object = Find(root, {"object"});
    if (!object || !object->is_object()) {
        ctx.Error(file, "", "not an object template (no \"object\")");
        return false;
    }
    if (const json* tileset = Find(root, {"tileset"})) {
        std::string source;
        reader.Str(*tileset, {"source"}, source, "tileset");
        out.tilesetSource = ResolveTiledPath(file, source);
        if (!reader.Int(*tileset, {"firstgid"}, out.tilesetFirstgid, "tileset", true)) return false;
    }
    return reader.Object(*object, out.object, "template object", false);
}

// Reads a whole map. ReadTiledMap supplies the map and the context, and the callback parses the
// text and fills the map; if the parse fails, the map is left unfilled and the fault is in the
// context.
TiledLoadResult ReadTmjMap(std::string_view text, std::string_view virtualPath,
                           const TiledFileLoader& loader, const std::filesystem::path& reachRoot) {
    return ReadTiledMap(virtualPath, loader, reachRoot, [&](TiledMap& map, TiledReadContext& ctx) {
        json root;
        if (ParseJson(text, map.file, ctx, root)) JsonMapReader(map, ctx).Read(root);
    });
}

}  // namespace tiled_detail
}  // namespace engine
