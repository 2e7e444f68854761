/*
 * Loads a Tiled map from disk or from text already in memory. LoadTiledMap reads the file and
 * passes its text to ParseTiledMap, which chooses the XML or JSON reader by file extension; both
 * readers run inside Guarded, which turns standard exceptions into an error entry. Failures travel
 * in the result's `errors`, and LoadTiledMap also logs them.
 */
#include "engine/tiled/TiledLoader.h"

#include <fstream>
#include <new>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/tiled/TiledReadContext.h"

namespace engine {
namespace {

// Only `text` is lowercased, and only for ASCII letters, so `suffix` must be given in lower case:
// "A.TMX" matches ".tmx".
bool EndsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// The readers report bad data as errors; this catches what they cannot (memory running out), so
// that no exception leaves the loader.
template <typename Read>
TiledLoadResult Guarded(std::string_view virtualPath, Read read) {
    // bad_alloc derives from std::exception, so its handler has to come first. Either handler
    // builds a new result, dropping whatever was partly read.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        TiledLoadResult result;
        result.errors.push_back({std::string(virtualPath), "", "out of memory while reading"});
        return result;
    } catch (const std::exception& e) {
        TiledLoadResult result;
        result.errors.push_back(
            {std::string(virtualPath), "", std::string("cannot read the map: ") + e.what()});
        return result;
    }
}

}  // namespace

std::string TiledLoadResult::ErrorText() const {
    std::string text;
    for (const TiledError& e : errors) text += e.Format() + "\n";
    return text;
}

TiledLoadResult ParseTmx(std::string_view text, std::string_view virtualPath,
                         const TiledFileLoader& loader, const std::filesystem::path& reachRoot) {
    return Guarded(virtualPath,
                   [&] { return tiled_detail::ReadTmxMap(text, virtualPath, loader, reachRoot); });
}

TiledLoadResult ParseTmj(std::string_view text, std::string_view virtualPath,
                         const TiledFileLoader& loader, const std::filesystem::path& reachRoot) {
    return Guarded(virtualPath,
                   [&] { return tiled_detail::ReadTmjMap(text, virtualPath, loader, reachRoot); });
}

TiledLoadResult ParseTiledMap(std::string_view text, std::string_view virtualPath,
                              const TiledFileLoader& loader,
                              const std::filesystem::path& reachRoot) {
    // The extension alone decides; the text is not inspected.
    if (EndsWith(virtualPath, ".tmx")) return ParseTmx(text, virtualPath, loader, reachRoot);
    if (EndsWith(virtualPath, ".tmj") || EndsWith(virtualPath, ".json"))
        return ParseTmj(text, virtualPath, loader, reachRoot);
    TiledLoadResult result;
    result.errors.push_back(
        {std::string(virtualPath), "", "unknown map format (expected .tmx, .tmj or .json)"});
    return result;
}

// Compares normalized path names, so the file need not exist. With folder /game/maps,
// /game/maps/a/b.png gives "a/b.png" and passes, while /game/maps/../c.png gives "../c.png" and
// fails.
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path f = std::filesystem::absolute(file, ec).lexically_normal();
    std::filesystem::path root = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return false;
    std::string rel = f.lexically_relative(root).generic_string();
    // An empty result means no relative path exists, as between two drives, and "." is the folder
    // itself. Matching "../" with its slash still admits a name like "..a".
    return !rel.empty() && rel != "." && rel != ".." && rel.rfind("../", 0) != 0;
}

std::optional<std::string> ReadTiledFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > TiledLimits::kMaxFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    // A file that shrank since it was measured gives a short read and fails here; an empty file
    // succeeds with an empty string.
    if (!in) return std::nullopt;
    return text;
}

TiledLoadResult LoadTiledMap(const std::filesystem::path& path,
                             const std::filesystem::path& reachRoot) {
    std::string name = path.generic_string();
    TiledLoadResult result;
    std::optional<std::string> text = ReadTiledFile(name);
    if (!text) {
        // Existence is looked up only after a failed read, to choose the message.
        std::error_code ec;
        bool exists = std::filesystem::exists(path, ec);
        result.errors.push_back(
            {name, "",
             exists ? "cannot read the map file (not a readable file or larger than " +
                          std::to_string(TiledLimits::kMaxFileBytes >> 20) + " MB)"
                    : "the map file does not exist"});
    } else {
        // ReadTiledFile is also the loader given to the readers, so files they request through it
        // get the same size limit.
        result = ParseTiledMap(*text, name, ReadTiledFile, reachRoot);
    }
    // Read and parse errors are both logged here; the Parse functions above only return theirs.
    for (const TiledError& e : result.errors) Log::Error(e.Format());
    return result;
}

}  // namespace engine
