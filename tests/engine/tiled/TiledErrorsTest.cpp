// Malformed maps: each is refused with an error line naming the file and the layer or object,
// and never yields a map.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Log.h"
#include "engine/tiled/TiledLoader.h"
#include "tests/engine/tiled/TiledTestFiles.h"

using namespace engine;
using tiled_test::Base64;
using tiled_test::Compress;
using tiled_test::GidBytes;
using tiled_test::MemoryFiles;

namespace {

// Feeds the Tiled map parsers faulty input and checks that they return exactly the expected error
// line. Small string builders put together a valid 4 x 2 map in TMX or JSON, and a table of cases
// breaks one thing in it at a time. One parameterised test runs the whole table, choosing the
// parser by a flag in the row and comparing formatted errors with the row's text. Separate tests
// cover the logging entry point, the cap on collected errors and the builders themselves. The last
// of these matters most when the builders change: if a base map stopped loading, the table rows
// would fail for the wrong reason.
const char* kFile = "levels/bad.tmx";
// The extension only labels the errors here, because the table test picks ParseTmj or ParseTmx
// itself. Only the directory part affects loading: relative tileset and template names resolve
// against "levels/", so "gone.tsj" is looked up as "levels/gone.tsj".
const char* kJsonFile = "levels/bad.tmj";

// --- TMX building blocks: a 4 x 2 map of 16 px tiles with one 4-tile tileset (gids 1..4).

const std::string kHeader =
    R"(orientation="orthogonal" width="4" height="2" tilewidth="16" tileheight="16")";
// The numbers must agree with each other: a 32 x 32 image cut into 16 px tiles gives 2 columns and
// 4 tiles, and first gid 1 makes the range 1..4. Cases lean on that range: gid 9 is outside it,
// and a second tileset starting at gid 3 overlaps it.
const std::string kTileset =
    R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2">)"
    R"(<image source="t.png" width="32" height="32"/></tileset>)";

// Wraps a body in a complete document. Both arguments are pasted in unescaped, so a case can drop,
// repeat or spoil an attribute or element at will.
std::string Map(const std::string& attrs, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" " + attrs + ">\n" +
           body + "\n</map>\n";
}

// Builds the tile layer "GroundMap" with CSV data. The ids go in unchecked, so a list can be
// short, long or garbled; `attrs` is replaced only to give the layer a size other than the map's,
// as in "LayerSizeDiffers" with 3 x 2.
std::string Csv(const std::string& data, const std::string& attrs = R"(width="4" height="2")") {
    // Ids fill the layer row by row, four to a row. The sixth id, index 5, is therefore cell (5 %
    // 4, 5 / 4) = (1, 1), which is how the cell in an expected line is worked out.
    return R"(<layer id="1" name="GroundMap" )" + attrs + R"(><data encoding="csv">)" + data +
           "</data></layer>";
}

// Builds the same layer with base64 data. Here `encoding` is the compression name, while the
// encoding attribute is fixed; `text` must already be base64, unless bad base64 is the point of
// the case.
std::string Data(const std::string& encoding, const std::string& text) {
    // An empty name leaves the compression attribute out altogether, which is how plain base64 is
    // written. The parentheses around the conditional are required, since + binds more tightly
    // than ?: and would otherwise swallow the text before it.
    return R"(<layer id="1" name="GroundMap" width="4" height="2"><data encoding="base64")" +
           (encoding.empty() ? "" : " compression=\"" + encoding + "\"") + ">" + text +
           "</data></layer>";
}

// A map whose object layer "1" holds the ball and `object` (which should have id 3).
std::string WithObject(const std::string& object) {
    // The tile layer is all zeros, so it uses no gid and adds no error of its own. The ball comes
    // first with id 1, which makes the object under test number 2 in its layer and leaves id 1
    // free to be duplicated or referred to. An empty `object` still gives a valid map, and several
    // objects may be passed in one string.
    return Map(kHeader, kTileset + Csv("0,0,0,0,0,0,0,0") +
                            R"(<objectgroup id="2" name="1">)"
                            R"(<object id="1" name="ball" x="8" y="8"><point/></object>)" +
                            object + "</objectgroup>");
}

// Puts one or more <property> elements on object 3, so a property fault is expected under the
// "object 3: " prefix.
std::string Prop(const std::string& property) {
    // The 16 x 16 rectangle is a valid shape. With a zero or tiny size the shape check would
    // report its own error beside the property's, and the case would see two lines instead of one.
    return WithObject(R"(<object id="3" x="0" y="0" width="16" height="16"><properties>)" +
                      property + "</properties></object>");
}

// --- JSON building blocks: the same map.

std::string JsonMap(const std::string& header, const std::string& layers,
                    const std::string& tilesets = R"([{"firstgid": 1, "name": "t",
        "tilewidth": 16, "tileheight": 16, "tilecount": 4, "columns": 2,
        "image": "t.png", "imagewidth": 32, "imageheight": 32}])") {
    // The pieces are joined as raw JSON text. `header` must not be empty, because commas stand on
    // both sides of it; `layers` may be, and then gives an empty list. Several layers need their
    // own commas between them.
    return "{\"type\": \"map\", " + header + ", \"tilesets\": " + tilesets + ", \"layers\": [" +
           layers + "]}";
}

