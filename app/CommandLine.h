#pragma once

#include <optional>
#include <string>
#include <vector>

namespace slingball {

// What the command line asked for.
struct Options {
    enum class Command { Play, ValidateLevel, ValidateAssets, ProveLevels, Help };
    Command command = Command::Play;

    bool headless = false;
    bool fixedStep = false;  // the virtual clock in a window as well
    std::optional<long long> frames;
    std::string scriptFile;
    bool autoplay = false;
    std::string dataDir;
    std::string assetsDir;
    std::string eventsFile;
    std::string logFile;
    std::string dumpStateFile;
    std::optional<unsigned long long> seed;
    std::string screenshotFile;
    std::string frameTimesFile;
    std::string startupMarksFile;
    std::string language;
    std::string moreGameHost;  // the "MoreGame" scene's promotion host
    std::string scene;
    std::string prefsFile;
    std::string now;
    std::string level;
    std::optional<int> variant;
    // --skill NAME[:LEVEL], in order: skills the sandbox's run starts with.
    struct SkillGrant {
        std::string name;
        int level = 1;
    };
    std::vector<SkillGrant> skills;
    std::vector<std::string> files;  // validate-level FILE..., prove-levels NAME...
    bool untilLevelEnd = false;      // stop once the sub level is finished or failed
    std::optional<int> jobs;         // prove-levels: runs at a time (default: one per core)
};

// Parses argv; on a fault returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// The --help text: every flag with a line of explanation.
std::string HelpText();

}  // namespace slingball
