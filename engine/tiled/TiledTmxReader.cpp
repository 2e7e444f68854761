// Tiled's XML formats: maps (.tmx), external tilesets (.tsx) and object templates (.tx).
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/tiled/TiledLayerData.h"
#include "engine/tiled/TiledReadContext.h"

namespace engine {
namespace tiled_detail {
namespace {

// In pugixml empty() tests for a missing attribute, not an empty value: name="" counts as present.
bool HasAttr(const pugi::xml_node& node, const char* name) {
    return !node.attribute(name).empty();
}

// A missing attribute, or a null node, gives "". Use HasAttr where absent and empty must differ.
std::string Attr(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).value();
}

// Reads typed attributes and elements of one file, reporting faults against it.
class XmlReader {
public:
    // The file name serves both as the place of errors and as the base that relative paths are
    // resolved against, so it must be the file the nodes came from, not the map that refers to it.
    XmlReader(TiledReadContext& ctx, std::string file) : mCtx(ctx), mFile(std::move(file)) {}

    void Error(const std::string& where, const std::string& message) {
        mCtx.Error(mFile, where, message);
    }

    // Each reader leaves `out` unchanged when the attribute is absent; a malformed value is an
    // error, and so is a missing one when `required`.
    bool Int(const pugi::xml_node& node, const char* name, int& out, const std::string& where,
             bool required = false) {
        // False means either absent or malformed. Callers with an optional attribute therefore
        // ignore the result, or test HasAttr as well, as Object does.
        if (!HasAttr(node, name)) return Missing(name, where, required);
        std::int64_t value;
        // Parsing goes through 64 bits so that a number too large for int is refused rather than
        // cut down: 3000000000 parses but fails the range test. `value` is read only after parsing
        // succeeded.
        if (!ParseTiledInt(Attr(node, name), value) || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            Error(where, "attribute '" + std::string(name) +
                             "' is not a whole number: " + Quoted(Attr(node, name)));
            return false;
        }
        out = int(value);
        return true;
    }

    bool Double(const pugi::xml_node& node, const char* name, double& out, const std::string& where,
                bool required = false) {
        // Same contract as Int: an absent optional attribute returns false without an error.
        if (!HasAttr(node, name)) return Missing(name, where, required);
        if (!ParseTiledDouble(Attr(node, name), out)) {
            Error(where, "attribute '" + std::string(name) +
                             "' is not a finite number: " + Quoted(Attr(node, name)));
            return false;
        }
        return true;
    }

    bool Bool(const pugi::xml_node& node, const char* name, bool& out, const std::string& where) {
        if (!HasAttr(node, name)) return false;
        if (!ParseTiledBool(Attr(node, name), out)) {
            Error(where, "attribute '" + std::string(name) +
                             "' is not 0 or 1: " + Quoted(Attr(node, name)));
            return false;
        }
        return true;
    }

    // Calls itself through Property for class values, with `depth` counting the classes entered so
    // far. A property that cannot be read is reported and left out while the rest of the list is
    // still read.
    void Properties(const pugi::xml_node& parent, TiledProperties& out, const std::string& where,
                    int depth = 0) {
        for (pugi::xml_node list : parent.children("properties"))
            for (pugi::xml_node node : list.children("property")) {
                if (mCtx.Full()) return;
                TiledProperty p;
                if (Property(node, p, where, depth))
                    AddTiledProperty(out, std::move(p), mCtx, mFile, where);
            }
        // Runs after the whole list is gathered, since a repeated name can come from a second
        // <properties> element of the same parent.
        CheckUniqueTiledProperties(out, mCtx, mFile, where);
    }

