/*
 * Holds the expected name and digest pairs in one table, which the digest program compares with a
 * fresh run when it is given --check. That comparison looks at the sizes first and then goes index
 * by index, so the number and order of the rows matter as much as the digests: two correct rows
 * that changed places would fail it.
 */
#include "battle_scenarios.h"

namespace zubo::testing {

// Made once by the determinism program; a change here is a change of what every peer simulates.
const std::vector<ScenarioDigest>& KeptBattleDigests() {
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // reference. A scenario added to or moved in RunBattleScenarios needs its row at the same
    // index here.
    static const std::vector<ScenarioDigest> kept = {
        {"generator", "16bfbbbe83d0ffffa47e928352efa7a4"},
        {"trig", "fa04dd716b3fa3310d87059385c52ef4"},
        {"stamps.placed", "19764b1af1648d0c7b3beee6c4665e5b"},
        {"stamps.walked", "2a8bb3c8db77b5fb280007d1f936f7a6"},
        {"stamps.triangles", "e8b71b7b25e712792d79fefa578bdb98"},
        {"stamps.copy", "74efdf8f68633fdcd2e02249e37c7fe4"},
        {"stamps.cleared", "ea8ffd3690ced485bc712581fdc9183e"},
        {"lookups", "0777ffa0479e266d3c0ba13b21862ef0"},
        {"vision.layers", "7e8b9e280343b71c59394b4e9cec9303"},
        {"vision.answers", "805259d41031789295dc2c38b06d25bd"},
        {"regions.vision", "32138a891c6e2214f81d1f53d6def857"},
        {"regions.rooms", "ca9d1ac9e091c06ad1a5cf8a4020761b"},
        {"regions.queries", "33995e261791d00eb2410069f33df02e"},
        {"queries.lines", "03e526a86576e6f1ee4107568df630b4"},
        {"queries.points", "28d8441b81e950d7fc25c3ab769c43dd"},
        {"queries.shapes", "13897635007a4681bd8c04f0c4b0fc29"},
        {"field.steps", "42b9d09aa469c10d96dd3f6c7cde9b6f"},
        {"field.roads", "fa565a8cf538afd82cf64d6b410ed1a6"},
        {"obstacles.trees", "8025b6771f69ebb75d29b70835b36b8d"},
        {"obstacles.gadgets", "b368a9ec7354d6655fee2eacc99335bd"},
        {"obstacles.hash", "02f94e2379cf25e5f686e9ad21b05eb1"},
        {"units.battle", "c5c254dedcb46952eabea6088aeec2e7"},
        {"units.records", "8cc529ed3bc7dba3b58ab8bc87331426"},
        {"paths.crowded", "4bf8b0e270975a5996cfa2d11d6d668e"},
        {"paths.records", "e78071d9cf5eb56518d2e5cbd8a737cb"},
        {"objects.battle", "31b48969a7f8967a8201069eebc0d881"},
        {"objects.answers", "eb6a8f8bc33ebc9f73bc584aa162a965"},
    };
    return kept;
}

}  // namespace zubo::testing
