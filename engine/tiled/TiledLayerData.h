#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoders of Tiled's tile layer data. Each returns an empty string on success, else what is
// wrong ("bad base64 data", "layer data holds 12 tiles, the layer has 16"); outputs are bounded
// by `expected` so no input makes them grow past it.

// Standard base64; blanks and line breaks anywhere are skipped, padding is optional.
std::string DecodeTiledBase64(std::string_view text, std::string& out);

// zlib or gzip data (either wrapper is accepted, as Tiled does) that must inflate to exactly
// `expectedBytes`.
std::string InflateTiledData(std::string_view data, std::size_t expectedBytes, std::string& out);

// Comma-separated gids (blanks and line breaks allowed) giving exactly `expected` values.
std::string DecodeTiledCsv(std::string_view text, std::size_t expected,
                           std::vector<std::uint32_t>& gids);

// The layer data as the file gives it: `encoding` "csv" or "base64", `compression` "", "zlib"
// or "gzip" (others, such as "zstd", are refused by name). Raw gids, flag bits included.
std::string DecodeTiledLayerData(std::string_view text, std::string_view encoding,
                                 std::string_view compression, std::size_t expected,
                                 std::vector<std::uint32_t>& gids);

}  // namespace engine