    // Reads both a tileset embedded in a map and the root of a .tsx file. The result covers the
    // two required tile sizes and the early stops; other faults are only added to the error list.
    // Count and ranges are left to FinishTileset.
    bool Tileset(const pugi::xml_node& node, TiledTileset& t) {
        t.name = Attr(node, "name");
        std::string where = "tileset " + Quoted(t.name);
        t.className = Attr(node, "class");
        bool ok = Int(node, "tilewidth", t.tilewidth, where, true);
        ok = Int(node, "tileheight", t.tileheight, where, true) && ok;
        Int(node, "spacing", t.spacing, where);
        Int(node, "margin", t.margin, where);
        // Marks the count as not given, so that FinishTileset can tell a missing count from a
        // stated 0 and work it out from the image or the tile list.
        t.tilecount = -1;
        Int(node, "tilecount", t.tilecount, where);
        Int(node, "columns", t.columns, where);
        // Overwritten only when present, because an empty alignment would be rejected by
        // FinishTileset.
        if (HasAttr(node, "objectalignment")) t.objectalignment = Attr(node, "objectalignment");
        if (pugi::xml_node offset = node.child("tileoffset")) {
            Int(offset, "x", t.tileoffsetx, where);
            Int(offset, "y", t.tileoffsety, where);
        }
        if (pugi::xml_node image = node.child("image")) {
            t.image = ResolveTiledPath(mFile, Attr(image, "source"));
            // An empty reference resolves to an empty path, so this test catches a missing source.
            // FinishTileset would otherwise take the tileset for a collection without a word.
            if (t.image.empty()) Error(where, "the tileset image has no source");
            Int(image, "width", t.imagewidth, where);
            Int(image, "height", t.imageheight, where);
        }
        Properties(node, t.properties, where);
        int count = 0;
        for (pugi::xml_node tileNode : node.children("tile")) {
            if (mCtx.Full()) return false;
            // Counts elements before they are read, so entries skipped below for a bad id use up
            // the limit too.
            if (++count > TiledLimits::kMaxTilesetTiles) {
                Error(where,
                      "more than " + std::to_string(TiledLimits::kMaxTilesetTiles) + " tiles");
                return false;
            }
            TiledTile tile;
            // Without an id the tile cannot be placed or named in messages, so it is skipped after
            // its error; the tileset as a whole stays usable.
            if (!Int(tileNode, "id", tile.id, where, true)) continue;
            std::string tileWhere = where + " tile " + std::to_string(tile.id);
            // The type may be stored under either name; `class` wins when both are given.
            tile.type =
                HasAttr(tileNode, "class") ? Attr(tileNode, "class") : Attr(tileNode, "type");
            Properties(tileNode, tile.properties, tileWhere);
            // Present in image collections, where each tile can have its own picture. The path is
            // relative to the tileset's file.
            if (pugi::xml_node image = tileNode.child("image")) {
                tile.image = ResolveTiledPath(mFile, Attr(image, "source"));
                Int(image, "width", tile.imagewidth, tileWhere);
                Int(image, "height", tile.imageheight, tileWhere);
            }
            Int(tileNode, "x", tile.x, tileWhere);
            Int(tileNode, "y", tile.y, tileWhere);
            Int(tileNode, "width", tile.width, tileWhere);
            Int(tileNode, "height", tile.height, tileWhere);
            t.tiles.push_back(std::move(tile));
        }
        return ok;
    }

