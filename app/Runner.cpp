#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/IsoTime.h"
#include "app/Script.h"
#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppEvents.h"
#include "engine/services/Device.h"
#include "engine/services/Http.h"
#include "engine/services/RandomSource.h"
#include "engine/services/RemoteSettings.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr double kHeadlessFrame = 1.0 / 60.0;
// A headless run without --frames or a script that quits stops after this many frames.
constexpr long long kDefaultHeadlessFrames = 600;
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
constexpr const char* kDefaultScene = "GameScene";

fs::path AssetRoot(const Options& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("SLINGBALL_ASSETS")) return env;
    return SLINGBALL_DEFAULT_ASSETS;
}

// The process-wide services a run sets up and takes down.
class Session {
public:
    bool Open(const Options& options, std::string& error) {
        if (!options.logFile.empty()) {
            mLogFile.open(options.logFile, std::ios::trunc);
            if (!mLogFile) {
                error = "cannot write log file " + options.logFile;
                return false;
            }
            mLogSink = Log::AddSink(
                [this](std::string_view line) { mLogFile << line << '\n' << std::flush; }, true);
        }
        if (options.seed) engine::RandomSource::Seed(*options.seed);
        if (!options.language.empty()) engine::Device::SetLanguage(options.language);

        fs::path dataDir = options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir()
                                                   : fs::path(options.dataDir);
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!mPrefs.Open(dataDir / "prefs.db")) {
            error = "cannot open saved state in " + dataDir.string();
            return false;
        }
        engine::PlayerPrefs::Use(&mPrefs);
        if (!options.prefsFile.empty() && mPrefs.ImportFile(options.prefsFile) < 0) {
            error = "cannot read --prefs file " + options.prefsFile;
            return false;
        }
        if (fs::path remote = dataDir / "remote-settings.json"; fs::exists(remote))
            engine::RemoteSettings::LoadFile(remote);
        if (!options.eventsFile.empty() && !engine::Analytics::OpenFile(options.eventsFile)) {
            error = "cannot write events file " + options.eventsFile;
            return false;
        }
        engine::Analytics::SetClock([] {
            return std::pair<long long, double>(engine::Time::frameCount(),
                                                engine::Time::realtimeSinceStartup());
        });
        return true;
    }

    ~Session() {
        engine::Analytics::CloseFile();
        engine::PlayerPrefs::Use(nullptr);
        if (mLogSink) Log::RemoveSink(mLogSink);
    }

    engine::PrefsStore& Prefs() { return mPrefs; }

private:
    std::ofstream mLogFile;
    int mLogSink = 0;
    engine::PrefsStore mPrefs;
};

nlohmann::json SceneSection() {
    nlohmann::json scene = nlohmann::json::object();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    scene["name"] = active ? active->name() : "";
    nlohmann::json roots = nlohmann::json::array();
    if (active)
        for (engine::GameObject* root : active->GetRootGameObjects()) roots.push_back(root->name());
    scene["roots"] = roots;
    return scene;
}

bool WriteDump(const std::string& file, engine::PrefsStore& prefs) {
    nlohmann::json dump = engine::StateDump::Collect();
    dump["prefs"] = prefs.ToJson();
    dump["scene"] = SceneSection();
    std::ofstream out(file, std::ios::trunc);
    out << dump.dump(2) << '\n';
    return static_cast<bool>(out);
}

// Feeds due script ops into the engine before a frame.
class ScriptDriver {
public:
    explicit ScriptDriver(std::vector<ScriptOp> ops) : mOps(std::move(ops)) {}

    void ApplyDue(double now, engine::Engine& engine) {
        while (mNext < mOps.size() && mOps[mNext].t <= now + 1e-9) Apply(mOps[mNext++], engine);
    }

private:
    static engine::Vector2 ToScreen(float x, float y) {
        return {x * kScreenWidth / engine::ProjectSettings::ReferenceWidth(),
                y * kScreenHeight / engine::ProjectSettings::ReferenceHeight()};
    }