// Holds bare members without surrounding braces, ready to be pasted into the object that JsonMap
// opens. Cases with a header fault write their own list instead of changing this one.
const std::string kJsonHeader =
    R"("orientation": "orthogonal", "width": 4, "height": 2, "tilewidth": 16, "tileheight": 16, "infinite": false)";
// All eight cells are empty, so the layer stays valid whatever tilesets the map has.
const std::string kJsonGround =
    R"({"id": 1, "name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "data": [0,0,0,0,0,0,0,0]})";

// The JSON counterpart of WithObject, with the ball again as object 1 and the object under test
// second. Unlike there, `object` must not be empty: the comma after the ball would then be
// followed by the closing bracket, which is a JSON syntax error.
std::string JsonObject(const std::string& object) {
    // The text is any JSON value, not just an object. "JsonObjectNotAnObject" passes 42 and
    // expects the loader to name the entry by its position, "object #2 of layer "1"".
    return JsonMap(kJsonHeader, kJsonGround + R"(, {"id": 2, "name": "1", "type": "objectgroup",
        "objects": [{"id": 1, "name": "ball", "x": 8, "y": 8, "point": true}, )" +
                                    object + "]}");
}

// Builds a map whose single tile layer sits inside `depth` nested groups named g1, g2 and so on
// from the outside in. The table uses depth 40 against a limit of 32 and expects one error at the
// path that ends in g32, not one for each deeper group.
std::string Nested(int depth) {
    // The innermost layer is valid in itself, so the depth of the groups is the only thing that
    // can be refused.
    std::string body =
        R"(<layer name="deep" width="4" height="2"><data encoding="csv">0,0,0,0,0,0,0,0</data></layer>)";
    // Wrapping goes from the inside out, so the loop counts down to end with g1 outermost. For
    // depth 2 the first pass puts the layer in g2 and the second puts g2 in g1, giving the path
    // g1/g2/deep.
    for (int i = depth; i > 0; --i)
        body = "<group name=\"g" + std::to_string(i) + "\">" + body + "</group>";
    return Map(kHeader, kTileset + body);
}

// One row of the table. It is an aggregate filled by position, so the order of the fields is the
// order of the values in every row, and a new field belongs at the end with a default.
struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The whole file as the parser receives it. Most rows use the builders, but faults in the
    // document itself, such as "BrokenXml" or "JsonArrayRoot", are written out by hand.
    std::string text;
    // The error line expected among the errors; a trailing '*' matches it as a prefix.
    std::string expected;
    // Selects the parser and the file name together. A JSON row must set it and also build its
    // expected text with JsonLine; with only one of the two, the file name in the error would not
    // match.
    bool json = false;
    // GoogleTest finds this function by argument-dependent lookup when it prints a parameter.
    // Without it a failure would show the struct as raw bytes, since the struct has no stream
    // operator.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// Prefixes the file the way TiledError::Format writes it, so Line("x") is "levels/bad.tmx: x".
// Faults inside an external tileset are reported under that file's own name, so those rows spell
// the line out instead.
std::string Line(const std::string& rest) {
    // The explicit std::string is needed because kFile is a plain pointer, and two C strings
    // cannot be added.
    return std::string(kFile) + ": " + rest;
}
// The same prefix for the JSON file name, to be used in rows that set `json`.
std::string JsonLine(const std::string& rest) {
    return std::string(kJsonFile) + ": " + rest;
}

