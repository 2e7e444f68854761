#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <vector>

#include "app/AssetRoot.h"
#include "app/Autoplay.h"
#include "app/IsoTime.h"
#include "app/SceneDump.h"
#include "app/Script.h"
#include "app/StartupMarks.h"
#include "app/UiClick.h"
#include "app/UiDump.h"
#include "ball/BallStateDump.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppEvents.h"
#include "engine/services/Device.h"
#include "engine/services/Http.h"
#include "engine/services/RandomSource.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/Screen.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/LevelBuild.h"
#include "game/Sandbox.h"
#include "platform/GameApplication.h"
#include "platform/moregame/MoreGameShowcase.h"
#include "skills/SkillType.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr double kFixedFrame = 1.0 / 60.0;
// A headless run without --frames or a script that quits stops after this many frames.
constexpr long long kDefaultHeadlessFrames = 600;
// The headless output, the size of the window's default drawable.
constexpr int kHeadlessWidth = 540;
constexpr int kHeadlessHeight = 960;
// --until-level-end stops this long (real seconds) after the sub level ended, so that what the
// end sets in motion (the count of the collected coins) has settled.
constexpr double kLevelEndGrace = 0.5;

std::time_t StartOfToday() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The process-wide services a run sets up and takes down: Begin starts them, with the saved
// state opening on a worker thread (a first start builds its file, with disk syncs, while the
// window opens), and Finish waits for the saved state and sets up the rest.
class Session {
public:
    bool Begin(const Options& options, std::string& error) {
        if (!options.logFile.empty()) {
            mLogFile.open(options.logFile, std::ios::trunc);
            if (!mLogFile) {
                error = "cannot write log file " + options.logFile;
                return false;
            }
            mLogSink = Log::AddSink(
                [this](std::string_view line) { mLogFile << line << '\n'
                                                         << std::flush; }, true);
        }
        if (options.seed) engine::RandomSource::Seed(*options.seed);
        if (!options.language.empty()) engine::Device::SetLanguage(options.language);
        if (!options.moreGameHost.empty()) MoreGameShowcase::host = options.moreGameHost;

        fs::path dataDir = options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir()
                                                   : fs::path(options.dataDir);
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        engine::Application::persistentDataPath = dataDir;
        mPrefsFile = dataDir / "prefs.db";
        mPrefsOpening = std::async(std::launch::async, [this] { return mPrefs.Open(mPrefsFile); });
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

    bool Finish(const Options& options, std::string& error) {
        if (!TakePrefs(mPrefsOpening.get(), !options.logFile.empty(), error)) return false;
        engine::PlayerPrefs::Use(&mPrefs);
        if (!options.prefsFile.empty() && mPrefs.ImportFile(options.prefsFile) < 0) {
            error = "cannot read --prefs file " + options.prefsFile;
            return false;
        }
        return true;
    }

    ~Session() {
        engine::Analytics::CloseFile();
        engine::StateDump::RemoveSection(std::string(kSavedStateSection));
        engine::PlayerPrefs::Use(nullptr);
        if (mLogSink) Log::RemoveSink(mLogSink);
    }

    engine::PrefsStore& Prefs() { return mPrefs; }

private:
    static constexpr std::string_view kSavedStateSection = "savedState";

    // A save this version must not use stops the run; a file that cannot be reached leaves the
    // game running in memory, with the warning on standard error (also when the log goes to a
    // file) and in the state dump.
    bool TakePrefs(bool opened, bool logToFile, std::string& error) {
        if (!opened) {
            if (mPrefs.Refused()) {
                error = mPrefs.Warning();
                return false;
            }
            if (logToFile)
                std::fprintf(stderr, "slingball: warning: %s\n", mPrefs.Warning().c_str());
        }
        engine::StateDump::AddSection(std::string(kSavedStateSection), [this] {
            return nlohmann::json{{"inMemory", mPrefs.Path() != mPrefsFile},
                                  {"warning", mPrefs.Warning()}};
        });
        return true;
    }

    std::ofstream mLogFile;
    int mLogSink = 0;
    fs::path mPrefsFile;
    engine::PrefsStore mPrefs;
    // Declared after the store: going first, it waits for an opening still under way.
    std::future<bool> mPrefsOpening;
};

// One engine frame's work, and what the frame held that benchmarks tell apart.
struct FrameTime {
    double micros = 0;
    const char* kind = nullptr;  // "scene-load", "level-change" or none
};

bool WriteFrameTimes(const std::string& file, const std::vector<FrameTime>& frames) {
    std::ofstream out(file, std::ios::trunc);
    for (const FrameTime& frame : frames) {
        out << frame.micros;
        if (frame.kind) out << ' ' << frame.kind;
        out << '\n';
    }
    return static_cast<bool>(out);
}

bool ChangingLevel() {
    engine::GameObject* holder = engine::GameObject::Find("GameScene");
    const GameScene* scene = holder ? holder->GetComponent<GameScene>() : nullptr;
    return scene && scene->IsChangingLevel();
}

bool WriteDump(const std::string& file, engine::PrefsStore& prefs, const Autoplay* autoplay) {
    nlohmann::json dump = engine::StateDump::Collect();
    if (autoplay) dump["autoplay"] = {{"shots", autoplay->Shots()}};
    dump["prefs"] = prefs.ToJson();
    dump["ball"] = BallStateDump::Section();
    dump["scene"] = SceneSection();
    dump["ui"] = UiSection();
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
    // Script positions are pixels of the reference canvas; the output may be any size.
    static engine::Vector2 ToScreen(float x, float y) {
        return {x * engine::Screen::width() / engine::ProjectSettings::ReferenceWidth(),
                y * engine::Screen::height() / engine::ProjectSettings::ReferenceHeight()};
    }

    // Presses the first active, interactable button the op names; a miss is logged with the
    // line, so a script that clicks nothing does not pass unnoticed.
    static void Click(const ScriptOp& op) {
        const bool byName = op.path.empty();
        const std::string& target = byName ? op.name : op.path;
        std::string prefix = "script line " + std::to_string(op.line) + ": click: ";
        engine::GameObject* button = FindClickable(target);
        if (!button) {
            Log::Error(prefix + "no active, interactable button " + (byName ? "named" : "at") +
                       " '" + target + "'");
            return;
        }
        if (std::string why; !slingball::Click(*button, why)) Log::Error(prefix + why);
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
                    Log::Error("script line " + std::to_string(op.line) + ": unknown key '" +
                               op.key + "'");
                    break;
                }
                // A press and its release: down this frame, up the next.
                engine::Input::QueueKey(key, true);
                engine::Input::QueueKey(key, false);
                break;
            }
            case Kind::Click:
                Click(op);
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

// Why the start cannot show what the options ask for (a missing scene or level), or empty.
std::string MissingStartContent(const Options& options, const fs::path& assets) {
    if (!options.scene.empty() && !engine::SceneManager::Exists(options.scene))
        return "no scene '" + options.scene + "' (no " + engine::SceneFile(options.scene).string() +
               ")";
    if (!options.level.empty()) {
        std::string path = std::string(LevelBuild::kLayoutFolder) + options.level;
        if (!engine::Resources::Exists<engine::PrefabAsset>(path))
            return "no level '" + options.level + "' (no map " + path + " under " +
                   assets.string() + ")";
    }
    return "";
}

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
        std::fprintf(stderr,
                     "slingball: bad --now '%s' (expected ISO 8601, e.g. 2026-12-23T10:00:00)\n",
                     options.now.c_str());
        return 2;
    }

    fs::path assets = AssetRoot(options);
    if (std::error_code ec; !fs::is_directory(assets, ec)) {
        std::fprintf(stderr, "slingball: no asset folder at %s\n", assets.string().c_str());
        return 1;
    }

    Session session;
    std::string error;
    if (!session.Begin(options, error)) {
        std::fprintf(stderr, "slingball: %s\n", error.c_str());
        return 1;
    }

    engine::VirtualClock virtualClock;
    engine::RealClock realClock;
    // Headless runs, and window runs that ask for it, step the virtual clock by exactly one
    // frame, so a seed and a script give the same run (and the same pictures) every time.
    const bool fixedStep = options.headless || options.fixedStep;
    engine::Clock& clock = fixedStep ? static_cast<engine::Clock&>(virtualClock) : realClock;
    engine::Engine engine({.clock = &clock, .assetRoot = assets});
    // A fixed-step run is reproducible: without --now its wall clock starts at today's local
    // midnight and advances with the virtual clock, so runs on one day see the same times.
    if (!now && fixedStep) now = StartOfToday();
    if (now) engine::Time::PinWallClock(*now);
    engine::ProjectSettings::Load(assets / "ProjectSettings.json");
    if (std::string missing = MissingStartContent(options, assets); !missing.empty()) {
        std::fprintf(stderr, "slingball: %s\n", missing.c_str());
        return 1;
    }

    std::unique_ptr<engine::SdlWindow> window;
    if (options.headless) {
        // Offscreen pixels only when a screenshot is wanted: software drawing is slow.
        std::unique_ptr<engine::RenderBackend> backend;
        if (!options.screenshotFile.empty())
            backend = engine::SdlRenderBackend::CreateOffscreen(kHeadlessWidth, kHeadlessHeight);
        if (!backend) {
            backend = std::make_unique<engine::NullRenderBackend>(kHeadlessWidth, kHeadlessHeight);
            // Nobody sees these frames: the game runs the same without building their geometry.
            engine::RenderSystem::Get().SetBuildsGeometry(false);
        }
        engine::RenderSystem::Get().SetBackend(std::move(backend));
        engine::Screen::SetSize(kHeadlessWidth, kHeadlessHeight);
    } else {
        std::string windowError;
        window = engine::SdlWindow::Open({}, windowError);
        if (!window) {
            std::fprintf(stderr, "slingball: cannot open a window (%s); try --headless\n",
                         windowError.c_str());
            return 1;
        }
        window->onFocusChanged = [&engine](bool focused) {
            engine::AppEvents::NotifyFocus(focused);
            engine.NotifyApplicationFocus(focused);
        };
        window->onMinimizedChanged = [&engine](bool minimized) {
            engine::AppEvents::NotifyPause(minimized);
            engine.NotifyApplicationPause(minimized);
        };
        window->onResized = [](int width, int height) { engine::Screen::SetSize(width, height); };
        engine::RenderSystem::Get().SetBackend(window->CreateRenderBackend());
        engine::Screen::SetSize(window->OutputWidth(), window->OutputHeight());
        if (!options.screenshotFile.empty()) engine::RenderSystem::Get().SetRetainFrames(true);
        // Probing the device takes tens of milliseconds; the first frames need no sound.
        engine::AudioSystem::UseSdlMixer(engine::AudioSystem::DeviceOpening::InBackground);
    }

    if (!session.Finish(options, error)) {
        std::fprintf(stderr, "slingball: %s\n", error.c_str());
        return 1;
    }

    // A scene or level named on the command line is a designer's run: it opens at once, without
    // the loading screen the game starts through.
    std::string directScene = options.scene;
    if (!options.level.empty()) {
        directScene = std::string(Sandbox::kSceneName);
        Sandbox::LayoutName = options.level;
    }
    if (options.variant) Sandbox::Variant = static_cast<DifficultyType>(*options.variant);
    for (const Options::SkillGrant& grant : options.skills)
        Sandbox::Skills.emplace_back(*SkillTypeFromName(grant.name), grant.level);
    StartupMarks startupMarks(directScene.empty() ? GameApplication::StartupScene : directScene);
    if (!directScene.empty()) GameApplication::StartupScene.clear();
    StartGame();
    if (!directScene.empty()) engine::SceneManager::LoadScene(directScene);

    ScriptDriver script(std::move(ops));
    std::optional<Autoplay> autoplay;
    if (options.autoplay) autoplay.emplace();
    long long frameLimit = options.frames.value_or(options.headless && options.scriptFile.empty()
                                                       ? kDefaultHeadlessFrames
                                                       : std::numeric_limits<long long>::max());
    // The engine's work of each frame (without the player's and the wait for the next frame),
    // for benchmarks: frames that load a scene or run a sliding level change are marked.
    const bool timeFrames = !options.frameTimesFile.empty();
    std::vector<FrameTime> frameTimes;
    bool sceneLoaded = false;
    engine::EventHandle loadWatch;
    if (timeFrames)
        loadWatch = engine::SceneManager::sceneLoaded().Add(
            [&sceneLoaded](engine::Scene*, engine::LoadSceneMode) { sceneLoaded = true; });
    std::optional<double> levelEnd;
    for (long long frame = 0; frame < frameLimit && !engine.QuitRequested(); ++frame) {
        if (options.untilLevelEnd) {
            const GameManager* gm = GameManager::Instance();
            if (!levelEnd && gm && (gm->mIsLevelFinish || gm->mIsLevelFail)) levelEnd = clock.Now();
            if (levelEnd && clock.Now() - *levelEnd >= kLevelEndGrace) break;
        }
        if (window) window->PollEvents();
        if (fixedStep) virtualClock.Advance(kFixedFrame);
        script.ApplyDue(clock.Now(), engine);
        if (autoplay) autoplay->BeforeFrame(clock.Now());
        engine::Http::Update();
        const bool changingBefore = timeFrames && ChangingLevel();
        sceneLoaded = false;
        const auto frameStart = std::chrono::steady_clock::now();
        engine.Tick();
        if (timeFrames) {
            const double micros = std::chrono::duration<double, std::micro>(
                                      std::chrono::steady_clock::now() - frameStart)
                                      .count();
            frameTimes.push_back({micros, sceneLoaded                         ? "scene-load"
                                          : changingBefore || ChangingLevel() ? "level-change"
                                                                              : nullptr});
        }
        if (const engine::Scene* active = engine::SceneManager::GetActiveScene())
            startupMarks.FramePresented(active->name());
        if (window)
            window->PaceFrame(engine::Application::targetFrameRate > 0
                                  ? engine::Application::targetFrameRate
                                  : engine::ProjectSettings::FrameRate());
    }

    int code = 0;
    if (!options.screenshotFile.empty() &&
        !engine::RenderSystem::Get().Screenshot(options.screenshotFile)) {
        std::fprintf(stderr, "slingball: cannot write the screenshot %s\n",
                     options.screenshotFile.c_str());
        code = 1;
    }
    if (timeFrames) engine::SceneManager::sceneLoaded().Remove(loadWatch);
    if (timeFrames && !WriteFrameTimes(options.frameTimesFile, frameTimes)) {
        std::fprintf(stderr, "slingball: cannot write %s\n", options.frameTimesFile.c_str());
        code = 1;
    }
    if (!options.startupMarksFile.empty() && !startupMarks.Write(options.startupMarksFile)) {
        std::fprintf(stderr, "slingball: cannot write %s\n", options.startupMarksFile.c_str());
        code = 1;
    }
    if (!options.dumpStateFile.empty() &&
        !WriteDump(options.dumpStateFile, session.Prefs(), autoplay ? &*autoplay : nullptr)) {
        std::fprintf(stderr, "slingball: cannot write %s\n", options.dumpStateFile.c_str());
        code = 1;
    }
    engine::AppEvents::NotifyQuit();
    engine.Shutdown();
    // The audio device closes before the window: one still opening is waited for before SDL's
    // video goes.
    if (window) engine::AudioSystem::UseSilent();
    return code;
}

}  // namespace slingball
