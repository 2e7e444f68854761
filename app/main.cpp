/*
 * Turns the command line into options and hands them to one command, whose return value becomes
 * the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProveLevels.h"
#include "app/Runner.h"
#include "app/Validate.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = slingball::ParseCommandLine(args, error);
    // 2 marks a bad command line, apart from the 0 or 1 that the validate commands return.
    if (!options) {
        std::fprintf(stderr, "slingball: %s\n", error.c_str());
        return 2;
    }
    switch (options->command) {
        case slingball::Options::Command::Help:
            std::fputs(slingball::HelpText().c_str(), stdout);
            return 0;
        case slingball::Options::Command::ValidateLevel:
            return slingball::ValidateLevels(*options);
        case slingball::Options::Command::ValidateAssets:
            return slingball::ValidateAssets(*options);
        case slingball::Options::Command::ProveLevels:
            return slingball::ProveLevels(*options);
        // Play leaves the switch and runs the game below.
        case slingball::Options::Command::Play:
            break;
    }
    return slingball::RunGame(*options);
}
