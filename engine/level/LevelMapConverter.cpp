/*
 * Turns a parsed Tiled map into a tree of game objects plus a list of problems, carrying on after
 * a mistake so that one run can report many. The tree is first planned as an indexed list of
 * nodes; each node then gets a JSON body in the form the prefab builder reads, and the nested
 * bodies are built in one go. Afterwards the nodes are linked to the built objects, references
 * between objects are set, and the real names replace the temporary ones. These steps share the
 * node list and depend on their order.
 */
#include "engine/level/LevelMapConverter.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/level/LevelMapValues.h"
#include "engine/tilemap/TileBase.h"

namespace engine {

using nlohmann::json;
using namespace level_detail;

std::vector<std::string> LevelBuildResult::ProblemLines() const {
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const TiledError& p : problems) lines.push_back(p.Format());
    return lines;
}

namespace {

// A name from the map in quotes, as problems show it (control characters dropped, long
// names cut).
std::string Quoted(std::string_view text) {
    std::string out;
    // The cast matters where char is signed: bytes above 0x7F, as in UTF-8 text, would otherwise
    // compare as negative and be dropped. The 200 bytes are counted after the control characters
    // are gone.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    return "\"" + out + "\"";
}

std::string JoinTypes(const std::vector<std::string>& types) {
    std::string out;
    for (const std::string& t : types) out += (out.empty() ? "" : ", ") + t;
    return out;
}

// Shapes that ObjectBody places by their centre; the others are placed by ObjectPosition.
bool IsBoxShape(TiledShape shape) {
    return shape == TiledShape::Rectangle || shape == TiledShape::Ellipse ||
           shape == TiledShape::Text || shape == TiledShape::Tile;
}

bool HasPoints(TiledShape shape) {
    return shape == TiledShape::Polyline || shape == TiledShape::Polygon;
}

// typeid on the reference gives the component's dynamic type, so a component held through its base
// is found under its own type. Callers check the result for null.
const ComponentType* TypeOf(const Component& c) {
    return ComponentRegistry::Find(std::type_index(typeid(c)));
}

// One object of the tree we make (the root, a layer, a Tiled object). While the tree is built
// every node carries a unique stand-in name: problems the prefab builder reports name the
// node by its path, which the stand-ins make unambiguous, and references between objects are
// resolved along paths that no duplicate name can mislead. The real names are set afterwards.
struct Node {
    std::string token;
    std::string name;
    std::string where;  // how problems name it: "", `layer "1"`, `object 12`
    // Index into the node list, -1 for the root. It must agree with the parent's `children`: Chain
    // walks this way up, Assemble and LinkChildren walk the other way down.
    int parent = -1;
    const TiledLayer* layer = nullptr;    // layer nodes: theirs; object nodes: the object's
    const TiledObject* object = nullptr;  // object nodes
    json body = json::object();           // the prefab node, without children
    std::vector<int> children;
    // Null until LinkChildren finds the object with this node's token. Where it stays null, naming
    // and references pass the node over.
    GameObject* built = nullptr;
};

// Where properties of a node go, and what it has to take them.
struct Holder {
    int node = 0;
    std::string what;                // "the map", "the layer", "the object", `prefab "X"`
    std::vector<std::string> types;  // its components' types, in order
    json* components = nullptr;      // the node's component list (patches for prefab nodes)
    TiledVec2 space;                 // origin of the node's layer space, in map units
};

// A field that refers to another object, set once the tree exists.
struct PendingRef {
    // `holder` and `target` are node indices; `targetId` is the id from the map and serves the
    // messages.
    int holder;
    std::string type;
    std::string field;
    std::string label;  // `property "next"`
    int target;
    int targetId;
};

// NoRule means that neither the tile nor its tileset names an asset, Bad that the naming property
// itself cannot be used, Missing that the named asset is not there or does not load. TileCells
// sums up NoRule per tileset and reports the other two with their detail.
enum class TileStatus { Ok, NoRule, Missing, Bad };

struct TileAsset {
    TileStatus status = TileStatus::NoRule;
    std::string path;
    std::string detail;
};

// Does one conversion. The nodes keep pointers into the map, so the map must stay alive and
// unchanged during Run. Run moves the bodies and problems out, so a converter serves a single Run.
class Converter {
public:
    Converter(const TiledMap& map, const LevelRules& rules) : mMap(map), mRules(rules) {}

    LevelBuildResult Run(const std::string& rootName) {
        PlanNodes(rootName);
        LayoutChecks();
        // Bodies are filled once every node is planned: a property may refer to an object in a
        // later layer, and FillBody holds references into the node list, which adding nodes could
        // move.
        for (std::size_t i = 0; i < mNodes.size(); ++i) FillBody(int(i));

        // The builder gets the map's file name, the prefix BuilderProblem looks for when it traces
        // an error line back to a node.
        PrefabBuilder builder(mMap.file);
        std::unique_ptr<GameObject> root = builder.Build(Assemble(0));
        for (const std::string& e : builder.Errors()) BuilderProblem(e);
        Link(*root);
        // Comes after Link, as both ends must be known as built objects, and before the renaming,
        // as PathBetween writes tokens into its paths.
        for (const PendingRef& ref : mRefs) ApplyRef(ref);
        for (Node& n : mNodes)
            if (n.built) n.built->SetName(n.name);

        LevelBuildResult result;
        result.root = std::move(root);
        result.problems = std::move(mProblems);
        return result;
    }

private:
    // An empty `where` stands for the map as a whole.
    void Problem(const std::string& where, std::string message) {
        mProblems.push_back({mMap.file, where, std::move(message)});
    }

