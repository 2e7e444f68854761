/*
 * Exercises the more-games service from manifest request to visible card, using a real loopback
 * HTTP server and a temporary data folder. Start requests the manifest, the listed GIFs are
 * downloaded or taken from the cache and compared with their MD5, and the service reaches
 * fetchsucceed once they are complete. Only then can Show build a card. Answers arrive while
 * RunUntil pumps the network and the frames, so the tests wait on a state or a log line. Limits,
 * the openUrl hook, the data path and the language are global and are set back in TearDown.
 */
#include "platform/moregame/QxMoreGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "engine/services/Http.h"
#include "engine/services/Md5.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/moregame/GifPlayer.h"
#include "platform/moregame/QxMoreGameView.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/support/ScreenFixture.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;
using Reply = engine::test::LoopbackServer::Reply;

// Builds a server reply, by default a prompt 200. `delayMs` holds the answer back, which the time
// limit case uses.
Reply Answer(std::string body, std::string status = "200 OK", std::string headers = "",
             int delayMs = 0) {
    Reply reply;
    reply.body = std::move(body);
    reply.status = std::move(status);
    reply.headers = std::move(headers);
    reply.delayMs = delayMs;
    return reply;
}
using State = QxMoreGame::MoreGameState;

const fs::path kData = fs::path(SLINGBALL_SOURCE_DIR) / "tests/data/moregame";
const char* const kGames[] = {"rocketrush", "blockdrop", "fishdash"};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Md5(const std::string& bytes) {
    // Upper case matches the hashes that ServeManifest writes, so test results and manifest values
    // compare as plain text.
    return engine::Md5::Hex(bytes, engine::HexCase::Upper);
}

// The service against a loopback web host serving the three example games (tests/data/moregame),
// with its data directory in a fresh temporary folder.
class QxMoreGameTest : public testing_support::ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::SetLanguage("english");
        engine::Application::persistentDataPath = mTemp.Path() / "data";
        QxMoreGame::limits = {};
        // Two seconds keep a stalled transfer well inside RunUntil's limit of about ten.
        QxMoreGame::limits.transferSeconds = 2;
        // The GIFs have to be registered before the manifest, because ServeManifest lists and
        // hashes what is in mGifs at that moment.
        for (const char* id : kGames) ServeGif(id, Read(kData / (std::string(id) + ".gif")));
        ServeManifest();
    }
    void TearDown() override {
        // Transfers end first, before the settings and the engine objects they belong to are taken
        // down.
        engine::Http::Shutdown();
        // Tests install lambdas that refer to their own local variables, so the hook must not
        // outlive the test.
        QxMoreGameView::openUrl = nullptr;
        QxMoreGame::limits = {};
        engine::Application::persistentDataPath.clear();
        engine::Device::Reset();
        ScreenFixture::TearDown();
    }

    void ServeGif(const std::string& id, std::string bytes) {
        // Keeps a copy for hashing and later comparison; the next line moves the original into the
        // reply.
        mGifs[id] = bytes;
        server.Serve("/" + id + "/card.gif", Answer(std::move(bytes)));
    }
    // The manifest of the games served, with their true hashes unless `hashes` says otherwise.
    void ServeManifest(std::map<std::string, std::string> hashes = {}, std::string extra = "") {
        // This game's own entry comes first, so whatever follows can start with a comma. `extra`
        // must therefore bring its own leading comma.
        std::string text = R"({"slingball": {"open": true})" + extra;
        for (const auto& [id, bytes] : mGifs) {
            // An override changes only the hash in the manifest, not the bytes served, which is
            // how a mismatch is produced.
            std::string hash = hashes.count(id) ? hashes[id] : Md5(bytes);
            text += ",\"" + id + R"(": {"open": true, "name": ")" + id + R"(", "title": "T",)" +
                    R"("play": "PLAY", "gif-hash": ")" + hash +
                    R"(", "gif": "card.gif", "url": "https://example.com/)" + id + "\"}";
        }
        server.Serve("/manifest.json", Answer(text + "}"));
    }

    QxMoreGame* Start() {
        QxMoreGame* service = QxMoreGame::Instance();
        // Fetch only begins the work. The service is still in the fetching state on return, and a
        // test has to call RunUntil to get further.
        service->Fetch("slingball", server.Url("/"));
        return service;
    }
    // Frames (and the network's answers) until `done`, at most about 10 s of real time.
    bool RunUntil(const std::function<bool()>& done) {
        // 2000 rounds of 5 ms give the 10 s. Http::Update hands over finished transfers, then Step
        // advances engine time, so retry timers run as well. The sleep gives the server real time
        // to answer.
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine::Http::Update();
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    size_t GifRequests() {
        size_t n = 0;
        for (const std::string& line : server.Requests())
            n += line.find(".gif") != std::string::npos;
        return n;
    }
    // Every file written below the temporary folder, relative to it.
    std::vector<std::string> FilesWritten() {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(mTemp.Path()))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), mTemp.Path()).string());
        // Directory iteration has no defined order, so the list is sorted to be comparable with a
        // fixed one.
        std::sort(files.begin(), files.end());
        return files;
    }

    testing_support::TempDir mTemp;
    engine::test::LoopbackServer server;
    std::map<std::string, std::string> mGifs;
};

