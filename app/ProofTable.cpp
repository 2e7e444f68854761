/*
 * Turns the JSON state dump of one run into a result row, and a list of rows into a fixed-width
 * text table. ReadProof copies the counters, decides whether the run finished, and asks Fault for
 * a reason when it did not. FormatProofTable works from the rows alone.
 */
#include "app/ProofTable.h"

#include <cstdio>

namespace slingball {
namespace {

// What ended a run that did not finish, from the manager's cause flags.
std::string Fault(const nlohmann::json& gm) {
    if (gm.value("isThornKill", false)) return "killed by thorns";
    if (gm.value("isDropWater", false)) return "drowned";
    if (gm.value("isEnemyKill", false)) return "shot by a turret";
    if (gm.value("mBigLevelDieTime", 0) > 0 || gm.value("mIsLevelFail", false)) {
        // With the same failure flags set, 0 s left gives "time ran out" and 3.5 s left gives "the
        // ball died".
        if (gm.value("mCurrentLeftTime", 0.0) <= 0) return "time ran out";
        return "the ball died";
    }
    return std::to_string(gm.value("mLeftTargetNum", 0)) + " target(s) standing";
}

}  // namespace

ProofRow ReadProof(const std::string& layout, int variant, const nlohmann::json& dump) {
    ProofRow row;
    row.layout = layout;
    row.variant = variant;
    const nlohmann::json* gm =
        dump.is_object() && dump.contains("gameManager") ? &dump["gameManager"] : nullptr;
    // value() throws on JSON that is not an object, so a null or foreign dump must leave here
    // before the lookups below.
    if (!gm || !gm->is_object()) {
        row.fault = "no game state in the run's dump";
        return row;
    }
    row.timeLeft = gm->value("mCurrentLeftTime", 0.0f);
    row.coins = gm->value("currentLevelCollectCoin", 0);
    if (dump.contains("autoplay") && dump["autoplay"].is_object())
        row.shots = dump["autoplay"].value("shots", 0);
    // The finish flag alone is not enough: a fail flag or a nonzero die time makes the row
    // unfinished.
    row.finished = gm->value("mIsLevelFinish", false) && !gm->value("mIsLevelFail", false) &&
                   gm->value("mBigLevelDieTime", 0) == 0;
    if (!row.finished) row.fault = Fault(*gm);
    return row;
}

std::string FormatProofTable(const std::vector<ProofRow>& rows) {
    std::string out = "layout           variant  finished  time left  shots  coins\n";
    char line[160];
    for (const ProofRow& r : rows) {
        std::snprintf(line, sizeof line, "%-16s %7d  %-8s  %7.2f s  %5d  %5d%s%s\n",
                      r.layout.c_str(), r.variant, r.finished ? "yes" : "NO", r.timeLeft, r.shots,
                      r.coins, r.fault.empty() ? "" : "  ", r.fault.c_str());
        out += line;
    }
    return out;
}

}  // namespace slingball
