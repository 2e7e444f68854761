/*
 * Reads the config tables strictly and reports what is wrong with them as lines of text.
 * ValidateTables builds a Validator, whose Run first loads each table into a Sheet, checking
 * record shapes, keys and value kinds on the way. Only then do the checks that compare tables run,
 * since they look up rows in sheets that must all be loaded. Problems are appended to the caller's
 * list and do not stop the run. A table whose asset is missing is reported once, and the later
 * checks mostly test `present` so as not to report each reference to it again.
 */
#include "config/TableValidator.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "config/ChestItemTemplate.h"
#include "config/ConfigManager.h"
#include "config/DailyTemplate.h"
#include "config/FieldParse.h"
#include "config/ItemSkillTemplate.h"
#include "config/ItemTemplate.h"
#include "config/LevelTemplate.h"
#include "config/LifeTimeTemplate.h"
#include "config/MessageTemplate.h"
#include "config/RealLevelTemplate.h"
#include "config/RequiredKeys.h"
#include "config/SkillTemplate.h"
#include "config/SlowTimeTemplate.h"
#include "config/SoundTemplate.h"
#include "config/StringTemplate.h"
#include "config/VideoTemplate.h"

namespace slingball {
namespace {

// A value shown in a problem line: quoted, with line breaks made visible.
std::string Quote(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The cast matters where char is signed: bytes of UTF-8 text above 0x7F would be negative there,
// count as below 0x20 and make a non-ASCII key look bad.
bool IsBadKeyChar(char c) {
    return FieldParse::IsWhiteSpace(c) || static_cast<unsigned char>(c) < 0x20;
}

// The "{0}", "{1:00}" placeholders of a text, as written.
std::multiset<std::string> Placeholders(std::string_view text) {
    // A multiset ignores order but keeps repeats: "{0} of {1}" matches "{1} / {0}", while "{0}
    // {0}" does not match "{0}".
    std::multiset<std::string> found;
    // The search goes on just behind the opening brace, not behind the closing one. In "{{0}" the
    // first brace yields the inner text "{0", which is no placeholder, and the second still yields
    // "{0}".
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        size_t close = text.find('}', at);
        // With no closing brace after this point, no later opening brace can have one either.
        if (close == std::string_view::npos) break;
        std::string_view inner = text.substr(at + 1, close - at - 1);
        if (!inner.empty() && inner[0] >= '0' && inner[0] <= '9')
            found.emplace(text.substr(at, close - at + 1));
    }
    return found;
}

// One table asset, read strictly. Views point into `text`, which never moves.
struct Sheet {
    // `number` is the record's position in the text, counted from 1. It can be larger than the
    // position in `rows` plus one, because empty and repeated records are not kept.
    struct Row {
        size_t number = 0;
        std::vector<std::string_view> fields;
    };

    std::string name;
    std::string file;
    bool present = false;
    // The fields, the keys of `index` and the keys passed around as views all point in here, so it
    // must not change once the records are split.
    std::string text;
    std::vector<std::string_view> columns;  // "key" first
    // Runs parallel to `columns`: the same position gives a column's name, its kind and its field
    // in a full row.
    std::vector<FieldKind> kinds;
    std::vector<Row> rows;  // the first record of every key, in text order
    // Maps a key to a position in `rows`. Positions stay right while `rows` grows, where pointers
    // to its elements would not.
    std::unordered_map<std::string_view, size_t> index;

    // Null when the key is unknown. The pointer holds as long as no row is added, which is the
    // case once Read has finished with the sheet.
    const Row* Find(std::string_view key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &rows[it->second];
    }
    bool Has(std::string_view key) const { return index.contains(key); }
    // The field of `column`, or "" when the record is short.
    std::string_view Get(const Row& row, std::string_view column) const {
        // A column name that the table does not have gives the same empty view as a short record,
        // so a misspelt name in a check shows up as an empty value, not as an error.
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c] == column)
                return c < row.fields.size() ? row.fields[c] : std::string_view();
        return {};
    }
    // A value that is not an integer was already reported by CheckValue during Read; what it
    // counts as here is decided by FieldParse::Int.
    int32_t Int(const Row& row, std::string_view column) const {
        return FieldParse::Int(Get(row, column));
    }
    float Float(const Row& row, std::string_view column) const {
        return FieldParse::Float(Get(row, column));
    }
};