TEST_F(QxMoreGameTest, ThreeGamesAreFetchedCachedAndVerified) {
    QxMoreGame* service = Start();
    // Checked before any frame runs, so the state must be set by Fetch itself.
    EXPECT_EQ(service->mCurrentState, State::fetching);
    EXPECT_EQ(service->gameObject()->name(), "__qx_moregame__");
    ASSERT_TRUE(RunUntil([&] { return service->mCurrentState == State::fetchsucceed; }));
    ASSERT_EQ(service->mMoreGameList.size(), 3u) << "this game's own entry is not promoted";
    for (const MoreGameInfo& info : service->mMoreGameList) {
        EXPECT_TRUE(info.Completed) << info.GameID;
        // Hashes the file on disk again, so the test does not depend on the service's own
        // Completed flag.
        EXPECT_EQ(Md5(Read(info.GifLocalPath)), info.GifHash) << info.GameID;
    }
    EXPECT_EQ(FilesWritten(), (std::vector<std::string>{"data/QxMoreGame/blockdrop.gif",
                                                        "data/QxMoreGame/fishdash.gif",
                                                        "data/QxMoreGame/rocketrush.gif"}));
    EXPECT_EQ(GifRequests(), 3u);
    EXPECT_TRUE(service->CanShow());
    // The manifest request carries a query that defeats caches.
    EXPECT_NE(server.Requests().front().find("/manifest.json?"), std::string::npos);
}

TEST_F(QxMoreGameTest, ASecondStartUsesTheCacheWithoutDownloadingAgain) {
    QxMoreGame* first = Start();
    ASSERT_TRUE(RunUntil([&] { return first->mCurrentState == State::fetchsucceed; }));
    // The first service has to be gone before the next Start, since a service that is already
    // fetching ignores a second Fetch.
    engine::DestroyImmediate(first->gameObject());
    // The server stops offering the GIFs, so the second start can succeed only from the files on
    // disk.
    for (const char* id : kGames) server.Forget("/" + std::string(id) + "/card.gif");
    const size_t before = GifRequests();

    QxMoreGame* second = Start();
    ASSERT_TRUE(RunUntil([&] { return second->mCurrentState == State::fetchsucceed; }));
    EXPECT_EQ(GifRequests(), before) << "every GIF came from the cache";
}

TEST_F(QxMoreGameTest, AWrongMd5IsRefusedAndNotStoredAndAChangedCacheFileIsFetchedAgain) {
    // Only fishdash gets a hash that differs from its bytes; the other two games stay valid.
    ServeManifest({{"fishdash", std::string(32, '0')}});
    engine::LogCapture log;
    QxMoreGame* service = Start();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("is not the manifest's"); }));
    EXPECT_TRUE(log.Contains("moregame gif获取失败:" + server.Url("/fishdash/card.gif")));
    // Waits until the failed download has moved the retry delay on, so the file check below runs
    // after the failure was handled. The state stays at fetching because one game is incomplete.
    RunUntil([&] { return service->mNextReloadTime == 16; });
    EXPECT_FALSE(fs::exists(fs::path(QxMoreGame::CacheFolder()) / "fishdash.gif"));
    EXPECT_EQ(service->mCurrentState, State::fetching);

    // A cache file that no longer matches is downloaded again on the next start.
    engine::DestroyImmediate(service->gameObject());
    // The temporary stream closes at the end of this statement, so the stale bytes are on disk
    // before the service starts again.
    std::ofstream(QxMoreGame::CacheFolder() / "rocketrush.gif", std::ios::binary) << "stale";
    // Publishes the true hashes again, so fishdash can now complete and the service can reach
    // fetchsucceed.
    ServeManifest();
    QxMoreGame* again = Start();
    ASSERT_TRUE(RunUntil([&] { return again->mCurrentState == State::fetchsucceed; }));
    EXPECT_TRUE(log.Contains("rocketrush.gif differs from the manifest's MD5"));
    EXPECT_EQ(Read(QxMoreGame::CacheFolder() / "rocketrush.gif"), mGifs["rocketrush"]);
}

