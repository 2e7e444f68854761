// Regenerates the table texts from their editable sources:
//
//   gen_tables [--check] <tables folder>
//
// reads every <folder>/src/<Name>.tsv and writes <folder>/<Name>.txt in the table text format.
// With --check nothing is written; the exit status tells whether every text is up to date.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "config/TableSource.h"

namespace fs = std::filesystem;

namespace {

// An empty file gives an empty string and a file that cannot be opened gives nullopt, so callers
// can tell the two apart. Binary mode keeps line endings as they are, which the comparison in main
// needs.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file; a stream that failed to open or to take the text converts to false.
bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else
            folders.emplace_back(arg);
    }
    std::optional<fs::path> folder;
    // Exactly one folder is accepted: none, or two and more, leads to the usage text and status 2.
    // An unknown option counts as a folder name.
    if (folders.size() == 1) folder = folders.front();
    if (!folder) {
        std::fprintf(stderr, "usage: gen_tables [--check] <tables folder, e.g. assets/Tables>\n");
        return 2;
    }
    fs::path sourceDir = *folder / "src";
    std::error_code ec;
    std::vector<fs::path> sources;
    // With the error code passed in, a folder that cannot be opened gives an empty range and sets
    // ec instead of throwing.
    for (const auto& entry : fs::directory_iterator(sourceDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv")
            sources.push_back(entry.path());
    if (ec || sources.empty()) {
        std::fprintf(stderr, "gen_tables: no .tsv sources in %s\n", sourceDir.string().c_str());
        return 2;
    }
    // Directory order is unspecified; sorting keeps the order of the messages the same from run to
    // run.
    std::sort(sources.begin(), sources.end());

    // Counts bad sources without stopping, so one run reports on all of them.
    int failures = 0;
    for (const fs::path& source : sources) {
        std::optional<std::string> tsv = ReadFile(source);
        if (!tsv) {
            std::fprintf(stderr, "%s: cannot be read\n", source.string().c_str());
            ++failures;
            continue;
        }
        slingball::TableSource::Result result = slingball::TableSource::ToTableText(*tsv);
        if (!result.Ok()) {
            for (const std::string& error : result.errors)
                std::fprintf(stderr, "%s: %s\n", source.string().c_str(), error.c_str());
            ++failures;
            continue;
        }
        // For example, src/Items.tsv goes to Items.txt in the folder above.
        fs::path target = *folder / (source.stem().string() + ".txt");
        std::optional<std::string> current = ReadFile(target);
        // A missing target has no value here and so counts as out of date.
        bool upToDate = current && *current == result.text;
        if (check) {
            if (!upToDate) {
                std::fprintf(stderr, "%s: differs from %s; run gen_tables\n",
                             target.string().c_str(), source.string().c_str());
                ++failures;
            }
            continue;
        }
        // A text that already matches is not rewritten, which leaves its modification time alone.
        if (upToDate) continue;
        if (!WriteFile(target, result.text)) {
            std::fprintf(stderr, "%s: cannot be written\n", target.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %zu records\n", target.string().c_str(), result.recordCount);
    }
    return failures == 0 ? 0 : 1;
}
