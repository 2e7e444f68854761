/*
 * Runs the game binary headless and gathers what it leaves behind into one GameRun. RunHeadless
 * points all output files into a folder of its own, waits for the result, then reads back the log,
 * the state dump and the events, one JSON value per line. Named then picks events out of that
 * record in their original order.
 */
#include "tests/support/GameRun.h"

#include <sstream>

#include "tests/support/RunBinary.h"

namespace testing_support {

std::vector<nlohmann::json> GameRun::Named(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : events)
        if (e.value("event", "") == name) found.push_back(e);
    return found;
}

GameRun RunHeadless(const TempDir& dir, const std::vector<std::string>& args,
                    const std::vector<std::string>& scriptLines) {
    // Counts runs across the whole process, so two runs sharing one TempDir use run1 and run2 and
    // don't mix their files.
    static int runs = 0;
    const std::string tag = "run" + std::to_string(++runs);
    const std::filesystem::path base = dir.Path() / tag;
    std::vector<std::string> all = {"--headless",
                                    "--data-dir",
                                    (base / "data").string(),
                                    "--dump-state",
                                    (base / "dump.json").string(),
                                    "--events",
                                    (base / "events.jsonl").string(),
                                    "--log",
                                    (base / "log.txt").string()};
    if (!scriptLines.empty()) {
        std::string script;
        for (const std::string& line : scriptLines) script += line + "\n";
        all.push_back("--script");
        all.push_back(dir.Write(tag + "/script.jsonl", script).string());
    }
    all.insert(all.end(), args.begin(), args.end());
    std::filesystem::create_directories(base);

    RunResult result = RunSlingball(all);
    GameRun run;
    run.exitCode = result.exitCode;
    run.output = result.output;
    run.log = ReadFile((base / "log.txt").string());
    std::string dump = ReadFile((base / "dump.json").string());
    // Passing false turns off exceptions: text that isn't valid JSON gives a discarded value, so a
    // run that ended early still returns its exit code and output.
    run.dump = nlohmann::json::parse(dump, nullptr, false);
    std::istringstream events(ReadFile((base / "events.jsonl").string()));
    for (std::string line; std::getline(events, line);)
        if (!line.empty()) run.events.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

}  // namespace testing_support
