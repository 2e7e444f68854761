// Cost of reading a level-sized Tiled map: 200 x 100 tiles, three tile layers (CSV, base64,
// base64 + zlib) and 500 objects with properties and shapes, as TMX and as JSON; and of building
// a level's object tree as its object count grows.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/level/LevelMapConverter.h"
#include "engine/tiled/TiledLoader.h"
#include "game/GameLevelRules.h"

namespace {

// A layer has 200 * 100 = 20000 cells. Generate() also writes 200 and 100 as literals in its map
// headers, so a change here must be made there too.
constexpr int kWidth = 200, kHeight = 100, kObjects = 500;

// The standard fixes the output of mt19937 for a given seed, so a seed gives the same layer in
// every run and the timings stay comparable.
std::vector<std::uint32_t> Cells(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> cells(kWidth * kHeight);
    for (auto& c : cells) {
        std::uint32_t r = rng() % 100;
        // r is 0 to 99: below 60 the cell is empty, otherwise the tile id is 1 to 16, which stays
        // inside the 16-tile set declared in the map. For example, r = 75 gives 1 + 75 % 16 = 12.
        c = r < 60 ? 0 : 1 + r % 16;
        // The top bit is Tiled's horizontal flip flag, so the loader also has flags to separate
        // from ids. r = 63 gives tile 16 and is a multiple of 7, so it is stored as 0x80000010.
        // Empty cells stay a plain 0.
        if (r % 7 == 0 && c) c |= 0x80000000u;
    }
    return cells;
}

// Writes each cell as four bytes, lowest first, the layout Tiled uses for base64 layers. Shifting
// makes the order independent of the machine: 0x80000010 becomes 10 00 00 80.
std::string Bytes(const std::vector<std::uint32_t>& cells) {
    std::string out;
    for (std::uint32_t g : cells)
        for (int i = 0; i < 4; ++i) out.push_back(char((g >> (8 * i)) & 0xFF));
    return out;
}

std::string Base64(const std::string& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Whole groups of three bytes become four characters. Testing i + 2 < size, not i < size - 2,
    // avoids unsigned wraparound on an input shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
        // be sign-extended and spill ones over the other bytes of the group.
        std::uint32_t v = std::uint8_t(bytes[i]) << 16 | std::uint8_t(bytes[i + 1]) << 8 |
                          std::uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    // One or two bytes may be left over. Two give three characters and one "=", one gives two
    // characters and "==". A raw layer is 80000 bytes, 26666 groups and two bytes over, so it ends
    // in a single "=".
    if (i < bytes.size()) {
        std::uint32_t v = std::uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint8_t(bytes[i + 1]) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Zlib(const std::string& bytes) {
    // size is used both ways: compressBound gives the largest possible output as the buffer's
    // capacity, then compress2 overwrites it with the length really written. The resize below cuts
    // the string to that length; without it the unused zeros would be encoded as well.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 6);
    out.resize(size);
    return out;
}

// Commas stand between cells only, with none after the last. A row's line break follows the comma,
// so cell 200 is preceded by ",\n" and cell 199 by ",".
std::string Csv(const std::vector<std::uint32_t>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += (i % kWidth == 0) ? ",\n" : ",";
        out += std::to_string(cells[i]);
    }
    return out;
}

struct Generated {
    std::string tmx, tmj;
};

// One map in both formats, with the same content.
Generated Generate() {
    // Each layer is generated once and written into both texts, so the two parsers read the same
    // cells.
    auto ground = Cells(1), skill = Cells(2), water = Cells(3);
    Generated g;
    std::string header =
        R"(orientation="orthogonal" width="200" height="100" tilewidth="32" tileheight="32")";
    g.tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" " + header +
            R"( infinite="0">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="16" columns="4">
  <image source="ground.png" width="128" height="128"/>
 </tileset>
 <layer id="1" name="GroundMap" width="200" height="100"><data encoding="csv">)" +
            Csv(ground) + R"(</data></layer>
 <layer id="2" name="SkillMap" width="200" height="100"><data encoding="base64">)" +
            Base64(Bytes(skill)) + R"(</data></layer>
 <layer id="3" name="WaterMap" width="200" height="100"><data encoding="base64" compression="zlib">)" +
            Base64(Zlib(Bytes(water))) + "</data></layer>\n <objectgroup id=\"4\" name=\"1\">\n";
    std::string objects;
    std::mt19937 rng(9);
    // Ids run from 1 to kObjects without gaps, which the "next" property below relies on.
    for (int i = 1; i <= kObjects; ++i) {
        // x is 16 to 6015 and y is 16 to 3015, inside the map's 6400 x 3200 pixels. x is drawn
        // before y, so the positions repeat from run to run.
        double x = rng() % 6000 + 16, y = rng() % 3000 + 16;
        std::string id = std::to_string(i), xs = std::to_string(x), ys = std::to_string(y);
        // "next" names the object before this one, so the references form a chain back to object
        // 1, which has no "next" because there is no object 0.
        std::string props =
            R"(<properties><property name="hp" type="int" value="3"/><property name="speed" type="float" value="2.5"/><property name="route" value="[[0,0],[1,2],[3,4]]"/>)" +
            std::string(i > 1 ? R"(<property name="next" type="object" value=")" +
                                    std::to_string(i - 1) + "\"/>"
                              : "") +
            "</properties>";
        std::string jprops =
            R"("properties": [{"name": "hp", "type": "int", "value": 3}, {"name": "speed", "type": "float", "value": 2.5}, {"name": "route", "type": "string", "value": "[[0,0],[1,2],[3,4]]"})" +
            std::string(i > 1 ? R"(, {"name": "next", "type": "object", "value": )" +
                                    std::to_string(i - 1) + "}"
                              : "") +
            "]";
        // In the TMX text, shape follows directly after the y attribute and must also close the
        // object's start tag. The rectangle adds width and height before the ">", while the other
        // shapes close the tag first and then add a child element.
        std::string shape, jshape;
        // The shapes take turns by id, so 500 objects hold 125 of each kind.
        switch (i % 4) {
            case 0:
                shape = R"( width="32" height="16">)";
                jshape = R"("width": 32, "height": 16)";
                break;
            case 1:
                shape = "><point/>";
                jshape = R"("point": true)";
                break;
            case 2:
                shape = R"(><polygon points="0,0 32,0 32,32 0,32"/>)";
                jshape =
                    R"("polygon": [{"x": 0, "y": 0}, {"x": 32, "y": 0}, {"x": 32, "y": 32}, {"x": 0, "y": 32}])";
                break;
            case 3:
                shape = R"(><polyline points="0,0 64,0 64,64"/>)";
                jshape = R"("polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": 64}])";
                break;
        }
        g.tmx += "  <object id=\"" + id + "\" type=\"Target\" x=\"" + xs + "\" y=\"" + ys + "\"" +
                 shape + props + "</object>\n";
        // The comma goes before an object, not after it, since JSON allows none after the last
        // element.
        objects += std::string(i > 1 ? ",\n" : "") + "{\"id\": " + id +
                   R"(, "type": "Target", "x": )" + xs + ", \"y\": " + ys + ", " + jshape + ", " +
                   jprops + "}";
    }
    g.tmx += " </objectgroup>\n</map>\n";
    std::string data;
    // JSON holds the unencoded layer as an array of numbers, and flipped cells appear as large
    // unsigned values such as 2147483664. The other two layers reuse the encoders of the TMX text.
    for (std::size_t i = 0; i < ground.size(); ++i)
        data += (i ? "," : "") + std::to_string(ground[i]);
    g.tmj =
        "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 200, \"height\": 100, "
        "\"tilewidth\": 32, \"tileheight\": 32, \"infinite\": false, \"tilesets\": [{\"firstgid\": "
        "1, "
        "\"name\": \"ground\", \"tilewidth\": 32, \"tileheight\": 32, \"tilecount\": 16, "
        "\"columns\": 4, "
        "\"image\": \"ground.png\", \"imagewidth\": 128, \"imageheight\": 128}], \"layers\": ["
        "{\"id\": 1, \"name\": \"GroundMap\", \"type\": \"tilelayer\", \"width\": 200, \"height\": "
        "100, \"data\": [" +
        data +
        "]}, {\"id\": 2, \"name\": \"SkillMap\", \"type\": \"tilelayer\", \"width\": 200, "
        "\"height\": 100, "
        "\"encoding\": \"base64\", \"data\": \"" +
        Base64(Bytes(skill)) +
        "\"}, {\"id\": 3, \"name\": \"WaterMap\", \"type\": \"tilelayer\", \"width\": 200, "
        "\"height\": 100, "
        "\"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" +
        Base64(Zlib(Bytes(water))) +
        "\"}, {\"id\": 4, \"name\": \"1\", \"type\": \"objectgroup\", \"objects\": [" + objects +
        "]}]}";
    return g;
}

