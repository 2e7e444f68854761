/*
 * Runs command lines through the shell and collects their output and exit code; the program's own
 * runs are quoted word by word and take the same path.
 */
#include "tests/support/RunBinary.h"

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    // A quote cannot be escaped inside single quotes, so each one closes the word, adds \' and
    // reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

RunResult RunSlingball(const std::vector<std::string>& args) {
    std::string command = ShellQuote(SLINGBALL_BINARY);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    return RunShell(command);
}

RunResult RunShell(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = pclose(pipe);
    // A shell ended by a signal reports -1, as a failed popen does.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
