/*
 * Checks that the static PlayerPrefs calls reach whichever store is current: one in memory by
 * default, or a PrefsStore passed to Use.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "tests/engine/prefs/ScratchDir.h"

namespace engine {
namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: with the memory store chosen first, DeleteAll empties that one and
        // not a file left selected by a test.
        PlayerPrefs::Use(nullptr);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(PlayerPrefsTest, WorksWithoutAFileStore) {
    EXPECT_EQ(PlayerPrefs::Current().Path(), std::filesystem::path(":memory:"));
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("skin", "red");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("skin"), "red");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 8), 8);
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::HasKey("skin"));
}

TEST_F(PlayerPrefsTest, UseRoutesEveryCallToTheChosenStore) {
    test::ScratchDir dir;
    PlayerPrefs::SetInt("memory only", 1);
    {
        PrefsStore file;
        ASSERT_TRUE(file.Open(dir / "prefs.db"));
        PlayerPrefs::Use(&file);
        EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
        PlayerPrefs::SetInt("coins", 40);
        EXPECT_EQ(file.GetInt("coins"), 40);
        // Use was given the address of a local store, so the routing must go back before the block
        // ends and destroys it.
        PlayerPrefs::Use(nullptr);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("memory only"));
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

    // A fresh store on the same path shows that the value reached the disk.
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(dir / "prefs.db"));
    EXPECT_EQ(reopened.GetInt("coins"), 40);
}

}  // namespace
}  // namespace engine
