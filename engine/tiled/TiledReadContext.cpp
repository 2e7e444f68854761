/*
 * Holds what the XML and JSON readers share: error collection, cached loading of external files,
 * limits, value parsing, property lists and the steps that assemble a map. ReadTiledMap is the
 * frame: it creates the context, hands it to a `read` callback and releases the map only if no
 * error was collected. During the read, external tilesets and templates are parsed once per path
 * and reused from the context. The counts of files, cells, objects, points and layers run across
 * the whole load, so a context belongs to a single map.
 */
#include "engine/tiled/TiledReadContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine::tiled_detail {
namespace {

// Text made only of blanks gives an empty view, which the parsers below test for before looking at
// the first character.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

// Returns -1 for anything that is not a hex digit, so callers must test the sign before combining
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The file starts with '<' (after blanks and a byte-order mark): XML, else JSON.
bool LooksLikeXml(std::string_view text) {
    // The byte-order mark goes first because Trim does not count it as a blank and would stop at
    // it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    text = Trim(text);
    return !text.empty() && text.front() == '<';
}

}  // namespace

// Keeps up to kMaxErrors errors, then adds one closing entry and ignores the rest, so the list
// never grows past 101 through here. Reading is not stopped by this; callers carry on and their
// further errors are dropped.
void TiledReadContext::Error(const std::string& file, const std::string& where,
                             const std::string& message) {
    if (mFull) return;
    if (static_cast<int>(mErrors.size()) >= TiledLimits::kMaxErrors) {
        mErrors.push_back({file, "", "too many errors; the rest of the map was not read"});
        mFull = true;
        return;
    }
    mErrors.push_back({file, where, message});
}

// Makes its checks in order of cost: the name, the file budget and the reach root come before the
// loader is called, so a refused path is never read here. Every failure adds an error, so callers
// can return null without reporting again.
std::optional<std::string> TiledReadContext::LoadFile(const std::string& path,
                                                      const std::string& referringFile,
                                                      const std::string& where, const char* what) {
    if (path.empty()) {
        Error(referringFile, where, std::string("the ") + what + " file name is empty");
        return std::nullopt;
    }
    // Counted before the read, so files that turn out to be missing or unreachable use up the
    // budget as well.
    if (++mFilesLoaded > TiledLimits::kMaxExternalFiles) {
        Error(referringFile, where,
              "more than " + std::to_string(TiledLimits::kMaxExternalFiles) +
                  " external files are used");
        return std::nullopt;
    }
    if (!Reachable(path, referringFile, where, what)) return std::nullopt;
    std::optional<std::string> text;
    // Without a loader the text stays empty and the reference is reported as unreadable.
    if (mLoader) text = mLoader(path);
    if (!text) {
        Error(referringFile, where,
              std::string("cannot read the ") + what + " file " + Quoted(path));
        return std::nullopt;
    }
    if (text->size() > TiledLimits::kMaxFileBytes) {
        // This error names the loaded file itself, while the ones above name the file that refers
        // to it. The shift turns bytes into megabytes: 64 << 20 bytes prints as 64.
        Error(
            path, "",
            "the file is larger than " + std::to_string(TiledLimits::kMaxFileBytes >> 20) + " MB");
        return std::nullopt;
    }
    return text;
}

bool TiledReadContext::Reachable(const std::string& path, const std::string& referringFile,
                                 const std::string& where, const char* what) {
    // An empty root means no restriction. Otherwise the test is IsInsideFolder's, made on the path
    // alone.
    if (mReachRoot.empty() || IsInsideFolder(path, mReachRoot)) return true;
    Error(referringFile, where,
          std::string("the ") + what + " file " + Quoted(path) + " lies outside the asset root " +
              mReachRoot.generic_string() + " (level files may use only files under it)");
    return false;
}

