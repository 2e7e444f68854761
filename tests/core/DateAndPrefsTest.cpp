/*
 * Checks calendar-day arithmetic against a pinned wall clock, and the typed key-value store behind
 * QxPrefs together with its JSON text form. The date tests run in a UTC zone held by their
 * fixture, so a pinned moment always belongs to a known calendar day. The preference tests work on
 * one static store, which their fixture clears before and after each test. Unusable numbers and
 * documents are checked both by the value that comes back and by the log lines captured meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/DateUtils.h"
#include "core/QxPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedTimeZone.h"

using namespace slingball;

namespace {

// Local noon of a calendar date in the zone of the test (UTC).
std::time_t Noon(int year, int month, int day) {
    // mktime reads these fields as local time, so the result is noon UTC only while mZone is in
    // force. Years count from 1900 and months from 0: 2024-06-11 is stored as 124, 5, 11.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value leaves it to mktime to work out whether daylight saving applies.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class DateUtilsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mZone.emplace("UTC");
    }
    void TearDown() override {
        // The zone is given back before the base teardown, in the reverse order of SetUp.
        mZone.reset();
        EngineFixture::TearDown();
    }
    // Optional so that the zone change starts in SetUp and ends in TearDown, not with the
    // fixture's construction and destruction.
    std::optional<testing_support::ScopedTimeZone> mZone;
};

struct DateCase {
    int year, month, day;
    int offset;
    const char* expected;
};

TEST_F(DateUtilsTest, DatesCountCalendarDaysFromToday) {
    // The offsets cross months, years and a leap day. The day before 1 March is the 29th of
    // February in 2024 but the 28th in 2023, and 366 days after 2024-01-01 is 2025-01-01 because
    // 2024 is a leap year.
    const DateCase cases[] = {
        {2024, 6, 11, 0, "2024-06-11"},  {2024, 6, 11, 1, "2024-06-12"},
        {2024, 6, 11, -1, "2024-06-10"}, {2024, 12, 31, 1, "2025-01-01"},
        {2024, 3, 1, -1, "2024-02-29"},  {2023, 3, 1, -1, "2023-02-28"},
        {2024, 1, 5, -10, "2023-12-26"}, {2024, 1, 1, 366, "2025-01-01"},
    };
    for (const auto& c : cases) {
        engine::Time::PinWallClock(Noon(c.year, c.month, c.day));
        EXPECT_EQ(DateUtils::GetDateTodayBeforeOrAfter(c.offset), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.offset;
    }
    engine::Time::PinWallClock(Noon(2024, 2, 9));
    EXPECT_EQ(DateUtils::GetDateToday(), "2024-02-09");
}

TEST_F(DateUtilsTest, JustBeforeMidnightIsStillToday) {
    // Noon plus 11:59:59 is 23:59:59, the last second of the day.
    engine::Time::PinWallClock(Noon(2024, 6, 11) + 11 * 3600 + 59 * 60 + 59);
    EXPECT_EQ(DateUtils::GetDateToday(), "2024-06-11");
    EXPECT_EQ(DateUtils::GetDateTodayBeforeOrAfter(1), "2024-06-12");
}

class QxPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { QxPrefs::Clear(); }
    void TearDown() override { QxPrefs::Clear(); }
};

TEST_F(QxPrefsTest, ValuesComeBackOnlyAsTheTypeTheyHold) {
    QxPrefs::SetInt("level", 7);
    QxPrefs::SetFloat("volume", 0.5f);
    QxPrefs::SetString("name", "ball");
    EXPECT_EQ(QxPrefs::GetInt("level"), 7);
    EXPECT_FLOAT_EQ(QxPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(QxPrefs::GetString("name"), "ball");

    // A value of another type is not converted: the caller's default comes back, even for a float
    // read as an int.
    EXPECT_EQ(QxPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(QxPrefs::GetInt("volume", -1), -1);
    EXPECT_FLOAT_EQ(QxPrefs::GetFloat("level", -1), -1);
    EXPECT_EQ(QxPrefs::GetString("level", "none"), "none");
    EXPECT_EQ(QxPrefs::GetInt("missing"), 0);
    EXPECT_FLOAT_EQ(QxPrefs::GetFloat("missing"), 0);
    EXPECT_EQ(QxPrefs::GetString("missing"), "");

    EXPECT_TRUE(QxPrefs::HasKey("level"));
    QxPrefs::SetString("level", "seven");  // a write replaces the type too
    EXPECT_EQ(QxPrefs::GetInt("level", -1), -1);
    QxPrefs::Clear();
    EXPECT_FALSE(QxPrefs::HasKey("name"));
}

TEST_F(QxPrefsTest, TheTextRoundTripsWithItsTypes) {
    QxPrefs::SetInt("a", 3);
    QxPrefs::SetFloat("b", 2.0f);  // a whole number stays a float
    QxPrefs::SetString("c", "x");
    std::string text = QxPrefs::ToJson();
    QxPrefs::Clear();
    QxPrefs::Serialize(text);
    EXPECT_EQ(QxPrefs::GetInt("a"), 3);
    // The default of -1 would show up here if 2.0 had been written as a plain 2 and read back as
    // an integer.
    EXPECT_FLOAT_EQ(QxPrefs::GetFloat("b", -1), 2.0f);
    EXPECT_EQ(QxPrefs::GetString("c"), "x");

    // Loading replaces the whole document and does not merge, so the earlier key "a" is gone.
    QxPrefs::Serialize(nlohmann::json{{"only", 1}});
    EXPECT_FALSE(QxPrefs::HasKey("a"));
    EXPECT_EQ(QxPrefs::GetInt("only"), 1);
}

TEST_F(QxPrefsTest, NumbersBeyondTheTypeGiveTheDefaultAndNameTheKey) {
    struct Case {
        const char* text;
        bool asInt;  // read with GetInt, else GetFloat
    };
    // 1e300 fits a double but not a float. 4294967296 is 2^32 and would become 0 if cut to 32
    // bits, -2147483649 is one below the smallest int, and the last value is the largest unsigned
    // 64-bit number.
    const Case cases[] = {
        {R"({"n": 1e300})", false},
        {R"({"n": -1e300})", false},
        {R"({"n": 4294967296})", true},
        {R"({"n": -2147483649})", true},
        {R"({"n": 18446744073709551615})", true},
    };
    for (const Case& c : cases) {
        // The document is loaded before the capture starts, so the single counted line comes from
        // the getter.
        QxPrefs::Serialize(c.text);
        engine::LogCapture capture;
        if (c.asInt)
            EXPECT_EQ(QxPrefs::GetInt("n", -7), -7) << c.text;
        else
            EXPECT_FLOAT_EQ(QxPrefs::GetFloat("n", -7), -7) << c.text;
        EXPECT_EQ(capture.Count("'n'"), 1) << c.text;
    }
    // Values just inside the limits, the largest int and a float below about 3.4e38, must still
    // come through.
    QxPrefs::Serialize(R"({"i": 2147483647, "f": 3.0e38})");
    EXPECT_EQ(QxPrefs::GetInt("i"), 2147483647);
    EXPECT_FLOAT_EQ(QxPrefs::GetFloat("f"), 3.0e38f);
}

TEST_F(QxPrefsTest, TextThatIsNoObjectIsReportedAndTheDocumentKept) {
    QxPrefs::SetInt("kept", 1);
    // Four documents are refused: broken syntax, an array at the top, a number too large for a
    // double, and 200 nested arrays. Together they give a count of 4, and the stored key survives
    // them all.
    engine::LogCapture capture;
    QxPrefs::Serialize("{not json");
    QxPrefs::Serialize("[1, 2]");
    QxPrefs::Serialize(R"({"n": 1e400})");
    QxPrefs::Serialize(std::string(200, '[') + std::string(200, ']'));
    EXPECT_EQ(capture.Count("QxPrefs"), 4);
    EXPECT_EQ(QxPrefs::GetInt("kept"), 1);
}

}  // namespace
