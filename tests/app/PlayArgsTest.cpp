// scripts/play's choice of the game's arguments: the user's arguments go to the game as they are,
// headless when there is no display; with none the program starts the game, not the sandbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace {

using Args = std::vector<std::string>;
using testing_support::ShellQuote;

// What ChooseArgs reads back from one run of the script: `game` holds the bracketed arguments in
// order, and `output` holds the text before the first '<'.
struct PlayArgs {
    Args game;
    std::string output;  // what the script printed
};

// Runs the script's argument function with `args`; `display` is the DISPLAY it sees (empty: none).
PlayArgs ChooseArgs(const Args& args, const std::string& display) {
    // WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed so that the desktop the tests run on cannot
    // sway the choice; DISPLAY alone differs between cases. `display` goes into the command
    // unquoted, so it has to be a plain word such as ":0". The inner script prints each chosen
    // argument as <argument>, which keeps arguments with spaces whole and lets the loop below
    // split them again.
    std::string command =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
        (display.empty() ? std::string("-u DISPLAY") : "DISPLAY=" + display) + " bash -c " +
        ShellQuote("source " SLINGBALL_SOURCE_DIR
                   "/scripts/play-args.sh && "
                   "slingball_play_args \"$@\" >&2 && "
                   "for a in \"${SLINGBALL_GAME_ARGS[@]}\"; do printf '<%s>' \"$a\"; "
                   "done >&2") +
        " play";
    // The word "play" before these becomes $0 of `bash -c`, so the user's arguments start at $1
    // and "$@" passes on all of them. Without it the first one would be taken as the name and
    // lost.
    for (const std::string& a : args) command += " " + ShellQuote(a);
    testing_support::RunResult run = testing_support::RunShell(command);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    PlayArgs result;
    // With no arguments chosen there is no '<' and `start` is npos: substr then takes the whole
    // output as the message and the loop does not run, leaving `game` empty.
    size_t start = run.output.find('<');
    result.output = run.output.substr(0, start);
    // For "<--frames><5>" the first pass finds '>' at 9, takes the 8 characters from 1 and moves
    // to 10; the second takes "5" and ends at 13, the size. The split relies on arguments without
    // '>' and on script messages without '<'.
    for (size_t at = start; at != std::string::npos && at < run.output.size();) {
        size_t end = run.output.find('>', at);
        result.game.push_back(run.output.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return result;
}

struct Choice {
    Args user;
    std::string display;
    Args game;
};

TEST(PlayArgsTest, EveryStartShowsSomethingToPlay) {
    // Each row gives the user's arguments, the DISPLAY and the arguments the game must get. An
    // added --headless goes in front and leaves the user's own order alone; one the user already
    // gave is not doubled.
    const Choice cases[] = {
        {{}, "", {"--headless"}},
        {{}, ":0", {}},
        {{"--frames", "180", "--screenshot", "shot.png"},
         "",
         {"--headless", "--frames", "180", "--screenshot", "shot.png"}},
        {{"--frames", "5"}, ":0", {"--frames", "5"}},
        {{"--headless", "--seed", "3"}, "", {"--headless", "--seed", "3"}},
        {{"--level", "L01", "--variant", "2"}, ":0", {"--level", "L01", "--variant", "2"}},
        {{"--scene", "GameScene"}, ":0", {"--scene", "GameScene"}},
        {{"--scene", "GameScene"}, "", {"--headless", "--scene", "GameScene"}},
        // The validators and the help take the arguments as they are.
        {{"validate-assets"}, "", {"validate-assets"}},
        {{"validate-level", "a.tmx"}, "", {"validate-level", "a.tmx"}},
        {{"--help"}, "", {"--help"}},
        {{"-h"}, ":0", {"-h"}},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.user) + " DISPLAY=" + c.display);
        PlayArgs chosen = ChooseArgs(c.user, c.display);
        EXPECT_EQ(chosen.game, c.game);
        // Going headless on its own is announced.
        bool added = !c.game.empty() && c.game.front() == "--headless" &&
                     (c.user.empty() || c.user.front() != "--headless");
        // Compared as two booleans, so the notice must appear when the script added the flag and
        // must be absent otherwise. With {"--headless", "--seed", "3"} the flag is the user's own,
        // `added` is false and a notice would fail the case.
        EXPECT_EQ(chosen.output.find("No display found: running headless") != std::string::npos,
                  added)
            << chosen.output;
    }
}

TEST(PlayArgsTest, TheChosenArgumentsStartTheGameAndGiveAPicture) {
    testing_support::TempDir dir;
    std::string shot = (dir.Path() / "shot.png").string();
    std::string dump = (dir.Path() / "dump.json").string();
    // The empty display makes the script add --headless, which is why it is not in this list. The
    // chosen arguments are then passed unchanged to the real program.
    PlayArgs chosen = ChooseArgs({"--frames", "150", "--screenshot", shot, "--dump-state", dump,
                                  "--data-dir", (dir.Path() / "data").string()},
                                 "");
    testing_support::RunResult run = testing_support::RunSlingball(chosen.game);
    // Fatal, because the checks below read files that a failed run may not have written.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    nlohmann::json state = nlohmann::json::parse(testing_support::ReadFile(dump));
    EXPECT_EQ(state["scene"]["name"], "GameScene");
    EXPECT_TRUE(state.contains("gameManager")) << state.dump(2);
}

}  // namespace
