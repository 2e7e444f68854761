#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace slingball {

// How the built-in player fared on one layout variant in the sandbox.
struct ProofRow {
    std::string layout;
    int variant = 1;
    bool finished = false;
    float timeLeft = 0;  // seconds of the countdown left when the run ended
    int shots = 0;
    int coins = 0;
    std::string fault;  // why it did not finish: "time ran out", "killed by thorns", ...
};

// The row for a sandbox run from its state dump ("gameManager" and "autoplay" sections). A
// dump without them (the run did not get as far as the level) is a row that did not finish,
// its fault saying so.
ProofRow ReadProof(const std::string& layout, int variant, const nlohmann::json& dump);

// The table as the prover prints it: a header line, then one line per row in the given order.
std::string FormatProofTable(const std::vector<ProofRow>& rows);

}  // namespace slingball