// Builds the table. Each row should hold exactly one fault, because the test also requires exactly
// one error; where a fault could set off others, the row shows that it does not.
// "MissingTilesetWithUsedGids" uses gids 1..4 in a layer and gid 2 in an object, yet expects only
// the unreadable tileset to be reported, not the gids that depend on it.
std::vector<BadCase> Cases() {
    // Matches the id 3 that the objects under test carry. When the id itself cannot be read, or
    // the entry is not an object, there is no id to quote, and the expected line names the
    // position in the layer instead, counted from 1 with the ball as the first.
    const std::string obj3 = "object 3: ";
    // The layer's path as it appears in errors. For a layer at the top level this is just its
    // name; for nested layers the group names come first, joined by slashes.
    const std::string ground = "layer \"GroundMap\": ";
    // Exactly the right amount of data for the 4 x 2 layer, so compressed cases can go wrong in
    // one chosen way. Keeping 8 bytes of the compressed stream cuts it short, and compressing the
    // string twice over gives 16 tiles where 8 fit.
    std::string eightTiles = GidBytes({0, 0, 0, 0, 0, 0, 0, 0});
    // Values sit past a limit by design. Width 2000 and height 1000 each pass the 4096 limit, but
    // their product of 2000000 exceeds 1000000 cells. 4294967296 is 2^32, one more than a 32-bit
    // id can hold, and 3000000000 is above the int maximum of 2147483647. In "0,0,x" the x is
    // character 4 counting from 0. Distances are compared in units of one 16 px tile: 0.05 px is
    // 0.003125 units, below the 0.005 minimum. JsonTooDeep nests 100 lists against a limit of 64.
    return {
        // Refused map kinds and header faults.
        {"Isometric",
         Map(R"(orientation="isometric" width="4" height="2" tilewidth="16" tileheight="16")", ""),
         Line("unsupported orientation 'isometric'")},
        {"Staggered",
         Map(R"(orientation="staggered" width="4" height="2" tilewidth="16" tileheight="16")", ""),
         Line("unsupported orientation 'staggered'")},
        {"Infinite", Map(kHeader + R"( infinite="1")", ""),
         Line("infinite maps are not supported")},
        {"MissingOrientation", Map(R"(width="4" height="2" tilewidth="16" tileheight="16")", ""),
         Line("missing attribute 'orientation'")},
        {"MissingWidth",
         Map(R"(orientation="orthogonal" height="2" tilewidth="16" tileheight="16")", ""),
         Line("missing attribute 'width'")},
        {"WidthNotANumber",
         Map(R"(orientation="orthogonal" width="abc" height="2" tilewidth="16" tileheight="16")",
             ""),
         Line("attribute 'width' is not a whole number: \"abc\"")},
        {"WidthTooLarge",
         Map(R"(orientation="orthogonal" width="5000" height="2" tilewidth="16" tileheight="16")",
             ""),
         Line("map width 5000 is outside 1..4096 tiles")},
        {"TooManyCells",
         Map(R"(orientation="orthogonal" width="2000" height="1000" tilewidth="16" tileheight="16")",
             ""),
         Line("map size 2000 x 1000 has more than 1000000 cells")},
        {"ZeroTileWidth",
         Map(R"(orientation="orthogonal" width="4" height="2" tilewidth="0" tileheight="16")", ""),
         Line("tile width 0 is outside 1..4096 pixels")},
        {"NegativeHeight",
         Map(R"(orientation="orthogonal" width="4" height="-2" tilewidth="16" tileheight="16")",
             ""),
         Line("map height -2 is outside 1..4096 tiles")},
        {"BrokenXml", "<map orientation=\"orthogonal\"\n<layer>", Line("XML error at line 2: *")},
        {"NotAMap", "<tileset name=\"x\"/>", Line("not a TMX map (no <map> element)")},

        // Tile layer data.
        {"GidOutsideEveryTileset", Map(kHeader, kTileset + Csv("0,9,0,0,0,0,0,12")),
         Line(ground + "gid 9 at cell (1, 0) is outside every tileset (2 cells in all)")},
        {"GidWithoutTileset", Map(kHeader, Csv("0,0,0,0,0,1,0,0")),
         Line(ground + "gid 1 at cell (1, 1) is outside every tileset")},
        {"CsvTooShort", Map(kHeader, kTileset + Csv("0,0,0,0,0,0,0")),
         Line(ground + "layer data holds 7 tiles, the layer has 8")},
        {"CsvTooLong", Map(kHeader, kTileset + Csv("0,0,0,0,0,0,0,0,0")),
         Line(ground + "layer data holds more than 8 tiles, the layer has 8")},
        {"CsvGarbage", Map(kHeader, kTileset + Csv("0,0,x,0,0,0,0,0")),
         Line(ground + "bad CSV layer data: expected a tile id at character 4")},
        {"CsvIdTooLarge", Map(kHeader, kTileset + Csv("0,0,4294967296,0,0,0,0,0")),
         Line(ground + "bad CSV layer data: tile id out of range")},
        {"BadBase64", Map(kHeader, kTileset + Data("", "AAAA*AAA")),
         Line(ground + "bad base64 data")},
        {"Base64WrongLength", Map(kHeader, kTileset + Data("", Base64(GidBytes({1, 2, 3})))),
         Line(ground + "layer data holds 3 tiles, the layer has 8")},
        {"BadZlib", Map(kHeader, kTileset + Data("zlib", Base64("not compressed at all"))),
         Line(ground + "bad compressed layer data*")},
        {"TruncatedZlib",
         Map(kHeader, kTileset + Data("zlib", Base64(Compress(eightTiles, false).substr(0, 8)))),
         Line(ground + "compressed layer data is cut short")},
        {"GzipTooLong",
         Map(kHeader, kTileset + Data("gzip", Base64(Compress(eightTiles + eightTiles, true)))),
         Line(ground + "layer data decompresses to more than width x height tiles")},
        {"ZlibTooShort",
         Map(kHeader, kTileset + Data("zlib", Base64(Compress(GidBytes({1, 1}), false)))),
         Line(ground + "layer data holds 2 tiles, the layer has 8")},
        {"Zstd", Map(kHeader, kTileset + Data("zstd", "KLUv/SAA")),
         Line(ground + "unsupported layer data compression 'zstd'")},
        {"UnknownEncoding",
         Map(kHeader,
             kTileset +
                 R"(<layer name="GroundMap" width="4" height="2"><data encoding="hex">00</data></layer>)"),
         Line(ground + "unknown layer data encoding 'hex'")},
        {"NoData", Map(kHeader, kTileset + R"(<layer name="GroundMap" width="4" height="2"/>)"),
         Line(ground + "the layer has no <data>")},
        {"Chunks",
         Map(kHeader,
             kTileset +
                 R"(<layer name="GroundMap" width="4" height="2"><data encoding="csv"><chunk x="0" y="0" width="4" height="2">0</chunk></data></layer>)"),
         Line(ground + "chunked layer data belongs to infinite maps, which are not supported")},
        {"LayerSizeDiffers", Map(kHeader, kTileset + Csv("0,0,0,0,0,0", R"(width="3" height="2")")),
         Line(ground + "layer size 3 x 2 differs from the map's 4 x 2")},
        {"OpacityOutOfRange",
         Map(kHeader,
             kTileset +
                 R"(<layer name="GroundMap" width="4" height="2" opacity="2"><data encoding="csv">0,0,0,0,0,0,0,0</data></layer>)"),
         Line(ground + "opacity 2 is outside 0..1")},
        {"GroupsTooDeep", Nested(40),
         Line("layer "
              "\"g1/g2/g3/g4/g5/g6/g7/g8/g9/g10/g11/g12/g13/g14/g15/g16/g17/g18/g19/g20/g21/g22/"
              "g23/g24/g25/g26/g27/g28/g29/g30/g31/g32\": groups are nested more than 32 deep")},

        // Tilesets.
        {"MissingExternalTileset",
         Map(kHeader, R"(<tileset firstgid="1" source="../tiles/missing.tsx"/>)"),
         Line("tileset \"../tiles/missing.tsx\": cannot read the tileset file "
              "\"tiles/missing.tsx\"")},
        {"MissingTilesetWithUsedGids",
         Map(kHeader,
             R"(<tileset firstgid="1" source="gone.tsx"/>)" + Csv("1,2,3,4,1,2,3,4") +
                 R"(<objectgroup name="1"><object id="1" gid="2" x="0" y="16"/></objectgroup>)"),
         Line("tileset \"gone.tsx\": cannot read the tileset file \"levels/gone.tsx\"")},
        {"BrokenExternalTileset", Map(kHeader, R"(<tileset firstgid="1" source="broken.tsx"/>)"),
         "levels/broken.tsx: XML error at line 1: *"},
        {"ExternalTilesetWithoutTileSize",
         Map(kHeader, R"(<tileset firstgid="1" source="nosize.tsx"/>)"),
         "levels/nosize.tsx: tileset \"n\": missing attribute 'tilewidth'"},
        {"OverlappingTilesets",
         Map(kHeader,
             kTileset +
                 R"(<tileset firstgid="3" name="b" tilewidth="16" tileheight="16" tilecount="4" columns="2"><image source="b.png" width="32" height="32"/></tileset>)"),
         Line("tileset \"b\": first gid 3 lies inside tileset \"t\" (gids 1..4)")},
        {"ZeroFirstGid",
         Map(kHeader,
             R"(<tileset firstgid="0" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2"><image source="t.png" width="32" height="32"/></tileset>)"),
         Line("tileset \"t\": first gid 0 is outside 1..268435455")},
        {"TileOutsideTileset",
         Map(kHeader,
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2"><image source="t.png" width="32" height="32"/><tile id="9" type="x"/></tileset>)"),
         Line("tileset \"t\": tile 9 is outside the tileset's 4 tiles")},
        {"HugeTileCount",
         Map(kHeader,
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="2000000" columns="2"><image source="t.png" width="32" height="32"/></tileset>)"),
         Line("tileset \"t\": tile count 2000000 is outside 0..1048576")},
        {"ZeroTilesetTileSize",
         Map(kHeader,
             R"(<tileset firstgid="1" name="t" tilewidth="0" tileheight="16"><image source="t.png" width="32" height="32"/></tileset>)"),
         Line("tileset \"t\": tile width 0 is outside 1..4096")},

        // Objects and their shapes: nothing Box2D would assert on gets through.
        {"PolygonWithTwoPoints",
         WithObject(R"(<object id="3" x="0" y="0"><polygon points="0,0 16,0"/></object>)"),
         Line(obj3 + "polygon has 2 points; at least 3 are needed")},
        {"CollinearPolygon",
         WithObject(R"(<object id="3" x="0" y="0"><polygon points="0,0 16,0 32,0"/></object>)"),
         Line(obj3 + "polygon has no area (its points are collinear)")},
        {"PolygonRepeatsAPoint",
         WithObject(
             R"(<object id="3" x="0" y="0"><polygon points="0,0 16,0 16,0 0,16"/></object>)"),
         Line(obj3 + "polygon points 2 and 3 are closer than 0.005 units")},
        {"PolygonClosesOnItself",
         WithObject(R"(<object id="3" x="0" y="0"><polygon points="0,0 16,0 0,16 0,0"/></object>)"),
         Line(obj3 + "polygon points 4 and 1 are closer than 0.005 units")},
        {"PolylineTooClose",
         WithObject(R"(<object id="3" x="0" y="0"><polyline points="0,0 0.05,0 16,16"/></object>)"),
         Line(obj3 + "polyline points 1 and 2 are closer than 0.005 units")},
        {"PolylineOnePoint",
         WithObject(R"(<object id="3" x="0" y="0"><polyline points="5,5"/></object>)"),
         Line(obj3 + "polyline has 1 point; at least 2 are needed")},
        {"PolygonPointGarbage",
         WithObject(R"(<object id="3" x="0" y="0"><polygon points="0,0 1;2 3,3"/></object>)"),
         Line(obj3 + "polygon point \"1;2\" is not a pair of finite numbers")},
        {"PolygonPointNaN",
         WithObject(R"(<object id="3" x="0" y="0"><polygon points="0,0 nan,1 3,3"/></object>)"),
         Line(obj3 + "polygon point \"nan,1\" is not a pair of finite numbers")},
        {"NegativeWidth", WithObject(R"(<object id="3" x="0" y="0" width="-5" height="10"/>)"),
         Line(obj3 + "rectangle has a negative size (-5 x 10)")},
        {"ZeroSizeRectangle", WithObject(R"(<object id="3" x="0" y="0" width="0" height="10"/>)"),
         Line(obj3 + "rectangle has zero size (0 x 10)")},
        {"TinyRectangle", WithObject(R"(<object id="3" x="0" y="0" width="0.01" height="10"/>)"),
         Line(obj3 + "rectangle is smaller than 0.005 units (0.01 x 10)")},
        {"ZeroSizeEllipse", WithObject(R"(<object id="3" x="0" y="0"><ellipse/></object>)"),
         Line(obj3 + "ellipse has zero size (0 x 0)")},
        {"ZeroSizeTileObject",
         WithObject(R"(<object id="3" gid="1" x="0" y="0" width="16" height="0"/>)"),
         Line(obj3 + "tile object has zero size (16 x 0)")},
        {"NaNPosition", WithObject(R"(<object id="3" x="nan" y="0" width="1" height="1"/>)"),
         Line(obj3 + "attribute 'x' is not a finite number: \"nan\"")},
        {"InfiniteRotation",
         WithObject(R"(<object id="3" x="0" y="0" width="1" height="1" rotation="inf"/>)"),
         Line(obj3 + "attribute 'rotation' is not a finite number: \"inf\"")},
        {"FarAway", WithObject(R"(<object id="3" x="1e12" y="0" width="1" height="1"/>)"),
         Line(obj3 + "position (1e+12, 0) or size is out of bounds")},
        {"TileObjectGidOutside", WithObject(R"(<object id="3" gid="99" x="0" y="16"/>)"),
         Line(obj3 + "gid 99 is outside every tileset")},
        {"TileObjectBadGid", WithObject(R"(<object id="3" gid="-1" x="0" y="16"/>)"),
         Line(obj3 + "attribute 'gid' is not a tile id: \"-1\"")},
        {"BadObjectId", WithObject(R"(<object id="abc" x="0" y="0"><point/></object>)"),
         Line("object #2 of layer \"1\": attribute 'id' is not a whole number: \"abc\"")},
        {"DuplicateId", WithObject(R"(<object id="1" x="0" y="0"><point/></object>)"),
         Line("object 1: the id is used by two objects")},
        {"MissingTemplate",
         WithObject(R"(<object id="3" template="../templates/coin.tx" x="0" y="0"/>)"),
         Line(obj3 + "cannot read the template file \"templates/coin.tx\"")},
        {"ReferenceToObjectWithMissingTemplate",
         WithObject(
             R"(<object id="3" template="gone.tx" x="0" y="0"/>)"
             R"(<object id="4" x="0" y="0"><point/><properties><property name="t" type="object" value="3"/></properties></object>)"),
         Line(obj3 + "cannot read the template file \"levels/gone.tx\"")},
        {"TemplateTilesetNotInMap",
         WithObject(R"(<object id="3" template="other.tx" x="0" y="0"/>)"),
         Line(obj3 + "template \"levels/other.tx\" uses the tileset \"levels/other.tsx\", which "
                     "the map does not include")},

        // Properties.
        {"BrokenReference", Prop(R"(<property name="target" type="object" value="42"/>)"),
         Line(obj3 + "property \"target\" refers to object 42, which does not exist")},
        {"BrokenMapReference",
         Map(kHeader,
             R"(<properties><property name="start" type="object" value="7"/></properties>)" +
                 kTileset),
         Line("property \"start\" refers to object 7, which does not exist")},
        {"IntNotANumber", Prop(R"(<property name="hp" type="int" value="x"/>)"),
         Line(obj3 + "property \"hp\": \"x\" is not a whole number")},
        {"IntTooLarge", Prop(R"(<property name="hp" type="int" value="3000000000"/>)"),
         Line(obj3 + "property \"hp\": \"3000000000\" is not a whole number")},
        {"FloatNotFinite", Prop(R"(<property name="speed" type="float" value="nan"/>)"),
         Line(obj3 + "property \"speed\": \"nan\" is not a finite number")},
        {"BoolNotABool", Prop(R"(<property name="on" type="bool" value="yes"/>)"),
         Line(obj3 + "property \"on\": \"yes\" is not true or false")},
        {"BadColour", Prop(R"(<property name="tint" type="color" value="#zz"/>)"),
         Line(obj3 + "property \"tint\": \"#zz\" is not a colour (#AARRGGBB)")},
        {"UnknownPropertyType", Prop(R"(<property name="p" type="vector" value="1,2"/>)"),
         Line(obj3 + "property \"p\" has unknown type \"vector\"")},
        {"DuplicateProperty",
         Prop(R"(<property name="a" value="1"/><property name="a" value="2"/>)"),
         Line(obj3 + "property \"a\" is given twice")},
        {"NamelessProperty", Prop(R"(<property value="1"/>)"),
         Line(obj3 + "a property has no name")},

        // The same faults in JSON maps, and the faults only JSON has.
        {"JsonIsometric",
         JsonMap(
             R"("orientation": "isometric", "width": 4, "height": 2, "tilewidth": 16, "tileheight": 16)",
             ""),
         JsonLine("unsupported orientation 'isometric'"), true},
        {"JsonHexagonal",
         JsonMap(
             R"("orientation": "hexagonal", "width": 4, "height": 2, "tilewidth": 16, "tileheight": 16)",
             ""),
         JsonLine("unsupported orientation 'hexagonal'"), true},
        {"JsonInfinite",
         JsonMap(
             R"("orientation": "orthogonal", "infinite": true, "width": 4, "height": 2, "tilewidth": 16, "tileheight": 16)",
             ""),
         JsonLine("infinite maps are not supported"), true},
        {"JsonMissingHeight",
         JsonMap(R"("orientation": "orthogonal", "width": 4, "tilewidth": 16, "tileheight": 16)",
                 ""),
         JsonLine("missing field 'height'"), true},
        {"JsonWidthIsText",
         JsonMap(
             R"("orientation": "orthogonal", "width": "4", "height": 2, "tilewidth": 16, "tileheight": 16)",
             ""),
         JsonLine("field 'width' is not a whole number: \"4\""), true},
        {"JsonWidthNotWhole",
         JsonMap(
             R"("orientation": "orthogonal", "width": 4.5, "height": 2, "tilewidth": 16, "tileheight": 16)",
             ""),
         JsonLine("field 'width' is not a whole number: 4.5"), true},
        {"JsonHugeWidth",
         JsonMap(
             R"("orientation": "orthogonal", "width": 1e10, "height": 2, "tilewidth": 16, "tileheight": 16)",
             ""),
         JsonLine("field 'width' is not a whole number: 10000000000.0"), true},
        {"JsonNotAMap", R"({"type": "tileset", "name": "x"})",
         JsonLine("not a Tiled map (type \"tileset\")"), true},
        {"JsonBroken", R"({"orientation": "orthogonal",)", JsonLine("JSON error: *"), true},
        {"JsonArrayRoot", "[1, 2]", JsonLine("the file is not a JSON object"), true},
        {"JsonTooDeep", std::string(100, '[') + std::string(100, ']'),
         JsonLine("JSON nests deeper than 64 levels"), true},
        {"JsonDataTooShort",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "data": [0,0,0]})"),
         JsonLine(ground + "layer data holds 3 tiles, the layer has 8"), true},
        {"JsonDataNegative",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "data": [0,0,0,-1,0,0,0,0]})"),
         JsonLine(ground + "layer data holds -1, which is not a tile id"), true},
        {"JsonDataWrongType",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "data": {"a": 1}})"),
         JsonLine(ground + "field 'data' is neither a list nor a text"), true},
        {"JsonGidOutside",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "data": [0,0,0,0,0,0,0,5]})"),
         JsonLine(ground + "gid 5 at cell (3, 1) is outside every tileset"), true},
        {"JsonBadZlib",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "encoding": "base64", "compression": "zlib", "data": "AAAAAAAA"})"),
         JsonLine(ground + "bad compressed layer data*"), true},
        {"JsonZstd",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "encoding": "base64", "compression": "zstd", "data": "KLUv/SAA"})"),
         JsonLine(ground + "unsupported layer data compression 'zstd'"), true},
        {"JsonChunks",
         JsonMap(
             kJsonHeader,
             R"({"name": "GroundMap", "type": "tilelayer", "width": 4, "height": 2, "chunks": []})"),
         JsonLine(ground + "chunked layer data belongs to infinite maps, which are not supported"),
         true},
        {"JsonUnknownLayerType", JsonMap(kJsonHeader, R"({"name": "Odd", "type": "hexlayer"})"),
         JsonLine("layer \"Odd\": unknown layer type \"hexlayer\""), true},
        {"JsonLayerWithoutType", JsonMap(kJsonHeader, R"({"name": "Odd"})"),
         JsonLine("layer \"Odd\": missing field 'type'"), true},
        {"JsonMissingTileset",
         JsonMap(kJsonHeader, "", R"([{"firstgid": 1, "source": "gone.tsj"}])"),
         JsonLine("tileset \"gone.tsj\": cannot read the tileset file \"levels/gone.tsj\""), true},
        {"JsonTilesetWithoutFirstGid", JsonMap(kJsonHeader, "", R"([{"source": "gone.tsj"}])"),
         JsonLine("tileset \"gone.tsj\": missing field 'firstgid'"), true},
        {"JsonObjectXIsText", JsonObject(R"({"id": 3, "x": "1", "y": 0, "width": 4, "height": 4})"),
         JsonLine(obj3 + "field 'x' is not a finite number: \"1\""), true},
        {"JsonPolygonPointWithoutY",
         JsonObject(
             R"({"id": 3, "x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}, {"x": 1}, {"x": 2, "y": 2}]})"),
         JsonLine(obj3 + "polygon point {\"x\":1} is not a pair of finite numbers"), true},
        {"JsonCollinearPolygon",
         JsonObject(
             R"({"id": 3, "x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}, {"x": 8, "y": 8}, {"x": 16, "y": 16}]})"),
         JsonLine(obj3 + "polygon has no area (its points are collinear)"), true},
        {"JsonNegativeHeight", JsonObject(R"({"id": 3, "x": 0, "y": 0, "width": 4, "height": -4})"),
         JsonLine(obj3 + "rectangle has a negative size (4 x -4)"), true},
        {"JsonTileObjectOutside", JsonObject(R"({"id": 3, "gid": 77, "x": 0, "y": 16})"),
         JsonLine(obj3 + "gid 77 is outside every tileset"), true},
        {"JsonBrokenReference",
         JsonObject(
             R"({"id": 3, "x": 0, "y": 0, "point": true, "properties": [{"name": "next", "type": "object", "value": 9}]})"),
         JsonLine(obj3 + "property \"next\" refers to object 9, which does not exist"), true},
        {"JsonBoolNotABool",
         JsonObject(
             R"({"id": 3, "x": 0, "y": 0, "point": true, "properties": [{"name": "on", "type": "bool", "value": "maybe"}]})"),
         JsonLine(obj3 + "property \"on\": \"maybe\" is not true or false"), true},
        {"JsonClassNotAnObject",
         JsonObject(
             R"({"id": 3, "x": 0, "y": 0, "point": true, "properties": [{"name": "route", "type": "class", "value": [1]}]})"),
         JsonLine(obj3 + "property \"route\": [1] is not an object of members"), true},
        {"JsonPropertyWithoutValue",
         JsonObject(
             R"({"id": 3, "x": 0, "y": 0, "point": true, "properties": [{"name": "hp", "type": "int"}]})"),
         JsonLine(obj3 + "property \"hp\" has no value"), true},
        {"JsonObjectNotAnObject", JsonObject("42"),
         JsonLine("object #2 of layer \"1\": is not a JSON object"), true},
    };
}