    // Reads an object's attributes and shape over `obj` (a template's object, or a fresh one).
    bool Object(const pugi::xml_node& node, TiledObject& obj, const std::string& where,
                bool instance) {
        // Must come first: InstantiateTemplate overwrites the whole object, and the attributes
        // below then replace what the instance states itself. ReadTxTemplate passes `instance` as
        // false, so a template naming another template is not followed and templates cannot
        // recurse.
        if (instance && HasAttr(node, "template")) {
            std::string path = ResolveTiledPath(mFile, Attr(node, "template"));
            const TiledTemplate* tpl = mCtx.Template(path, mFile, where);
            if (!tpl || !InstantiateTemplate(*tpl, obj, mCtx, mFile, where)) return false;
        }
        Int(node, "id", obj.id, where);
        // Fields are assigned only when the attribute exists; otherwise the template's value would
        // be wiped by an empty string.
        if (HasAttr(node, "name")) obj.name = Attr(node, "name");
        if (HasAttr(node, "class"))
            obj.type = Attr(node, "class");
        else if (HasAttr(node, "type"))
            obj.type = Attr(node, "type");
        bool ok = true;
        // Double also returns false for an absent attribute, so HasAttr is asked too: only a
        // malformed number fails the object. The read stands left of && ok so that every bad
        // attribute gets its own error.
        ok = (Double(node, "x", obj.x, where) || !HasAttr(node, "x")) && ok;
        ok = (Double(node, "y", obj.y, where) || !HasAttr(node, "y")) && ok;
        ok = (Double(node, "width", obj.width, where) || !HasAttr(node, "width")) && ok;
        ok = (Double(node, "height", obj.height, where) || !HasAttr(node, "height")) && ok;
        ok = (Double(node, "rotation", obj.rotation, where) || !HasAttr(node, "rotation")) && ok;
        Bool(node, "visible", obj.visible, where);
        if (HasAttr(node, "gid")) {
            std::uint32_t raw = 0;
            if (!ParseTiledUint(Attr(node, "gid"), raw)) {
                Error(where, "attribute 'gid' is not a tile id: " + Quoted(Attr(node, "gid")));
                ok = false;
            } else {
                // A gid in the instance replaces the template's tile and needs no shifting, as it
                // is already in the numbering of the file being read. Gid 0 names no tile, so the
                // object falls back to a rectangle.
                obj.tile = TiledCell::FromRaw(raw);
                obj.shape = obj.tile.gid != 0 ? TiledShape::Tile : TiledShape::Rectangle;
            }
        }
        // A tile object ignores shape elements. For the others, a template's shape survives when
        // the instance has no shape element, and with several elements the last test that matches
        // decides.
        if (obj.shape != TiledShape::Tile) {
            if (node.child("ellipse")) obj.shape = TiledShape::Ellipse;
            if (node.child("point")) obj.shape = TiledShape::Point;
            if (pugi::xml_node text = node.child("text")) {
                obj.shape = TiledShape::Text;
                obj.text = text.child_value();
            }
            for (const char* kind : {"polygon", "polyline"})
                if (pugi::xml_node poly = node.child(kind)) {
                    // The fifth letter tells the two names apart: 'g' in polygon, 'l' in polyline.
                    obj.shape = kind[4] == 'g' ? TiledShape::Polygon : TiledShape::Polyline;
                    ok = Points(Attr(poly, "points"), obj.points, where, kind) && ok;
                }
        }
        // Kept apart from the template's properties until merged, so that repeating a template's
        // name counts as an override and not as a duplicate. With speed 2 in the template and
        // speed 5 here, the object ends with 5.
        TiledProperties own;
        Properties(node, own, where);
        obj.properties = MergeTiledProperties(obj.properties, own);
        return ok;
    }

    TiledReadContext& Ctx() { return mCtx; }
    const std::string& File() const { return mFile; }

private:
    // Returns false in both cases so that readers can pass the result straight on; `required` only
    // decides whether an error is added.
    bool Missing(const char* name, const std::string& where, bool required) {
        if (required) Error(where, "missing attribute '" + std::string(name) + "'");
        return false;
    }

    bool Points(std::string_view text, std::vector<TiledPoint>& out, const std::string& where,
                const char* kind) {
        // Drops points inherited from a template, since the instance's list replaces them and does
        // not extend them.
        out.clear();
        std::size_t i = 0;
        // Splits at blanks, then at the comma: "0,0 10,0 10,5" gives three points. The casts to
        // unsigned char are needed because isspace is undefined for negative char values.
        while (i < text.size()) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            // Reached when the text ends in blanks; without it an empty pair would be reported as
            // a fault.
            if (i == text.size()) break;
            std::size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            std::string_view pair = text.substr(i, end - i);
            i = end;
            std::size_t comma = pair.find(',');
            TiledPoint p;
            // The comma test must come first, as the substr calls need a valid position. In
            // "1,2,3" the y part is "2,3", which the number parser refuses.
            if (comma == std::string_view::npos || !ParseTiledDouble(pair.substr(0, comma), p.x) ||
                !ParseTiledDouble(pair.substr(comma + 1), p.y)) {
                Error(where, std::string(kind) + " point " + Quoted(pair) +
                                 " is not a pair of finite numbers");
                return false;
            }
            // Tested before adding, so a list of exactly kMaxShapePoints passes and the vector
            // cannot grow beyond it.
            if (out.size() >= std::size_t(TiledLimits::kMaxShapePoints)) {
                Error(where, std::string(kind) + " has more than " +
                                 std::to_string(TiledLimits::kMaxShapePoints) + " points");
                return false;
            }
            out.push_back(p);
        }
        // Adds the finished list to the running total of the map load. An empty list counts as
        // zero points here; object shapes are checked in ValidateTiledMap.
        return mCtx.AddPoints(std::int64_t(out.size()), mFile, where);
    }