// Holds the state of a single pass. Run is meant to be called once: a second call would append the
// sheets again, while SheetOf would go on finding the first ones.
class Validator {
public:
    Validator(std::vector<std::string>& problems, std::filesystem::path assetRoot,
              const std::vector<RequiredKey>& moreKeys)
        : mProblems(problems), mAssetRoot(std::move(assetRoot)), mMoreKeys(moreKeys) {}

    void Run(std::vector<std::pair<std::string, size_t>>& rowCounts) {
        Read<ChestItemTemplate>(ChestItemTemplate::kAssetName);
        Read<DailyTemplate>(DailyTemplate::kAssetName);
        Read<ItemSkillTemplate>(ItemSkillTemplate::kAssetName);
        Read<ItemTemplate>(ItemTemplate::kAssetName);
        Read<LevelTemplate>(LevelTemplate::kAssetName);
        Read<LifeTimeTemplate>(LifeTimeTemplate::kAssetName);
        Read<MessageTemplate>(MessageTemplate::kAssetName);
        Read<RealLevelTemplate>(RealLevelTemplate::kAssetName);
        Read<SkillTemplate>(SkillTemplate::kAssetName);
        Read<SlowTimeTemplate>(SlowTimeTemplate::kAssetName);
        Read<SoundTemplate>(SoundTemplate::kAssetName);
        Read<StringTemplate>(StringTemplate::kAssetName);
        Read<StringTemplate>(ConfigManager::kChineseStringTable);
        Read<VideoTemplate>(VideoTemplate::kAssetName);
        // Counts the kept rows, so repeated and empty records are left out, and a missing table
        // appears with 0.
        for (const auto& sheet : mSheets) rowCounts.emplace_back(sheet->name, sheet->rows.size());

        CheckStringTables();
        CheckStringReferences();
        // These keys are looked up by table name, so this too has to wait until the sheets are
        // loaded.
        for (const RequiredKey& required : RequiredKeys()) CheckRequiredKey(required);
        for (const RequiredKey& required : mMoreKeys) CheckRequiredKey(required);
        CheckLevels();
        CheckSkins();
        CheckSkills();
        CheckUpgrades(SheetOf(LifeTimeTemplate::kAssetName));
        CheckUpgrades(SheetOf(SlowTimeTemplate::kAssetName));
        CheckSounds();
    }

private:
    // Gives lines of the form "file: where: what", where `where` is a key, "record N" or "asset"
    // for the table as a whole.
    void Problem(const Sheet& sheet, std::string_view where, const std::string& what) {
        mProblems.push_back(sheet.file + ": " + std::string(where) + ": " + what);
    }

    const Sheet& SheetOf(std::string_view name) const {
        for (const auto& sheet : mSheets)
            if (sheet->name == name) return *sheet;
        // An unknown name gets this shared empty sheet instead of a null, so callers can loop over
        // its rows and find none. Its empty name and false `present` tell it apart from a loaded
        // table.
        static const Sheet none;
        return none;
    }

