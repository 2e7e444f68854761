#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/level/LevelRules.h"
#include "engine/tiled/TiledMap.h"

// Turns a level authored in Tiled into a template object tree (a prefab), the way the game's
// layouts are built. One tile is one world unit, y points up, the map's bottom-left corner is
// the root's origin.
//
// What a designer types in Tiled, and what it becomes:
//
// The map. The root object, named after the file ("L01_1"). The map's custom properties
// override component fields as objects' do (below); "Component.field" adds the component.
//
// Layers. Each layer becomes a child of its group's object (or of the root), named after the
// layer, at the layer's own offset; a hidden layer is built inactive. Image layers are Tiled's
// own reference pictures and are left out. Reserved layer properties: "tag" (a tag name) and
// "layer" (a physics layer name or number) set the object's tag and layer; "parent" (a layer
// name) puts the layer under that layer instead, its offset then relative to it (the skill
// box's object layer under "SkillMap", shown and hidden with it).
//
// Tile layers (the ground, water layers). Components Tilemap (its colour's alpha = the layer's
// opacity) and TilemapRenderer; with TilemapCollider2D and a static Rigidbody2D when the
// layer's bool property "collider" is true, or when the rules name it solid and it does not say
// "collider" false. Tiled cell (column, row) becomes cell (column, height - 1 - row).
// Which tile asset a tileset tile stands for, first rule that applies:
//   1. the tile's own property "tile": the asset path as text ("Tiles/ground") or a file
//      property pointing at the asset file (Tiles/ground.tile.json);
//   2. the tileset's property "tileFolder" ("Tiles") + "/" + the tile's class, or for tiles
//      without a class the name of its image file without extension (image collections), or
//      else its tile id ("Tiles/3").
// Flipped or rotated cells are placed unflipped (and reported: tile maps draw tiles as they
// are). Example water layer: "collider" true, "TilemapCollider2D.isTrigger" true, "tag" Water.
//
// Object layers (the rules' variant groups, others for objects always present). A child named
// after the layer; every object in it becomes a child of that:
//   - the object's class (Tiled's "class", formerly "type"; for tile objects without one, the
//     tile's class) names its prefab: the rules' object prefab folder + class. An unknown class
//     is reported and the object is built as an empty object, its properties unused;
//   - without a class it is an empty marker object (waypoints, named points);
//   - a point named as the rules' placeholder point is an empty object of that name;
//   - the object is named after its name, else its class, else "object <id>";
//   - it sits at the centre of its box (rectangles, ellipses, tiles, texts) or at its anchor
//     (points, polygons, polylines), relative to its layer, turned by Tiled's rotation (Tiled
//     turns clockwise, the world counterclockwise: the angle is negated). A flipped tile
//     object mirrors its prefab's scale. Its size is not applied. A hidden object is inactive.
//
// Custom properties override component fields:
//   - "Component.field" sets that field of the first component of exactly that type on the
//     object's root (the prefab's, or one added when the prefab has none); "Component.enabled"
//     (bool) switches the component on or off;
//   - a plain "field" sets the field of the first component that has a field of that name:
//     the prefab root's components in order, then those added by "Component.field" properties;
//   - reserved plain names, never fields: "tag", "layer" (as for layers), "waypointsField" and
//     "shapeField" (below); on tile layers also "collider".
// Values: int and float properties as numbers, bool, string as text, colour as [r, g, b, a]
// in 0..1, file as the asset path of the file (relative to the asset root, without
// extensions), class properties as a record of their members. A string whose text starts
// with '[', '{' or '"' is JSON: lists ("[[1, 2], [3, 4]]"), vectors ("[1, 2]"), records; to
// pass such a text literally, quote it as a JSON string ("\"[x]\""). An object property is a
// reference to another object: the field receives that object (it must be a Ref field); 0 is
// none. A reference to a polyline or polygon without a class gives its points instead, as a
// list of [x, y] in the space of the referring object's layer.
//
// Points of a polyline or polygon with a class: its points as a list of [x, y] positions in
// its layer's space (the space of the object's own position) go to the field named by its
// property "waypointsField" (plain or "Component.field"; default "route"); the points relative
// to the object itself (its rotation not applied, as its colliders take them) go to the field
// named by "shapeField", if given. A polygon keeps its points as drawn (the first is not
// repeated at the end).
//
// Checks made by the rules (LevelRules): exactly one placeholder point and no other object of
// its name; exactly one of each required tile layer; at most one of each optional tile layer
// and of each variant group; the named tile layers are tile layers.
//
// Every value is checked before it reaches a component (finite numbers, JSON at most 32 levels
// deep, asset paths inside the asset root); the map itself comes checked from the Tiled loader.
// Problems are collected with the map's file and the object or layer they concern; the tree is
// built regardless, leaving out what is wrong.

namespace engine {

// Sizes no real level reaches; a map beyond them is refused whole by LoadLevelMap, so that
// nothing it builds costs the game more than a level should (objects, bodies, shape points,
// tiles to draw and outline).
struct LevelLimits {
    static constexpr int kMaxObjects = 2000;       // Tiled objects over all layers
    static constexpr int kMaxShapePoints = 64;     // points of one polygon or polyline
    static constexpr int kMaxTileLayerSide = 256;  // tiles per side of a tile layer
};

struct LevelBuildResult {
    // The level's template object (outside every scene), null only when the map was refused
    // before conversion (see LoadLevelMap).
    std::unique_ptr<GameObject> root;
    std::vector<TiledError> problems;

    // "file: object 12: what is wrong", one per problem.
    std::vector<std::string> ProblemLines() const;
};

class LevelMapConverter {
public:
    // Every way `map` passes LevelLimits, as problems naming the layer or object (the first
    // object past the count); empty when it keeps them.
    static std::vector<TiledError> CheckLimits(const TiledMap& map);

    // Builds `map`'s object tree, the root named `rootName`, checked against `rules`. Prefabs
    // and tile assets come through Resources (its root is the asset root for file properties too).
    static LevelBuildResult Build(const TiledMap& map, const std::string& rootName,
                                  const LevelRules& rules);
};

}  // namespace engine
