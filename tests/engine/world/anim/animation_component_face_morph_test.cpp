#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

class FaceTemplate final : public IFaceMorphTemplate {
public:
    bool IsSkinned() override { return skinned; }
    size_t GetSubMeshCount() override { return subMeshes.size(); }
    const char* GetSubMeshName(size_t index) override { return subMeshes[index].c_str(); }
    // The range is built from the index so that a recorded first vertex tells which sub-mesh was
    // picked: index 0 gives 0, index 2 gives 200.
    FaceMorphRange GetSubMeshRange(size_t index) override {
        return {static_cast<uint32_t>(index * 100), 10, static_cast<uint32_t>(index * 300), 30};
    }
    // An emptied delta list answers null with a count of 0, which is how the failing case below
    // presents a template without deltas.
    const Matrix* GetDeltaMatrices(uint32_t& count) override {
        count = static_cast<uint32_t>(deltas.size());
        return deltas.empty() ? nullptr : deltas.data();
    }
    uint16_t GetBoneCount() override { return 7; }

    bool skinned = true;
    // "face" appears twice, at 0 and 2, so that a lookup by name has to choose between duplicates.
    std::vector<std::string> subMeshes{"face", "eyes", "face"};
    std::vector<Matrix> deltas = std::vector<Matrix>(3, Matrix::Identity());
};

class FaceSegment final : public IFaceMorphSegment {
public:
    FaceSegment(const char* name, bool accepts) : name(name), accepts(accepts) {}
    const char* GetMeshName() override { return name; }
    bool ApplyFaceMorph(const Matrix*, uint32_t count, uint16_t bones, const FaceMorphRange& range) override {
        // The call is recorded before the answer is given, so a refusing segment keeps an entry
        // too.
        morphs.push_back({count, bones, range.firstVertex});
        return accepts;
    }

    struct Morph {
        uint32_t deltas;
        uint16_t bones;
        uint32_t firstVertex;
    };
    const char* name;
    bool accepts;
    std::vector<Morph> morphs;
};

class MorphModel final : public testing::RecordingAnimModel {
public:
    size_t GetMorphSegmentCount() override { return segments.size(); }
    IFaceMorphSegment* GetMorphSegment(size_t index) override { return segments[index]; }
    void OnGeometryChanged() override { ++geometryChanges; }

    // The pointers are borrowed: the segments must outlive every call that walks this list.
    std::vector<FaceSegment*> segments;
    int geometryChanges = 0;
};

TEST(AnimComponentFaceMorph, TheLastSubMeshOfTheNameMorphsTheFaceSegments) {
    testing::AnimFixtureFiles files;
    MorphModel model;
    AnimationComponent component(model);
    FaceSegment face("head.gim", true);
    FaceSegment body("body.gim", true);
    FaceSegment faceAgain("head.gim", true);
    model.segments = {&face, &body, &faceAgain};
    FaceTemplate source;
    ASSERT_TRUE(component.ApplyFaceMorph(&source, "face", "head.gim"));
    ASSERT_EQ(face.morphs.size(), 1u);
    // 200 is index 2 times 100, the second "face"; the first one would have given 0.
    EXPECT_EQ(face.morphs[0].firstVertex, 200u);
    EXPECT_EQ(face.morphs[0].deltas, 3u);
    EXPECT_EQ(face.morphs[0].bones, 7);
    EXPECT_EQ(faceAgain.morphs.size(), 1u);
    EXPECT_TRUE(body.morphs.empty());
    EXPECT_EQ(model.geometryChanges, 1);
    // No face mesh is no failure.
    EXPECT_TRUE(component.ApplyFaceMorph(&source, "eyes", "nobody.gim"));
    EXPECT_TRUE(files.log.Contains("ApplyFaceMorph there is no face mesh by modified"));
    // The count still stands at 1 from the first morph, so a call that matched no segment sent no
    // notice.
    EXPECT_EQ(model.geometryChanges, 1);
}

TEST(AnimComponentFaceMorph, ATemplateWithoutAMorphFails) {
    testing::AnimFixtureFiles files;
    MorphModel model;
    AnimationComponent component(model);
    FaceSegment face("head.gim", true);
    model.segments = {&face};
    struct Case {
        bool skinned;
        const char* subMesh;
        bool deltas;
        const char* log;
    };
    const Case cases[] = {
        {false, "face", true, "ApplyFaceMorph failed, the template is not a skeleton model!"},
        {true, "nose", true, "ApplyFaceMorph failed, can not find the target submesh in template model nose"},
        {true, "face", false, "ApplyFaceMorph failed, Can not Get the delta matrix!"},
    };
    for (const Case& c : cases) {
        // A fresh template for each case keeps one fault from reaching the next, so each log line
        // has a single cause.
        FaceTemplate source;
        source.skinned = c.skinned;
        if (!c.deltas) {
            source.deltas.clear();
        }
        EXPECT_FALSE(component.ApplyFaceMorph(&source, c.subMesh, "head.gim")) << c.log;
        EXPECT_TRUE(files.log.Contains(c.log)) << c.log;
    }
    EXPECT_FALSE(component.ApplyFaceMorph(nullptr, "face", "head.gim"));
    // None of the four failures reached the segment, although its mesh name matches: the template
    // is checked before anything is morphed.
    EXPECT_TRUE(face.morphs.empty());
    // A segment that refuses fails the morph; the segments morphed before it are drawn anew.
    FaceSegment refusing("head.gim", false);
    // The accepting segment comes first, so one morph has been applied by the time the second
    // refuses.
    model.segments = {&face, &refusing};
    FaceTemplate source;
    EXPECT_FALSE(component.ApplyFaceMorph(&source, "face", "head.gim"));
    EXPECT_EQ(model.geometryChanges, 1);
}

}  // namespace
}  // namespace zubo::world
