#pragma once

// The world module's fixture with the skinned model files registered and the clocks at 10 ms a frame,
// for the tests of world.model's skeleton, animation and IK rows over the skinned leg fixtures.
#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/py_model.h"
#include "tests/engine/world/python/world_module_fixture.h"

namespace zubo::world::testing {

class SkinnedModelFixture : public WorldModuleFixture {
protected:
    void SetUp() override {
        WorldModuleFixture::SetUp();
        RegisterSkelAnimsData();
        RegisterSkeletalMeshData();
        FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
    }
    void TearDown() override {
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        WorldModuleFixture::TearDown();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
    }
    static Model* ModelNamed(const char* global) { return ModelOfScript(PyDict_GetItemString(Globals(), global)); }
    // close(a, b): two number lists within 1e-4; flat(m): a matrix's 16 numbers row by row; vec(v): a
    // vector's three.
    static constexpr const char kMatrixHelpers[] =
        "def close(a, b):\n"
        "    return all(abs(x - y) < 1e-4 for x, y in zip(a, b))\n"
        "def flat(m):\n"
        "    return [m.get(r, c) for r in range(4) for c in range(4)]\n"
        "def vec(v):\n"
        "    return [v.x, v.y, v.z]\n";
    static ModelSkeletal* SkinnedNamed(const char* global) { return dynamic_cast<ModelSkeletal*>(ModelNamed(global)); }
};

}  // namespace zubo::world::testing