// Each transfer fault: refused with a log line, retried later, nothing written outside the cache.
struct FaultCase {
    const char* name;
    // Runs after SetUp and before Start, so it can replace the default limits and replies before
    // the first request goes out.
    std::function<void(QxMoreGameTest&)> arrange;
    // Part of the log line that marks the fault; the test waits for it and fails if it does not
    // appear.
    const char* logged;
};

class QxMoreGameFaultTest : public QxMoreGameTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(QxMoreGameFaultTest, IsRefusedWithALogLine) {
    GetParam().arrange(*this);
    engine::LogCapture log;
    QxMoreGame* service = Start();
    ASSERT_TRUE(RunUntil([&] { return log.Contains(GetParam().logged); }))
        << ::testing::PrintToString(log.Lines());
    // A refused transfer may leave other, valid GIFs behind, so the check is on where files lie
    // and what they end in, not on their number.
    for (const std::string& file : FilesWritten())
        EXPECT_TRUE(file.starts_with("data/QxMoreGame/") && file.ends_with(".gif")) << file;
    EXPECT_NE(service->mCurrentState, State::fetchsucceed);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, QxMoreGameFaultTest,
    testing::Values(
        FaultCase{"OversizedGif", [](QxMoreGameTest&) { QxMoreGame::limits.maxGifBytes = 1000; },
                  "body larger than 1000 bytes"},
        FaultCase{"OversizedManifest",
                  [](QxMoreGameTest&) { QxMoreGame::limits.maxManifestBytes = 100; },
                  "moregame manifest获取失败:body larger than 100 bytes"},
        FaultCase{"SlowServerPastTheTimeLimit",
                  [](QxMoreGameTest& t) {
                      // The 0.3 s limit expires long before the reply, which is held back for 3 s.
                      QxMoreGame::limits.transferSeconds = 0.3;
                      t.server.Serve("/manifest.json", Answer("{}", "200 OK", "", 3000));
                  },
                  "moregame manifest获取失败:Operation timed out"},
        FaultCase{"RedirectToAFileUrl",
                  [](QxMoreGameTest& t) {
                      // The redirect leaves HTTP for a local file. The expected message shows that
                      // the transfer itself refuses the scheme, before any file is read.
                      t.server.Serve("/manifest.json",
                                     Answer("", "302 Found", "Location: file:///etc/hostname\r\n"));
                  },
                  "moregame manifest获取失败:Protocol \"file\" not supported"},
        FaultCase{"GameIdThatClimbsOutOfTheCache",
                  [](QxMoreGameTest& t) {
                      // The bad entry is added to an otherwise valid manifest, with the leading
                      // comma that ServeManifest expects.
                      t.ServeManifest({}, R"(, "../../x": {"open": true, "gif": "card.gif"})");
                  },
                  "game id \"../../x\" is not a safe file name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QxMoreGameTest, AFailedManifestRetriesWithADoublingDelay) {
    server.Serve("/manifest.json", Answer("", "500 Internal Server Error"));
    engine::LogCapture log;
    QxMoreGame* service = Start();
    ASSERT_TRUE(RunUntil([&] { return service->mCurrentState == State::fetchfailed; }));
    // After the first failure the field already holds the delay for the failure after this one.
    // The pending retry uses the delay before doubling, 8 s.
    EXPECT_EQ(service->mNextReloadTime, 16);
    EXPECT_TRUE(service->IsInvoking("LoadManifest"));
    ServeManifest();
    // 8.1 s of engine time is just enough for the pending LoadManifest to fire. The corrected
    // manifest is served before that, so the retry succeeds.
    RunFor(8.1);
    ASSERT_TRUE(RunUntil([&] { return service->mCurrentState == State::fetchsucceed; }));
}

TEST_F(QxMoreGameTest, ASecondFetchIsIgnoredAndBadJsonShowsNothing) {
    server.Serve("/manifest.json", Answer("{not json"));
    engine::LogCapture log;
    QxMoreGame* service = Start();
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("manifest.json: the manifest is not valid JSON"); }));
    // Unreadable JSON does not switch to fetchfailed as a failed transfer does; the state stays at
    // fetching.
    EXPECT_EQ(service->mCurrentState, State::fetching);
    service->Fetch("other", "http://elsewhere/");
    // The second call had other arguments, so the unchanged id shows that it was ignored as a
    // whole.
    EXPECT_EQ(service->mGameID, "slingball");
    EXPECT_FALSE(service->CanShow());
    EXPECT_EQ(service->Show(nullptr), nullptr);
}