// Returns the tileset parsed from `path`, loading it on first use. The pointer leads into the
// cache, so callers that need to change the tileset, as AddMapTileset does with firstgid, must
// work on a copy.
const TiledTileset* TiledReadContext::ExternalTileset(const std::string& path,
                                                      const std::string& referringFile,
                                                      const std::string& where) {
    auto found = mTilesets.find(path);
    if (found != mTilesets.end()) return found->second ? &*found->second : nullptr;
    // The empty slot is made before loading, so a failure is remembered: a second reference to the
    // same bad file gets null at once, without another read or a repeated error.
    auto& slot = mTilesets[path];
    std::optional<std::string> text = LoadFile(path, referringFile, where, "tileset");
    if (!text) return nullptr;
    TiledTileset tileset;
    tileset.source = path;
    tileset.file = path;
    // The readers can report a fault and still return true, so the error count is compared too. A
    // tileset with any new error is not cached as usable.
    std::size_t before = ErrorCount();
    // The format is chosen by content, not by extension, so a JSON tileset loads whatever its file
    // is called.
    bool ok = LooksLikeXml(*text) ? ReadTsxTileset(*text, path, *this, tileset)
                                  : ReadTsjTileset(*text, path, *this, tileset);
    if (ok) FinishTileset(tileset, *this);
    if (!ok || ErrorCount() != before) return nullptr;
    slot = std::move(tileset);
    return &*slot;
}

// Follows the same pattern as ExternalTileset: the slot is created first so that failures are
// remembered, and it is filled only when the file was read without a new error.
const TiledTemplate* TiledReadContext::Template(const std::string& path,
                                                const std::string& referringFile,
                                                const std::string& where) {
    auto found = mTemplates.find(path);
    if (found != mTemplates.end()) return found->second ? &*found->second : nullptr;
    auto& slot = mTemplates[path];
    std::optional<std::string> text = LoadFile(path, referringFile, where, "template");
    if (!text) return nullptr;
    TiledTemplate tpl;
    tpl.file = path;
    std::size_t before = ErrorCount();
    bool ok = LooksLikeXml(*text) ? ReadTxTemplate(*text, path, *this, tpl)
                                  : ReadTjTemplate(*text, path, *this, tpl);
    if (!ok || ErrorCount() != before) return nullptr;
    slot = std::move(tpl);
    return &*slot;
}

// Reads the image size from the PNG header. Failure is silent, with `width` and `height` left
// untouched, so the caller decides whether a missing size matters. Each attempt uses the same file
// budget as LoadFile, but an exhausted budget only returns false here.
bool TiledReadContext::PngSize(const std::string& path, int& width, int& height) {
    if (!mLoader || path.empty() || mFilesLoaded >= TiledLimits::kMaxExternalFiles) return false;
    ++mFilesLoaded;
    std::optional<std::string> bytes = mLoader(path);
    // A PNG opens with an 8-byte signature, then the IHDR chunk: 4 bytes of length, 4 of type,
    // then width at offset 16 and height at 20. 24 bytes therefore cover all that is read below.
    if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes->compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores integers with the high byte first: 00 00 01 00 is 256. Going through unsigned
    // char keeps bytes from 0x80 up from being sign-extended.
    auto be32 = [&](std::size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes->data() + at);
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
               std::uint32_t(b[3]);
    };
    std::uint32_t w = be32(16), h = be32(20);
    // The upper bound also guarantees that both values fit an int.
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return false;
    width = int(w);
    height = int(h);
    return true;
}

// Adds a layer's cells to the map-wide total and returns false once it passes the limit. The total
// is never taken back, so every later call fails too, but the flag keeps it to a single error.
// AddObject, AddPoints and AddLayer work the same way.
bool TiledReadContext::AddCells(std::int64_t cells, const std::string& file,
                                const std::string& where) {
    mCells += cells;
    if (mCells <= TiledLimits::kMaxTotalCells) return true;
    if (!mCellsReported)
        Error(file, where,
              "the tile layers hold more than " + std::to_string(TiledLimits::kMaxTotalCells) +
                  " cells in all");
    mCellsReported = true;
    return false;
}

bool TiledReadContext::AddObject(const std::string& file, const std::string& where) {
    if (++mObjects <= TiledLimits::kMaxObjects) return true;
    if (!mObjectsReported)
        Error(file, where,
              "the map has more than " + std::to_string(TiledLimits::kMaxObjects) + " objects");
    mObjectsReported = true;
    return false;
}