    // T supplies the columns and `assetName` the asset. They are separate because the English and
    // the Chinese string table share the columns of StringTemplate.
    template <class T>
    void Read(std::string_view assetName) {
        auto owned = std::make_unique<Sheet>();
        Sheet& sheet = *owned;
        // Stored before anything can fail, so a missing asset still has a named sheet with
        // `present` false. Moving the pointer leaves the Sheet where it is, and `sheet` stays
        // valid.
        mSheets.push_back(std::move(owned));
        sheet.name = std::string(assetName);
        sheet.file = std::string(ConfigManager::kTableFolder) + sheet.name + ".txt";
        // The key is not among the columns of T as used here, so it is put in front to make column
        // positions match field positions.
        sheet.columns.push_back("key");
        sheet.kinds.push_back(FieldKind::Text);
        for (const auto& column : T::Columns()) {
            sheet.columns.push_back(column.name);
            sheet.kinds.push_back(column.kind);
        }
        std::optional<std::string> text = ConfigManager::TryGetConfigText(assetName);
        if (!text) {
            Problem(sheet, "asset", "the table asset is missing");
            return;
        }
        sheet.present = true;
        sheet.text = std::move(*text);
        if (sheet.text.empty()) Problem(sheet, "asset", "the table is empty");

        // Split only after the text has reached its final place. Views taken from the local string
        // could dangle after the move, since short strings are stored inside the string object
        // itself.
        auto records = FieldParse::SplitRecords(sheet.text);
        for (size_t i = 0; i < records.size(); ++i) {
            auto& fields = records[i];
            size_t number = i + 1;
            std::string record = "record " + std::to_string(number);
            if (fields.size() == 1 && fields[0].empty()) {
                Problem(sheet, record, "the record is empty (a separator too many?)");
                // Skipped before indexing, so that an empty record is not also reported for an
                // empty key.
                continue;
            }
            std::string_view key = fields[0];
            std::string where = key.empty() ? record : std::string(key);
            // A wrong field count does not drop the row. It is still indexed, so that references
            // to its key are found, and Get answers "" for the fields it lacks.
            if (fields.size() != sheet.columns.size())
                Problem(sheet, where,
                        std::to_string(fields.size()) + " fields where " +
                            std::to_string(sheet.columns.size()) + " are expected");
            if (key.empty()) {
                Problem(sheet, record, "the key is empty");
            } else {
                for (char c : key) {
                    if (IsBadKeyChar(c)) {
                        Problem(sheet, record,
                                "the key " + Quote(key) + " holds white space or a line break");
                        break;
                    }
                }
            }
            // The first record of a key wins. With the keys a, b, a the third gives "record 3
            // repeats the key of record 1" and is dropped before its values are checked. An empty
            // key takes part too, so a second one counts as a repeat.
            if (sheet.index.contains(key)) {
                Problem(sheet, where,
                        record + " repeats the key of record " +
                            std::to_string(sheet.rows[sheet.index[key]].number));
                continue;
            }
            // Starts at 1 because the key was checked above, and stops at the shorter of the two
            // lists, so surplus fields have no kind to be checked against.
            for (size_t c = 1; c < fields.size() && c < sheet.columns.size(); ++c)
                CheckValue(sheet, where, c, fields[c]);
            // `rows.size()` is the position the row takes in the next statement, so these two
            // lines must keep their order. `key` views the text, not the vector, and survives the
            // move of `fields`.
            sheet.index.emplace(key, sheet.rows.size());
            sheet.rows.push_back({number, std::move(fields)});
        }
    }

    // `c` must be a valid position in `columns`. The parsed values are thrown away; only whether
    // parsing succeeds counts here.
    void CheckValue(const Sheet& sheet, const std::string& where, size_t c,
                    std::string_view value) {
        std::string column = "column \"" + std::string(sheet.columns[c]) + "\": ";
        int32_t i;
        float f;
        bool b;
        switch (sheet.kinds[c]) {
            case FieldKind::Int:
                if (!FieldParse::TryInt(value, i))
                    Problem(sheet, where, column + Quote(value) + " is not an integer");
                break;
            case FieldKind::Float:
                if (!FieldParse::TryFloat(value, f))
                    Problem(sheet, where, column + Quote(value) + " is not a number");
                break;
            case FieldKind::Bool:
                if (!FieldParse::TryBool(value, b))
                    Problem(sheet, where, column + Quote(value) + " is not True or False");
                break;
            case FieldKind::Text:
            case FieldKind::StringRefList:
            case FieldKind::Unused:
                // Reference lists get only this test for now, because the string tables may not be
                // loaded yet; CheckStringReferences looks up their items later.
                if (HasLineBreak(value))
                    Problem(sheet, where,
                            column + Quote(value) + " holds a line break (texts write \"/n\")");
                break;
        }
    }