// Extra files some cases refer to.
MemoryFiles Files() {
    // Keys are paths after resolving against "levels/", not the names written in the maps.
    // "broken.tsx" ends inside its tag, "nosize.tsx" lacks the tile width, and "other.tx" is a
    // good template whose tileset no map includes. Files such as "gone.tsx", "gone.tx" and
    // "coin.tx" must stay out of this list, because their cases rely on the read failing.
    return MemoryFiles({
        {"levels/broken.tsx", "<tileset name=\"b\" tilewidth=\"16\""},
        {"levels/nosize.tsx", "<tileset name=\"n\" tileheight=\"16\"/>"},
        {"levels/other.tx",
         R"(<template><tileset firstgid="1" source="other.tsx"/><object gid="1" width="16" height="16"/></template>)"},
    });
}

// Needs no state of its own: it only binds the parameter type to the suite name used by TEST_P and
// the instantiation below.
class TiledBadInput : public ::testing::TestWithParam<BadCase> {};

// Runs one row. The map must be refused, the expected line must be among the errors, and there
// must be no second error. All errors are examined even after a match, so that the general rules
// on their form are checked on each.
TEST_P(TiledBadInput, IsRefusedWithItsErrorLine) {
    const BadCase& c = GetParam();
    // Held in a local so that the files outlive the parse that reads them through the loader.
    MemoryFiles files = Files();
    // The parsers are called directly with the text, so nothing is read from disk; tilesets and
    // templates come from `files`.
    TiledLoadResult result = c.json ? ParseTmj(c.text, kJsonFile, files.Loader())
                                    : ParseTmx(c.text, kFile, files.Loader());
    EXPECT_FALSE(result.Ok());
    // Stops here when there is nothing to compare, as the checks below would only repeat the same
    // failure.
    ASSERT_FALSE(result.errors.empty());
    std::string lines = result.ErrorText();
    // The emptiness test has to come first, because back() on an empty string is undefined.
    bool prefix = !c.expected.empty() && c.expected.back() == '*';
    // Drops the '*' so that it is not compared itself. "levels/bad.tmj: JSON error: *" thus
    // accepts any line starting "levels/bad.tmj: JSON error: ", whatever detail follows.
    std::string want = prefix ? c.expected.substr(0, c.expected.size() - 1) : c.expected;
    bool found = false;
    for (const TiledError& e : result.errors) {
        std::string line = e.Format();
        // rfind with position 0 can only match at the very start, so a result of 0 means the line
        // begins with `want`. Rows without a '*' need the full line to be equal, which catches
        // extra text at the end too.
        found = found || (prefix ? line.rfind(want, 0) == 0 : line == want);
        // Every error names a file, and is one line.
        EXPECT_FALSE(e.file.empty()) << line;
        // Format must give a single line even when it quotes text from the file, since each error
        // is meant to stand as one line in the log.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // Prints the pattern together with all the lines received, so a changed message can be
    // corrected in the table straight from the test output.
    EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:\n" << lines;
    // One fault, one line: a fault is not reported again by the checks that follow it.
    EXPECT_EQ(result.errors.size(), 1u) << lines;
}

// The lambda turns the row's name into the test's suffix, giving for example
// Table/TiledBadInput.IsRefusedWithItsErrorLine/Isometric. Without it the rows would be numbered,
// and inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(Table, TiledBadInput, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the two entry points that the table bypasses: loading by path, which also writes errors
// to the log, and parsing with the format chosen from the file name.
TEST(TiledBadInputLog, LoadTiledMapLogsEachErrorAndReportsMissingFiles) {
    // Must exist before the load, so that it is listening when the error is logged.
    LogCapture capture;
    TiledLoadResult result = LoadTiledMap("no/such/level.tmx");
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(capture.Contains("no/such/level.tmx: the map file does not exist"));
    // The extension decides the format, so ".txt" is refused for its name; the empty text adds no
    // error of its own.
    TiledLoadResult unknown = ParseTiledMap("", "levels/a.txt");
    // Has to be fatal, because the next check indexes the first error.
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].Format(),
              "levels/a.txt: unknown map format (expected .tmx, .tmj or .json)");
}

