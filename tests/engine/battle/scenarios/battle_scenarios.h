#pragma once

#include <string>
#include <vector>

namespace zubo::testing {

struct ScenarioDigest {
    std::string name;
    std::string digest;
};

// Runs every named determinism scenario from a fresh seed and answers their state digests, in a
// fixed order. Every build and every peer must answer the kept digests.
std::vector<ScenarioDigest> RunBattleScenarios();

// The digests the scenarios must give, "name digest" a line.
const std::vector<ScenarioDigest>& KeptBattleDigests();

}  // namespace zubo::testing