    // Returns the new node's index. The token takes the list's size before the push, which is that
    // same index: the first node is "~lvl0", the third "~lvl2". The push may move the nodes, so
    // callers keep indices and not references across it.
    int AddNode(int parent, std::string name, std::string where) {
        Node n;
        n.token = "~lvl" + std::to_string(mNodes.size());
        n.name = std::move(name);
        n.where = std::move(where);
        n.parent = parent;
        mNodes.push_back(std::move(n));
        if (parent >= 0) mNodes[parent].children.push_back(int(mNodes.size() - 1));
        return int(mNodes.size() - 1);
    }

    // ---- The tree's shape ----------------------------------------------------------------

    void PlanNodes(const std::string& rootName) {
        // The root gets index 0, which FillBody, Assemble, Link and BuilderProblem count on.
        AddNode(-1, rootName.empty() ? "level" : rootName, "");
        // Node index by layer index. Image layers get no node and keep -1.
        std::vector<int> layerNode(mMap.layers.size(), -1);
        for (std::size_t l = 0; l < mMap.layers.size(); ++l) {
            const TiledLayer& layer = mMap.layers[l];
            if (layer.kind == TiledLayerKind::Image) continue;
            int parent = 0;
            // A parent counts only when it is listed earlier and has a node; otherwise the layer
            // goes directly under the root.
            if (layer.parent >= 0 && layer.parent < int(l) && layerNode[layer.parent] >= 0)
                parent = layerNode[layer.parent];
            int node = AddNode(parent, layer.name, TiledLayerWhere(layer));
            mNodes[node].layer = &layer;
            layerNode[l] = node;
            for (std::size_t i = 0; i < layer.objects.size(); ++i) {
                const TiledObject& object = layer.objects[i];
                int o = AddNode(node, ObjectName(object), TiledObjectWhere(object, &layer, int(i)));
                mNodes[o].layer = &layer;
                mNodes[o].object = &object;
                // Keyed by address, the same one that FindObject's result is looked up with in
                // ApplyProperty.
                mObjectNode[&object] = o;
            }
        }
        // A second pass, so that a "parent" property can name a layer that comes later in the map.
        for (std::size_t l = 0; l < mMap.layers.size(); ++l)
            if (layerNode[l] >= 0) MoveUnderParentLayer(layerNode[l]);
    }