// A map that is wrong everywhere stops collecting after a bounded number of errors.
TEST(TiledBadInputLog, ErrorsAreBounded) {
    std::string objects;
    // The ids run from 1 to 500 without repeats, so each object has one fault, its negative width,
    // and no duplicate-id errors mix in. The count must stay above TiledLimits::kMaxErrors, or the
    // cap would not be reached.
    for (int i = 1; i <= 500; ++i)
        objects +=
            "<object id=\"" + std::to_string(i) + "\" x=\"0\" y=\"0\" width=\"-1\" height=\"1\"/>";
    // No loader is passed because the map refers to no other file.
    TiledLoadResult result =
        ParseTmx(Map(kHeader, "<objectgroup name=\"1\">" + objects + "</objectgroup>"), kFile);
    EXPECT_FALSE(result.Ok());
    // The extra one is the closing line that says reading stopped; it is added on top of the cap
    // rather than taking the place of a real error.
    EXPECT_EQ(result.errors.size(), std::size_t(TiledLimits::kMaxErrors) + 1);
    EXPECT_EQ(result.errors.back().message, "too many errors; the rest of the map was not read");
}

// The good base maps of the table load, so each case fails for its own fault only.
TEST(TiledBadInputLog, BaseMapsLoad) {
    MemoryFiles files = Files();
    // The first map has the ball alone. The second refers to object 1, the ball, so it shows that
    // a reference to an existing object is accepted where "BrokenReference" with 42 is refused.
    for (const std::string& text :
         {WithObject(""), Prop(R"(<property name="target" type="object" value="1"/>)")}) {
        TiledLoadResult r = ParseTmx(text, kFile, files.Loader());
        EXPECT_TRUE(r.Ok()) << r.ErrorText();
    }
    // A real second object is passed because JsonObject cannot take an empty string.
    TiledLoadResult j =
        ParseTmj(JsonObject(R"({"id": 3, "x": 0, "y": 0, "point": true})"), kJsonFile);
    EXPECT_TRUE(j.Ok()) << j.ErrorText();
    // Uses each gid of the tileset once in the top row, so a decoded cell can be told from an
    // empty one.
    std::string eight = GidBytes({1, 2, 3, 4, 0, 0, 0, 0});
    for (const char* compression : {"", "zlib", "gzip"}) {
        // An empty name has a zero first character and keeps the bytes as they are. Otherwise the
        // flag passed to Compress is true for gzip, told by its 'g', and false for zlib.
        std::string bytes = compression[0] ? Compress(eight, compression[0] == 'g') : eight;
        TiledLoadResult r =
            ParseTmx(Map(kHeader, kTileset + Data(compression, Base64(bytes))), kFile);
        // Fatal, because the next line reads the map, which is there only after a successful load.
        ASSERT_TRUE(r.Ok()) << compression << r.ErrorText();
        // Cell 3 is the fourth in the top row and must hold gid 4. Success alone would not show
        // that the bytes were decoded correctly.
        EXPECT_EQ(r.map->layers[0].cells[3].gid, 4u);
    }
}

}  // namespace
