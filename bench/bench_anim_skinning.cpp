// The animation component's skinning of 100 models of 80 bones: each mesh bone's inverse bind
// matrix times its pose matrix (ComputeSkinMatrices), then every palette slot's quaternion,
// translation and scale taken from its skinning matrix (FillPalettes), against Eigen's matrix
// product and quaternion-from-matrix of the same data.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <memory>
#include <random>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/support/null_anim_model_host.h"

namespace {

// Times the skinning of 100 animated models through AnimationComponent and, for comparison, the
// same arithmetic written with Eigen. Models fills the pose and inverse bind matrices directly, so
// no animation is evaluated, and packs the palettes once before timing starts. The component
// reaches its matrices and palettes through the Bench classes, which put one mesh, one segment and
// one palette behind the engine's interfaces. Both benchmarks build a Models of their own and
// count 100 * 80 = 8000 bones per iteration, so their item rates can be compared directly.
constexpr int kModels = 100;
constexpr uint16_t kBones = 80;

using zubo::Matrix;
using zubo::world::AnimationComponent;

class BenchMesh final : public zubo::testing::NullAnimSkinnedMesh {
public:
    const char* GetName() override { return "mesh"; }
    uint16_t GetBoneCount() override { return kBones; }
    const Matrix* GetInverseBindMatrices() override { return inverseBind.data(); }
    // The mesh has no remap table: its bone b goes with pose bone b, the pairing the Eigen loop
    // uses as well.
    const uint8_t* GetBoneRemap() override { return nullptr; }
    Matrix* GetSkinMatrices() override { return skin.data(); }
    void SetSkinInverseWorld(const Matrix*) override {}

    std::vector<Matrix> inverseBind = std::vector<Matrix>(kBones);
    // Written by ComputeSkinMatrices through GetSkinMatrices, which hands out the raw storage, so
    // the size has to stay at kBones.
    std::vector<Matrix> skin = std::vector<Matrix>(kBones);
};

class BenchSegment final : public zubo::world::IBonePaletteSegment {
public:
    explicit BenchSegment(BenchMesh& mesh) : mesh(mesh) {
        for (uint16_t b = 0; b < kBones; ++b) {
            // Bone numbers are stored as bytes, so kBones must not go above 256.
            bones.push_back(static_cast<uint8_t>(b));
        }
    }
    zubo::world::IAnimSkinnedMesh* GetMesh() override { return &mesh; }
    const std::vector<uint8_t>& GetBones() override { return bones; }
    void SetPaletteIndex(uint16_t) override {}
    void ClearPaletteFlags() override {}

    // A reference to the mesh beside it in BenchModel, so the segment must not outlive that model.
    BenchMesh& mesh;
    std::vector<uint8_t> bones;
};

// One palette of every bone.
class BenchPalettes final : public zubo::world::IBonePaletteManager {
public:
    // Copies the segment's bone list and reports one slot per bone, here 80. A further segment
    // would replace the list, which is enough because a BenchModel has a single one.
    uint32_t AddSegment(const void*, zubo::world::IBonePaletteSegment& segment, uint32_t& slotCount) override {
        bones = segment.GetBones();
        slotCount = static_cast<uint32_t>(bones.size());
        return 1;
    }
    void RemoveSegments(zubo::world::IAnimSkinnedMesh&) override {}
    bool KnowsMesh(zubo::world::IAnimSkinnedMesh&) override { return true; }
    const std::vector<uint8_t>* GetPaletteBones(uint32_t) override { return &bones; }

    std::vector<uint8_t> bones;
};

class BenchModel final : public zubo::testing::NullAnimModelHost {
public:
    size_t GetMeshCount() override { return 1; }
    zubo::world::IAnimSkinnedMesh* GetMesh(size_t) override { return &mesh; }
    size_t GetSegmentCount() override { return 1; }
    zubo::world::IBonePaletteSegment* GetSegment(size_t) override { return &segment; }
    zubo::world::IBonePaletteManager* GetPaletteManager() override { return &palettes; }