    // A layer with the text property "parent" goes under the layer of that name (the skill
    // box's object layer under the "SkillMap" tiles, so that it shows and hides with them).
    void MoveUnderParentLayer(int node) {
        const TiledLayer& layer = *mNodes[node].layer;
        const TiledProperty* p = FindTiledProperty(layer.properties, "parent");
        if (!p) return;
        if (p->type != TiledPropertyType::String) {
            Problem(mNodes[node].where, "property \"parent\" must be a text (a layer name)");
            return;
        }
        int target = -1;
        // Object nodes carry their layer as well, hence the test for `object`. When several layers
        // share the name, the first one planned is taken.
        for (std::size_t i = 1; i < mNodes.size() && target < 0; ++i)
            if (!mNodes[i].object && mNodes[i].layer && mNodes[i].layer->name == p->text)
                target = int(i);
        if (target < 0) {
            Problem(mNodes[node].where, "property \"parent\": no layer named " + Quoted(p->text));
            return;
        }
        // Walks from the target up to the root. Meeting the node on the way means the move would
        // close a loop, in which Chain and Assemble would not end. Starting at the target itself
        // also catches a layer that names itself.
        for (int n = target; n >= 0; n = mNodes[n].parent)
            if (n == node) {
                Problem(mNodes[node].where, "property \"parent\": " + Quoted(p->text) +
                                                " is this layer or lies inside it");
                return;
            }
        // Both directions of the link change together. The layer becomes the last child of its
        // target; one that already lies there just moves to the end.
        std::vector<int>& siblings = mNodes[mNodes[node].parent].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), node));
        mNodes[node].parent = target;
        mNodes[target].children.push_back(node);
    }

    // Falls back from the object's own name to its class and then to its id, as in "object 12", so
    // the built object gets a telling name.
    std::string ObjectName(const TiledObject& object) const {
        if (!object.name.empty()) return object.name;
        std::string cls = mMap.ObjectClass(object);
        if (!cls.empty()) return cls;
        return "object " + std::to_string(object.id);
    }

    static bool Names(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    const LevelRules::Named* RequiredTileLayer(const std::string& name) const {
        for (const LevelRules::Named& layer : mRules.requiredTileLayers)
            if (layer.name == name) return &layer;
        return nullptr;
    }

    // An empty name in the rules turns the placeholder off. An object of that name with another
    // shape is handled like an ordinary object here; PlaceholderChecks reports it.
    bool IsPlaceholder(const TiledObject& object) const {
        return !mRules.placeholderPoint.name.empty() &&
               object.name == mRules.placeholderPoint.name && object.shape == TiledShape::Point;
    }

    // These checks only add problems. The nodes stay as planned, so the level is built whatever
    // they find.
    void LayoutChecks() {
        LayerChecks();
        if (!mRules.placeholderPoint.name.empty()) PlaceholderChecks();
    }

    // The layers the rules name: tile layers where they must be, none twice, the required there.
    void LayerChecks() {
        std::map<std::string, const TiledLayer*> firstOf;
        for (const TiledLayer& layer : mMap.layers) {
            const std::string& name = layer.name;
            bool tileLayer = RequiredTileLayer(name) || Names(mRules.optionalTileLayers, name);
            // Variant groups may be of whatever layer kind; they are checked for double names
            // only.
            if (!tileLayer && !Names(mRules.variantGroups, name)) continue;
            std::string where = TiledLayerWhere(layer);
            // A layer of the wrong kind is not entered in `firstOf`. If it is the only one with a
            // required name, the name is also reported as missing below.
            if (tileLayer && layer.kind != TiledLayerKind::Tile) {
                Problem(where, Quoted(name) + " must be a tile layer");
                continue;
            }
            if (firstOf.count(name)) {
                Problem(where, "a second layer named " + Quoted(name) + " (the game uses only " +
                                   TiledLayerWhere(*firstOf[name]) + ")");
                continue;
            }
            firstOf[name] = &layer;
        }
        for (const LevelRules::Named& required : mRules.requiredTileLayers)
            if (!firstOf.count(required.name))
                Problem("", "no tile layer named " + Quoted(required.name) + " (" +
                                required.purpose + ")");
    }

    // Exactly one point of the placeholder's name, with no class, and no other object so named.
    void PlaceholderChecks() {
        const std::string& name = mRules.placeholderPoint.name;
        const TiledObject* first = nullptr;
        const TiledLayer* firstLayer = nullptr;
        for (const TiledLayer& layer : mMap.layers)
            for (std::size_t i = 0; i < layer.objects.size(); ++i) {
                const TiledObject& object = layer.objects[i];
                if (object.name != name) continue;
                std::string where = TiledObjectWhere(object, &layer, int(i));
                if (object.shape != TiledShape::Point) {
                    Problem(where, "only a point may be named " + Quoted(name) + " (the " + name +
                                       "'s placeholder)");
                    continue;
                }
                // The first point of that name counts as the placeholder. Objects of another shape
                // were passed over above, so they do not keep the final "no point object" problem
                // from being reported.
                if (first) {
                    Problem(where, "a second " + Quoted(name) + " placeholder (the first is " +
                                       TiledObjectWhere(*first, firstLayer, -1) + ")");
                    continue;
                }
                first = &object;
                firstLayer = &layer;
                // ObjectBody drops the class in this case too, so no prefab is built for the
                // placeholder.
                std::string cls = mMap.ObjectClass(object);
                if (!cls.empty())
                    Problem(where, "the " + Quoted(name) + " placeholder takes no class (it has " +
                                       Quoted(cls) + "); the game puts the " + name + " there");
            }
        if (!first)
            Problem("", "no point object named " + Quoted(name) + " (" +
                            mRules.placeholderPoint.purpose + ")");
    }

    // ---- Node bodies ----------------------------------------------------------------------

    void FillBody(int index) {
        Node& node = mNodes[index];
        node.body["name"] = node.token;
        if (index == 0) {
            node.body["components"] = json::array();
            // The holder points into the body while NodeSettings adds more keys to it. That works
            // because nlohmann::json keeps an object's members in a std::map by default, where
            // inserting a key does not move the others.
            Holder holder{index, "the map", {}, &node.body["components"], {}};
            ApplyProperties(mMap.properties, holder, {"tag", "layer"});
            NodeSettings(mMap.properties, node);
        } else if (node.object) {
            ObjectBody(index);
        } else {
            LayerBody(index);
        }
    }

    // "tag" and "layer" properties.
    void NodeSettings(const TiledProperties& properties, Node& node) {
        if (const TiledProperty* tag = FindTiledProperty(properties, "tag")) {
            // A setting of the wrong type is reported and left out of the body; the node is still
            // built.
            if (tag->type == TiledPropertyType::String)
                node.body["tag"] = tag->text;
            else
                Problem(node.where, "property \"tag\" must be a text (a tag name)");
        }
        if (const TiledProperty* layer = FindTiledProperty(properties, "layer")) {
            if (layer->type == TiledPropertyType::String)
                node.body["layer"] = layer->text;
            else if (layer->type == TiledPropertyType::Int)
                node.body["layer"] = layer->intValue;
            else
                Problem(node.where, "property \"layer\" must be a layer name or number");
        }
    }

    void LayerBody(int index) {
        Node& node = mNodes[index];
        const TiledLayer& layer = *node.layer;
        // The transform gets the layer's own offset, since its node sits below the parent layer's
        // node. The holder further down gets LayerOffset instead, the origin from which points in
        // the world are measured.
        TiledVec2 own = mMap.PixelDeltaToWorld(layer.offsetx, layer.offsety);
        if (own.x != 0 || own.y != 0) node.body["transform"] = {{"position", {own.x, own.y, 0.0}}};
        if (!layer.visible) node.body["active"] = false;
        node.body["components"] = json::array();
        // These names are dealt with elsewhere: "tag" and "layer" in NodeSettings, "parent" in
        // MoveUnderParentLayer, "collider" in TileLayerComponents. Passed on to Resolve, they
        // would be taken for component fields.
        std::set<std::string> reserved{"tag", "layer", "parent"};
        if (layer.kind == TiledLayerKind::Tile) {
            TileLayerComponents(node, layer);
            reserved.insert("collider");
        }
        Holder holder{index, "the layer", {}, &node.body["components"], mMap.LayerOffset(layer)};
        // The types of the components added so far, so that a plain property name on a tile layer
        // can reach their fields. Their order counts: Resolve picks the first type that has the
        // field.
        for (const json& c : node.body["components"])
            holder.types.push_back(c["type"].get<std::string>());
        ApplyProperties(layer.properties, holder, reserved);
        NodeSettings(layer.properties, node);
    }

    void TileLayerComponents(Node& node, const TiledLayer& layer) {
        json& components = node.body["components"];
        json tilemap = {{"type", "Tilemap"}, {"tiles", TileCells(layer)}};
        // The opacity goes into the alpha of the tilemap's color; a fully opaque layer leaves the
        // color unset.
        if (layer.totalOpacity < 1) tilemap["color"] = {1.0, 1.0, 1.0, layer.totalOpacity};
        components.push_back(std::move(tilemap));
        // Added only where the type is registered, so a process without the renderer can still
        // convert maps.
        if (ComponentRegistry::Find("TilemapRenderer"))
            components.push_back({{"type", "TilemapRenderer"}});

        // The rules give the default by layer name. A bool "collider" property overrides it in
        // either direction; one of another type is reported and the default stands.
        bool collider = Names(mRules.solidTileLayers, layer.name);
        if (const TiledProperty* p = FindTiledProperty(layer.properties, "collider")) {
            if (p->type == TiledPropertyType::Bool)
                collider = p->boolValue;
            else
                Problem(node.where, "property \"collider\" must be a bool");
        }
        if (collider) {
            components.push_back({{"type", "Rigidbody2D"}, {"bodyType", 2}});
            components.push_back({{"type", "TilemapCollider2D"}});
        }
    }

    // Groups the cells by the asset they show and gives one entry per asset path. Problems are
    // gathered on the way, so a mistake repeated over thousands of cells makes one line per layer
    // instead of thousands.
    json TileCells(const TiledLayer& layer) {
        std::string where = TiledLayerWhere(layer);
        // Asset paths in the order they first appear. The map beside it sorts by path, so the
        // output order is taken from here.
        std::vector<std::string> order;
        std::map<std::string, json> cellsOf;
        std::map<const TiledTileset*, std::pair<int, int>> unnamed;  // first tile id, count
        std::set<std::uint32_t> unnamedSeen;
        std::set<std::string> missing;
        int flipped = 0, firstFlipCol = 0, firstFlipRow = 0;
        // With a cell count that does not match width times height, the lookups by column and row
        // below would not fit the list, so the layer gets no tiles.
        if (layer.cells.size() != std::size_t(layer.width) * std::size_t(layer.height))
            return json::array();
        for (int row = 0; row < layer.height; ++row)
            for (int col = 0; col < layer.width; ++col) {
                const TiledCell& cell = layer.At(col, row);
                // Gid 0 is Tiled's mark for an empty cell.
                if (cell.gid == 0) continue;
                const TileAsset& asset = TileAssetFor(cell.gid);
                const TiledTileset* tileset = mMap.TilesetForGid(cell.gid);
                int local = tileset ? int(cell.gid - std::uint32_t(tileset->firstgid)) : 0;
                if (asset.status == TileStatus::NoRule) {
                    // Kept per tileset: the first tile id without an asset and how many different
                    // ones there are. Cells with the tiles 4, 4 and 7 leave (4, 2), reported as
                    // tile 4 and 1 more. A gid that belongs to no tileset lands under the null key
                    // and shows as "?".
                    auto& entry = unnamed[tileset];
                    if (unnamedSeen.insert(cell.gid).second) {
                        if (entry.second++ == 0) entry.first = local;
                    }
                    continue;
                }
                if (asset.status != TileStatus::Ok) {
                    // Path and detail together make the key, so the same mistake is reported once
                    // per layer, with the first tile that shows it.
                    if (missing.insert(asset.path + "\n" + asset.detail).second)
                        Problem(where, "tile " + std::to_string(local) + " of tileset " +
                                           Quoted(tileset ? tileset->name : "?") + ": " +
                                           asset.detail);
                    continue;
                }
                // The flipped tile is still placed, unflipped; only the first such cell is named,
                // and the rest are counted.
                if (cell.flipH || cell.flipV || cell.flipD) {
                    if (flipped++ == 0) {
                        firstFlipCol = col;
                        firstFlipRow = row;
                    }
                }
                auto [it, added] = cellsOf.try_emplace(asset.path, json::array());
                if (added) order.push_back(asset.path);
                // Tiled counts rows from the top, the tilemap from the bottom. In a layer 10 tiles
                // high, row 0 becomes 9 and row 9 becomes 0.
                it->second.push_back({col, layer.height - 1 - row});
            }
        for (const auto& [tileset, entry] : unnamed)
            Problem(where, "tileset " + Quoted(tileset ? tileset->name : "?") +
                               " names no tile asset for tile " + std::to_string(entry.first) +
                               (entry.second > 1
                                    ? " (and " + std::to_string(entry.second - 1) + " more tiles)"
                                    : "") +
                               ": give the tile a \"tile\" property or the tileset a "
                               "\"tileFolder\" property");
        if (flipped > 0)
            Problem(where,
                    "cell (" + std::to_string(firstFlipCol) + ", " + std::to_string(firstFlipRow) +
                        ") holds a flipped or rotated tile" +
                        (flipped > 1 ? " (" + std::to_string(flipped) + " cells in all)" : "") +
                        "; tile maps draw tiles as they are");
        json tiles = json::array();
        for (const std::string& path : order)
            tiles.push_back({{"tile", path}, {"cells", std::move(cellsOf[path])}});
        return tiles;
    }

    // Works out a gid's asset once and keeps the answer, good or bad, for the whole run. A
    // std::map does not move its entries, so returned references stay valid while other gids are
    // added.
    const TileAsset& TileAssetFor(std::uint32_t gid) {
        auto [it, added] = mTileAssets.try_emplace(gid);
        // The entry exists before its answer is known. Returning early further down therefore
        // leaves the default NoRule in the cache.
        if (!added) return it->second;
        TileAsset& asset = it->second;
        const TiledTileset* tileset = mMap.TilesetForGid(gid);
        if (!tileset) return asset;
        int local = int(gid - std::uint32_t(tileset->firstgid));
        const TiledTile* tile = tileset->FindTile(local);
        const TiledProperty* own = tile ? FindTiledProperty(tile->properties, "tile") : nullptr;
        const TiledProperty* folder = FindTiledProperty(tileset->properties, "tileFolder");
        // The tile's own property goes before the tileset's folder. When the own property is
        // unusable, the result is Bad and the folder is not tried.
        if (own) {
            if (own->type == TiledPropertyType::String) {
                asset.path = own->text;
            } else if (own->type == TiledPropertyType::File) {
                std::string error;
                std::optional<std::string> path =
                    FileToAssetPath(own->text, Resources::Root(), error);
                if (!path) {
                    asset.status = TileStatus::Bad;
                    asset.detail = "property \"tile\": " + error;
                    return asset;
                }
                asset.path = *path;
            } else {
                asset.status = TileStatus::Bad;
                asset.detail = "property \"tile\" must be a text (an asset path) or a file";
                return asset;
            }
        } else if (folder && folder->type == TiledPropertyType::String) {
            // The name in the folder is the tile's type, else its image's file name without
            // extension, else its local id. A folder "tiles/" and an untyped tile with the image
            // "img/grass.png" give "tiles/grass".
            std::string base = folder->text;
            while (!base.empty() && base.back() == '/') base.pop_back();
            std::string name;
            if (tile && !tile->type.empty())
                name = tile->type;
            else if (tile && !tile->image.empty())
                name = std::filesystem::path(tile->image).stem().string();
            else
                name = std::to_string(local);
            asset.path = base.empty() ? name : base + "/" + name;
        } else {
            return asset;  // NoRule
        }
        // The tests go from cheap to costly. A path that is not plain is not looked up at all and
        // counts as Missing, and Load runs only for an asset that exists.
        if (asset.path.empty()) {
            asset.status = TileStatus::Bad;
            asset.detail = "property \"tile\" is empty";
        } else if (!IsPlainAssetPath(asset.path) || !Resources::Exists<TileBase>(asset.path)) {
            asset.status = TileStatus::Missing;
            asset.detail = "names the tile asset " + Quoted(asset.path) + ", which does not exist";
        } else if (!Resources::Load<TileBase>(asset.path)) {
            asset.status = TileStatus::Missing;
            asset.detail = "the tile asset " + Quoted(asset.path) + " cannot be loaded";
        } else {
            asset.status = TileStatus::Ok;
        }
        return asset;
    }

    void ObjectBody(int index) {
        Node& node = mNodes[index];
        const TiledObject& object = *node.object;
        const TiledLayer& layer = *node.layer;
        TiledVec2 space = mMap.LayerOffset(layer);
        TiledVec2 at =
            IsBoxShape(object.shape) ? mMap.ObjectCenter(object) : mMap.ObjectPosition(object);
        // The map has no depth. The position written below gives z as well, so the prefab's z is
        // carried over; without that, the object would land at z 0. The prefab's scale is fetched
        // because a flip has to be combined with it.
        double z = 0;
        json scale;
        bool ball = IsPlaceholder(object);
        std::string cls = ball ? std::string() : mMap.ObjectClass(object);

        Holder holder{index, "the object", {}, nullptr, space};
        // When the class has no usable prefab, the node is still built with its place and name,
        // and references from other objects can still reach it. Its properties are skipped, as
        // there is nothing to take them.
        bool usable = true;
        if (!cls.empty()) {
            std::string path = mRules.objectPrefabFolder + cls;
            // The class is text from the map, so the joined path is tested before it is used to
            // look for a file.
            if (!IsPlainAssetPath(path)) {
                Problem(node.where, "class " + Quoted(cls) + " is not a valid prefab name");
                usable = false;
            } else if (!std::filesystem::is_regular_file(Resources::Root() /
                                                         (path + ".prefab.json"))) {
                Problem(node.where, "unknown class " + Quoted(cls) + ": there is no prefab " +
                                        Quoted(path) + " (its properties are not applied)");
                usable = false;
            } else {
                node.body["prefab"] = path;
                // Expanded here to learn the component types and the base transform. The body
                // itself holds just the prefab's path and the changes to it.
                const json& expanded = ExpandedPrefab(path);
                if (expanded.contains("components") && expanded["components"].is_array())
                    for (const json& c : expanded["components"])
                        if (c.is_object() && c.contains("type") && c["type"].is_string())
                            holder.types.push_back(c["type"].get<std::string>());
                if (auto t = expanded.find("transform"); t != expanded.end() && t->is_object()) {
                    if (auto p = t->find("position");
                        p != t->end() && p->is_array() && p->size() >= 3 && (*p)[2].is_number())
                        z = (*p)[2].get<double>();
                    if (auto s = t->find("scale"); s != t->end()) scale = *s;
                }
                holder.what = "prefab " + Quoted(path);
            }
        }

        // Positions are relative to the layer's node: an object at (5, 3) in a layer space that
        // starts at (1, 1) is placed at (4, 2).
        json transform = {{"position", {at.x - space.x, at.y - space.y, z}},
                          {"rotation", TiledMap::WorldRotation(object)}};
        if (object.shape == TiledShape::Tile && (object.tile.flipH || object.tile.flipV)) {
            // A flip becomes a negative scale on that axis, applied to the prefab's own scale. A
            // prefab scale given as the single number 2, with a horizontal flip, becomes (-2, 2,
            // 2); axes missing from a list stay at 1.
            json s = json::array({1.0, 1.0, 1.0});
            if (scale.is_number()) s = {scale, scale, scale};
            if (scale.is_array())
                for (std::size_t i = 0; i < std::min<std::size_t>(3, scale.size()); ++i)
                    if (scale[i].is_number()) s[i] = scale[i];
            if (object.tile.flipH) s[0] = -s[0].get<double>();
            if (object.tile.flipV) s[1] = -s[1].get<double>();
            transform["scale"] = s;
        }
        node.body["transform"] = std::move(transform);
        if (!object.visible) node.body["active"] = false;
        // Must come before the holder is used: its component list is still null here.
        if (!usable) return;

        node.body["components"] = json::array();
        holder.components = &node.body["components"];
        // "waypointsField" and "shapeField" are read by ObjectPoints.
        ApplyProperties(object.properties, holder,
                        {"tag", "layer", "waypointsField", "shapeField"});
        NodeSettings(object.properties, node);
        // Comes after the properties, since a typed one may have added the component whose field
        // takes the points.
        ObjectPoints(node, holder, !cls.empty());
        // Removed when neither properties nor points made an entry.
        if (node.body["components"].empty()) node.body.erase("components");
    }

    // A polyline's or polygon's points for the fields its properties name.
    void ObjectPoints(Node& node, Holder& holder, bool hasPrefab) {
        const TiledObject& object = *node.object;
        const TiledProperty* waypoints = FindTiledProperty(object.properties, "waypointsField");
        const TiledProperty* shape = FindTiledProperty(object.properties, "shapeField");
        for (const TiledProperty* p : {waypoints, shape})
            if (p && p->type != TiledPropertyType::String) {
                Problem(node.where,
                        "property " + Quoted(p->name) + " must be a text (a field name)");
                return;
            }
        // Without points the two properties make no sense, so each one present is reported.
        // Without either, there is nothing to do for this shape.
        if (!HasPoints(object.shape)) {
            for (const TiledProperty* p : {waypoints, shape})
                if (p)
                    Problem(node.where, "property " + Quoted(p->name) +
                                            ": only polylines and polygons have points");
            return;
        }
        if (!hasPrefab && !waypoints && !shape) return;  // a marker: its points serve references
        // "waypointsField" names the field. With "shapeField" alone there is no route, and with
        // neither, the points of an object with a prefab go to a field called "route".
        std::string route = waypoints ? waypoints->text : (shape ? "" : "route");
        if (!route.empty()) {
            // Only the default name is tested here, to give a message that explains the two
            // properties. A name the map gives goes straight to Assign, where Resolve reports an
            // unknown one.
            if (!waypoints && !HasPlainField(holder, route)) {
                Problem(node.where,
                        "its points have nowhere to go: no component has a field "
                        "\"route\"; name one with the \"waypointsField\" or "
                        "\"shapeField\" property");
            } else {
                json points = PointsJson(mMap.WorldPoints(object), holder.space);
                Assign(holder, route, "points (\"waypointsField\")", std::move(points));
            }
        }
        // Both properties may be set. The same shape then fills two fields, the route from its
        // WorldPoints and the layer's origin, the shape from its LocalPoints.
        if (shape && !shape->text.empty())
            Assign(holder, shape->text, "points (\"shapeField\")",
                   PointsJson(mMap.LocalPoints(object)));
    }

    // Expands a prefab once per run, however many objects use it. As with the tile assets,
    // std::map keeps the returned reference valid when other prefabs are added.
    const json& ExpandedPrefab(const std::string& path) {
        auto [it, added] = mPrefabs.try_emplace(path);
        if (added) {
            PrefabBuilder builder(path);
            it->second = builder.Expand(json{{"name", "prefab"}, {"prefab", path}});
        }
        return it->second;
    }

    // ---- Properties ------------------------------------------------------------------------

    void ApplyProperties(const TiledProperties& properties, Holder& holder,
                         const std::set<std::string>& reserved) {
        // Typed names first, so that plain names can find the components they add.
        for (int pass = 0; pass < 2; ++pass)
            for (const TiledProperty& p : properties) {
                if (reserved.count(p.name)) continue;
                bool typed = p.name.find('.') != std::string::npos;
                // Pass 0 takes the names with a dot and pass 1 the others, so a property is
                // applied once, in map order within its pass.
                if (typed != (pass == 0)) continue;
                ApplyProperty(p, holder);
            }
    }

    // An object property ends in one of three ways: as an empty value, as a list of points, or as
    // a reference put off until the tree is built. Properties of other types become JSON at once.
    void ApplyProperty(const TiledProperty& p, Holder& holder) {
        std::string label = "property " + Quoted(p.name);
        if (p.type != TiledPropertyType::Object) {
            std::string error;
            std::optional<json> value = PropertyJson(p, Resources::Root(), error);
            if (!value) {
                Problem(mNodes[holder.node].where, label + ": " + error);
                return;
            }
            Assign(holder, p.name, label, std::move(*value));
            return;
        }
        // Tiled writes id 0 for an object property that is not set, so it is handled before the
        // lookup, which would report it as a missing object.
        if (p.intValue == 0) {
            Assign(holder, p.name, label, json(""));
            return;
        }
        const TiledObject* target = mMap.FindObject(p.intValue);
        auto node = target ? mObjectNode.find(target) : mObjectNode.end();
        if (node == mObjectNode.end()) {
            Problem(mNodes[holder.node].where, label + " refers to object " +
                                                   std::to_string(p.intValue) +
                                                   ", which does not exist");
            return;
        }
        // A polyline or polygon without a class is a marker, so the field receives its points,
        // relative to the holder's layer. With a class it is an object in its own right and is
        // referred to like the others.
        if (HasPoints(target->shape) && mMap.ObjectClass(*target).empty()) {
            Assign(holder, p.name, label, PointsJson(mMap.WorldPoints(*target), holder.space));
            return;
        }
        std::optional<std::pair<std::string, std::string>> field = Resolve(holder, p.name, label);
        if (!field) return;
        // Called for its effect on the body. A component that nothing but this reference names
        // would otherwise not be built, and ApplyRef would find nothing to write to.
        Patch(holder, field->first);
        mRefs.push_back(
            {holder.node, field->first, field->second, label, node->second, p.intValue});
    }

    // The component type and field a property name addresses, or nothing (reported).
    std::optional<std::pair<std::string, std::string>> Resolve(Holder& holder,
                                                               const std::string& propertyName,
                                                               const std::string& label) {
        const std::string& where = mNodes[holder.node].where;
        std::size_t dot = propertyName.find('.');
        if (dot == std::string::npos) {
            // A plain name goes to the first component, in the holder's order, that has such a
            // field; a typed name is the way to reach a later one.
            for (const std::string& type : holder.types) {
                const ComponentType* ct = ComponentRegistry::Find(type);
                if (ct && ct->FindField(propertyName)) return std::make_pair(type, propertyName);
            }
            if (holder.types.empty())
                Problem(where, label + ": " + holder.what +
                                   " has no components to take it (name one as \"Component." +
                                   propertyName + "\")");
            else
                Problem(where, label + ": no component of " + holder.what + " has a field " +
                                   Quoted(propertyName) + " (it has " + JoinTypes(holder.types) +
                                   ")");
            return std::nullopt;
        }
        // Split at the first dot: "A.b.c" means the field "b.c" of type "A".
        std::string type = propertyName.substr(0, dot), field = propertyName.substr(dot + 1);
        const ComponentType* ct = ComponentRegistry::Find(type);
        if (!ct) {
            Problem(where, label + ": unknown component type " + Quoted(type));
            return std::nullopt;
        }
        // "enabled" is accepted for every known type without being looked up among its fields.
        // That holds for the typed form; a plain "enabled" is searched for like other names.
        if (field != "enabled" && !ct->FindField(field)) {
            Problem(where, label + ": " + type + " has no field " + Quoted(field));
            return std::nullopt;
        }
        // A typed name may add a component the holder lacks, provided the type can be created.
        // Noting the type here lets later plain names find it; the entry in the body is made by
        // Patch.
        if (std::find(holder.types.begin(), holder.types.end(), type) == holder.types.end()) {
            if (!ct->create) {
                Problem(where,
                        label + ": " + type + " cannot be added (it is not a concrete component)");
                return std::nullopt;
            }
            holder.types.push_back(type);
        }
        return std::make_pair(type, field);
    }

    // Answers without reporting a problem, unlike Resolve, so the caller can word its own. A name
    // with a dot counts as present, since Resolve checks that form in full.
    bool HasPlainField(const Holder& holder, const std::string& field) const {
        if (field.find('.') != std::string::npos) return true;
        for (const std::string& type : holder.types) {
            const ComponentType* ct = ComponentRegistry::Find(type);
            if (ct && ct->FindField(field)) return true;
        }
        return false;
    }

    // Writes a value into the entry of the component that the name resolves to. When two names
    // lead to the same field, the later write stands: a plain "speed" replaces what "Mover.speed"
    // set, as plain names come in the second pass.
    void Assign(Holder& holder, const std::string& propertyName, const std::string& label,
                json value) {
        std::optional<std::pair<std::string, std::string>> field =
            Resolve(holder, propertyName, label);
        if (!field) return;
        // Checked here because Resolve lets "enabled" through without a field description.
        if (field->second == "enabled" && !value.is_boolean()) {
            Problem(mNodes[holder.node].where,
                    label + ": " + field->first + ".enabled must be a bool");
            return;
        }
        Patch(holder, field->first)[field->second] = std::move(value);
    }

    // Returns the holder's entry for the type, adding one if needed, so several properties of one
    // component gather in a single entry. The reference holds until the list next grows.
    static json& Patch(Holder& holder, const std::string& type) {
        for (json& c : *holder.components)
            if (c.is_object() && c.value("type", "") == type) return c;
        holder.components->push_back({{"type", type}});
        return holder.components->back();
    }

    // ---- Building --------------------------------------------------------------------------

    json Assemble(int index) {
        // Nests the bodies from the given node down, children in planned order. The bodies are
        // moved out, so this works once, after the last of them is filled.
        Node& node = mNodes[index];
        json out = std::move(node.body);
        if (!node.children.empty()) {
            json children = json::array();
            for (int c : node.children) children.push_back(Assemble(c));
            out["children"] = std::move(children);
        }
        return out;
    }

    // Problems of the prefab builder come as "file: node 'a/b/c': what"; the stand-in names
    // in the path tell which layer or object they concern.
    void BuilderProblem(const std::string& line) {
        std::string prefix = mMap.file + ": node '";
        std::size_t close = line.find("': ", prefix.size());
        // A line in another form cannot be tied to a node. It is reported for the map as a whole,
        // without the file name, which Problem records separately.
        if (line.rfind(prefix, 0) != 0 || close == std::string::npos) {
            std::string text =
                line.rfind(mMap.file + ": ", 0) == 0 ? line.substr(mMap.file.size() + 2) : line;
            Problem("", text);
            return;
        }
        std::string path = line.substr(prefix.size(), close - prefix.size());
        std::string what = line.substr(close + 3);
        std::vector<std::string> parts;
        // Splits the path at the slashes; the last part is the one with no slash after it.
        for (std::size_t start = 0;;) {
            std::size_t slash = path.find('/', start);
            parts.push_back(
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        int current = 0;
        // The first part is the root, where `current` already stands. From there the walk goes
        // down as long as a child's token matches.
        std::size_t i = 1;
        for (; i < parts.size(); ++i) {
            int next = -1;
            for (int c : mNodes[current].children)
                if (mNodes[c].token == parts[i]) next = c;
            if (next < 0) break;
            current = next;
        }
        // What is left over are names below the last node known here, such as children that came
        // with a prefab. A path "~lvl0/~lvl3/~lvl7/Body" is reported at node 7 with "child 'Body':
        // " before the message.
        std::string rest;
        for (; i < parts.size(); ++i) rest += (rest.empty() ? "" : "/") + parts[i];
        Problem(mNodes[current].where, (rest.empty() ? "" : "child '" + rest + "': ") + what);
    }

    void Link(GameObject& root) {
        mNodes[0].built = &root;
        LinkChildren(0);
    }

    // Parents before children: a layer may have moved under a layer planned after it. The
    // children are matched by their stand-in names through one index per parent, so a layer of
    // many objects links in time proportional to their number.
    void LinkChildren(int index) {
        GameObject* built = mNodes[index].built;
        // Without its object, a node's whole subtree stays unlinked.
        if (!built) return;
        std::unordered_map<std::string_view, GameObject*> byToken;
        for (const auto& child : built->children()) byToken.try_emplace(child->name(), child.get());
        for (int c : mNodes[index].children) {
            auto found = byToken.find(mNodes[c].token);
            if (found != byToken.end()) mNodes[c].built = found->second;
            LinkChildren(c);
        }
    }

    // The nodes from the root down to `node`, both included, so two chains can be compared from
    // the front.
    std::vector<int> Chain(int node) const {
        std::vector<int> chain;
        for (int n = node; n >= 0; n = mNodes[n].parent) chain.push_back(n);
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    // The reference path from one node to another, through the stand-in names.
    std::string PathBetween(int from, int to) const {
        // Drops the part both chains share, goes up once for each remaining step of the first and
        // down along the second. From node 5 in layer node 2 to node 9 in layer node 7, both
        // layers under the root, this gives "../../~lvl7/~lvl9". A node's path to itself is ".".
        std::vector<int> a = Chain(from), b = Chain(to);
        std::size_t common = 0;
        while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
        std::string path;
        for (std::size_t i = common; i < a.size(); ++i) path += "../";
        for (std::size_t i = common; i < b.size(); ++i) path += mNodes[b[i]].token + "/";
        if (path.empty()) return ".";
        path.pop_back();
        return path;
    }

    void ApplyRef(const PendingRef& ref) {
        const std::string& where = mNodes[ref.holder].where;
        GameObject* holder = mNodes[ref.holder].built;
        if (!holder || !mNodes[ref.target].built) return;
        const ComponentType* type = ComponentRegistry::Find(ref.type);
        const FieldInfo* field = type ? type->FindField(ref.field) : nullptr;
        Component* component = nullptr;
        // Takes the first component whose registered name is exactly the type; a component of a
        // derived type does not match.
        for (const auto& c : holder->components()) {
            const ComponentType* t = TypeOf(*c);
            if (t && t->name == ref.type) {
                component = c.get();
                break;
            }
        }
        if (!field || !component) {
            Problem(where,
                    ref.label + ": the object has no " + ref.type + " to take the reference");
            return;
        }
        std::string subject = ref.label + " refers to object " + std::to_string(ref.targetId);
        FieldReadContext ctx(holder);
        std::string error;
        // The path goes through the field's own reader, as if it stood in a prefab. A field that
        // cannot read it is reported as no reference field.
        if (!field->read(*component, json(PathBetween(ref.holder, ref.target)), ctx, error)) {
            Problem(where, subject + ", but " + ref.type + "." + ref.field +
                               " is not a reference field: " + error);
            return;
        }
        for (auto& step : ctx.Deferred()) {
            std::string e = step();
            if (e.empty()) continue;
            // Depends on the wording of a message made elsewhere. If that wording changes, the
            // general message below is used instead.
            if (e.find("without the component") != std::string::npos)
                Problem(where, subject + ", which lacks the component " + ref.type + "." +
                                   ref.field + " needs");
            else
                Problem(where, subject + ": " + e);
        }
    }

    const TiledMap& mMap;
    const LevelRules& mRules;
    std::vector<Node> mNodes;
    std::unordered_map<const TiledObject*, int> mObjectNode;
    // Filled while the bodies are made, applied once the tree is built.
    std::vector<PendingRef> mRefs;
    std::map<std::uint32_t, TileAsset> mTileAssets;
    std::map<std::string, json> mPrefabs;
    std::vector<TiledError> mProblems;
};

}  // namespace

// Measures the map against the level limits without building anything. Build does not call it, so
// a caller who wants the limits kept has to run it first.
std::vector<TiledError> LevelMapConverter::CheckLimits(const TiledMap& map) {
    std::vector<TiledError> problems;
    int objects = 0;
    for (const TiledLayer& layer : map.layers) {
        std::string where = TiledLayerWhere(layer);
        if (layer.kind == TiledLayerKind::Tile && (layer.width > LevelLimits::kMaxTileLayerSide ||
                                                   layer.height > LevelLimits::kMaxTileLayerSide))
            problems.push_back({map.file, where,
                                std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                                    " tiles; a level's tile layer is at most " +
                                    std::to_string(LevelLimits::kMaxTileLayerSide) +
                                    " tiles a side"});
        for (std::size_t i = 0; i < layer.objects.size(); ++i) {
            const TiledObject& object = layer.objects[i];
            // Counts over all layers and compares for equality, so the limit is reported once, at
            // the first object beyond it, and not again for those after it.
            if (++objects == LevelLimits::kMaxObjects + 1)
                problems.push_back({map.file, TiledObjectWhere(object, &layer, int(i)),
                                    "a level holds at most " +
                                        std::to_string(LevelLimits::kMaxObjects) +
                                        " objects; this one and the rest are too many"});
            if (HasPoints(object.shape) &&
                object.points.size() > std::size_t(LevelLimits::kMaxShapePoints))
                problems.push_back({map.file, TiledObjectWhere(object, &layer, int(i)),
                                    "its shape has " + std::to_string(object.points.size()) +
                                        " points; a level shape has at most " +
                                        std::to_string(LevelLimits::kMaxShapePoints)});
        }
    }
    return problems;
}

// Each call gets its own converter, so tile assets and prefabs noted in one conversion are not
// carried over to the next.
LevelBuildResult LevelMapConverter::Build(const TiledMap& map, const std::string& rootName,
                                          const LevelRules& rules) {
    return Converter(map, rules).Run(rootName);
}

}  // namespace engine
