#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Http.h"
#include "platform/moregame/MoreGameInfo.h"

namespace engine {
class Transform;
}

namespace slingball {

class QxMoreGameView;

// Limits of every transfer of the promotion service.
struct MoreGameLimits {
    double connectSeconds = 10;
    double transferSeconds = 30;
    size_t maxManifestBytes = 256 * 1024;
    size_t maxGifBytes = 4 * 1024 * 1024;
};

// The promotion service for the maker's other games: fetches "manifest.json" from a web host,
// keeps each promoted game's GIF in the cache folder "QxMoreGame" of the data directory
// (verified by MD5, downloaded again when it differs) and shows a card with one of them. Every
// transfer runs on a worker (engine::Http) and answers in a later frame; failed transfers are
// retried after 8, 16, 32 ... seconds. Transfers are http/https only, with a connection and a
// total time limit and a size limit for the manifest and for each GIF. One per process, on the
// scene object "__qx_moregame__" that survives scene changes; nothing starts it by itself.
class QxMoreGame : public engine::Component {
public:
    enum class MoreGameState { none = 0, fetching = 1, fetchsucceed = 2, fetchfailed = 3 };

    static constexpr std::string_view kObjectName = "__qx_moregame__";
    static constexpr std::string_view kCacheFolder = "QxMoreGame";
    static constexpr std::string_view kDefaultTemplate = "Prefabs/MoreGameTemplate";

    // Limits of every transfer (tests shorten the time limits).
    static inline MoreGameLimits limits;

    MoreGameState mCurrentState = MoreGameState::none;
    std::vector<MoreGameInfo> mMoreGameList;
    int mVerifyIndex = 0;
    int mNextReloadTime = 8;
    std::string mGameID;
    std::string mHost;
    std::string mSystemLanguage;

    // The service, made on first use. None without an engine.
    static QxMoreGame* Instance();
    // The cache folder under the data directory (engine::Application::persistentDataPath).
    static std::filesystem::path CacheFolder();

    // Starts fetching the manifest of `host` for the game `gameID`; only from state none.
    void Fetch(const std::string& gameID, const std::string& host);
    // Some GIF is ready and no card is on screen.
    bool CanShow() const;
    // A card from the template under `parent`, filled with one ready game chosen at random;
    // none when CanShow() is false or the template is missing.
    QxMoreGameView* Show(std::string_view templatePath, engine::Transform* parent);
    QxMoreGameView* Show(engine::Transform* parent);
    // Destroys the card on screen, if any.
    void Hide();

    // Steps run by name after a retry delay.
    void LoadManifest();
    void SyncGif();

    void OnDestroy() override;

private:
    void OnManifest(const engine::HttpResponse& response);
    void VerifyNext();
    void OnGif(size_t index, const engine::HttpResponse& response);
    void RetryLater(std::string_view method);
    // Starts a transfer whose answer reaches `handler` only while this service lives.
    void Request(std::string url, size_t maxBytes,
                 std::function<void(QxMoreGame&, const engine::HttpResponse&)> handler);
    // host + path + "?" + the local date and time: a query that changes every second.
    static std::string Uncached(const std::string& url);
    // Writes a downloaded GIF inside the cache folder (through a temporary file renamed into
    // place); false, with the fault logged, when it cannot.
    static bool WriteCacheFile(const std::string& path, const std::string& bytes);

    static inline engine::Ref<QxMoreGame> sInstance;
};

}  // namespace slingball
