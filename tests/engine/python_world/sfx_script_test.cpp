/*
 * Runs Python code against world.sfx and looks at the same effects from the C++ side. The fixture
 * gathers model and effect files in a scratch folder, loads the Python helpers and leaves a list
 * named heard for callbacks to fill. Its helper functions turn a script's global variable into the
 * effect behind it, find a member of a group, and count the end events waiting in the game's
 * queue.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/i_event_query.h"
#include "engine/python_world/py_sfx.h"
#include "engine/python_world/sfx_end_event.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "tests/engine/python_world/skinned_model_fixture.h"
#include "tests/support/temp_path.h"

#include "model_bone_expectations.inc"

namespace zubo::world {
namespace {

using python::testing::Eval;

// world.sfx over the effect suite's "fx/script.sfx" (the dummies "first" of 2.5 s, "tracked" on a line
// from (1, 2, 3), "scaled" at twice the size and the leading effect "lead") and the skinned fixtures, in
// one scratch resource folder that a test may change.
class SfxScriptTest : public testing::SkinnedModelFixture {
protected:
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        // The base set-up comes first because Run needs its interpreter. The second copy may meet
        // files that the first one placed, and std::filesystem::copy would throw on them without
        // overwrite_existing.
        std::filesystem::copy(ZUBO_MODEL_FIXTURES, folder.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy(ZUBO_SFX_FILES, folder.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        own = std::make_unique<zubo::testing::ResFolderFiles>(folder.Path().c_str());
        ASSERT_TRUE(Run(kMatrixHelpers));
        ASSERT_TRUE(Run(kModelBoneExpectations));
        // Both callbacks drop their first argument and store the rest. The second puts 'other' in
        // front, so a test can tell which of the two was called.
        ASSERT_TRUE(
            Run("heard = []\n"
                "def hear(*args):\n"
                "    heard.append(args[1:])\n"
                "def other(*args):\n"
                "    heard.append(('other',) + args[1:])\n"));
    }
    void TearDown() override {
        SkinnedModelFixture::TearDown();
        // Effects are destroyed before the data manager is emptied, and the resource files go
        // last.
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
        own.reset();
    }
    // A missing global gives a null object here, since PyDict_GetItemString sets no error for an
    // absent key.
    static SfxBase* EffectNamed(const char* global) { return SfxOfScript(PyDict_GetItemString(Globals(), global)); }
    static SfxBase* Member(const char* global, const char* name) {
        // An effect that is not a group, or no effect at all, makes the cast null, and the result
        // is then null as well.
        auto* group = dynamic_cast<FxGroup*>(EffectNamed(global));
        return group != nullptr ? group->FindSubFx(name) : nullptr;
    }
    // The game's end events of the effect.
    size_t QueuedFor(const void* effect) {
        struct Count final : game::IEventQuery {
            bool Visit(common::IEvent* event) override {
                // Events of other types are passed over, and true is returned for each event
                // whether it counts or not.
                found += dynamic_cast<SfxEndEvent*>(event) != nullptr ? 1 : 0;
                return true;
            }
            size_t found = 0;
        } count;
        game.queue.QueryEvents(effect, &count);
        return count.found;
    }
    bool Logged(const char* text) { return own->log.Contains(text); }

    zubo::testing::ScratchFolder folder{"sfx_script"};
    // Declared after the folder, so it is destroyed before the folder even if TearDown did not
    // reset it.
    std::unique_ptr<zubo::testing::ResFolderFiles> own;
};

TEST_F(SfxScriptTest, Explore) {
    ASSERT_TRUE(Run("e = world.sfx('fx/script.sfx')\n"));
    ExpectShown({
        {"(e.get_state(), e.get_type(), e.get_subfx_count(), e.loop, e.life_span)", "?"},
        {"[e.get_sub_type(i) for i in range(4)]", "?"},
    });
}

}  // namespace
}  // namespace zubo::world
