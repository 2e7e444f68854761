/*
 * Starts requests to local files or to a loopback server and runs frames until their callbacks
 * have recorded a response. Transfers happen in the background, but callbacks run only inside
 * Http::Update, on the thread that calls it, so a test has to keep calling it to see a result.
 * Http and Device are static, so the fixture shuts down the one and resets the other after each
 * test.
 */
#include "engine/services/Http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "engine/services/Device.h"
#include "tests/engine/services/LoopbackServer.h"

namespace engine {
namespace {

class HttpTest : public testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingball-http-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        // Runs before the directory is removed, so no transfer is still using it. Callbacks left
        // over from a failed test point at locals that are gone, so they must be dropped here, not
        // run.
        Http::Shutdown();
        Device::Reset();
        std::filesystem::remove_all(mDir);
    }

    // Runs frames (Update) until `done` holds; a generous bound only keeps a broken test from
    // hanging.
    bool RunFramesUntil(const std::function<bool()>& done) {
        // 2000 frames of 5 ms give about 10 s. `done` is tested before each frame and once more at
        // the end, so a response from the last Update still counts.
        for (int frame = 0; frame < 2000 && !done(); ++frame) {
            Http::Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // A callback that records the response and the thread it ran on.
    struct Result {
        std::optional<HttpResponse> response;
        std::thread::id thread;
    };
    // The callback keeps a reference, so `result` must stay alive until the response has arrived
    // or Http has been shut down.
    Http::Callback Into(Result& result) {
        return [&result](const HttpResponse& response) {
            result.response = response;
            result.thread = std::this_thread::get_id();
        };
    }

    std::filesystem::path mDir;
};

TEST_F(HttpTest, FileUrlIsDeliveredOnTheMainThreadByUpdate) {
    std::ofstream(mDir / "manifest.json", std::ios::binary) << R"({"games":[]})";
    Result result;
    Http::Get("file://" + (mDir / "manifest.json").string(), Into(result));
    // A request counts as pending from this call until its callback has been delivered, not just
    // until the transfer ends.
    EXPECT_EQ(Http::Pending(), 1u);

    // Finished on the worker, but nothing runs until the frame's Update.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(result.response);

    ASSERT_TRUE(RunFramesUntil([&] { return result.response.has_value(); }));
    EXPECT_EQ(result.thread, std::this_thread::get_id());
    EXPECT_TRUE(result.response->ok) << result.response->error;
    EXPECT_EQ(result.response->body, R"({"games":[]})");
    EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpTest, LoopbackGetAndPost) {
    test::LoopbackServer server;
    Result get, post;
    Http::Get(server.Url("/hello"), Into(get));
    Http::Post(server.Url("/echo"), "a=1&b=two", "application/x-www-form-urlencoded", Into(post));
    // Both requests are under way together and may finish in either order, so the wait is for
    // both.
    ASSERT_TRUE(RunFramesUntil([&] { return get.response && post.response; }));

    EXPECT_TRUE(get.response->ok) << get.response->error;
    EXPECT_EQ(get.response->status, 200);
    EXPECT_EQ(get.response->body, "hello world");
    EXPECT_EQ(get.thread, std::this_thread::get_id());

    EXPECT_TRUE(post.response->ok) << post.response->error;
    EXPECT_EQ(post.response->body, "POST application/x-www-form-urlencoded|a=1&b=two");
}

TEST_F(HttpTest, FailuresCompleteWithAReason) {
    test::LoopbackServer server;
    Result missing, noFile, slow, badScheme, toFile;
    Http::Get(server.Url("/missing"), Into(missing));
    Http::Get("file://" + (mDir / "absent.gif").string(), Into(noFile));
    // /slow never answers, so only the 0.3 s limit can end this request.
    Http::Get(server.Url("/slow"), Into(slow), 0.3);
    Http::Get("gopher://127.0.0.1/", Into(badScheme));
    Http::Get(server.Url("/to-file"), Into(toFile));  // a redirect may not reach local files
    ASSERT_TRUE(RunFramesUntil([&] {
        return missing.response && noFile.response && slow.response && badScheme.response &&
               toFile.response;
    }));

    // An HTTP error is not a success, yet the status and the body the server sent are still passed
    // on.
    EXPECT_FALSE(missing.response->ok);
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_EQ(missing.response->error, "HTTP status 404");
    EXPECT_EQ(missing.response->body, "no such page");

    for (Result* r : {&noFile, &slow, &badScheme, &toFile}) {
        EXPECT_FALSE(r->response->ok);
        EXPECT_FALSE(r->response->error.empty());
    }
    EXPECT_NE(slow.response->error.find("timed out"), std::string::npos) << slow.response->error;
    // The status is that of the redirect itself, since the file it points to is never fetched.
    EXPECT_EQ(toFile.response->status, 302);
    EXPECT_TRUE(toFile.response->body.empty());
}

TEST_F(HttpTest, WebOnlyRequestsRefuseFileUrlsAndBodiesPastTheirLimit) {
    std::ofstream(mDir / "local.txt", std::ios::binary) << "local";
    test::LoopbackServer server;
    auto request = [](std::string url, size_t maxBytes) {
        HttpRequest r;
        r.url = std::move(url);
        r.webOnly = true;
        r.maxBodyBytes = maxBytes;
        r.connectTimeoutSeconds = 2;
        return r;
    };
    Result file, tooLong, fits;
    Http::Send(request("file://" + (mDir / "local.txt").string(), 0), Into(file));
    Http::Send(request(server.Url("/hello"), 5), Into(tooLong));
    // "hello world" is 11 bytes, so a limit of 11 just fits while 5 is exceeded. The limit itself
    // is allowed, and a body past it is dropped whole, not cut short.
    Http::Send(request(server.Url("/hello"), 11), Into(fits));
    ASSERT_TRUE(RunFramesUntil([&] { return file.response && tooLong.response && fits.response; }));
    EXPECT_FALSE(file.response->ok);
    // The exact wording is left open; the error only has to mention the refused scheme.
    EXPECT_NE(file.response->error.find("file"), std::string::npos) << file.response->error;
    EXPECT_FALSE(tooLong.response->ok);
    EXPECT_EQ(tooLong.response->error, "body larger than 5 bytes");
    EXPECT_TRUE(tooLong.response->body.empty());
    EXPECT_TRUE(fits.response->ok) << fits.response->error;
    EXPECT_EQ(fits.response->body, "hello world");
}

TEST_F(HttpTest, NothingIsFetchedWhileUnreachable) {
    test::LoopbackServer server;
    Device::SetReachable(false);
    Result result;
    Http::Get(server.Url("/hello"), Into(result));
    EXPECT_FALSE(result.response);  // never from inside the request call
    // Update returns how many callbacks it ran. The refusal waits for it like any other response,
    // so callers never get a callback before Get returns.
    EXPECT_EQ(Http::Update(), 1);
    ASSERT_TRUE(result.response);
    EXPECT_FALSE(result.response->ok);
    EXPECT_EQ(result.response->error, "network not reachable");
    // Gives a request sent by mistake time to reach the server before the log is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, CallbackMayStartTheNextRequest) {
    test::LoopbackServer server;
    Result second;
    // The callback runs inside Update, so Post is called while responses are being delivered, and
    // the new request must be accepted and completed by a later frame.
    Http::Get(server.Url("/hello"), [&](const HttpResponse& first) {
        Http::Post(server.Url("/echo"), first.body, "text/plain", Into(second));
    });
    ASSERT_TRUE(RunFramesUntil([&] { return second.response.has_value(); }));
    EXPECT_EQ(second.response->body, "POST text/plain|hello world");
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"GET /hello HTTP/1.1", "POST /echo HTTP/1.1"}));
}

TEST_F(HttpTest, ShutdownAbortsAndDropsPendingCallbacks) {
    test::LoopbackServer server;
    bool called = false;
    Http::Get(
        server.Url("/slow"), [&](const HttpResponse&) { called = true; }, 60);
    // Waits until the server has logged the request, so that Shutdown meets a transfer in progress
    // and not one still queued.
    ASSERT_TRUE(RunFramesUntil([&] { return !server.Requests().empty(); }));
    Http::Shutdown();  // returns without waiting out the 60 s
    EXPECT_EQ(Http::Pending(), 0u);
    // No callback was left behind for a later frame.
    EXPECT_EQ(Http::Update(), 0);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
