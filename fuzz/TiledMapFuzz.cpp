// libFuzzer target for the Tiled map readers. The input up to its first NUL byte is parsed as a
// TMX map and as a JSON map; every external file the map asks for (tileset, template, image) is
// served the bytes after that NUL (or the whole input when there is none), so the tileset and
// template readers are reached too. A map that loads is walked through the model's helpers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tiled/TiledLoader.h"

namespace {

// Touches every helper a level builder would call, so faults in them show up under the fuzzer.
double Walk(const engine::TiledMap& map) {
    double sum = 0;
    for (const engine::TiledLayer& layer : map.layers) {
        engine::TiledVec2 offset = map.LayerOffset(layer);
        sum += offset.x + offset.y;
        for (std::size_t i = 0; i < layer.cells.size(); ++i) {
            const engine::TiledCell& cell = layer.cells[i];
            if (cell.gid == 0) continue;
            const engine::TiledTileset* tileset = map.TilesetForGid(cell.gid);
            if (!tileset) __builtin_trap();  // the validator lets no unknown gid through
            sum += tileset->tilewidth + (map.TileForGid(cell.gid) != nullptr);
        }
        for (const engine::TiledObject& object : layer.objects) {
            engine::TiledVec2 c = map.ObjectCenter(object);
            sum += c.x + c.y + engine::TiledMap::WorldRotation(object);
            for (const engine::TiledVec2& p : map.WorldPoints(object)) sum += p.x - p.y;
            for (const engine::TiledVec2& p : map.LocalPoints(object)) sum += p.x * p.y;
            sum += map.ObjectClass(object).size();
            for (const engine::TiledProperty& prop : object.properties)
                if (prop.type == engine::TiledPropertyType::Object && prop.intValue != 0 &&
                    !map.FindObject(prop.intValue))
                    __builtin_trap();  // references were checked at load
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t nul = input.find('\0');
    std::string_view mapText = input.substr(0, nul);
    std::string external(nul == std::string_view::npos ? input : input.substr(nul + 1));
    engine::TiledFileLoader loader = [&](const std::string&) { return external; };

    volatile double sink = 0;
    for (engine::TiledLoadResult result : {engine::ParseTmx(mapText, "fuzz/map.tmx", loader),
                                           engine::ParseTmj(mapText, "fuzz/map.tmj", loader)}) {
        if (result.map)
            sink = sink + Walk(*result.map);
        else if (result.errors.empty())
            __builtin_trap();  // a refusal always says why
        for (const engine::TiledError& e : result.errors) sink = sink + e.Format().size();
    }
    return 0;
}