    void Apply(const ScriptOp& op, engine::Engine& engine) {
        using Kind = ScriptOp::Kind;
        switch (op.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up: {
                engine::PointerPhase phase = op.kind == Kind::Down   ? engine::PointerPhase::Down
                                             : op.kind == Kind::Move ? engine::PointerPhase::Move
                                                                     : engine::PointerPhase::Up;
                engine::Input::QueuePointer({phase, ToScreen(op.x, op.y), 0});
                break;
            }
            case Kind::Key: {
                engine::KeyCode key = engine::KeyCodeFromName(op.key);
                if (key == engine::KeyCode::None) {
                    Log::Error("script line " + std::to_string(op.line) + ": unknown key '" + op.key + "'");
                    break;
                }
                // A press and its release: down this frame, up the next.
                engine::Input::QueueKey(key, true);
                engine::Input::QueueKey(key, false);
                break;
            }
            case Kind::Click:
                Log::Error("script line " + std::to_string(op.line) +
                           ": click needs the UI event system, which this build lacks");
                break;
            case Kind::Background:
                engine::AppEvents::NotifyFocus(false);
                engine.NotifyApplicationFocus(false);
                engine::AppEvents::NotifyPause(true);
                engine.NotifyApplicationPause(true);
                break;
            case Kind::Foreground:
                engine::AppEvents::NotifyPause(false);
                engine.NotifyApplicationPause(false);
                engine::AppEvents::NotifyFocus(true);
                engine.NotifyApplicationFocus(true);
                break;
            case Kind::Quit:
                engine.RequestQuit();
                break;
            case Kind::AdvanceClock:
                engine::Time::AdvanceWallClock(op.seconds);
                break;
        }
    }

    std::vector<ScriptOp> mOps;
    size_t mNext = 0;
};

}  // namespace

int RunGame(const Options& options) {
    std::vector<ScriptOp> ops;
    if (!options.scriptFile.empty()) {
        std::string error;
        auto loaded = LoadScript(options.scriptFile, error);
        if (!loaded) {
            std::fprintf(stderr, "slingball: %s\n", error.c_str());
            return 2;
        }
        ops = std::move(*loaded);
    }
    std::optional<std::time_t> now;
    if (!options.now.empty() && !(now = ParseIsoTime(options.now))) {
        std::fprintf(stderr, "slingball: bad --now '%s' (expected ISO 8601, e.g. 2026-12-23T10:00:00)\n",
                     options.now.c_str());
        return 2;
    }

    Session session;
    std::string error;
    if (!session.Open(options, error)) {
        std::fprintf(stderr, "slingball: %s\n", error.c_str());
        return 1;
    }

    fs::path assets = AssetRoot(options);
    engine::VirtualClock virtualClock;
    engine::Engine engine({.clock = options.headless ? &virtualClock : nullptr, .assetRoot = assets});
    if (now) engine::Time::PinWallClock(*now);
    engine::ProjectSettings::Load(assets / "ProjectSettings.json");

    if (!options.headless) {
        std::fprintf(stderr, "slingball: the window is not built yet; running headless\n");
    }
    engine::SceneManager::LoadScene(options.scene.empty() ? kDefaultScene : options.scene);

    ScriptDriver script(std::move(ops));
    long long frameLimit = options.frames.value_or(
        options.scriptFile.empty() ? kDefaultHeadlessFrames : std::numeric_limits<long long>::max());
    for (long long frame = 0; frame < frameLimit && !engine.QuitRequested(); ++frame) {
        virtualClock.Advance(kHeadlessFrame);
        script.ApplyDue(virtualClock.Now(), engine);
        engine::Http::Update();
        engine.Tick();
    }

    int code = 0;
    if (!options.screenshotFile.empty()) {
        std::fprintf(stderr, "slingball: --screenshot: this build cannot render yet\n");
        code = 1;
    }
    if (!options.dumpStateFile.empty() && !WriteDump(options.dumpStateFile, session.Prefs())) {
        std::fprintf(stderr, "slingball: cannot write %s\n", options.dumpStateFile.c_str());
        code = 1;
    }
    engine::AppEvents::NotifyQuit();
    engine.Shutdown();
    return code;
}

}  // namespace slingball
