// Prints the state digest of every battle determinism scenario, "name digest" a line. With
// --check it also compares them with the kept digests and fails on any difference.
#include <cstdio>
#include <cstring>

#include "battle_scenarios.h"

int main(int argc, char** argv) {
    using zubo::testing::ScenarioDigest;
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const std::vector<ScenarioDigest> digests = zubo::testing::RunBattleScenarios();
    for (const ScenarioDigest& digest : digests) {
        std::printf("%s %s\n", digest.name.c_str(), digest.digest.c_str());
    }
    if (!check) {
        return 0;
    }
    const std::vector<ScenarioDigest>& kept = zubo::testing::KeptBattleDigests();
    bool same = digests.size() == kept.size();
    for (size_t i = 0; same && i < digests.size(); ++i) {
        same = digests[i].name == kept[i].name && digests[i].digest == kept[i].digest;
    }
    if (!same) {
        std::fprintf(stderr, "the scenario digests differ from the kept ones\n");
        return 1;
    }
    return 0;
}