    // Fills `p` according to its type attribute, a missing type meaning string. On false `p` may
    // be half filled, and Properties throws it away.
    bool Property(const pugi::xml_node& node, TiledProperty& p, const std::string& where,
                  int depth) {
        if (!HasAttr(node, "name")) {
            Error(where, "a property has no name");
            return false;
        }
        p.name = Attr(node, "name");
        p.propertyType = Attr(node, "propertytype");
        std::string type = HasAttr(node, "type") ? Attr(node, "type") : "string";
        // Text can stand inside the element instead of in a value attribute, as Tiled does for
        // strings with line breaks. An empty value attribute still wins over the element text.
        std::string value = HasAttr(node, "value") ? Attr(node, "value") : node.child_value();
        std::string bad = "property " + Quoted(p.name) + ": " + Quoted(value) + " is not ";
        if (type == "string") {
            p.type = TiledPropertyType::String;
            p.text = value;
        } else if (type == "int" || type == "object") {
            p.type = type == "int" ? TiledPropertyType::Int : TiledPropertyType::Object;
            std::int64_t v = 0;
            // An empty object reference is accepted and leaves v at 0, meaning no object. An empty
            // int is still parsed and so refused.
            bool parsed = value.empty() && type == "object" ? true : ParseTiledInt(value, v);
            // Both kinds must fit an int, and object ids may not be negative: -1 is a valid int
            // property but not a valid object property.
            if (!parsed || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max() || (type == "object" && v < 0)) {
                Error(where, bad + (type == "int" ? "a whole number" : "an object id"));
                return false;
            }
            p.intValue = int(v);
            // Whole numbers fill both fields, so code that wants a number can read floatValue for
            // int and float properties alike.
            p.floatValue = double(v);
        } else if (type == "float") {
            p.type = TiledPropertyType::Float;
            if (!ParseTiledDouble(value, p.floatValue)) {
                Error(where, bad + "a finite number");
                return false;
            }
        } else if (type == "bool") {
            p.type = TiledPropertyType::Bool;
            if (!ParseTiledBool(value, p.boolValue)) {
                Error(where, bad + "true or false");
                return false;
            }
        } else if (type == "color") {
            p.type = TiledPropertyType::Color;
            if (!ParseTiledColor(value, p.color)) {
                Error(where, bad + "a colour (#AARRGGBB)");
                return false;
            }
        } else if (type == "file") {
            p.type = TiledPropertyType::File;
            // Resolved against the file that holds the property, so a path in an external tileset
            // is relative to that tileset and not to the map.
            p.text = ResolveTiledPath(mFile, value);
        } else if (type == "class") {
            p.type = TiledPropertyType::Class;
            // Tested before descending, which bounds the recursion between Property and Properties
            // however deeply the file nests.
            if (depth >= TiledLimits::kMaxPropertyDepth) {
                Error(where, "property " + Quoted(p.name) + " nests classes too deep");
                return false;
            }
            // Members are read into a list of their own and stored as JSON text. Inner classes are
            // finished first, so their text is ready when the outer one is written.
            TiledProperties members;
            Properties(node, members, where, depth + 1);
            p.text = TiledClassJson(members);
        } else {
            Error(where, "property " + Quoted(p.name) + " has unknown type " + Quoted(type));
            return false;
        }
        return true;
    }

    TiledReadContext& mCtx;
    std::string mFile;
};

// Parses XML text; null root with an error when it is not well-formed.
bool ParseXml(std::string_view text, const std::string& file, TiledReadContext& ctx,
              pugi::xml_document& doc) {
    // Checked before parsing so that an oversized file costs no parse time or document memory. The
    // shift by 20 turns bytes into megabytes for the message.
    if (text.size() > TiledLimits::kMaxFileBytes) {
        ctx.Error(
            file, "",
            "the file is larger than " + std::to_string(TiledLimits::kMaxFileBytes >> 20) + " MB");
        return false;
    }
    // load_buffer works on its own copy, so `text` is not altered and need not outlive the
    // document.
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // Clamped to 0..size because the offset is used to form an iterator into `text` below.
        std::size_t offset = std::min<std::size_t>(
            std::size_t(std::max<std::ptrdiff_t>(result.offset, 0)), text.size());
        int line = 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
        ctx.Error(file, "",
                  "XML error at line " + std::to_string(line) + ": " + result.description());
        return false;
    }
    return true;
}