    // Both string tables hold the same keys, and each text the same placeholders in both.
    void CheckStringTables() {
        const Sheet& english = SheetOf(StringTemplate::kAssetName);
        const Sheet& chinese = SheetOf(ConfigManager::kChineseStringTable);
        // With one table missing, each key of the other would be reported, burying the one message
        // that matters.
        if (!english.present || !chinese.present) return;
        // `fields[0]` exists in all kept rows, as Read itself takes the key from there. The other
        // checks rely on this as well.
        for (const auto& row : english.rows) {
            const auto* other = chinese.Find(row.fields[0]);
            if (!other) {
                Problem(chinese, row.fields[0], "missing; the English string table has it");
                continue;
            }
            if (Placeholders(english.Get(row, "text")) != Placeholders(chinese.Get(*other, "text")))
                Problem(chinese, row.fields[0], "the placeholders differ from the English text");
        }
        // Only the keys need checking in this direction, because the loop above has compared the
        // placeholders of the shared ones.
        for (const auto& row : chinese.rows)
            if (!english.Has(row.fields[0]))
                Problem(english, row.fields[0], "missing; the Chinese string table has it");
    }

    void CheckStringReferences() {
        const Sheet& english = SheetOf(StringTemplate::kAssetName);
        const Sheet& chinese = SheetOf(ConfigManager::kChineseStringTable);
        for (const auto& sheet : mSheets) {
            for (size_t c = 1; c < sheet->columns.size(); ++c) {
                // The column kind alone selects what is checked, so a column declared as
                // StringRefList in any loaded table is covered without a change here.
                if (sheet->kinds[c] != FieldKind::StringRefList) continue;
                for (const auto& row : sheet->rows) {
                    if (c >= row.fields.size()) continue;
                    for (std::string_view item : FieldParse::ListItems(row.fields[c])) {
                        // The two tables are tested separately, so a key absent from both gives
                        // two lines, each naming the table that lacks it.
                        for (const Sheet* strings : {&english, &chinese}) {
                            if (strings->present && !strings->Has(item))
                                Problem(*sheet, row.fields[0],
                                        "column \"" + std::string(sheet->columns[c]) +
                                            "\": the string key " + Quote(item) + " is not in " +
                                            strings->name);
                        }
                    }
                }
            }
        }
    }

    void CheckRequiredKey(const RequiredKey& required) {
        std::vector<const Sheet*> targets = {&SheetOf(required.table)};
        // An empty name means SheetOf found no such table, so the requirement itself is wrong. A
        // known table with a missing asset has a name and is passed over further down.
        if (targets.front()->name.empty()) {
            mProblems.push_back("config/RequiredKeys.cpp: " + required.key +
                                ": no table is named " + std::string(required.table));
            return;
        }
        // Code that asks for a string names the English table only, but the key has to exist in
        // both languages.
        if (required.table == StringTemplate::kAssetName)
            targets.push_back(&SheetOf(ConfigManager::kChineseStringTable));
        for (const Sheet* sheet : targets) {
            if (!sheet->present || sheet->Has(required.key)) continue;
            Problem(*sheet, required.key, "missing; asked for by " + std::string(required.askedBy));
        }
    }

    // Every authored level names a listed layout; the endless mode finds every group filled.
    void CheckLevels() {
        const Sheet& levels = SheetOf(LevelTemplate::kAssetName);
        const Sheet& layouts = SheetOf(RealLevelTemplate::kAssetName);
        if (layouts.present) {
            for (const auto& row : levels.rows) {
                std::string_view layout = levels.Get(row, "realLevel");
                if (!layouts.Has(layout))
                    Problem(levels, row.fields[0],
                            "the layout " + Quote(layout) + " is not listed in RealLevelTemplate");
            }
        }
        if (!layouts.present) return;
        // The position is the group number itself, with 0 left for bonus layouts; the range check
        // below therefore also guards the array access.
        size_t counts[4] = {0, 0, 0, 0};  // bonus, group 1, 2, 3
        for (const auto& row : layouts.rows) {
            // The word may stand anywhere in the key. Such a layout counts as bonus whatever its
            // "Difficult" says, and that value is not checked.
            if (row.fields[0].find("chestlevel") != std::string_view::npos) {
                ++counts[0];
                continue;
            }
            int32_t group = layouts.Int(row, "Difficult");
            if (group < 1 || group > 3) {
                Problem(layouts, row.fields[0], "the difficulty group must be 1, 2 or 3");
                continue;
            }
            ++counts[group];
        }
        const char* names[4] = {"bonus layouts (\"chestlevel\")", "layouts of group 1",
                                "layouts of group 2", "layouts of group 3"};
        // A table that is present but has no rows gives all four messages.
        for (int i = 0; i < 4; ++i)
            if (counts[i] == 0)
                Problem(layouts, "asset",
                        std::string("no ") + names[i] + "; the endless mode needs some");
    }

