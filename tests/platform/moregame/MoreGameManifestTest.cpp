/*
 * Checks how the manifest text becomes a list of games to promote, and which names may be used as
 * file names. Parsing has three outcomes: an entry is used, left out, or the whole manifest fails
 * with an error and no games. Game ids become names in the cache folder, which is why the file
 * name check is tested here too.
 */
#include "platform/moregame/MoreGameManifest.h"

#include <gtest/gtest.h>

#include "platform/moregame/SafeFileName.h"

namespace slingball {
namespace {

// In order: this game's own id, the language suffix for text keys, the base address for relative
// GIF paths, and the folder for cached GIFs.
MoreGameManifestContext Context(std::string suffix = "-english") {
    return {"mine", std::move(suffix), "http://host/", "/data/QxMoreGame"};
}

TEST(MoreGameManifestTest, ReadsOpenGamesWithLocalisedTextsAndResolvedAddresses) {
    // Two of the five entries survive: "mine" is the caller itself, "closed" is not open and
    // "unset" has no open key. The text "True " counts as true in spite of its capital and
    // trailing space.
    const char* text = R"({
      "mine": {"open": true, "name": "Me"},
      "zeta": {"open": true, "name": "Zeta", "name-chinese": "泽塔", "title": "T", "play": "Go",
               "gif-hash": "ABC", "gif": "z.gif", "url": "https://store/z"},
      "alpha": {"open": "True ", "name": "Alpha", "gif": "https://cdn/a.gif"},
      "closed": {"open": false, "name": "Closed"},
      "unset": {"name": "No open key"}
    })";
    MoreGameManifest english = ParseMoreGameManifest(text, Context());
    ASSERT_TRUE(english.ok) << english.error;
    ASSERT_EQ(english.games.size(), 2u);
    const MoreGameInfo& zeta = english.games[0];
    EXPECT_EQ(zeta.GameID, "zeta") << "the manifest's order";
    EXPECT_EQ(zeta.Name, "Zeta");
    EXPECT_EQ(zeta.Title, "T");
    EXPECT_EQ(zeta.ButtonText, "Go");
    EXPECT_EQ(zeta.GifHash, "ABC");
    // A relative GIF name is joined to the base address and the game id, while alpha's full
    // address below is kept as it stands.
    EXPECT_EQ(zeta.GifHostPath, "http://host/zeta/z.gif");
    // The cached file is named after the game id, not after "z.gif", so two games using the same
    // GIF name do not collide.
    EXPECT_EQ(zeta.GifLocalPath, "/data/QxMoreGame/zeta.gif");
    EXPECT_EQ(zeta.URL, "https://store/z");
    EXPECT_EQ(english.games[1].GifHostPath, "https://cdn/a.gif");
    EXPECT_EQ(english.games[1].Title, "") << "a missing text is empty";

    // The suffix is added to the key, so "name-chinese" is tried before "name".
    MoreGameManifest chinese = ParseMoreGameManifest(text, Context("-chinese"));
    ASSERT_TRUE(chinese.ok);
    EXPECT_EQ(chinese.games[0].Name, "泽塔");
    EXPECT_EQ(chinese.games[1].Name, "Alpha") << "no suffixed key: the plain one";
}

TEST(MoreGameManifestTest, OnlyThisGamesOwnIdPromotesNothing) {
    // An empty list is still a success; `ok` turns false only for faulty data.
    MoreGameManifest m = ParseMoreGameManifest(R"({"mine": {"open": true}})", Context());
    EXPECT_TRUE(m.ok);
    EXPECT_TRUE(m.games.empty());
}

TEST(MoreGameManifestTest, UnsafeGameIdsAreLeftOutWithAReason) {
    // An unsafe id costs only its own entry. The reason goes to `refused`, and the valid game
    // beside it is still offered.
    MoreGameManifest m = ParseMoreGameManifest(
        R"({"../../x": {"open": true}, "a/b": {"open": true}, "ok": {"open": true}})", Context());
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.games.size(), 1u);
    EXPECT_EQ(m.games[0].GameID, "ok");
    ASSERT_EQ(m.refused.size(), 2u);
    EXPECT_NE(m.refused[0].find("../../x"), std::string::npos);
}

TEST(MoreGameManifestTest, BadDataStopsTheManifestWithTheFault) {
    // Wrong types end the parse for the whole manifest, unlike unsafe ids. Text is accepted for
    // "open" only when it reads as a boolean, so "yes" fails, and so does the number 1.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"{", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"g": 3})", "game \"g\" is not an object"},
        {R"({"g": {"open": "yes"}})", "\"open\" is not a boolean"},
        {R"({"g": {"open": 1}})", "\"open\" is not a boolean"},
        {R"({"g": {"open": true, "name": 5}})", "\"name\" is not a text"},
        {R"({"g": {"open": true, "gif": []}})", "\"gif\" is not a text"},
    };
    for (const auto& [text, fault] : cases) {
        MoreGameManifest m = ParseMoreGameManifest(text, Context());
        EXPECT_FALSE(m.ok) << text;
        EXPECT_TRUE(m.games.empty()) << text;
        EXPECT_NE(m.error.find(fault), std::string::npos) << text << ": " << m.error;
    }
}

TEST(SafeFileNameTest, RefusesSeparatorsDotsAndControlCharacters) {
    for (const char* good : {"rocketrush", "game-2.v1", "中文", "a b"})
        EXPECT_TRUE(IsSafeFileName(good)) << good;
    // The explicit length 5 keeps the NUL and the x after it; a plain literal would end at "nul".
    // Single dots inside a name are fine, as "game-2.v1" shows, but two in a row are refused.
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", "../../x", "a/b", "a\\b", "x..y", "tab\there",
                                  std::string("nul\0x", 5), "del\x7f", std::string(129, 'a')})
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
}

}  // namespace
}  // namespace slingball
