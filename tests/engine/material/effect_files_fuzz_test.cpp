/*
 * Feeds damaged copies of valid files to the effect loader and to the cache identity reader, to
 * show that bad input is either read or refused without bringing the program down. Each test first
 * builds a whole file, then damages a fresh copy in each of 300 rounds, so damage does not pile
 * up. The random generators have fixed seeds and are used directly, so a failing round comes back
 * the same on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_expression_kinds.h"
#include "engine/material/effect_cache_identity.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/render_effect.h"
#include "tests/engine/material/effect_mgr_test_support.h"

namespace zubo::render {
namespace {

// Seeded damage: flipped, dropped and repeated bytes, and cuts.
std::string Damage(const std::string& whole, std::mt19937& random) {
    // Makes one to four edits on a copy. The position is always below the current size, so erase,
    // insert and substr cannot throw, and counts that run past the end are clipped by std::string.
    std::string bytes = whole;
    const int edits = 1 + static_cast<int>(random() % 4);
    // A cut at position 0 leaves nothing; the loop must then stop, since the modulo by size would
    // divide by zero.
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes.erase(at, 1 + random() % 8);
                break;
            case 2:
                bytes.insert(at, bytes.substr(at, 1 + random() % 8));
                break;
            default:
                bytes.resize(at);
                break;
        }
    }
    return bytes;
}

std::string FuzzedExpressionFile() {
    const float value[4] = {1, 2, 3, 4};
    Vespra::UniformExpressionSet sets;
    // The set mixes kinds so that damage can hit a parameter name, a nested binary node, constants
    // and a curve reference.
    sets.scalars = {Vespra::MakeTime(false), Vespra::MakeScalarParameter("Gloss", 0.5f)};
    sets.vectors = {Vespra::MakeBinary(Vespra::ExpressionId::Max, Vespra::MakeVectorParameter("Tint", value),
                                       Vespra::MakeConstant(value, 4)),
                    Vespra::MakeCurve(0, 1)};
    Vespra::MemoryWriter writer;
    Vespra::SerializeExpressionSet(writer, sets);
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

class EffectFilesFuzzTest : public material_test::EffectMgrFixture {};

TEST_F(EffectFilesFuzzTest, DamagedExpressionFilesLoadOrAreRefused) {
    res.folder.Write("fx/plain.vs", "vertex");
    res.folder.Write("fx/plain.ps", "pixel");
    res.folder.Write("fx/ue.zfx",
                     "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
                     "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
    const std::string whole = FuzzedExpressionFile();
    ParamTable* target = ParamTable::Create();
    // Room for the two scalars, and for two vectors of four floats each, which makes 8.
    target->AddParam("ScalarUniformExpressions", 0, kParamFloatArray, 2);
    target->AddParam("VectorUniformExpressions", 0, kParamFloat4Array, 8);
    std::mt19937 random(41);
    for (int round = 0; round < 300; ++round) {
        res.folder.Write("fx/ue.ues", Damage(whole, random));
        Effect* effect = effects.CreateObj("fx/ue.zfx", nullptr, std::shared_ptr<fx::PipelineContext>());
        // A refused expression file must not cost the effect itself, so an effect is expected in
        // each round.
        ASSERT_NE(effect, nullptr);
        effect->UpdateUniformExpressions(target);
        // Giving the effect back lets the next round load the damaged file again instead of
        // sharing this effect.
        effect->Release();
    }
    target->Release();
}

TEST_F(EffectFilesFuzzTest, DamagedListAndIdentityFilesReadOrAreRefused) {
    res.folder.Write("fx/a.zfx", "a");
    res.folder.Write("inc.h", "b");
    const std::string list =
        "<List><Effects><e Name='fx\\a.zfx' Id='12'/></Effects>"
        "<Depends><d Name='inc.h' Id='4294967295'/></Depends><Caches><c Name='1_2.fxo'/></Caches></List>";
    EffectCacheIdentity& identity = EffectCacheIdentity::Instance();
    identity.Clear();
    res.folder.Write("list.xml", list);
    // The undamaged list must be read first, since the identity text used as the second sample is
    // written from it.
    ASSERT_TRUE(identity.ReadList("list.xml"));
    identity.CheckDepends();
    const std::string written = res.folder.File("identity.xml");
    ASSERT_TRUE(identity.WriteIdentity(written.c_str(), {{1, 2}}));
    const std::string identityText = res.folder.Read("identity.xml");
    std::mt19937 random(4141);
    for (int round = 0; round < 300; ++round) {
        // Even rounds damage the list and odd rounds the identity file; both go through the same
        // reader.
        res.folder.Write("list.xml", Damage(round % 2 == 0 ? list : identityText, random));
        // The outcome of the check is of no interest, as damaged names and ids seldom match; it
        // only has to cope with whatever was read.
        if (identity.ReadList("list.xml")) {
            identity.CheckDepends();
        }
    }
}

}  // namespace
}  // namespace zubo::render