    // Store skins, chest items and wardrobe balls.
    void CheckSkins() {
        const Sheet& items = SheetOf(ItemSkillTemplate::kAssetName);
        const Sheet& skills = SheetOf(SkillTemplate::kAssetName);
        for (const auto& row : items.rows) {
            std::string_view key = row.fields[0];
            int32_t lock = items.Int(row, "LockType");
            if (lock < 0 || lock > 4) Problem(items, key, "the lock kind must be 0 to 4");
            std::string_view type = items.Get(row, "itemType");
            // The type is tested first because the expected key is built from it: "ball" with item
            // number 12 must have the key "ball12". The key "ball07" with number 7 fails, since
            // the number is written without leading zeros.
            if (type != "ball" && type != "trail") {
                Problem(items, key, "the item type must be \"ball\" or \"trail\"");
            } else if (key != std::string(type) + std::to_string(items.Int(row, "itemNo"))) {
                Problem(items, key, "the key must be the item type followed by the item number");
            }
            if (type == "ball" && items.Float(row, "speed") <= 0.0f)
                Problem(items, key, "a ball skin needs a positive speed");
            if (items.Float(row, "linerDrag") < 0.0f)
                Problem(items, key, "the linear drag cannot be negative");
            if (items.Get(row, "name").empty())
                Problem(items, key, "the skin object name is empty");
            std::vector<std::string_view> granted = FieldParse::ListItems(items.Get(row, "skill"));
            // A surplus skill is still looked up below, so a list of three can give this message
            // and one about an unknown name.
            if (granted.size() > 2) Problem(items, key, "a skin grants at most two skills");
            for (std::string_view skill : FieldParse::ListItems(items.Get(row, "skill")))
                if (skills.present && !skills.Has(skill))
                    Problem(items, key, "the skill " + Quote(skill) + " is not in SkillTemplate");
        }

        const Sheet& chest = SheetOf(ChestItemTemplate::kAssetName);
        for (size_t i = 0; i < chest.rows.size(); ++i) {
            const auto& row = chest.rows[i];
            // `i` counts kept rows from 0, unlike the record numbers. With the keys 0, 1, 3 the
            // third is told it must be 2, and after such a gap the rows behind it are reported
            // too.
            if (row.fields[0] != std::to_string(i))
                Problem(chest, row.fields[0],
                        "the key must be the row number " + std::to_string(i));
            std::string_view itemKey = chest.Get(row, "itemKey");
            const auto* item = items.Find(itemKey);
            if (!item) {
                // Without the item table nothing can be said about the reference, so the row
                // passes in silence.
                if (items.present)
                    Problem(chest, row.fields[0],
                            "the item " + Quote(itemKey) + " is not in ItemSkillTemplate");
            } else if (items.Int(*item, "LockType") != 4) {
                Problem(chest, row.fields[0],
                        "the item " + Quote(itemKey) + " is not a chest skin (lock kind 4)");
            }
        }

        const Sheet& wardrobe = SheetOf(ItemTemplate::kAssetName);
        for (const auto& row : wardrobe.rows) {
            std::string_view key = row.fields[0];
            size_t colon = key.find(':');
            int32_t number = 0;
            // The test for a missing colon must come first: npos + 1 wraps to 0, so the whole key
            // would be parsed and a plain "12" would pass.
            if (colon == std::string_view::npos ||
                !FieldParse::TryInt(key.substr(colon + 1), number) || number < 1)
                Problem(wardrobe, key, "the key must be a prefix, \":\" and the ball number");
            // Wardrobe rows use other lock numbers than the skins above. Only 2 and 7 bring a
            // further condition; other values pass unchecked.
            int32_t lock = wardrobe.Int(row, "LockType");
            if (lock == 2 && wardrobe.Int(row, "coin") <= 0)
                Problem(wardrobe, key, "a coin lock needs a positive price");
            if (lock == 7 && wardrobe.Int(row, "getfree") <= 0)
                Problem(wardrobe, key, "a video lock needs a positive video count");
        }
    }