bool TiledReadContext::AddPoints(std::int64_t points, const std::string& file,
                                 const std::string& where) {
    mPoints += points;
    if (mPoints <= TiledLimits::kMaxTotalPoints) return true;
    if (!mPointsReported)
        Error(file, where,
              "the shapes hold more than " + std::to_string(TiledLimits::kMaxTotalPoints) +
                  " points in all");
    mPointsReported = true;
    return false;
}

bool TiledReadContext::AddLayer(const std::string& file, const std::string& where) {
    if (++mLayers <= TiledLimits::kMaxLayers) return true;
    if (!mLayersReported)
        Error(file, where,
              "the map has more than " + std::to_string(TiledLimits::kMaxLayers) + " layers");
    mLayersReported = true;
    return false;
}

// Resolves against the folder of the referring file, not the working directory: "../tiles/a.tsx"
// in "maps/cave/level.tmx" gives "maps/tiles/a.tsx". Normalising also gives different spellings of
// one path the same cache key. An empty reference stays empty, so LoadFile can report it instead
// of trying to read a folder.
std::string ResolveTiledPath(std::string_view baseFile, std::string_view reference) {
    if (reference.empty()) return {};
    std::filesystem::path ref{std::string(reference)};
    if (ref.is_absolute()) return ref.lexically_normal().generic_string();
    std::filesystem::path base = std::filesystem::path(std::string(baseFile)).parent_path();
    return (base / ref).lexically_normal().generic_string();
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Control characters would break the one-line error format.
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
        // Long text is cut so that one bad value cannot flood the error list. The size is checked
        // after each character, so an escape such as \x0a is never split.
        if (out.size() > 200) {
            out += "...";
            break;
        }
    }
    return out + "\"";
}

namespace {

// The whole of `text` as one number; `out` is set only on success.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared as well:
    // "12px" would otherwise pass as 12. Values too large for the type come back as an error code.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

bool ParseTiledInt(std::string_view text, std::int64_t& out) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return !text.empty() && ParseWhole(text, out);
}

bool ParseTiledUint(std::string_view text, std::uint32_t& out) {
    text = Trim(text);
    return !text.empty() && text.front() != '-' && ParseWhole(text, out);
}