class TmxMapReader {
public:
    // map.file must be set before construction, since mXml takes a copy of it.
    TmxMapReader(TiledMap& map, TiledReadContext& ctx) : mMap(map), mXml(ctx, map.file) {}

    // The order matters: header first, then tilesets, then layers, whose templates look up the
    // map's tilesets, and validation last, when every gid and object is known.
    void Read(const pugi::xml_node& root) {
        TiledReadContext& ctx = mXml.Ctx();
        // Remembered so that a fault in the header can be told from errors already in the list.
        std::size_t before = ctx.ErrorCount();
        if (!HasAttr(root, "orientation"))
            mXml.Error("", "missing attribute 'orientation'");
        else
            mMap.orientation = Attr(root, "orientation");
        mXml.Bool(root, "infinite", mMap.infinite, "");
        mMap.className = Attr(root, "class");
        // For another orientation CheckMapHeader reports the refusal, and the sizes are not read,
        // so they add no errors of their own.
        if (HasAttr(root, "orientation") && mMap.orientation != "orthogonal") {
            CheckMapHeader(mMap, ctx);
            return;
        }
        mXml.Int(root, "width", mMap.width, "", true);
        mXml.Int(root, "height", mMap.height, "", true);
        mXml.Int(root, "tilewidth", mMap.tilewidth, "", true);
        mXml.Int(root, "tileheight", mMap.tileheight, "", true);
        // CheckMapHeader runs only if the attributes were read without error; otherwise it would
        // judge default values and repeat faults already reported.
        if (ctx.ErrorCount() != before || !CheckMapHeader(mMap, ctx)) return;
        mXml.Properties(root, mMap.properties, "");
        for (pugi::xml_node node : root.children("tileset")) {
            if (ctx.Full()) return;
            // A tileset that cannot be used leaves its gids unchecked: one fault, one error.
            if (!Tileset(node)) ctx.tilesetDropped = true;
        }
        // Starts at the top level: no parent (-1), depth 0 and an empty group path.
        Layers(root, -1, 0, "");
        // With a full error list the map may have been read only in part, so validating it would
        // add misleading faults.
        if (!ctx.Full()) ValidateTiledMap(mMap, ctx);
    }

private:
    bool Tileset(const pugi::xml_node& node) {
        int firstgid = 0;
        std::string source = Attr(node, "source");
        // External tilesets are named by their source in messages, since the map's element need
        // not carry a name for them.
        std::string where =
            "tileset " + Quoted(HasAttr(node, "source") ? source : Attr(node, "name"));
        if (!mXml.Int(node, "firstgid", firstgid, where, true)) return false;
        // Presence of the attribute decides, not its content: source="" is still passed as an
        // external reference. The pointer refers to the local `source`, which outlives the call.
        return AddMapTileset(mMap, mXml.Ctx(), firstgid,
                             HasAttr(node, "source") ? &source : nullptr, where,
                             [&](TiledTileset& t) { return mXml.Tileset(node, t); });
    }