    void CheckSkills() {
        const Sheet& skills = SheetOf(SkillTemplate::kAssetName);
        for (const auto& row : skills.rows) {
            int32_t maxLevel = skills.Int(row, "maxLevel");
            // A record too short to hold this column is judged by what an empty field reads as.
            if (maxLevel < 1 || maxLevel > 4)
                Problem(skills, row.fields[0], "the maximum level must be 1 to 4");
            if (skills.Int(row, "level") < 0)
                Problem(skills, row.fields[0], "the unlock level cannot be negative");
        }
    }

    // Upgrade rows: prices not negative, seconds positive and never falling from level to level.
    void CheckUpgrades(const Sheet& upgrade) {
        // Starting at 0 means that the first level cannot count as falling unless its seconds are
        // negative.
        float previous = 0.0f;
        for (int level = 1;; ++level) {
            // Levels are looked up as "1", "2" and so on until one is not found, so the order of
            // the rows in the text does not matter and the number of levels is written nowhere.
            const auto* row = upgrade.Find(std::to_string(level));
            if (!row) break;
            std::string key = std::to_string(level);
            if (upgrade.Int(*row, "coin") < 0)
                Problem(upgrade, key, "the price cannot be negative");
            float seconds = upgrade.Float(*row, "property");
            if (seconds <= 0.0f) Problem(upgrade, key, "the seconds must be positive");
            if (seconds < previous)
                Problem(upgrade, key, "the seconds fall below those of the level before");
            // Each level is compared with its direct predecessor, not with the highest so far: 5,
            // 7, 6, 6.5 reports only the third. Equal seconds pass.
            previous = seconds;
        }
    }

    // Whether the clip's file is there; without an asset root (tables checked on their own)
    // there is nothing to look in.
    bool ClipExists(const std::string& clip) const {
        // Answering true makes CheckSounds skip the file test, while its tests of the path, volume
        // and delay still apply.
        if (mAssetRoot.empty()) return true;
        return std::filesystem::exists(mAssetRoot / (clip + ".wav")) ||
               std::filesystem::exists(mAssetRoot / (clip + ".ogg"));
    }

    void CheckSounds() {
        const Sheet& sounds = SheetOf(SoundTemplate::kAssetName);
        for (const auto& row : sounds.rows) {
            // The table gives the path relative to the asset root and without an extension; either
            // of the two file types satisfies the check.
            const std::string clip(sounds.Get(row, "ClipPath"));
            if (clip.empty())
                Problem(sounds, row.fields[0], "the clip path is empty");
            else if (!ClipExists(clip))
                Problem(sounds, row.fields[0],
                        "no sound file \"" + clip + ".wav\" or \".ogg\" under the asset root");
            float volume = sounds.Float(row, "volume");
            if (volume < 0.0f || volume > 1.0f)
                Problem(sounds, row.fields[0], "the volume must be 0 to 1");
            if (sounds.Float(row, "Delay") < 0.0f)
                Problem(sounds, row.fields[0], "the delay cannot be negative");
        }
    }

    // Owned by the caller and only appended to, so entries from earlier checks stay in place.
    std::vector<std::string>& mProblems;
    std::filesystem::path mAssetRoot;
    // A reference, not a copy: the caller's list must live as long as the Validator.
    const std::vector<RequiredKey>& mMoreKeys;
    // Held by pointer because growing the vector would otherwise move the sheets, breaking
    // references to them and the views into their texts.
    std::vector<std::unique_ptr<Sheet>> mSheets;
};

}  // namespace

// True when this call added no problem, whatever the list held before: three old entries and still
// three afterwards count as success. `rowCounts` is appended to as well, not cleared. The
// Validator lives only for this one statement, so the references it keeps to the arguments cannot
// outlast them.
bool ValidateTables(std::vector<std::string>& problems,
                    std::vector<std::pair<std::string, size_t>>& rowCounts,
                    const std::filesystem::path& assetRoot,
                    const std::vector<RequiredKey>& moreKeys) {
    size_t before = problems.size();
    Validator(problems, assetRoot, moreKeys).Run(rowCounts);
    return problems.size() == before;
}

}  // namespace slingball
