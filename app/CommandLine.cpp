/*
 * Turns argument strings into Options through one table of flags, which the parser and the help
 * text both read, so a plain new flag needs a single entry there. The parser takes an optional
 * command word first, then looks up each argument in the table, fetches the following argument
 * when the flag wants one and lets the flag's `apply` check and store it. Rules that tie several
 * options together are checked after the loop, since flags may come in any order.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "skills/SkillType.h"

namespace slingball {
namespace {

// One row of the flag table. `apply` stores the value and returns false to refuse it, which the
// parser reports as a bad value; for a switch the value passed is an empty string.
struct Flag {
    const char* name;
    const char* argument;  // null for a switch
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;
};

// Accepts the text only if the number uses it up to the end: "12" passes, while "12x", " 12",
// "+12" and the empty string fail, as does a number too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Built on the first call and kept until the program ends, so the parser may hold pointers into
// the table.
const std::vector<Flag>& Flags() {
    // Most entries store and test in one expression: `!(o.logFile = v).empty()` keeps the value
    // and refuses an empty one, while `o.headless = true` yields true, so a switch cannot fail.
    static const std::vector<Flag> flags = {
        {"--headless", nullptr,
         "no window, no audio device, virtual clock (1/60 s a frame; the day starts at 00:00)",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--fixed-step", nullptr,
         "in a window too, exactly 1/60 s of game time a frame (reproducible window runs)",
         [](Options& o, const std::string&) { return o.fixedStep = true; }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) {
             long long n;
             // Zero frames is a valid request; only a negative count is refused.
             if (!ParseNumber(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
        {"--script", "FILE", "scripted input, one JSON object per line",
         [](Options& o, const std::string& v) { return !(o.scriptFile = v).empty(); }},
        {"--autoplay", nullptr, "a built-in player: aims, shoots and presses on through the panels",
         [](Options& o, const std::string&) { return o.autoplay = true; }},
        {"--data-dir", "DIR", "saved state and caches (default: the user's data directory)",
         [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--assets", "DIR", "asset root",
         [](Options& o, const std::string& v) { return !(o.assetsDir = v).empty(); }},
        {"--events", "FILE", "every analytics event as one JSON line",
         [](Options& o, const std::string& v) { return !(o.eventsFile = v).empty(); }},
        {"--log", "FILE", "the engine log lines (recorded even while the log is switched off)",
         [](Options& o, const std::string& v) { return !(o.logFile = v).empty(); }},
        {"--dump-state", "FILE", "at exit, a JSON snapshot of the game state and saved keys",
         [](Options& o, const std::string& v) { return !(o.dumpStateFile = v).empty(); }},
        {"--seed", "N", "reproducible run (all random sources seeded)",
         [](Options& o, const std::string& v) {
             // An unsigned target makes from_chars refuse a minus sign, so "-1" is a bad value and
             // does not wrap to a huge seed.
             unsigned long long n;
             if (!ParseNumber(v, n)) return false;
             o.seed = n;
             return true;
         }},
        {"--frame-times", "FILE",
         "at exit, the time each engine frame took (microseconds, a line each; "
         "\"scene-load\" or \"level-change\" after it marks such frames)",
         [](Options& o, const std::string& v) { return !(o.frameTimesFile = v).empty(); }},
        {"--startup-marks", "FILE",
         "at exit, when the first frame and the first frame of the start scene were presented "
         "(JSON, seconds of the monotonic clock)",
         [](Options& o, const std::string& v) { return !(o.startupMarksFile = v).empty(); }},
        {"--screenshot", "FILE", "PNG of the last frame",
         [](Options& o, const std::string& v) { return !(o.screenshotFile = v).empty(); }},
        {"--lang", "NAME", "device language, e.g. chinese",
         [](Options& o, const std::string& v) { return !(o.language = v).empty(); }},
        {"--scene", "NAME", "open that scene first",
         [](Options& o, const std::string& v) { return !(o.scene = v).empty(); }},
        {"--moregame-host", "URL", "the web host of the \"MoreGame\" scene's promotion manifest",
         [](Options& o, const std::string& v) { return !(o.moreGameHost = v).empty(); }},
        {"--prefs", "FILE", "a JSON object of keys and values stored before start-up",
         [](Options& o, const std::string& v) { return !(o.prefsFile = v).empty(); }},
        {"--now", "TIME", "the local date and time the game sees (ISO 8601)",
         [](Options& o, const std::string& v) { return !(o.now = v).empty(); }},
        {"--level", "NAME", "open the sandbox scene with that layout",
         [](Options& o, const std::string& v) { return !(o.level = v).empty(); }},
        {"--variant", "1|2|3", "the layout variant for --level",
         [](Options& o, const std::string& v) {
             // Parsed into a local first, so `o.variant` is set only by a number from 1 to 3.
             int n;
             if (!ParseNumber(v, n) || n < 1 || n > 3) return false;
             o.variant = n;
             return true;
         }},
        {"--until-level-end", nullptr, "stop a moment after the sub level is finished or failed",
         [](Options& o, const std::string&) { return o.untilLevelEnd = true; }},
        {"--jobs", "N", "prove-levels: plays this many layouts at a time (default: one per core)",
         [](Options& o, const std::string& v) {
             int n;
             if (!ParseNumber(v, n) || n < 1) return false;
             o.jobs = n;
             return true;
         }},
        {"--skill", "NAME[:LEVEL]",
         "with --level: the run owns that skill (level 1 unless given); repeatable",
         [](Options& o, const std::string& v) {
             // Without a colon, find gives npos and substr returns the whole text, so the name is
             // complete and the level stays 1.
             Options::SkillGrant grant{v.substr(0, v.find(':')), 1};
             // An unknown skill is refused here, so it shows up as a bad value on the command line
             // and not later in the run.
             if (!SkillTypeFromName(grant.name)) return false;
             // A colon promises a level: after the name, ":3" gives 3, ":" fails as an empty
             // number, ":0" and ":10" fall outside 1 to 9, and ":3:4" fails because the number
             // stops before the end.
             if (v.find(':') != std::string::npos &&
                 (!ParseNumber(v.substr(v.find(':') + 1), grant.level) || grant.level < 1 ||
                  grant.level > 9))
                 return false;
             // Grants are appended and not merged, so naming a skill twice leaves two entries in
             // the order given.
             o.skills.push_back(grant);
             return true;
         }},
        {"--help", nullptr, "this list",
         [](Options& o, const std::string&) {
             o.command = Options::Command::Help;
             return true;
         }},
    };
    return flags;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options options;
    size_t i = 0;
    // A command word counts only as the first argument. Further on it is looked up as a flag like
    // the rest, and ends up as a name or an unknown argument.
    if (!args.empty() && args[0] == "validate-level") {
        options.command = Options::Command::ValidateLevel;
        i = 1;
    } else if (!args.empty() && args[0] == "validate-assets") {
        options.command = Options::Command::ValidateAssets;
        i = 1;
    } else if (!args.empty() && args[0] == "prove-levels") {
        options.command = Options::Command::ProveLevels;
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h") {
            // Parsing goes on after a help request, so a faulty argument later in the line still
            // returns an error.
            options.command = Options::Command::Help;
            continue;
        }
        // Names must match in full, which also means that "--frames=10" is unknown; the value has
        // to be an argument of its own.
        const Flag* flag = nullptr;
        for (const Flag& f : Flags())
            if (arg == f.name) flag = &f;
        if (!flag) {
            // Bare words are names only for the two commands that take them. The test for a
            // leading "--" keeps a misspelt flag from being taken for a file.
            bool takesNames = options.command == Options::Command::ValidateLevel ||
                              options.command == Options::Command::ProveLevels;
            if (takesNames && arg.rfind("--", 0) != 0) {
                options.files.push_back(arg);
                continue;
            }
            error = "unknown argument '" + arg + "' (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (flag->argument) {
            if (i + 1 >= args.size()) {
                error = std::string(flag->name) + " needs " + flag->argument;
                return std::nullopt;
            }
            // Moving `i` on keeps the loop from reading the value as a flag. The value is taken
            // whatever it looks like, so `--log --seed` logs to a file called "--seed".
            value = args[++i];
        }
        if (!flag->apply(options, value)) {
            error = std::string("bad value '") + value + "' for " + flag->name;
            return std::nullopt;
        }
    }
    // Has to wait for the end of the loop, as --level may follow --skill.
    if (!options.skills.empty() && options.level.empty()) {
        error = "--skill needs --level (the sandbox's run)";
        return std::nullopt;
    }
    // Only validate-level insists on a name; prove-levels passes with an empty list. A help
    // request has replaced the command by now, so `validate-level --help` needs no file.
    if (options.command == Options::Command::ValidateLevel && options.files.empty()) {
        error = "validate-level needs a map FILE";
        return std::nullopt;
    }
    return options;
}

std::string HelpText() {
    std::string text =
        "usage: slingball [flags]                play (in a window unless --headless)\n"
        "       slingball validate-level FILE... check level maps without running them\n"
        "       slingball validate-assets [--assets DIR]  check every shipped asset\n"
        "       slingball prove-levels [NAME...]  the built-in player plays every layout variant\n"
        "\nflags:\n";
    for (const Flag& f : Flags()) {
        std::string left =
            std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : "");
        // Pads the left column to 24 characters: "--frames N" takes 12 with its indent and gets 12
        // blanks. The size test matters because resize would cut off a longer entry.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + f.help + "\n";
    }
    text +=
        "\nscript lines: {\"t\":1.5,\"op\":\"down\",\"x\":540,\"y\":1500} (also move, up; x, y in "
        "pixels of the 1080x1920 canvas),\n  {\"t\":3,\"op\":\"key\",\"key\":\"F3\"}, "
        "{\"t\":4,\"op\":\"click\",\"name\":\"Retry\"} (or \"path\"), background, foreground, "
        "quit,\n  {\"t\":5,\"op\":\"advance-clock\",\"seconds\":3600}; t is real time since "
        "start.\n";
    return text;
}

}  // namespace slingball
