/*
 * Covers a static store of JSON settings: typed reads with defaults, loading from a file, setting
 * values directly, and the notice sent on each update. Every test starts from a Reset, a new
 * temporary folder and one handler that counts notices in mUpdates. The tests share one rule: a
 * load or set that fails still replaces what was there, leaving no values, and still notifies.
 */
#include "engine/services/RemoteSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

class RemoteSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        RemoteSettings::Reset();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingball-remote-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        // The handler captures the fixture, so it must not be called once the fixture is gone;
        // TearDown's Reset is the last use of the store in a test.
        RemoteSettings::Updated.Add([this] { ++mUpdates; });
    }
    void TearDown() override {
        RemoteSettings::Reset();
        std::filesystem::remove_all(mDir);
    }
    // Writing to a name again truncates the old file. The unnamed stream closes at the end of its
    // statement, so the text is complete before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(mDir / name, std::ios::binary) << text;
        return mDir / name;
    }

    std::filesystem::path mDir;
    int mUpdates = 0;
};

TEST_F(RemoteSettingsTest, TypedReadsWithDefaults) {
    ASSERT_TRUE(RemoteSettings::LoadFile(Write("remote.json", R"({
        "interstitial1_startlevel": 4, "interstitial1_intervaltime": 60.0, "ratio": 0.75, "half": 2.5,
        "EnableBanner": true, "CanAdsByRemote": false, "name": "summer", "big": 3000000000, "neg": -7,
        "boolText": "true", "nothing": null, "huge": 1e300
    })")));
    EXPECT_EQ(mUpdates, 1);

    EXPECT_EQ(RemoteSettings::GetInt("interstitial1_startlevel", 3), 4);
    EXPECT_EQ(RemoteSettings::GetInt("interstitial1_intervaltime", 45),
              60);  // whole number written as 60.0
    EXPECT_EQ(RemoteSettings::GetInt("neg"), -7);
    EXPECT_EQ(RemoteSettings::GetInt("half", -1), -1);  // has a fraction
    EXPECT_EQ(RemoteSettings::GetInt("big", -1), -1);   // outside int
    // A value of the wrong type counts as unreadable and gives the default, just as an absent key
    // does.
    EXPECT_EQ(RemoteSettings::GetInt("name", -1), -1);
    EXPECT_EQ(RemoteSettings::GetInt("absent", 45), 45);

    EXPECT_EQ(RemoteSettings::GetFloat("ratio"), 0.75f);
    EXPECT_EQ(RemoteSettings::GetFloat("interstitial1_startlevel"), 4.f);
    EXPECT_EQ(RemoteSettings::GetFloat("name", -1.f), -1.f);
    EXPECT_EQ(RemoteSettings::GetFloat("huge", -1.f), -1.f);  // beyond float
    // 1e300 has no fraction, so it is the range check and not the whole-number check that turns it
    // down here.
    EXPECT_EQ(RemoteSettings::GetInt("huge", -1), -1);

    EXPECT_TRUE(RemoteSettings::GetBool("EnableBanner"));
    // The default is the opposite of the stored value, so the result can only come from the file.
    EXPECT_FALSE(RemoteSettings::GetBool("CanAdsByRemote", true));
    EXPECT_TRUE(RemoteSettings::GetBool("absent", true));
    EXPECT_FALSE(RemoteSettings::GetBool("boolText"));  // a string is not a flag
    EXPECT_TRUE(RemoteSettings::GetBool("neg", true));

    EXPECT_EQ(RemoteSettings::GetString("name"), "summer");
    EXPECT_EQ(RemoteSettings::GetString("ratio", "d"), "d");
    EXPECT_EQ(RemoteSettings::GetString("nothing", "d"), "d");

    // A null counts as present for HasKey, although a typed read of it falls back to the default.
    EXPECT_TRUE(RemoteSettings::HasKey("nothing"));
    EXPECT_FALSE(RemoteSettings::HasKey("absent"));
}

TEST_F(RemoteSettingsTest, MissingFileGivesNoValuesQuietly) {
    RemoteSettings::SetValues({{"old", 1}});
    LogCapture capture;
    EXPECT_FALSE(RemoteSettings::LoadFile(mDir / "absent.json"));
    // An absent file is an ordinary case and logs nothing, unlike a malformed file or a folder at
    // that path.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(RemoteSettings::HasKey("old"));
    // One notice came from SetValues and one from the failed load.
    EXPECT_EQ(mUpdates, 2);
}

TEST_F(RemoteSettingsTest, MalformedFilesAreReportedAndGiveNoValues) {
    struct Case {
        std::string text;
        const char* fault;
    };
    // The faults fall into four groups: text that does not parse, a root that is not an object, a
    // number too large for a double, and nesting past the depth limit, here 100 arrays inside an
    // object.
    const Case cases[] = {
        {R"({"a": 1,)", "parse_error"},
        {"", "parse_error"},
        {R"([1, 2])", "expected a JSON object, found array"},
        {R"("text")", "expected a JSON object, found string"},
        {R"({"interstitial1_startlevel": 1e400})", "number overflow parsing '1e400'"},
        {R"({"a": )" + std::string(100, '[') + std::string(100, ']') + "}",
         "nests arrays and objects deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        RemoteSettings::SetValues({{"old", 1}});
        // Taken after SetValues, whose own notice would otherwise be counted as the load's.
        const int before = mUpdates;
        std::filesystem::path file = Write("bad.json", c.text);
        LogCapture capture;
        EXPECT_FALSE(RemoteSettings::LoadFile(file));
        EXPECT_TRUE(capture.Contains("RemoteSettings: " + file.string() + ": "))
            << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains(c.fault)) << testing::PrintToString(capture.Lines());
        EXPECT_FALSE(RemoteSettings::HasKey("old"));
        EXPECT_EQ(mUpdates, before + 1);  // the notice still comes
    }
}

TEST_F(RemoteSettingsTest, AFolderInPlaceOfTheFileIsReported) {
    LogCapture capture;
    EXPECT_FALSE(RemoteSettings::LoadFile(mDir));
    EXPECT_TRUE(capture.Contains(mDir.string() + ": is not a regular file"))
        << testing::PrintToString(capture.Lines());
}

TEST_F(RemoteSettingsTest, ForceUpdateReloadsTheFileAndNotifies) {
    std::filesystem::path file = Write("remote.json", R"({"interstitial1_startlevel": 4})");
    RemoteSettings::LoadFile(file);
    Write("remote.json", R"({"interstitial1_startlevel": 6})");
    // Changing the file has no effect by itself; the values in memory stay until ForceUpdate reads
    // it again.
    EXPECT_EQ(RemoteSettings::GetInt("interstitial1_startlevel"), 4);
    int seen = 0;
    RemoteSettings::Updated.Add([&] { seen = RemoteSettings::GetInt("interstitial1_startlevel"); });
    RemoteSettings::ForceUpdate();
    EXPECT_EQ(seen, 6);  // handlers read the new values
    // One notice for LoadFile and one for ForceUpdate; the second handler does not touch the
    // counter.
    EXPECT_EQ(mUpdates, 2);
}

TEST_F(RemoteSettingsTest, SetValuesReplacesAndKeepsThemOnForceUpdate) {
    RemoteSettings::SetValues({{"EnableBanner", true}});
    // These values came from no file, so there is nothing to read again: they stay, and the notice
    // is still sent.
    RemoteSettings::ForceUpdate();
    EXPECT_TRUE(RemoteSettings::GetBool("EnableBanner"));
    EXPECT_EQ(mUpdates, 2);

    LogCapture capture;
    // An array is refused as it would be from a file, and the earlier EnableBanner is dropped with
    // it.
    RemoteSettings::SetValues(nlohmann::json::array());
    EXPECT_TRUE(capture.Contains("expected a JSON object"));
    EXPECT_FALSE(RemoteSettings::HasKey("EnableBanner"));
}

}  // namespace
}  // namespace engine
