/*
 * Gives the built binary input that it cannot use and checks that it ends, or carries on, in an
 * orderly way. Bad times and scripts go through ExpectRefused, which wants exit status 2 and a
 * single line. A bad --prefs file only has to end the start with an ordinary error status, while a
 * bad remote settings file must not stop the run at all. Times at the edge of the accepted range
 * are run as well, so that the refusals do not reach too far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

using testing_support::ReadFile;
using testing_support::RunSlingball;
using testing_support::TempDir;

namespace {

// The command line refuses what it cannot use with one line and exit status 2, before start-up.
struct Refusal {
    // Usually the whole command line. The table of script cases keeps only the script's path here
    // and builds the command line around it.
    std::vector<std::string> args;
    std::string message;
};

void ExpectRefused(const Refusal& c) {
    auto r = RunSlingball(c.args);
    // The last argument is printed to tell the cases apart, so `args` must not be empty.
    EXPECT_EQ(r.exitCode, 2) << c.args.back() << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
}

// Covers days and months that do not exist (2026 is no leap year), fields past their range,
// one-digit fields, trailing text and a missing seconds value. The offsets +14:30 and -15:00 lie
// outside the +14:00 and -12:00 accepted by the next test.
TEST(HostileInputTest, ImpossibleTimesAreRefused) {
    for (const char* now : {"2026-02-31",
                            "2026-02-29",
                            "2025-04-31",
                            "2026-13-01",
                            "2026-00-10",
                            "0000-01-01",
                            "-999-01-01",
                            "2026-1-05",
                            "2026-01-05T24:00",
                            "2026-01-05T10:60",
                            "2026-01-05T10:00:60",
                            "2026-01-05T10:00+99:99",
                            "2026-01-05T10:00+14:30",
                            "2026-01-05T10:00-15:00",
                            "2026-01-05T10:00+05:60",
                            "2026-01-05T10:00+5:00",
                            "2026-01-05T10:00Z junk",
                            "2026-01-05T 1:00",
                            "2026-01-05T+1:00",
                            "2026-01-05T10:00:"})
        ExpectRefused({{"--headless", "--frames", "1", "--now", now},
                       "bad --now '" + std::string(now) + "'"});
}

// 2024 is a leap year as a multiple of 4, and 2000 as a multiple of 400. The last second of 9999
// at -12:00 is already 11:59:59 on the first day of year 10000 in UTC, and must still work.
TEST(HostileInputTest, PossibleTimesAtTheEdgesAreAccepted) {
    TempDir dir;
    // Numbers the data directories, so that no run starts from what an earlier one saved under
    // another date.
    int run = 0;
    for (const char* now : {"2024-02-29T12:00:00Z", "2000-02-29T00:00+14:00",
                            "9999-12-31T23:59:59-12:00", "0001-01-01T00:00:00Z"}) {
        auto r = RunSlingball({"--headless", "--frames", "1", "--now", now, "--data-dir",
                               (dir.Path() / std::to_string(run++)).string()});
        EXPECT_EQ(r.exitCode, 0) << now << ": " << r.output;
    }
}

TEST(HostileInputTest, ScriptNumbersBeyondTheirRangeAreRefusedWithTheLine) {
    TempDir dir;
    const Refusal cases[] = {
        {{dir.Write("x.jsonl", "{\"t\":0,\"op\":\"down\",\"x\":1e300,\"y\":0}\n").string()},
         "x.jsonl:1: \"x\" must be a number"},
        {{dir.Write("o.jsonl", "\n{\"t\":1e400,\"op\":\"quit\"}\n").string()},
         "o.jsonl:2: is not valid JSON: [json.exception.out_of_range.406] number overflow"},
    };
    for (const Refusal& c : cases)
        ExpectRefused({{"--headless", "--frames", "1", "--script", c.args[0]}, c.message});
}

TEST(HostileInputTest, EndlessOrMissingScriptsAreRefused) {
    TempDir dir;
    // This device never reaches an end, so it has to be refused by its file type; reading it to
    // the end would hang.
    ExpectRefused({{"--headless", "--frames", "1", "--script", "/dev/zero"},
                   "/dev/zero: it is not a regular file"});
    ExpectRefused({{"--headless", "--frames", "1", "--script", dir.Path().string()},
                   "it is not a regular file"});
}

// A --prefs file that cannot be used stops the start with its fault, as an orderly exit.
TEST(HostileInputTest, UnusablePrefsFilesStopTheStartWithTheirFault) {
    TempDir dir;
    struct Case {
        std::filesystem::path file;
        std::string fault;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {dir.Path(), dir.Path().string() + ": is not a regular file"},
        {dir.Write("prefs.json", R"({"Coin": 1e400})"), "number overflow parsing '1e400'"},
    };
    int run = 0;
    for (const Case& c : cases) {
        auto r = RunSlingball({"--headless", "--frames", "1", "--data-dir",
                               (dir.Path() / std::to_string(run++)).string(), "--prefs",
                               c.file.string()});
        EXPECT_GT(r.exitCode, 0) << r.output;
        // By shell convention a process killed by a signal reports 128 plus the signal's number,
        // such as 139 for a segmentation fault.
        EXPECT_LT(r.exitCode, 128) << "not a crash: " << r.output;
        EXPECT_NE(r.output.find(c.fault), std::string::npos) << r.output;
        // Both parts must appear: the fault itself and the option it came from.
        EXPECT_NE(r.output.find("cannot read --prefs file"), std::string::npos) << r.output;
    }
}

TEST(HostileInputTest, ARemoteSettingsFileOutOfRangeCostsItsValuesNotTheStart) {
    TempDir dir;
    dir.Write("d/remote-settings.json", R"({"interstitial1_startlevel": 1e400})");
    const std::string log = (dir.Path() / "run.log").string();
    auto r = RunSlingball(
        {"--headless", "--frames", "5", "--data-dir", (dir.Path() / "d").string(), "--log", log});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The message may go to the output or to the log file, so the two are joined before the
    // search.
    EXPECT_NE((r.output + ReadFile(log)).find("remote-settings.json: is not valid JSON"),
              std::string::npos)
        << r.output;
}

}  // namespace
