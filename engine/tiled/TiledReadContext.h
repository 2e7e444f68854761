#pragma once

// Shared by the TMX and JSON readers; not part of the loader's public interface.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tiled/TiledLoader.h"
#include "engine/tiled/TiledMap.h"

namespace engine::tiled_detail {

// An object template file (.tx / .tj): one object, and the tileset its gid counts from.
struct TiledTemplate {
    std::string file;
    TiledObject object;
    std::string tilesetSource;  // resolved path of the template's tileset; empty without a tile
    int tilesetFirstgid = 0;
};

// State of one map load: the error list, the external files read so far and the running totals
// the limits apply to.
class TiledReadContext {
public:
    // With a `reachRoot`, files outside it are refused (see ParseTmx).
    TiledReadContext(const TiledFileLoader& loader, std::vector<TiledError>& errors,
                     std::filesystem::path reachRoot = {})
        : mLoader(loader), mErrors(errors), mReachRoot(std::move(reachRoot)) {}

    void Error(const std::string& file, const std::string& where, const std::string& message);
    // True once kMaxErrors errors were collected: readers stop early.
    bool Full() const { return mFull; }
    std::size_t ErrorCount() const { return mErrors.size(); }

    // The external tileset at the resolved path, read once per load; null (with an error on
    // `referringFile` / `where` or in the tileset file) when it cannot be used.
    const TiledTileset* ExternalTileset(const std::string& path, const std::string& referringFile,
                                        const std::string& where);
    // The template at the resolved path, read once per load; null when it cannot be used.
    const TiledTemplate* Template(const std::string& path, const std::string& referringFile,
                                  const std::string& where);

    // Width and height of a PNG image from its header, for tilesets that do not give them;
    // false when the loader cannot supply it or it is not a PNG.
    bool PngSize(const std::string& path, int& width, int& height);

    // False, with an error on `referringFile` / `where` naming the `what` file, when `path`
    // lies outside the reach root.
    bool Reachable(const std::string& path, const std::string& referringFile,
                   const std::string& where, const char* what);

    // Counts cells, objects, points and layers against the limits; false (with an error) when a
    // limit is passed.
    bool AddCells(std::int64_t cells, const std::string& file, const std::string& where);
    bool AddObject(const std::string& file, const std::string& where);
    bool AddPoints(std::int64_t points, const std::string& file, const std::string& where);
    bool AddLayer(const std::string& file, const std::string& where);

    TiledMap* map = nullptr;  // the map being read (templates map their gids through it)
    // A tileset or object was left out after an error: the checks that would only repeat that
    // error (gids of the missing tileset, references to the missing object) are skipped.
    bool tilesetDropped = false;
    bool objectDropped = false;

private:
    std::optional<std::string> LoadFile(const std::string& path, const std::string& referringFile,
                                        const std::string& where, const char* what);

