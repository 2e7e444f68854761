// The upgrades and the offline income, played as the program: scripted clicks, time in the
// background and clock changes, checked against the saved keys, the game state and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunSlingball;

// A player at big level 2 (the upgrade panel shows) holding 100 coins.
constexpr const char* kSeed = R"({"CurrentBigLevel": 2, "CurrentShowBigLevel": 2, "Coin": 100})";

class RewardsRunTest : public ::testing::Test {
protected:
    // Runs the game on the seeded save with the script lines and returns the state dump.
    json Run(std::vector<std::string> lines, double quitAt) {
        lines.push_back(R"({"t":)" + std::to_string(quitAt) + R"(,"op":"quit"})");
        std::string script;
        for (const std::string& line : lines) script += line + "\n";
        std::string dump = (dir.Path() / "dump.json").string();
        auto run = RunSlingball({"--headless", "--script", dir.Write("run.jsonl", script).string(),
                                 "--prefs", dir.Write("seed.json", kSeed).string(), "--data-dir",
                                 (dir.Path() / "data").string(), "--dump-state", dump});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return json::parse(ReadFile(dump));
    }
    // The panels on the canvas of that name.
    static json Panels(const json& dump, const std::string& canvas) {
        for (const json& c : dump.at("ui"))
            if (c.at("canvas") == canvas) return c.at("panels");
        return json::array();
    }
    // The shown text at `path` on `canvas`, or "" when none.
    static std::string Text(const json& dump, const std::string& canvas, const std::string& path) {
        for (const json& c : dump.at("ui"))
            if (c.at("canvas") == canvas)
                for (const json& t : c.at("texts"))
                    if (t.at("path") == path) return t.at("text");
        return "";
    }

    testing_support::TempDir dir;
};

TEST_F(RewardsRunTest, AnUpgradeBoughtForCoinsLengthensTheNextCountdown) {
    json dump =
        Run({R"({"t":1.5,"op":"click","name":"Time"})", R"({"t":2.5,"op":"down","x":540,"y":1500})",
             R"({"t":2.6,"op":"up","x":540,"y":1500})"},
            3);
    EXPECT_EQ(dump["prefs"]["Coin"], 40);
    EXPECT_EQ(dump["prefs"]["CurrentLifeTimePropertyLevel"], 2);
    EXPECT_FLOAT_EQ(dump["gameManager"]["mCurrentLeftTime"].get<float>(), 15.3f);
    EXPECT_EQ(Text(dump, "Canvas", "InLevelPanel/UpGradeLayer/Time/@upgrade:time"),
              "Time Lv.2\n15.3s");
    EXPECT_EQ(Text(dump, "TopCanvas", "CoinLayer/bar/coinNum"), "40");
}

TEST_F(RewardsRunTest, TwoHoursInTheBackgroundOfferTheCoinsOnThePanel) {
    json dump =
        Run({R"({"t":1.0,"op":"background"})", R"({"t":1.1,"op":"advance-clock","seconds":7200})",
             R"({"t":1.2,"op":"foreground"})"},
            2);
    json panels = Panels(dump, "TopCanvas");
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels[0], "OfflinePanel");
    EXPECT_EQ(Text(dump, "TopCanvas", "OfflinePanel/content/coins/coinNum"), "240");
    EXPECT_EQ(Text(dump, "TopCanvas", "OfflinePanel/content/@Offline:Time"), "Away for 02:00");
    EXPECT_EQ(dump["prefs"]["Coin"], 100);
}

TEST_F(RewardsRunTest, TakingTheOfferPaysItIntoTheWallet) {
    json dump =
        Run({R"({"t":1.0,"op":"background"})", R"({"t":1.1,"op":"advance-clock","seconds":7200})",
             R"({"t":1.2,"op":"foreground"})", R"({"t":2.0,"op":"click","name":"BtnNo"})"},
            5);
    EXPECT_EQ(dump["prefs"]["Coin"], 340);
    EXPECT_EQ(Panels(dump, "TopCanvas"), json::array({"CoinLayer"}));
}

TEST_F(RewardsRunTest, FourMinutesPaySilentlyAndAClockSetBackPaysNoHourTwice) {
    // Back an hour (nothing), then forward past the first leaving by four minutes.
    json dump =
        Run({R"({"t":1.0,"op":"background"})", R"({"t":1.1,"op":"advance-clock","seconds":-3600})",
             R"({"t":1.2,"op":"foreground"})", R"({"t":1.3,"op":"background"})",
             R"({"t":1.4,"op":"advance-clock","seconds":3840})", R"({"t":1.5,"op":"foreground"})"},
            2);
    EXPECT_EQ(dump["prefs"]["Coin"], 108);
    EXPECT_EQ(Panels(dump, "TopCanvas"), json::array({"CoinLayer"}));
}

TEST_F(RewardsRunTest, TheDailyRewardPaysOncePerDayFromTheSettingsColumn) {
    const std::vector<std::string> claim = {R"({"t":2.0,"op":"click","name":"Daily"})",
                                            R"({"t":3.5,"op":"click","name":"get"})"};
    json first = Run(claim, 6);
    EXPECT_EQ(first["prefs"]["DIAMOND"], 20) << "day one of the cycle";
    EXPECT_EQ(first["prefs"]["getDayBonus1"], 1);

    // Later the same day the panel opens again but its claim button is spent.
    json again = Run(claim, 6);
    EXPECT_EQ(again["prefs"]["DIAMOND"], 20);
    const json panels = Panels(again, "Canvas");
    EXPECT_NE(std::find(panels.begin(), panels.end(), "DailyUI"), panels.end());
}

}  // namespace