    // Declared before segment, whose constructor binds to it. As segment refers to this very
    // object, a BenchModel has to stay at one address.
    BenchMesh mesh;
    BenchSegment segment{mesh};
    BenchPalettes palettes;
};

// A random rotation and position with one scale for all three axes. The Eigen loop relies on that
// even scale, since it measures a single row. The position is drawn from random, the rotation from
// Eigen's own generator.
Matrix RandomPlacement(std::mt19937& random, float scale) {
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    const Eigen::Quaternionf q = Eigen::Quaternionf::UnitRandom();
    zubo::math3d::TransInfo record;
    record.position = {any(random), any(random), any(random)};
    record.rotation = {q.x(), q.y(), q.z(), q.w()};
    record.scale = {scale, scale, scale};
    return record.ToMatrix();
}

struct Models {
    Models() {
        std::mt19937 random(118);
        for (int i = 0; i < kModels; ++i) {
            auto model = std::make_unique<BenchModel>();
            auto component = std::make_unique<AnimationComponent>(*model, &frameTime);
            zubo::world::SkeletalAnim& anim = component->GetAnimator();
            anim.boneMatrices.resize(kBones);
            for (uint16_t b = 0; b < kBones; ++b) {
                anim.boneMatrices[b] = RandomPlacement(random, 1.0f);
                // The inverse bind has scale 1.5 and the pose 1.0, so the product has scale 1.5
                // and the division in the Eigen loop does real work.
                model->mesh.inverseBind[b] = RandomPlacement(random, 1.5f);
            }
            // Palettes are keyed by the main data; an empty data set stands for it.
            anim.animSets.push_back(&data);
            // Packing comes last, once the data set is in the list and the switch is on.
            component->SetPackBones(true);
            component->PackBones();
            // Moving the pointer leaves the model where it is, so the reference the component took
            // to it stays valid as the vector grows.
            models.push_back(std::move(model));
            components.push_back(std::move(component));
        }
    }
    ~Models() {
        for (auto& component : components) {
            // The lists point to data, a member of this struct and not an object the animators
            // own, so it is taken out before they are destroyed.
            component->GetAnimator().animSets.clear();
        }
    }

    zubo::FrameTimeControl frameTime;
    zubo::world::GisData data;
    std::vector<std::unique_ptr<BenchModel>> models;
    // Declared last and so destroyed first, while the models, data and frameTime that the
    // components refer to still exist.
    std::vector<std::unique_ptr<AnimationComponent>> components;
};

void BM_SkinAndFillPalettes(benchmark::State& state) {
    Models set;
    for (auto _ : state) {
        for (size_t i = 0; i < set.components.size(); ++i) {
            // This order matters: the palettes are taken from the skinning matrices computed here.
            set.components[i]->ComputeSkinMatrices(set.models[i]->mesh);
            set.components[i]->FillPalettes();
            benchmark::DoNotOptimize(set.components[i]->GetPaletteBuffers()[0].back());
        }
    }
    state.SetItemsProcessed(state.iterations() * kModels * kBones);
}

void BM_EigenProductAndQuaternion(benchmark::State& state) {
    Models set;
    using RowMatrix = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;
    std::vector<std::vector<RowMatrix>> poses;
    std::vector<std::vector<RowMatrix>> inverseBinds;
    for (size_t i = 0; i < set.components.size(); ++i) {
        poses.emplace_back();
        inverseBinds.emplace_back();
        for (uint16_t b = 0; b < kBones; ++b) {
            // Copied before the timing loop, reading the engine's 16 floats as row-major, so the
            // loop works on Eigen's own storage.
            poses.back().push_back(
                Eigen::Map<const RowMatrix>(set.components[i]->GetAnimator().boneMatrices[b].Data()));
            inverseBinds.back().push_back(Eigen::Map<const RowMatrix>(set.models[i]->mesh.inverseBind[b].Data()));
        }
    }
    std::vector<RowMatrix> skin(kBones);
    std::vector<float> palette(kBones * AnimationComponent::kPaletteSlotFloats);
    for (auto _ : state) {
        for (size_t i = 0; i < poses.size(); ++i) {
            for (uint16_t b = 0; b < kBones; ++b) {
                // The matrices act on row vectors, so the inverse bind stands on the left and is
                // applied first. noalias writes straight into skin[b], which is allowed because it
                // is neither operand.
                skin[b].noalias() = inverseBinds[i][b] * poses[i][b];
            }
            for (uint16_t b = 0; b < kBones; ++b) {
                // The length of the first row is the scale of all three axes, 1.5 for this data.
                const float scale = skin[b].row(0).head<3>().norm();
                // A quaternion needs a pure rotation, hence the division. The transpose turns the
                // row-vector basis into the column-vector form Eigen expects; without it the
                // quaternion would be the inverse rotation.
                const Eigen::Matrix3f basis = skin[b].topLeftCorner<3, 3>().transpose() / scale;
                const Eigen::Quaternionf q(basis);
                float* slot = &palette[b * AnimationComponent::kPaletteSlotFloats];
                slot[0] = q.x();
                slot[1] = q.y();
                slot[2] = q.z();
                slot[3] = q.w();
                // With row vectors the translation is in the fourth row.
                slot[4] = skin[b](3, 0);
                slot[5] = skin[b](3, 1);
                slot[6] = skin[b](3, 2);
                slot[7] = scale;
            }
            benchmark::DoNotOptimize(palette.back());
        }
    }
    state.SetItemsProcessed(state.iterations() * kModels * kBones);
}

BENCHMARK(BM_SkinAndFillPalettes);
BENCHMARK(BM_EigenProductAndQuaternion);

}  // namespace

BENCHMARK_MAIN();
