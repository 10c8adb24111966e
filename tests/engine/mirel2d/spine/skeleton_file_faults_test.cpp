/*
 * Feeds damaged JSON and binary skeletons to the two readers and checks that a reader either
 * returns null or gives data that can be used. The first test swaps one piece of a small inline
 * rig for a bad one, the second nests arrays very deeply, and the third cuts and mutates the
 * fixture files. Data accepted in the third test goes through a whole pass of animating, posing
 * and clipping, because an index or count that slipped past the reader is only followed there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/animation_state.h"
#include "engine/mirel2d/spine/animation_state_data.h"
#include "engine/mirel2d/spine/region_attachment.h"
#include "engine/mirel2d/spine/skeleton.h"
#include "engine/mirel2d/spine/skeleton_binary.h"
#include "engine/mirel2d/spine/skeleton_clipping.h"
#include "engine/mirel2d/spine/vertex_attachment.h"
#include "tests/engine/mirel2d/spine/kit_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace spine {
namespace {

using testing::ReadFixture;
using testing::RigAtlas;

// Everything a drawing pass and the animation state reach of what a reader accepted.
void Exercise(const SkeletonData& data) {
    Skeleton skeleton(data);
    AnimationStateData stateData(data);
    AnimationState state(stateData);
    // One state and one skeleton serve all the animations, so each is applied on top of the pose
    // the last one left. World transforms are computed once, after the loop, from the final pose.
    for (const std::unique_ptr<Animation>& animation : data.animations) {
        state.setAnimation(0, animation.get(), true);
        state.update(0.3f);
        state.apply(skeleton);
    }
    skeleton.updateWorldTransform();
    SkeletonClipping clipping;
    std::vector<float> world;
    for (Slot* slot : skeleton.getDrawOrder()) {
        Attachment* attachment = slot->attachment;
        if (attachment == nullptr) {
            continue;
        }
        if (attachment->getType() == AttachmentType::kRegion) {
            // A region has four corners of two floats each, hence eight.
            world.resize(8);
            static_cast<RegionAttachment*>(attachment)->computeWorldVertices(slot->getBone(), world.data(), 0, 2);
        } else if (auto* vertices = dynamic_cast<VertexAttachment*>(attachment)) {
            // The length counts floats, and stride 2 from offset 0 fills just that many, so the
            // buffer has room to spare.
            world.resize(static_cast<size_t>(vertices->worldVerticesLength) * 3);
            vertices->computeWorldVertices(*slot, 0, vertices->worldVerticesLength, world.data(), 0, 2);
            if (attachment->getType() == AttachmentType::kClipping) {
                clipping.clipStart(*slot, static_cast<ClippingAttachment*>(attachment));
            } else if (attachment->getType() == AttachmentType::kMesh && clipping.isClipping()) {
                const auto* mesh = static_cast<MeshAttachment*>(attachment);
                // The positions are passed a second time where texture coordinates belong. Their
                // values don't matter here; what counts is that each triangle index stays inside
                // both arrays.
                clipping.clipTriangles(world.data(), vertices->worldVerticesLength, mesh->triangles.data(),
                                       static_cast<int>(mesh->triangles.size()), world.data(), 2);
            }
        }
        // This runs after the slot's own attachment is handled, so the last slot of a clipped
        // range is still clipped before the clip ends.
        clipping.clipEnd(*slot);
    }
}

// Returns the small rig with the first occurrence of one piece replaced. Empty arguments match at
// position 0 and leave the text as it is, which gives the valid baseline. A piece that isn't found
// fails the test but still returns a rig, as a fatal assertion can't be used in a function that
// returns a value.
std::string Rig(const std::string& replace, const std::string& with) {
    std::string text = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "slots": [{"name": "s", "bone": "arm", "attachment": "m"}],
        "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "path": "head",
            "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 10, 0, 10, 10]}}}}]})";
    const size_t at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    return at == std::string::npos ? text : text.replace(at, replace.size(), with);
}

// Names, counts and indices that point past what the file holds are refused with a line; the
// reference rig is read.
TEST(SkeletonFileFaultsTest, IndicesAndCountsAreChecked) {
    RigAtlas rig;
    ASSERT_NE(rig.readJson("rig.json"), nullptr);
    // The unchanged text must be read first; otherwise the refusals below could come from the base
    // rig and not from the swapped piece.
    ASSERT_NE(SkeletonJson(rig.loader, 1.0f).readSkeletonData(Rig("", "")), nullptr);
    // The mesh has three points, so 3 and -2 are bad triangle indices, and two indices make no
    // triangle. Vertex lists as long as the uvs are plain; other lengths are weighted, with a bone
    // count and then bone, x, y and weight for each bone. So [1, 5, ...] names bone 5 of two, and
    // [9, 0, 0, 0, 1] claims nine bones but holds one.
    const struct {
        const char* replace;
        const char* with;
    } cases[] = {
        {R"("parent": "root")", R"("parent": "arm")"},
        {R"("bone": "arm")", R"("bone": "leg")"},
        {R"("triangles": [0, 1, 2])", R"("triangles": [0, 1, 3])"},
        {R"("triangles": [0, 1, 2])", R"("triangles": [0, 1])"},
        {R"("triangles": [0, 1, 2])", R"("triangles": [0, 1, -2])"},
        {R"("uvs": [0, 0, 1, 0, 1, 1])", R"("uvs": [0, 0, 1, 0, 1])"},
        {R"("vertices": [0, 0, 10, 0, 10, 10])", R"("vertices": [1, 5, 0, 0, 1, 1, 0, 10, 0, 1, 1, 0, 10, 10, 1])"},
        {R"("vertices": [0, 0, 10, 0, 10, 10])", R"("vertices": [9, 0, 0, 0, 1])"},
        {R"("vertices": [0, 0, 10, 0, 10, 10])", R"("vertices": [1, 0, 0, 0, 1, 1, 0, 1, 0, 1])"},
        {R"("vertices": [0, 0, 10, 0, 10, 10])", R"("vertices": [0, 0, 10, 0, 10, "x"])"},
        {R"("path": "head")", R"("path": "nowhere")"},
        {R"("type": "mesh")", R"("type": "path")"},
        {R"("name": "default")", R"("name": 5)"},
        {R"({"s": {"m")", R"({"t": {"m")"},
        {R"("bones": [)", R"("bones": [7, )"},
        {R"("skins")", R"("skins": 1, "x")"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        zubo::testing::CapturedMirelLog log;
        EXPECT_EQ(SkeletonJson(rig.loader, 1.0f).readSkeletonData(Rig(c.replace, c.with)), nullptr) << c.with;
        EXPECT_TRUE(log.Contains("Spine: ")) << c.with;
    }
    // A weighted mesh over the two bones is whole.
    EXPECT_NE(
        SkeletonJson(rig.loader, 1.0f)
            .readSkeletonData(Rig(R"("vertices": [0, 0, 10, 0, 10, 10])",
                                  R"("vertices": [1, 0, 0, 0, 1, 2, 0, 1, 0, 0.5, 1, 1, 0, 0.5, 1, 1, 0, 1, 1])")),
        nullptr);
}

// Deep nesting costs neither form its stack.
TEST(SkeletonFileFaultsTest, DeepNestingIsRefusedOrHarmless) {
    RigAtlas rig;
    // The brackets balance, so the text is refused for its depth or its type and not for a missing
    // end.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(SkeletonJson(rig.loader, 1.0f).readSkeletonData(R"({"bones": )" + deep + "}"), nullptr);
    std::vector<uint8_t> bytes = {'Z', 'S', 'K', 'B', 1};
    bytes.insert(bytes.end(), 200000, SkeletonBinary::kArray);
    EXPECT_EQ(SkeletonBinary(rig.loader, 1.0f).readSkeletonData(bytes.data(), bytes.size()), nullptr);
    // A count far past the bytes left allocates nothing for it.
    const std::vector<uint8_t> claim = {'Z', 'S', 'K', 'B', 1, SkeletonBinary::kArray, 0xff, 0xff, 0xff, 0xff, 0x0f};
    EXPECT_EQ(SkeletonBinary(rig.loader, 1.0f).readSkeletonData(claim.data(), claim.size()), nullptr);
}

// Every truncation and a few thousand byte mutations of both forms of the rig: each is refused or
// read into data that poses, animates and clips within bounds (AddressSanitizer and UBSan watch,
// under the memory ceiling of crafted-input programs).
TEST(SkeletonFileFaultsTest, MutatedAndTruncatedFilesRunClean) {
    RigAtlas rig;
    const std::string binary = ReadFixture("rig.skel");
    const std::string json = ReadFixture("rig.json");
    ASSERT_FALSE(binary.empty());
    zubo::testing::CapturedMirelLog quiet;
    SkeletonBinary binaryReader(rig.loader, 1.0f);
    SkeletonJson jsonReader(rig.loader, 1.0f);
    const auto readBinary = [&](const std::string& bytes) {
        return binaryReader.readSkeletonData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    // The loop stops one byte short of the whole file, so it tries every proper prefix, the empty
    // one included.
    for (size_t length = 0; length < binary.size(); ++length) {
        EXPECT_EQ(readBinary(binary.substr(0, length)), nullptr) << length;
    }
    for (size_t length = 0; length < json.size(); length += 7) {
        // A JSON prefix may be accepted, for instance when only trailing white space is cut, so
        // null isn't demanded here.
        if (std::unique_ptr<SkeletonData> data = jsonReader.readSkeletonData(json.substr(0, length))) {
            Exercise(*data);
        }
    }
    // The fixed seed gives the same mutations on every run, so a failing round can be repeated.
    std::mt19937 random(202);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        // Even rounds mutate the binary and odd ones the JSON. As the digit rule below goes by
        // threes, both forms get both kinds of change: round 0 puts digits in the binary, round 3
        // in the JSON.
        std::string bytes = round % 2 == 0 ? binary : json;
        const size_t changes = 1 + random() % 4;
        for (size_t i = 0; i < changes; ++i) {
            const size_t at = random() % bytes.size();
            // Digits and small bytes move counts and indices; others anything.
            bytes[at] = round % 3 == 0 ? static_cast<char>('0' + random() % 10) : static_cast<char>(random() % 256);
        }
        std::unique_ptr<SkeletonData> data = round % 2 == 0 ? readBinary(bytes) : jsonReader.readSkeletonData(bytes);
        if (data != nullptr) {
            ++accepted;
            Exercise(*data);
        }
    }
    // If every mutation were refused, the loop would never pose anything and would prove little.
    EXPECT_GT(accepted, 0) << "some mutations only change values";
}

}  // namespace
}  // namespace spine