    // Flattens the layer tree into mMap.layers in document order, parents before children: group A
    // holding B and C, followed by D, becomes A, B, C, D with A as the parent of B and C. Walking
    // all children, not one tag at a time, keeps the order between different kinds of layer.
    void Layers(const pugi::xml_node& parent, int parentIndex, int depth, std::string prefix) {
        TiledReadContext& ctx = mXml.Ctx();
        for (pugi::xml_node node : parent.children()) {
            if (ctx.Full()) return;
            std::string_view tag = node.name();
            TiledLayer layer;
            if (tag == "layer")
                layer.kind = TiledLayerKind::Tile;
            else if (tag == "objectgroup")
                layer.kind = TiledLayerKind::Object;
            else if (tag == "imagelayer")
                layer.kind = TiledLayerKind::Image;
            else if (tag == "group")
                layer.kind = TiledLayerKind::Group;
            else
                continue;
            layer.name = Attr(node, "name");
            // Needs the name set above, and must precede AddLayer, which uses the returned place
            // in its error.
            std::string where = PlaceTiledLayer(layer, parentIndex, depth, prefix);
            // Past the layer limit nothing more is read at this level.
            if (!ctx.AddLayer(mMap.file, where)) return;
            // Results are ignored on purpose: a malformed value is in the error list already, and
            // the layer stays so that its content is checked too.
            mXml.Int(node, "id", layer.id, where);
            layer.className = Attr(node, "class");
            mXml.Bool(node, "visible", layer.visible, where);
            mXml.Double(node, "opacity", layer.opacity, where);
            mXml.Double(node, "offsetx", layer.offsetx, where);
            mXml.Double(node, "offsety", layer.offsety, where);
            mXml.Properties(node, layer.properties, where);
            // An index is kept instead of a reference because reading a group's children can
            // reallocate the list. `layer` is moved from on the next line and must not be used
            // after it.
            int index = int(mMap.layers.size());
            mMap.layers.push_back(std::move(layer));
            switch (mMap.layers[index].kind) {
                case TiledLayerKind::Tile:
                    TileLayer(node, index, where);
                    break;
                case TiledLayerKind::Object:
                    ObjectGroup(node, index);
                    break;
                case TiledLayerKind::Image:
                    // Without an <image> child the null node yields an empty source, so the path
                    // stays empty.
                    mMap.layers[index].image =
                        ResolveTiledPath(mMap.file, Attr(node.child("image"), "source"));
                    break;
                case TiledLayerKind::Group:
                    // Checked before the recursive call, so nesting in the file cannot drive the
                    // recursion past the limit.
                    if (!CheckGroupDepth(depth, ctx, mMap.file, where)) return;
                    // By value: the layer list grows (and moves) while the children are read.
                    Layers(node, index, depth + 1, std::string(mMap.layers[index].path));
                    break;
            }
        }
    }

    void TileLayer(const pugi::xml_node& node, int index, const std::string& where) {
        // The reference stays valid because nothing in this method adds a layer.
        TiledLayer& layer = mMap.layers[index];
        // The map's size is the default for a layer that states none. On a failed read below,
        // `cells` stays empty.
        layer.width = mMap.width;
        layer.height = mMap.height;
        mXml.Int(node, "width", layer.width, where);
        mXml.Int(node, "height", layer.height, where);
        // A layer whose size differs from the map's is reported by the validator.
        if (layer.width != mMap.width || layer.height != mMap.height) return;
        std::size_t expected = std::size_t(layer.width) * std::size_t(layer.height);
        // Counted before any buffer is reserved or decoded, so the limit also bounds the memory
        // used here.
        if (!mXml.Ctx().AddCells(std::int64_t(expected), mMap.file, where)) return;
        pugi::xml_node data = node.child("data");
        if (!data) {
            mXml.Error(where, "the layer has no <data>");
            return;
        }
        if (data.child("chunk")) {
            mXml.Error(where,
                       "chunked layer data belongs to infinite maps, which are not supported");
            return;
        }
        std::vector<std::uint32_t> raw;
        std::string encoding = Attr(data, "encoding");
        if (encoding.empty()) {
            // The oldest form: one <tile gid="..."/> element per cell.
            raw.reserve(expected);
            for (pugi::xml_node tile : data.children("tile")) {
                // Tested before adding, so the buffer never outgrows what was reserved. A 10 x 5
                // layer stops at its 51st tile element.
                if (raw.size() == expected) {
                    mXml.Error(where, "layer data holds more than " + std::to_string(expected) +
                                          " tiles, the layer has " + std::to_string(expected));
                    return;
                }
                // A tile element without a gid stands for an empty cell, so it keeps 0 and still
                // takes up its place.
                std::uint32_t gid = 0;
                if (HasAttr(tile, "gid") && !ParseTiledUint(Attr(tile, "gid"), gid)) {
                    mXml.Error(where,
                               "tile gid " + Quoted(Attr(tile, "gid")) + " is not a tile id");
                    return;
                }
                raw.push_back(gid);
            }
            // Too few elements are an error as well: a short list would leave cells without a
            // value.
            if (raw.size() != expected) {
                mXml.Error(where, "layer data holds " + std::to_string(raw.size()) +
                                      " tiles, the layer has " + std::to_string(expected));
                return;
            }
        } else {
            // The decoder reports through its return value: an empty string means success,
            // anything else is the message.
            std::string error = DecodeTiledLayerData(data.child_value(), encoding,
                                                     Attr(data, "compression"), expected, raw);
            if (!error.empty()) {
                mXml.Error(where, error);
                return;
            }
        }
        // Cells are filled only after the data was read in full, so a failed layer has none rather
        // than some of them.
        layer.cells.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) layer.cells[i] = TiledCell::FromRaw(raw[i]);
    }

    void ObjectGroup(const pugi::xml_node& node, int index) {
        TiledReadContext& ctx = mXml.Ctx();
        int count = 0;
        for (pugi::xml_node objectNode : node.children("object")) {
            if (ctx.Full()) return;
            TiledObject obj;
            ++count;
            // Id and name only to name the object in errors; Object reads and checks them.
            std::int64_t id = 0;
            // An unusable id is passed over silently here, leaving the default, because Object
            // reads the attribute again and reports it.
            if (ParseTiledInt(Attr(objectNode, "id"), id) && id > 0 &&
                id <= std::numeric_limits<int>::max())
                obj.id = int(id);
            obj.name = Attr(objectNode, "name");
            // Captures the current node by reference, so it must be called within this turn of the
            // loop.
            auto read = [&](TiledObject& o, const std::string& where) {
                return mXml.Object(objectNode, o, where, true);
            };
            // The position counts from 0 and includes objects that were left out, so messages
            // match the order in the file. False means the object limit was reached; a single bad
            // object does not end the loop.
            if (!AddLayerObject(mMap, index, count - 1, std::move(obj), ctx, read)) return;
        }
    }

    TiledMap& mMap;
    XmlReader mXml;
};

}  // namespace