bool ParseTiledDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // from_chars also reads "inf" and "nan"; they are refused here so that coordinates and sizes
    // stay finite.
    if (text.empty() || !ParseWhole(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseTiledColor(std::string_view text, TiledColor& out) {
    text = Trim(text);
    if (text.empty()) {
        out = {};
        return true;
    }
    if (text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Filled in the order alpha, red, green, blue. Six digits start at index 1 and leave alpha at
    // 255: "#ff8000" is opaque orange, while "#80ff8000" is the same colour with alpha 128.
    std::uint8_t bytes[4] = {255, 0, 0, 0};
    int first = text.size() == 8 ? 0 : 1;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[first + i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = {bytes[1], bytes[2], bytes[3], bytes[0]};
    return true;
}

bool ParseTiledBool(std::string_view text, bool& out) {
    text = Trim(text);
    // Exact match, lower case only; any other text returns false and leaves `out` as it was.
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

void AddTiledProperty(TiledProperties& list, TiledProperty property, TiledReadContext& ctx,
                      const std::string& file, const std::string& where) {
    // The list stops growing at kMaxProperties; a property beyond that is dropped with an error.
    if (static_cast<int>(list.size()) >= TiledLimits::kMaxProperties) {
        if (static_cast<int>(list.size()) == TiledLimits::kMaxProperties)
            ctx.Error(file, where,
                      "more than " + std::to_string(TiledLimits::kMaxProperties) + " properties");
        return;
    }
    list.push_back(std::move(property));
}

void CheckUniqueTiledProperties(TiledProperties& list, TiledReadContext& ctx,
                                const std::string& file, const std::string& where) {
    if (list.size() < 2) return;
    // Sorted positions rather than pairwise compares: lists can be long.
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so among equal names the first in file order leads its run and is the one kept.
    // Names a, b, a sort as positions 0, 2, 1, and position 2 is dropped.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return list[a].name < list[b].name; });
    std::vector<bool> drop(list.size(), false);
    for (std::size_t k = 0; k < order.size();) {
        std::size_t end = k + 1;
        while (end < order.size() && list[order[end]].name == list[order[k]].name) ++end;
        if (end - k > 1) {
            ctx.Error(file, where, "property " + Quoted(list[order[k]].name) + " is given twice");
            for (std::size_t j = k + 1; j < end; ++j) drop[order[j]] = true;
        }
        k = end;
    }
    // Closes the gaps in place, keeping the remaining properties in file order. The index test
    // avoids moving an element onto itself.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (drop[i]) continue;
        if (out != i) list[out] = std::move(list[i]);
        ++out;
    }
    list.resize(out);
}

// An override replaces the whole property, type included, at its position in `base`; names that
// `base` lacks follow at the end. The lookup covers only `base`, so `overrides` is expected to
// hold unique names already, as CheckUniqueTiledProperties leaves them.
TiledProperties MergeTiledProperties(const TiledProperties& base,
                                     const TiledProperties& overrides) {
    if (overrides.empty()) return base;
    TiledProperties merged = base;
    // Keyed on `base`, which does not change while `merged` grows.
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < base.size(); ++i) index.emplace(base[i].name, i);
    for (const TiledProperty& p : overrides) {
        auto it = index.find(p.name);
        if (it != index.end())
            merged[it->second] = p;
        else
            merged.push_back(p);
    }
    return merged;
}

std::string TiledClassJson(const TiledProperties& members) {
    nlohmann::json out = nlohmann::json::object();
    for (const TiledProperty& p : members) {
        switch (p.type) {
            case TiledPropertyType::String:
            case TiledPropertyType::File:
                out[p.name] = p.text;
                break;
            case TiledPropertyType::Int:
            case TiledPropertyType::Object:
                out[p.name] = p.intValue;
                break;
            case TiledPropertyType::Float:
                out[p.name] = p.floatValue;
                break;
            case TiledPropertyType::Bool:
                out[p.name] = p.boolValue;
                break;
            case TiledPropertyType::Color: {
                char buf[16];
                // Alpha comes first, the order ParseTiledColor reads, so the text can be parsed
                // back into the same colour.
                std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", p.color.a, p.color.r, p.color.g,
                              p.color.b);
                out[p.name] = buf;
                break;
            }
            case TiledPropertyType::Class:
                // A nested class already holds JSON text. Parsing it makes it a nested object;
                // assigned directly, it would become a quoted string.
                out[p.name] = nlohmann::json::parse(p.text, nullptr, false);
                break;
        }
    }
    // With the replace handler, invalid UTF-8 in a value becomes a replacement character; the
    // default handler would throw.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Stops at once on an unsupported kind of map, but checks all the dimensions before returning, so
// one load reports every bad side.
bool CheckMapHeader(const TiledMap& map, TiledReadContext& ctx) {
    const std::string& file = map.file;
    if (map.orientation != "orthogonal") {
        ctx.Error(file, "", "unsupported orientation '" + map.orientation + "'");
        return false;
    }
    if (map.infinite) {
        ctx.Error(file, "", "infinite maps are not supported");
        return false;
    }
    bool ok = true;
    auto side = [&](int value, const char* what) {
        if (value <= 0 || value > TiledLimits::kMaxMapSide) {
            ctx.Error(file, "",
                      std::string("map ") + what + " " + std::to_string(value) + " is outside 1.." +
                          std::to_string(TiledLimits::kMaxMapSide) + " tiles");
            ok = false;
        }
    };
    side(map.width, "width");
    side(map.height, "height");
    // Needed besides the side limit: 4096 x 4096 passes that but has over 16 million cells.
    // Skipped after a bad side, whose product would mean nothing.
    if (ok && std::int64_t(map.width) * map.height > TiledLimits::kMaxCells) {
        ctx.Error(file, "",
                  "map size " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                      " has more than " + std::to_string(TiledLimits::kMaxCells) + " cells");
        ok = false;
    }
    auto tile = [&](int value, const char* what) {
        if (value <= 0 || value > TiledLimits::kMaxTileSize) {
            ctx.Error(file, "",
                      std::string(what) + " " + std::to_string(value) + " is outside 1.." +
                          std::to_string(TiledLimits::kMaxTileSize) + " pixels");
            ok = false;
        }
    };
    tile(map.tilewidth, "tile width");
    tile(map.tileheight, "tile height");
    return ok;
}

// Appends a tileset only when it was read without error, and returns false otherwise.
// `readEmbedded` is called only when there is no external source.
bool AddMapTileset(TiledMap& map, TiledReadContext& ctx, int firstgid,
                   const std::string* externalSource, const std::string& where,
                   const std::function<bool(TiledTileset&)>& readEmbedded) {
    if (externalSource) {
        const TiledTileset* external =
            ctx.ExternalTileset(ResolveTiledPath(map.file, *externalSource), map.file, where);
        if (!external) return false;
        // A copy, because the cached tileset may be referenced again and must not take on this
        // map's firstgid.
        map.tilesets.push_back(*external);
    } else {
        TiledTileset t;
        t.file = map.file;
        std::size_t before = ctx.ErrorCount();
        if (!readEmbedded(t)) return false;
        FinishTileset(t, ctx);
        if (ctx.ErrorCount() != before) return false;
        map.tilesets.push_back(std::move(t));
    }
    // Set last for both kinds: the first gid belongs to the map's reference, not to the tileset's
    // own data.
    map.tilesets.back().firstgid = firstgid;
    return true;
}

std::string PlaceTiledLayer(TiledLayer& layer, int parentIndex, int depth,
                            const std::string& prefix) {
    // The path has to be set before the return, since TiledLayerWhere prefers it: "Ground" under
    // the prefix "Cave" is reported as layer "Cave/Ground".
    layer.path = prefix.empty() ? layer.name : prefix + "/" + layer.name;
    layer.parent = parentIndex;
    layer.depth = depth;
    return TiledLayerWhere(layer);
}

// Returns false only when the object limit is passed. An object that `read` rejects is left out,
// yet the result is true, so false tells the caller the limit was hit, not that one object was
// bad. The id and name should be set beforehand, because the location text is built before `read`
// runs.
bool AddLayerObject(TiledMap& map, int index, int position, TiledObject object,
                    TiledReadContext& ctx,
                    const std::function<bool(TiledObject&, const std::string& where)>& read) {
    std::string where = TiledObjectWhere(object, &map.layers[index], position);
    if (!ctx.AddObject(map.file, where)) return false;
    if (!read(object, where)) {
        ctx.objectDropped = true;  // references to it are not checked
        return true;
    }
    // Set only when the object is kept; ObjectPosition needs this index to find the layer's
    // offset.
    object.layer = index;
    map.layers[index].objects.push_back(std::move(object));
    return true;
}

bool CheckGroupDepth(int depth, TiledReadContext& ctx, const std::string& file,
                     const std::string& where) {
    if (depth + 1 < TiledLimits::kMaxGroupDepth) return true;
    ctx.Error(
        file, where,
        "groups are nested more than " + std::to_string(TiledLimits::kMaxGroupDepth) + " deep");
    return false;
}

TiledLoadResult ReadTiledMap(std::string_view virtualPath, const TiledFileLoader& loader,
                             const std::filesystem::path& reachRoot,
                             const std::function<void(TiledMap&, TiledReadContext&)>& read) {
    TiledLoadResult result;
    TiledMap map;
    map.file = std::string(virtualPath);
    // The context reports into result.errors and points at the local map, so both must outlive the
    // read. The map is moved out only after `read` has returned.
    TiledReadContext ctx(loader, result.errors, reachRoot);
    ctx.map = &map;
    read(map, ctx);
    // Any error at all leaves the result without a map, however much of it was read.
    if (result.errors.empty()) result.map = std::move(map);
    return result;
}

}  // namespace engine::tiled_detail
