#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs the slingball program with the arguments (each quoted for the shell) and waits for it.
RunResult RunSlingball(const std::vector<std::string>& args);

// Runs a shell command line and waits for it.
RunResult RunShell(const std::string& command);

// `s` quoted for the shell, as one word.
std::string ShellQuote(const std::string& s);

std::string ReadFile(const std::string& path);

}  // namespace testing_support