// The result is not yet complete: FinishTileset has still to check ranges and settle the tile
// count. The strings are copied into `out`, so the document can go at the end.
bool ReadTsxTileset(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTileset& out) {
    pugi::xml_document doc;
    if (!ParseXml(text, file, ctx, doc)) return false;
    pugi::xml_node root = doc.child("tileset");
    if (!root) {
        ctx.Error(file, "", "not a TSX tileset (no <tileset> element)");
        return false;
    }
    XmlReader xml(ctx, file);
    return xml.Tileset(root, out);
}

bool ReadTxTemplate(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTemplate& out) {
    pugi::xml_document doc;
    if (!ParseXml(text, file, ctx, doc)) return false;
    pugi::xml_node root = doc.child("template");
    // child() on a null root gives a null node, so both can be looked up before the single test
    // below.
    pugi::xml_node object = root.child("object");
    if (!root || !object) {
        ctx.Error(file, "", "not an object template (no <template> with an <object>)");
        return false;
    }
    XmlReader xml(ctx, file);
    // A template without a tile needs no tileset, and tilesetSource then stays empty. With one,
    // firstgid is required, since InstantiateTemplate subtracts it from the object's gid.
    if (pugi::xml_node tileset = root.child("tileset")) {
        out.tilesetSource = ResolveTiledPath(file, Attr(tileset, "source"));
        if (!xml.Int(tileset, "firstgid", out.tilesetFirstgid, "tileset", true)) return false;
    }
    // Any gid read here is in the template's own numbering; InstantiateTemplate moves it for each
    // map object made from it.
    return xml.Object(object, out.object, "template object", false);
}

TiledLoadResult ReadTmxMap(std::string_view text, std::string_view virtualPath,
                           const TiledFileLoader& loader, const std::filesystem::path& reachRoot) {
    // The callback returns nothing: ReadTiledMap judges by the error list, so each early exit must
    // have added an error first.
    return ReadTiledMap(virtualPath, loader, reachRoot, [&](TiledMap& map, TiledReadContext& ctx) {
        pugi::xml_document doc;
        if (!ParseXml(text, map.file, ctx, doc)) return;
        pugi::xml_node root = doc.child("map");
        if (!root)
            ctx.Error(map.file, "", "not a TMX map (no <map> element)");
        else
            TmxMapReader(map, ctx).Read(root);
    });
}

}  // namespace tiled_detail
}  // namespace engine
