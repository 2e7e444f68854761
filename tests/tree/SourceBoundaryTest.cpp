// The folder rules of the source tree: Box2D only inside engine/physics, SDL only in the
// platform folder and the SDL backend files, and no engine file including a game header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Folders of the product's sources; tests, benchmarks and tools may use the libraries directly.
const std::vector<std::string> kSourceFolders = {
    "engine", "app", "game", "config", "ball", "level", "skills", "ui", "meta", "platform", "core"};
const std::vector<std::string> kGameFolders = {"game", "config", "ball",     "level", "skills",
                                               "ui",   "meta",   "platform", "core"};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool IsSdlHeader(const std::string& header) {
    return StartsWith(header, "SDL2/") || StartsWith(header, "SDL.h") || StartsWith(header, "SDL_");
}

// SDL belongs to the platform folder and to the backends, whose file names start with "Sdl".
bool MayIncludeSdl(const std::string& file) {
    return StartsWith(file, "engine/platform/") ||
           StartsWith(fs::path(file).filename().string(), "Sdl");
}

// What is wrong with `file` (relative to the root, '/'-separated) including `header`, or "".
std::string Violation(const std::string& file, const std::string& header) {
    if (StartsWith(header, "box2d/") && !StartsWith(file, "engine/physics/"))
        return "Box2D is included only in engine/physics";
    if (IsSdlHeader(header) && !MayIncludeSdl(file))
        return "SDL is included only in engine/platform and the Sdl* backend files";
    if (IsSdlHeader(header) && !StartsWith(header, "SDL2/"))
        return "SDL headers are spelled <SDL2/...>";
    if (StartsWith(file, "engine/"))
        for (const std::string& folder : kGameFolders)
            if (StartsWith(header, folder + "/")) return "engine files never include a game header";
    return "";
}

// Every include that breaks a rule, as "file:line: <header>: rule", below `root`.
std::vector<std::string> BoundaryViolations(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const std::string& folder : kSourceFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, kInclude)) continue;
                std::string rule = Violation(file, match[1]);
                if (!rule.empty())
                    found.push_back(file + ":" + std::to_string(number) + ": <" + match[1].str() +
                                    ">: " + rule);
            }
        }
    }
    return found;
}

TEST(SourceBoundary, TheTreeKeepsItsFolderRules) {
    fs::path root = SLINGBALL_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "engine/core")) << root;
    EXPECT_EQ(BoundaryViolations(root), std::vector<std::string>{});
}

struct PlantedInclude {
    const char* name;
    const char* file;
    const char* include;
    bool allowed;
};

// Each include planted alone in a small tree: the rule it breaks is found, the allowed ones are
// not reported.
TEST(SourceBoundary, PlantedIncludesAreFoundByTheirRule) {
    const PlantedInclude cases[] = {
        {"SDL in engine/core", "engine/core/Clock.cpp", "#include <SDL2/SDL.h>", false},
        {"SDL image in render", "engine/render/Texture.cpp", "#include <SDL2/SDL_image.h>", false},
        {"SDL without its folder", "engine/render/SdlImage.cpp", "#include <SDL.h>", false},
        {"SDL in a game folder", "ui/Panel.cpp", "# include \"SDL2/SDL_ttf.h\"", false},
        {"SDL in a backend", "engine/audio/SdlMixer.cpp", "#include <SDL2/SDL_mixer.h>", true},
        {"SDL in the platform", "engine/platform/Window.cpp", "#include <SDL2/SDL.h>", true},
        {"Box2D in tiles", "engine/tilemap/Tilemap.h", "#include <box2d/box2d.h>", false},
        {"Box2D in the game", "ball/Ball.cpp", "#include <box2d/b2_body.h>", false},
        {"Box2D in physics", "engine/physics/World.cpp", "#include <box2d/box2d.h>", true},
        {"game header in the engine", "engine/level/Rules.h", "#include \"level/Target.h\"", false},
        {"game core in the engine", "engine/core/X.cpp", "#include \"core/QxUtils.h\"", false},
        {"engine core in the engine", "engine/core/X.cpp", "#include \"engine/core/Log.h\"", true},
        {"game header in the game", "level/Target.cpp", "#include \"ball/BallControl.h\"", true},
    };
    for (const PlantedInclude& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir tree;
        tree.Write(c.file, std::string("// planted\n") + c.include + "\n");
        std::vector<std::string> found = BoundaryViolations(tree.Path());
        if (c.allowed) {
            EXPECT_EQ(found, std::vector<std::string>{});
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_TRUE(StartsWith(found[0], std::string(c.file) + ":2: <")) << found[0];
        }
    }
}

}  // namespace
