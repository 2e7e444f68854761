// A map given a reach root reads no file outside it: tilesets, templates and images read for
// their size that lie elsewhere (absolute, or "../" leaving the root) are refused with an error
// naming them, and the loader is never asked for them.
#include <gtest/gtest.h>

#include "engine/tiled/TiledLoader.h"
#include "tests/engine/tiled/TiledTestFiles.h"

using namespace engine;
using tiled_test::MemoryFiles;

namespace {

// The map lies two directories deep, so one "../" in a reference still lands inside the root and a
// second one leaves it.
const char* kMapFile = "assets/levels/m.tmx";
const char* kRoot = "assets";

// The body goes in front of a layer whose two cells are both empty, so the map itself needs no
// tileset and any error comes from the references in the body.
std::string Map(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16">
)" + body + R"(
<layer id="1" name="GroundMap" width="2" height="1"><data encoding="csv">0,0</data></layer>
</map>
)";
}

// The image size and the tile count are both given, so a loader has no reason to open t.png. The
// list of requested files further down relies on this.
const std::string kTsx = R"(<?xml version="1.0"?>
<tileset name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1">
<image source="t.png" width="16" height="16"/></tileset>)";

const std::string kTx = R"(<?xml version="1.0"?>
<template><object width="16" height="16"/></template>)";

// The instance has only an id, a position and the reference; its size has to come from the
// template file.
std::string Template(const std::string& source) {
    return R"(<objectgroup id="2" name="1"><object id="1" template=")" + source +
           R"(" x="0" y="0"/></objectgroup>)";
}

// One reference that must be refused, together with the parts of the message that depend on it.
struct ReachCase {
    const char* name;
    std::string body;
    std::string outsidePath;  // as the error names it
    const char* what;         // "tileset", "template", "image"
};

TEST(TiledReach, FilesOutsideTheRootAreRefusedAndNeverRead) {
    // References are resolved against assets/levels and normalised before they are reported:
    // "../../secret.tsx" becomes "secret.tsx", and "../../../x.tx" keeps one step as "../x.tx".
    // The embedded tileset gives neither a tile count nor an image size, which is what makes the
    // loader want the image file.
    const ReachCase cases[] = {
        {"absolute tileset", R"(<tileset firstgid="1" source="/etc/passwd"/>)", "/etc/passwd",
         "tileset"},
        {"tileset above the root", R"(<tileset firstgid="1" source="../../secret.tsx"/>)",
         "secret.tsx", "tileset"},
        {"absolute template", Template("/etc/hosts.tx"), "/etc/hosts.tx", "template"},
        {"template above the root", Template("../../../x.tx"), "../x.tx", "template"},
        {"image read for its size, above the root",
         R"(<tileset firstgid="1" name="e" tilewidth="16" tileheight="16">)"
         R"(<image source="../../t.png"/></tileset>)",
         "t.png", "image"},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every refused path exists here under its resolved name, so a loader that did ask would
        // be served, and the failure cannot be mistaken for a missing file.
        MemoryFiles files({{"secret.tsx", kTsx},
                           {"/etc/passwd", kTsx},
                           {"/etc/hosts.tx", kTx},
                           {"../x.tx", kTx},
                           {"t.png", "\x89PNG"}});
        TiledLoadResult result = ParseTiledMap(Map(c.body), kMapFile, files.Loader(), kRoot);
        EXPECT_FALSE(result.Ok());
        // Checking the result alone would not show a file that was read first and refused
        // afterwards; the empty request list does.
        EXPECT_EQ(files.requested, std::vector<std::string>{});
        std::string expected = std::string("the ") + c.what + " file \"" + c.outsidePath +
                               "\" lies outside the asset root assets";
        EXPECT_NE(result.ErrorText().find(expected), std::string::npos) << result.ErrorText();
        // The error is filed under the map, which holds the reference, and not under the refused
        // file.
        EXPECT_EQ(result.errors.at(0).file, kMapFile);
    }
}

TEST(TiledReach, FilesUnderTheRootAreRead) {
    MemoryFiles files({{"assets/tiles/t.tsx", kTsx}, {"assets/levels/o.tx", kTx}});
    // "../tiles/t.tsx" climbs out of assets/levels but resolves to assets/tiles/t.tsx, so a step
    // upwards is not refused as such.
    std::string body = R"(<tileset firstgid="1" source="../tiles/t.tsx"/>)" + Template("o.tx");
    TiledLoadResult result = ParseTiledMap(Map(body), kMapFile, files.Loader(), kRoot);
    EXPECT_TRUE(result.Ok()) << result.ErrorText();
    // The comparison fixes the order too: the tileset first, then the template, each read once.
    EXPECT_EQ(files.requested,
              (std::vector<std::string>{"assets/tiles/t.tsx", "assets/levels/o.tx"}));
}

// Without a root (tools reading any map) the references are followed as they are.
TEST(TiledReach, WithoutARootEveryReferenceIsFollowed) {
    // The entry holds valid tileset text, so the load can succeed once the path is followed.
    MemoryFiles files({{"/etc/passwd", kTsx}});
    TiledLoadResult result = ParseTiledMap(Map(R"(<tileset firstgid="1" source="/etc/passwd"/>)"),
                                           kMapFile, files.Loader());
    EXPECT_TRUE(result.Ok()) << result.ErrorText();
    EXPECT_EQ(files.requested, std::vector<std::string>{"/etc/passwd"});
}

}  // namespace