TEST_F(QxMoreGameTest, ACardPlaysTheGifShowsTheTextsAndOpensTheStore) {
    QxMoreGame* service = Start();
    ASSERT_TRUE(RunUntil([&] { return service->mCurrentState == State::fetchsucceed; }));
    engine::GameObject* canvas = MakeCanvas();
    QxMoreGameView* view = service->Show(canvas->transform());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QxMoreGameView::LastMoreGameView(), view);
    EXPECT_EQ(service->Show(canvas->transform()), nullptr) << "one card at a time";
    EXPECT_FALSE(service->CanShow());

    engine::GameObject* card = view->gameObject();
    auto* name = card->transform()->Find("Name")->gameObject()->GetComponent<engine::Text>();
    // The test does not assume which game is shown. ServeManifest uses the id both as the name and
    // as the end of the address, so the two must agree on the card.
    EXPECT_EQ(view->mUrl, "https://example.com/" + name->text);
    EXPECT_EQ(
        card->transform()->Find("Play/PlayText")->gameObject()->GetComponent<engine::Text>()->text,
        "PLAY");
    auto* player =
        card->transform()->Find("GifFrame/GifPlay")->gameObject()->GetComponent<GifPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->FrameCount(), 12u);
    RunFor(0.2);
    EXPECT_GT(player->CurrentFrame(), 0u) << "the animation runs";

    std::vector<std::string> opened;
    QxMoreGameView::openUrl = [&](const std::string& url) { opened.push_back(url); };
    // The Play button and the card as a whole both lead to the store, so two clicks record the
    // same address twice.
    card->transform()->Find("Play")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    card->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(opened, (std::vector<std::string>{view->mUrl, view->mUrl}));

    service->Hide();
    // The card's removal is checked a frame after Hide. With no card left, the service may show
    // one again.
    Step();
    EXPECT_EQ(QxMoreGameView::LastMoreGameView(), nullptr);
    EXPECT_TRUE(service->CanShow());
}

TEST_F(QxMoreGameTest, AMalformedCachedGifIsAnErrorForThatCardOnly) {
    std::string junk = "GIF89a broken";
    // The manifest is built from these bytes, so the MD5 matches and the download succeeds. A hash
    // proves only that the bytes arrived as listed, and the damage shows when the card decodes
    // them.
    ServeGif("rocketrush", junk);
    // With the other two games gone from the manifest, the card shown can only be the broken one.
    mGifs.erase("blockdrop");
    mGifs.erase("fishdash");
    ServeManifest();
    QxMoreGame* service = Start();
    ASSERT_TRUE(RunUntil([&] { return service->mCurrentState == State::fetchsucceed; }));
    // Started after the fetch, so the expected message must come from showing the card.
    engine::LogCapture log;
    QxMoreGameView* view = service->Show(MakeCanvas()->transform());
    ASSERT_NE(view, nullptr);
    engine::Transform* gif = view->gameObject()->transform()->Find("GifFrame/GifPlay");
    EXPECT_FALSE(gif->gameObject()->GetComponent<GifPlayer>()->IsPlaying());
    EXPECT_TRUE(log.Contains("rocketrush.gif: "));
    // A few more frames run to show that a card without a playing GIF can still be updated.
    Step(3);
}

TEST_F(QxMoreGameTest, OnlyWebAndStoreAddressesAreOpened) {
    engine::GameObject* go = engine::GameObject::Create("card");
    // The view is created without the service, since OpenStore needs only mUrl and the hook.
    auto* view = go->AddComponent<QxMoreGameView>();
    std::vector<std::string> opened;
    QxMoreGameView::openUrl = [&](const std::string& url) { opened.push_back(url); };
    engine::LogCapture log;
    for (const char* url : {"https://a", "http://b", "market://details?id=c", "file:///etc/passwd",
                            "javascript:alert(1)", ""}) {
        view->mUrl = url;
        view->OpenStore();
    }
    // The three accepted addresses reach the hook unchanged and in order. The file, script and
    // empty addresses do not reach it at all.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a", "http://b", "market://details?id=c"}));
    EXPECT_TRUE(log.Contains("refused to open the address \"file:///etc/passwd\""));
}

}  // namespace
}  // namespace slingball