    const TiledFileLoader& mLoader;
    std::vector<TiledError>& mErrors;
    std::filesystem::path mReachRoot;
    bool mFull = false;
    int mFilesLoaded = 0;
    std::int64_t mCells = 0, mPoints = 0;
    int mObjects = 0, mLayers = 0;
    bool mCellsReported = false, mPointsReported = false, mObjectsReported = false,
         mLayersReported = false;
    std::map<std::string, std::optional<TiledTileset>> mTilesets;
    std::map<std::string, std::optional<TiledTemplate>> mTemplates;
};

// `reference` resolved against the folder of `baseFile`, lexically normalised; an absolute
// reference stays as it is, an empty one stays empty.
std::string ResolveTiledPath(std::string_view baseFile, std::string_view reference);

// `"text"` for messages.
std::string Quoted(std::string_view text);

// Strict number parsing of attribute text (surrounding blanks allowed).
bool ParseTiledInt(std::string_view text, std::int64_t& out);
bool ParseTiledUint(std::string_view text, std::uint32_t& out);
bool ParseTiledDouble(std::string_view text, double& out);  // finite only
// "#AARRGGBB", "#RRGGBB" (opaque), with or without '#'; "" is the unset colour (all zero).
bool ParseTiledColor(std::string_view text, TiledColor& out);
// "true"/"false"/"1"/"0".
bool ParseTiledBool(std::string_view text, bool& out);

// Adds `property` unless the list is full (reported once).
void AddTiledProperty(TiledProperties& list, TiledProperty property, TiledReadContext& ctx,
                      const std::string& file, const std::string& where);
// Property names must be unique in one list: reports each name given twice and keeps its first.
void CheckUniqueTiledProperties(TiledProperties& list, TiledReadContext& ctx,
                                const std::string& file, const std::string& where);
// `overrides` laid over `base` by name (a template's properties under the instance's).
TiledProperties MergeTiledProperties(const TiledProperties& base, const TiledProperties& overrides);

// Readers of the external file formats (TiledTmxReader.cpp, TiledJsonReader.cpp). They fill
// `out` and return false after reporting what made the file unusable.
bool ReadTsxTileset(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTileset& out);
bool ReadTsjTileset(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTileset& out);
bool ReadTxTemplate(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTemplate& out);
bool ReadTjTemplate(std::string_view text, const std::string& file, TiledReadContext& ctx,
                    TiledTemplate& out);

// Completes a tileset after reading (TiledTileset.cpp): tile count from the image when not
// given, tiles sorted and checked against the count, sizes in bounds.
void FinishTileset(TiledTileset& tileset, TiledReadContext& ctx);

// An object as its template makes it: the template's object with its gid moved into the map's
// gid range (TiledTileset.cpp). False, with an error, when the map lacks the template's tileset.
bool InstantiateTemplate(const TiledTemplate& tpl, TiledObject& out, TiledReadContext& ctx,
                         const std::string& file, const std::string& where);

// The map header checks both readers make before reading any layer: orientation, infinite flag,
// sizes. False when the map is refused (errors added).
bool CheckMapHeader(const TiledMap& map, TiledReadContext& ctx);

// Steps both map readers take with what they read.
// Adds a tileset of the map, starting at `firstgid`: the external file `externalSource` names
// (relative to the map), or without one (null) the embedded tileset `readEmbedded` fills, then
// completed by FinishTileset. False, with errors, when the tileset cannot be used.
bool AddMapTileset(TiledMap& map, TiledReadContext& ctx, int firstgid,
                   const std::string* externalSource, const std::string& where,
                   const std::function<bool(TiledTileset&)>& readEmbedded);
// Sets the path, parent and depth of a layer read under `parentIndex` (-1 at the top), whose
// group path is `prefix`; returns the layer's place for messages.
std::string PlaceTiledLayer(TiledLayer& layer, int parentIndex, int depth,
                            const std::string& prefix);
// Adds an object of object layer `index` (its `position`-th entry): `object` holds the id and
// name peeked to name it in messages, `read` fills it in. An object that cannot be read is left
// out. False when the object limit ends the layer.
bool AddLayerObject(TiledMap& map, int index, int position, TiledObject object,
                    TiledReadContext& ctx,
                    const std::function<bool(TiledObject&, const std::string& where)>& read);
// False, with an error, when the children of a group at `depth` would be nested too deep.
bool CheckGroupDepth(int depth, TiledReadContext& ctx, const std::string& file,
                     const std::string& where);
// Runs `read` on a fresh map named `virtualPath`; the map is the result when no error was added.
TiledLoadResult ReadTiledMap(std::string_view virtualPath, const TiledFileLoader& loader,
                             const std::filesystem::path& reachRoot,
                             const std::function<void(TiledMap&, TiledReadContext&)>& read);

// Everything checked once the whole map is read (TiledValidate.cpp): tileset ranges, gids,
// object shapes and sizes, unique ids, object references. Also sizes tile objects that give no
// size of their own, computes group totals and builds the object index.
void ValidateTiledMap(TiledMap& map, TiledReadContext& ctx);

// The map readers behind ParseTmx and ParseTmj (which add a guard against exceptions).
TiledLoadResult ReadTmxMap(std::string_view text, std::string_view virtualPath,
                           const TiledFileLoader& loader, const std::filesystem::path& reachRoot);
TiledLoadResult ReadTmjMap(std::string_view text, std::string_view virtualPath,
                           const TiledFileLoader& loader, const std::filesystem::path& reachRoot);

// The JSON text of a class property's members (TiledJsonReader.cpp, shared with the TMX reader).
std::string TiledClassJson(const TiledProperties& members);

}  // namespace engine::tiled_detail
