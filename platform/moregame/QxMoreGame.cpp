/*
 * Works as a chain of asynchronous steps: fetch the manifest, hash the GIFs already on disk,
 * download those that are absent or differ, then show cards. Each step's callback starts the next
 * one, and mMoreGameList with its Completed flags carries the progress between them. Callbacks
 * hold a Ref and a list index instead of pointers into the list, and check both before use. A
 * failed transfer enters the chain again by method name after a delay. A card can be shown as soon
 * as one entry is completed, while the others are still loading.
 */
#include "platform/moregame/QxMoreGame.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <system_error>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"
#include "engine/services/RandomSource.h"
#include "platform/moregame/CryptUtils.h"
#include "platform/moregame/MoreGameManifest.h"
#include "platform/moregame/QxMoreGameView.h"

namespace slingball {
namespace {

using engine::Log;

// RetryLater passes these two names to Invoke, so they must stay equal to the strings used in
// OnManifest and OnGif.
const engine::ComponentRegistration<QxMoreGame> kQxMoreGame("QxMoreGame", [](auto& t) {
    t.Method("LoadManifest", &QxMoreGame::LoadManifest);
    t.Method("SyncGif", &QxMoreGame::SyncGif);
});
const engine::RequiredAsset<engine::PrefabAsset> kNeedsCard(QxMoreGame::kDefaultTemplate,
                                                            "QxMoreGame");

// The device language lower-cased; any Chinese becomes "chinese".
std::string LanguageSuffix() {
    std::string language = engine::Device::Language();
    // std::tolower is defined only for values that fit an unsigned char, hence the parameter type:
    // a plain char above 0x7f could arrive negative.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "ChineseSimplified" and "Chinese" both end as "-chinese", while "English" gives "-english".
    if (language.find("chinese") != std::string::npos) language = "chinese";
    return "-" + language;
}

}  // namespace

// Creates the object on the first call and keeps it in sInstance, so later calls return the same
// component. Callers must handle null, which is the answer when no engine is current.
QxMoreGame* QxMoreGame::Instance() {
    if (QxMoreGame* existing = sInstance.Get()) return existing;
    if (!engine::Engine::TryCurrent()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(std::string(kObjectName));
    engine::DontDestroyOnLoad(object);
    QxMoreGame* service = object->AddComponent<QxMoreGame>();
    sInstance = service;
    return service;
}

std::filesystem::path QxMoreGame::CacheFolder() {
    std::filesystem::path data = engine::Application::persistentDataPath;
    if (data.empty()) data = TolvikUtils::persistentDataPath();
    return data / kCacheFolder;
}

void QxMoreGame::OnDestroy() {
    // Destroying some other copy of the component must not make the registered service
    // unreachable.
    if (sInstance.Get() == this) sInstance.Reset();
}

void QxMoreGame::Fetch(const std::string& gameID, const std::string& host) {
    // No step in this file sets the state back to none, so a second Fetch on the same instance is
    // ignored, even with another host. Retries go through LoadManifest, which reuses the host
    // stored here.
    if (mCurrentState != MoreGameState::none) return;
    mCurrentState = MoreGameState::fetching;
    mSystemLanguage = LanguageSuffix();
    mGameID = gameID;
    // File names are appended to mHost directly, so a missing slash is added here: "host/a"
    // becomes "host/a/".
    mHost = host.ends_with("/") ? host : host + "/";
    std::error_code ec;
    std::filesystem::create_directories(CacheFolder(), ec);
    if (ec) Log::Error("moregame: cannot create " + CacheFolder().string() + ": " + ec.message());
    LoadManifest();
}

std::string QxMoreGame::Uncached(const std::string& url) {
    std::time_t now = engine::Time::Now();
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp is 14 digits and a terminator, which fits well within 32 bytes. Two calls in the
    // same second give the same address.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    return url + "?" + stamp;
}

void QxMoreGame::Request(std::string url, size_t maxBytes,
                         std::function<void(QxMoreGame&, const engine::HttpResponse&)> handler) {
    engine::HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = limits.transferSeconds;
    request.connectTimeoutSeconds = limits.connectSeconds;
    request.maxBodyBytes = maxBytes;
    request.webOnly = true;
    // The answer comes in a later frame, when the component may already be destroyed. The Ref then
    // yields null and the handler is not called, so handlers can use the service they receive
    // without a check of their own.
    engine::Ref<QxMoreGame> self(this);
    engine::Http::Send(std::move(request),
                       [self, handler = std::move(handler)](const engine::HttpResponse& response) {
                           if (QxMoreGame* service = self.Get()) handler(*service, response);
                       });
}

// The delay is shared by manifest and GIF failures, and a success does not reset it. After two
// failed manifest requests (8 and 16 seconds), the first failed GIF waits 32 seconds.
void QxMoreGame::RetryLater(std::string_view method) {
    Invoke(method, static_cast<float>(mNextReloadTime));
    mNextReloadTime *= 2;
}

// Starts from an empty list, also when run as a retry, so CanShow is false until a manifest has
// been read.
void QxMoreGame::LoadManifest() {
    mMoreGameList.clear();
    mVerifyIndex = 0;
    Request(Uncached(mHost + "manifest.json"), limits.maxManifestBytes,
            [](QxMoreGame& service, const engine::HttpResponse& response) {
                service.OnManifest(response);
            });
}

void QxMoreGame::OnManifest(const engine::HttpResponse& response) {
    if (!response.ok) {
        Log::Error("moregame manifest获取失败:" + response.error);
        mCurrentState = MoreGameState::fetchfailed;
        RetryLater("LoadManifest");
        return;
    }
    Log::Write("moregame manifest 下载成功:" + response.body);
    MoreGameManifestContext context{mGameID, mSystemLanguage, mHost, CacheFolder()};
    MoreGameManifest manifest = ParseMoreGameManifest(response.body, context);
    // Refused lines are only logged; they do not keep the games that were accepted from being
    // used.
    for (const std::string& line : manifest.refused) Log::Error("moregame: " + line);
    if (!manifest.ok) {
        // Bad data is not retried: the state stays as it is and nothing is shown.
        Log::Error("moregame: " + mHost + "manifest.json: " + manifest.error);
        return;
    }
    mMoreGameList = std::move(manifest.games);
    if (!mMoreGameList.empty()) VerifyNext();
}

// Hashes one existing file per call and continues from the hash callback, so the files are read
// one after another. The index moves on before the hash starts, so the chain advances whatever the
// result. With three games of which the second has no file, it hashes entry 0, then entry 2, then
// calls SyncGif. Absent and differing files both stay not Completed, which is what makes SyncGif
// download them.
void QxMoreGame::VerifyNext() {
    while (mVerifyIndex < static_cast<int>(mMoreGameList.size())) {
        const size_t index = static_cast<size_t>(mVerifyIndex++);
        const std::string path = mMoreGameList[index].GifLocalPath;
        std::error_code ec;
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        engine::Ref<QxMoreGame> self(this);
        CryptUtils::Md5FromFileAsyn(
            path,
            [self, index](std::string digest) {
                QxMoreGame* service = self.Get();
                // The service may be gone, or the list shorter, by the time the digest arrives.
                if (!service || index >= service->mMoreGameList.size()) return;
                MoreGameInfo& info = service->mMoreGameList[index];
                // An empty digest is not accepted as a match, even for an entry whose own hash is
                // empty.
                if (!digest.empty() && digest == info.GifHash)
                    info.Completed = true;
                else
                    Log::Write("moregame: " + info.GifLocalPath +
                               " differs from the manifest's MD5; it is downloaded again");
                service->VerifyNext();
            },
            limits.maxGifBytes);
        return;
    }
    Log::Write("moregame 文件验证完成 开始同步GIF");
    SyncGif();
}

// Searches from the start on each call and requests the first entry that is not Completed. After a
// failure the retry therefore returns to the same GIF, and the entries behind it wait. With flags
// done, open, open it fetches entry 1, then entry 2, and the call after that sets fetchsucceed.
void QxMoreGame::SyncGif() {
    auto next = std::find_if(mMoreGameList.begin(), mMoreGameList.end(),
                             [](const MoreGameInfo& info) { return !info.Completed; });
    if (next == mMoreGameList.end()) {
        mCurrentState = MoreGameState::fetchsucceed;
        Log::Write("moregame GIF 同步完毕!");
        return;
    }
    // The callback gets an index, because an iterator would become invalid if the list were
    // replaced before the answer.
    const size_t index = static_cast<size_t>(next - mMoreGameList.begin());
    Request(Uncached(next->GifHostPath), limits.maxGifBytes,
            [index](QxMoreGame& service, const engine::HttpResponse& response) {
                service.OnGif(index, response);
            });
}

void QxMoreGame::OnGif(size_t index, const engine::HttpResponse& response) {
    if (index >= mMoreGameList.size()) return;
    const MoreGameInfo& info = mMoreGameList[index];
    if (!response.ok) {
        Log::Error("moregame gif获取失败:" + info.GifHostPath + ": " + response.error);
        RetryLater("SyncGif");
        return;
    }
    // A download must match the manifest's hash too: a wrong or damaged file is not kept.
    engine::Ref<QxMoreGame> self(this);
    // The callback takes its own copy of the body: `response` is a reference that may no longer be
    // valid when the hash is ready.
    CryptUtils::Md5FromBytesAsyn(
        response.body, [self, index, body = response.body](std::string digest) {
            QxMoreGame* service = self.Get();
            if (!service || index >= service->mMoreGameList.size()) return;
            MoreGameInfo& game = service->mMoreGameList[index];
            // The comparison comes before the write, so a bad download leaves a file already
            // stored under that name untouched.
            if (digest != game.GifHash) {
                Log::Error("moregame gif获取失败:" + game.GifHostPath + ": MD5 " + digest +
                           " is not the manifest's " + game.GifHash + "; not stored");
                service->RetryLater("SyncGif");
                return;
            }
            if (!WriteCacheFile(game.GifLocalPath, body)) {
                service->RetryLater("SyncGif");
                return;
            }
            // Set only once the file is in place, because Show hands the local path of completed
            // entries to the card.
            game.Completed = true;
            Log::Write("moregame GIF 下载成功:" + game.GifLocalPath);
            service->SyncGif();
        });
}

bool QxMoreGame::WriteCacheFile(const std::string& path, const std::string& bytes) {
    // The name was checked when the manifest was read; this keeps any path that escaped that
    // check from being written outside the folder.
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    // The parent must be the cache folder itself, so a file in a subfolder is refused too.
    // Normalising works on the text alone: "QxMoreGame/../x.gif" becomes "x.gif" beside the folder
    // and fails here.
    if (file.parent_path() != CacheFolder().lexically_normal()) {
        Log::Error("moregame: refused to write " + path + " outside " + CacheFolder().string());
        return false;
    }
    // The bytes go to a neighbouring name first, so an interrupted write does not leave a partial
    // file under the final name. Staying in the same folder keeps the rename simple.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out write errors that buffering would hide, and a stream that failed to
        // open fails here as well. The enclosing block closes the file before it is renamed.
        if (!out.flush()) {
            Log::Error("moregame: cannot write " + part.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) {
        Log::Error("moregame: cannot store " + file.string() + ": " + ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

bool QxMoreGame::CanShow() const {
    if (QxMoreGameView::LastMoreGameView()) return false;
    return std::any_of(mMoreGameList.begin(), mMoreGameList.end(),
                       [](const MoreGameInfo& info) { return info.Completed; });
}

QxMoreGameView* QxMoreGame::Show(std::string_view templatePath, engine::Transform* parent) {
    if (!CanShow()) return nullptr;
    // The pointers refer into mMoreGameList, which does not change during this call.
    std::vector<const MoreGameInfo*> ready;
    for (const MoreGameInfo& info : mMoreGameList)
        if (info.Completed) ready.push_back(&info);
    engine::GameObject* card = TolvikUtils::InstantiateTemplate(templatePath, parent);
    if (!card) {
        Log::Error("moregame: no card template " + std::string(templatePath));
        return nullptr;
    }
    auto* view = card->AddComponent<QxMoreGameView>();
    const auto pick =
        static_cast<size_t>(engine::RandomSource::Range(0, static_cast<int>(ready.size())));
    // CanShow has guaranteed at least one ready entry, so size() - 1 cannot wrap. The clamp keeps
    // the index valid even if Range returned its upper bound: with three entries a 3 becomes 2.
    view->Fill(*ready[std::min(pick, ready.size() - 1)]);
    return view;
}

QxMoreGameView* QxMoreGame::Show(engine::Transform* parent) {
    return Show(kDefaultTemplate, parent);
}

void QxMoreGame::Hide() {
    // The view's OnDestroy clears the last-view reference, after which CanShow can be true again.
    if (QxMoreGameView* view = QxMoreGameView::LastMoreGameView())
        engine::Destroy(view->gameObject());
}

}  // namespace slingball