// Generates the maps on the first call and keeps them. The parse benchmarks take their text from
// here before their timed loops, so generation is not measured.
const Generated& Maps() {
    static const Generated maps = Generate();
    return maps;
}

// Marks the benchmark as failed with the loader's message. SkipWithError does not leave the
// calling function; it makes a timed loop started afterwards run no iterations.
void CheckLoaded(benchmark::State& state, const engine::TiledLoadResult& result) {
    if (!result.Ok()) state.SkipWithError(result.ErrorText().c_str());
}

// Parses once outside the timing to check the text, then times the parse. The result is declared
// inside the loop, so destroying it counts towards the time as well.
void BM_ParseTmx(benchmark::State& state) {
    const std::string& text = Maps().tmx;
    CheckLoaded(state, engine::ParseTmx(text, "bench.tmx"));
    for (auto _ : state) {
        engine::TiledLoadResult result = engine::ParseTmx(text, "bench.tmx");
        benchmark::DoNotOptimize(result.map);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTmx)->Unit(benchmark::kMillisecond);

// The JSON counterpart of BM_ParseTmx. The two texts differ in length, so the time per parse
// compares the formats more directly than bytes per second.
void BM_ParseTmj(benchmark::State& state) {
    const std::string& text = Maps().tmj;
    CheckLoaded(state, engine::ParseTmj(text, "bench.tmj"));
    for (auto _ : state) {
        engine::TiledLoadResult result = engine::ParseTmj(text, "bench.tmj");
        benchmark::DoNotOptimize(result.map);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTmj)->Unit(benchmark::kMillisecond);

// Building a level's object tree from a map of N marker objects in one layer: the children are
// linked through an index, so the cost grows with N (it grew with N squared before).
std::string MarkerMap(int objects) {
    std::string xml =
        R"(<?xml version="1.0"?><map version="1.10" orientation="orthogonal" width="4" )"
        R"(height="2" tilewidth="32" tileheight="32"><layer id="1" name="GroundMap" width="4" )"
        R"(height="2"><data encoding="csv">0,0,0,0,0,0,0,0</data></layer>)"
        R"(<objectgroup id="2" name="1"><object id="1" name="ball" x="16" y="16"><point/></object>)";
    // Ids start at 2 because "ball" holds 1, so the map has objects + 1 objects in all: 125 asks
    // for ids 2 to 126 besides the ball.
    for (int id = 2; id < objects + 2; ++id)
        xml += "<object id=\"" + std::to_string(id) + "\" x=\"0\" y=\"0\"><point/></object>";
    return xml + "</objectgroup></map>";
}

void BM_BuildLevelObjects(benchmark::State& state) {
    engine::TiledLoadResult loaded =
        engine::ParseTmx(MarkerMap(int(state.range(0))), "objects.tmx");
    CheckLoaded(state, loaded);
    // The return is needed because the loop dereferences loaded.map, and CheckLoaded only marks
    // the failure.
    if (!loaded.Ok()) return;
    for (auto _ : state) {
        // The parsed map is reused for each build, so parsing stays out of the time.
        engine::LevelBuildResult level =
            engine::LevelMapConverter::Build(*loaded.map, "objects", slingball::GameLevelRules());
        benchmark::DoNotOptimize(level.root);
    }
    state.SetComplexityN(state.range(0));
}
// Runs both ends of the range and the powers of four between them, 256 being the first above 125.
// The upper end is eight times kMaxObjects, which makes the growth easier to see, and Complexity()
// fits a curve to the times using the N set above.
BENCHMARK(BM_BuildLevelObjects)
    ->RangeMultiplier(4)
    ->Range(125, engine::LevelLimits::kMaxObjects * 8)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
