/*
 * Sends events through the static Analytics interface and compares the list kept in memory and the
 * JSON lines in the file with exact expected text. Analytics is shared by the whole process, so
 * the fixture resets it before and after each test, and gives each one its own temporary
 * directory. Tests set mFrame before an event, and the clock from UseFrameClock reads it when the
 * event is sent. SendRun is the common script that the file and memory tests replay.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps line ends as written, so comparisons are byte for byte. A file that cannot
    // be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        Analytics::Reset();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingball-analytics-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer, and mDir
        // can be taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        // The clock from UseFrameClock captures this fixture, so Analytics is reset before the
        // fixture goes away.
        Analytics::Reset();
        std::filesystem::remove_all(mDir);
    }

    // A clock like the engine's headless one: frames of exactly 1/60 s.
    void UseFrameClock() {
        mFrame = 0;
        // mFrame is read at each call, not copied here, so assigning it later moves the clock:
        // frame 12 gives 0.2 s, 90 gives 1.5 and 600 gives 10.
        Analytics::SetClock([this] { return std::pair<long long, double>(mFrame, mFrame / 60.0); });
    }

    // The events a short level run sends.
    void SendRun() {
        // Starts again from frame 0, so a second run in the same test carries the same stamps as
        // the first.
        UseFrameClock();
        mFrame = 12;
        Analytics::CustomEvent("login");
        mFrame = 90;
        Analytics::CustomEvent(
            "levelstart",
            AnalyticsParams{{"level", 3}, {"realLevel", "L3_2"}, {"diffcultPoint", 1.5f}});
        mFrame = 600;
        // `ratio` is a float and `share` a double, and each prints with the digits its own type
        // needs: 0.1 rather than 0.10000000149011612, but 0.3333333333333333 in full.
        Analytics::CustomEvent("levelfail", {{"level", 3},
                                             {"skill", "ShockWave|Laser"},
                                             {"skillCount", 2},
                                             {"reborn", false},
                                             {"ratio", 0.1f},
                                             {"share", 1.0 / 3.0}});
        Analytics::CustomEvent("DayPlayedLevel", "levelCount", 7);
    }

    std::filesystem::path mDir;
    long long mFrame = 0;
};

TEST_F(AnalyticsTest, WritesExactJsonLines) {
    ASSERT_TRUE(Analytics::OpenFile(mDir / "events.jsonl"));
    SendRun();
    // Read while the file is still open: every line is flushed as it is written.
    EXPECT_EQ(
        ReadFile(mDir / "events.jsonl"),
        R"({"frame":12,"time":0.2,"event":"login","params":{}})"
        "\n"
        R"({"frame":90,"time":1.5,"event":"levelstart","params":{"level":3,"realLevel":"L3_2","diffcultPoint":1.5}})"
        "\n"
        R"({"frame":600,"time":10.0,"event":"levelfail","params":{"level":3,"skill":"ShockWave|Laser","skillCount":2,"reborn":false,"ratio":0.1,"share":0.3333333333333333}})"
        "\n"
        R"({"frame":600,"time":10.0,"event":"DayPlayedLevel","params":{"levelCount":7}})"
        "\n");
}

TEST_F(AnalyticsTest, SameEventsGiveSameBytes) {
    ASSERT_TRUE(Analytics::OpenFile(mDir / "a.jsonl"));
    SendRun();
    ASSERT_TRUE(Analytics::OpenFile(mDir / "b.jsonl"));  // starts a new file
    SendRun();
    Analytics::CloseFile();
    const std::string first = ReadFile(mDir / "a.jsonl");
    // ReadFile gives an empty string for a missing file, so without this check two missing files
    // would compare as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadFile(mDir / "b.jsonl"));
}

TEST_F(AnalyticsTest, KeepsEventsInMemoryWithClockAndParams) {
    SendRun();  // no file open: memory only
    const auto& events = Analytics::Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "login");
    EXPECT_EQ(events[0].frame, 12);
    EXPECT_TRUE(events[0].params.Empty());
    EXPECT_EQ(events[1].time, 1.5);
    // Find returns null for an absent name, so this has to stop the test before the next line
    // dereferences the result.
    ASSERT_NE(events[1].params.Find("realLevel"), nullptr);
    EXPECT_EQ(*events[1].params.Find("realLevel"), AnalyticsValue("L3_2"));
    // The int 7 is held as int64_t, so the expected storage must be built from that type to
    // compare equal.
    EXPECT_EQ(events[3].params.Find("levelCount")->Value(), AnalyticsValue::Storage(int64_t{7}));
    Analytics::Clear();
    EXPECT_TRUE(Analytics::Events().empty());
}

TEST_F(AnalyticsTest, WithoutAClockEventsAreStampedZero) {
    Analytics::CustomEvent("early");
    EXPECT_EQ(Analytics::FormatLine(Analytics::Events().at(0)),
              R"({"frame":0,"time":0.0,"event":"early","params":{}})");
}

TEST_F(AnalyticsTest, ParamsKeepFirstSetOrderAndReplaceInPlace) {
    AnalyticsParams params;
    params.Set("b", 1);
    params.Set("a", 2);
    // The new value takes the slot of the first "b", ahead of "a", even though its type changes
    // from number to string.
    params.Set("b", "again");
    AnalyticsEvent event{1, 0.5, "e", params};
    EXPECT_EQ(Analytics::FormatLine(event),
              R"({"frame":1,"time":0.5,"event":"e","params":{"b":"again","a":2}})");
}

TEST_F(AnalyticsTest, ValuesPrintAsJson) {
    struct Case {
        AnalyticsValue value;
        const char* json;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it prints correctly only if
    // integers stay integers. Whole floats keep a ".0" so that they still read as floating point.
    // JSON has no NaN or infinity, hence null. Control characters are escaped, while other UTF-8
    // text passes through unchanged.
    const Case cases[] = {
        {0, "0"},
        {-42, "-42"},
        {9007199254740993LL, "9007199254740993"},
        {true, "true"},
        {false, "false"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {2.f, "2.0"},
        {-0.0f, "-0.0"},
        {0.1, "0.1"},
        {1e20, "1e+20"},
        {1.5e-7f, "1.5e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {"plain", R"("plain")"},
        {"quote \" back \\ line\n tab\t", R"("quote \" back \\ line\n tab\t")"},
        {"金币", "\"金币\""},
        {std::string("\x01", 1), R"("\u0001")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(c.value.ToJson(), c.json);
    }
}

TEST_F(AnalyticsTest, FloatTextReadsBackAsTheSameNumber) {
    const float floats[] = {0.1f, 1.f / 3.f, 123456.789f, FLT_MIN, FLT_MAX, 3.4e-20f, 16777217.f};
    for (float f : floats) {
        double parsed = nlohmann::json::parse(AnalyticsValue(f).ToJson()).get<double>();
        // The text has just enough digits for a float, so as a double it can differ from f. Only
        // after narrowing back to float must the two be equal.
        EXPECT_EQ(static_cast<float>(parsed), f) << AnalyticsValue(f).ToJson();
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1e-300, 2.0 / 3.0 * 1e17, DBL_MAX};
    for (double d : doubles)
        EXPECT_EQ(nlohmann::json::parse(AnalyticsValue(d).ToJson()).get<double>(), d);
}

TEST_F(AnalyticsTest, UnwritableFileIsReported) {
    LogCapture capture;
    // A regular file stands where the path below needs a directory, so opening fails whatever
    // rights the user has.
    std::ofstream(mDir / "file") << "x";
    EXPECT_FALSE(Analytics::OpenFile(mDir / "file/events.jsonl"));
    EXPECT_TRUE(capture.Contains((mDir / "file/events.jsonl").string()));
    // A failed OpenFile must not stop recording in memory.
    Analytics::CustomEvent("still kept");
    EXPECT_EQ(Analytics::Events().size(), 1u);
}

}  // namespace
}  // namespace engine
