/*
 * Plays layouts in child processes of this same program and prints how each run ended. ProveLevels
 * settles the names while an engine is alive, expands them to one run per variant, and hands the
 * list to ProveAll. Its worker threads each draw the next run and call Prove, which spawns a
 * child, waits for it and reads the state dump it wrote. The dumps and data folders share one
 * temporary folder, deleted once the rows are in memory.
 */
#include "app/ProveLevels.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/AssetRoot.h"
#include "app/LayoutCheck.h"
#include "app/ProofTable.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/LevelBuild.h"

extern char** environ;

namespace slingball {
namespace {

namespace fs = std::filesystem;

// A run lasts longer than any countdown (15 s at upgrade level 1) and the slow motion the
// player's touches hold, so a layout that is not finished has failed by then.
constexpr int kProofFrames = 30 * 60;

struct Run {
    std::string layout;
    int variant;
};

// Plays one layout variant in a child process and reads its row from the child's dump.
ProofRow Prove(const Run& run, const fs::path& self, const fs::path& assets,
               unsigned long long seed, const fs::path& work) {
    const std::string tag = run.layout + "_" + std::to_string(run.variant);
    const fs::path dump = work / (tag + ".json");
    // A headless run steps a virtual clock by 1/60 s a frame, so the 1800 frame limit is 30 s of
    // game time and the same seed replays the same run.
    std::vector<std::string> args = {self.string(),  "--headless",
                                     "--autoplay",   "--until-level-end",
                                     "--seed",       std::to_string(seed),
                                     "--assets",     assets.string(),
                                     "--level",      run.layout,
                                     "--variant",    std::to_string(run.variant),
                                     "--frames",     std::to_string(kProofFrames),
                                     "--dump-state", dump.string(),
                                     "--data-dir",   (work / tag).string()};
    // The pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return {.layout = run.layout, .variant = run.variant, .fault = "cannot start the run"};

    nlohmann::json state;
    // The last argument turns parse exceptions off: a broken dump gives a discarded value and a
    // missing one leaves null. ReadProof makes an unfinished row of either.
    if (std::ifstream in(dump); in) state = nlohmann::json::parse(in, nullptr, false);
    ProofRow row = ReadProof(run.layout, run.variant, state);
    // RunGame returns 0 for a lost level too, so a signal or another code means the run itself
    // went wrong. That overrides a finished row, but a fault read from the dump is kept.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        row.finished = false;
        if (row.fault.empty()) row.fault = "the run exited with a fault";
    }
    return row;
}

// Every row, played `jobs` at a time; the rows keep the order of `runs`.
std::vector<ProofRow> ProveAll(const std::vector<Run>& runs, int jobs, const fs::path& assets,
                               unsigned long long seed, const fs::path& work) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::vector<ProofRow> rows(runs.size());
    std::atomic<size_t> next = 0;
    auto worker = [&] {
        // Each index is handed out once, so workers write different rows and need no lock. With
        // six runs and four workers, draws 0 to 5 are played and draws 6 to 9 end one worker each.
        for (size_t i; (i = next++) < runs.size();)
            rows[i] = Prove(runs[i], self, assets, seed, work);
    };
    std::vector<std::jthread> pool;
    for (int j = 0; j < std::min<int>(jobs, static_cast<int>(runs.size())); ++j)
        pool.emplace_back(worker);
    pool.clear();  // joins
    return rows;
}

}  // namespace

int ProveLevels(const Options& options) {
    const fs::path assets = fs::absolute(AssetRoot(options));
    std::vector<std::string> names = options.files;
    {
        // The engine lives for this block only: PresentLayouts and Exists need its asset store,
        // and it is gone before the children start.
        engine::Engine engine({.assetRoot = assets});
        engine::LogCapture capture;  // table faults are validate-assets' to report
        if (names.empty()) names = PresentLayouts();
        for (const std::string& name : names) {
            const std::string path = std::string(LevelBuild::kLayoutFolder) + name;
            if (!engine::Resources::Exists<engine::PrefabAsset>(path)) {
                std::fprintf(stderr,
                             "slingball: prove-levels: no layout '%s' (no map %s under %s)\n",
                             name.c_str(), path.c_str(), assets.string().c_str());
                return 2;
            }
        }
    }
    std::vector<Run> runs;
    for (const std::string& name : names)
        for (int variant : {1, 2, 3}) runs.push_back({name, variant});

    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/slingball-prove-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "slingball: prove-levels: cannot make a work folder in /tmp\n");
        return 2;
    }
    const fs::path work = pattern;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int jobs =
        options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    std::vector<ProofRow> rows = ProveAll(runs, jobs, assets, options.seed.value_or(1), work);
    std::error_code ec;
    // With an error code, a failed cleanup does not throw and the table is still printed.
    fs::remove_all(work, ec);

    std::fputs(FormatProofTable(rows).c_str(), stdout);
    const auto finished =
        std::count_if(rows.begin(), rows.end(), [](const ProofRow& r) { return r.finished; });
    std::printf("prove-levels: %zu layout(s), %zu row(s), %zu finished, %zu not finished\n",
                names.size(), rows.size(), static_cast<size_t>(finished),
                rows.size() - static_cast<size_t>(finished));
    return finished == static_cast<long>(rows.size()) ? 0 : 1;
}

}  // namespace slingball
