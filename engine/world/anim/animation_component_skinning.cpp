/*
 * Turns the animator's bone matrices into skin matrices for each mesh, and those into compact
 * palettes of rotation, translation and scale. UpdateSkinning drives it: mesh 0 is computed,
 * physical bones run, the other meshes copy the result, and FillPalettes converts it. PackBones
 * must have laid out the palettes first; it fills parallel lists that share one palette index, and
 * FreePalettes empties them together. With transposed upload the matrices are turned in place and
 * the palettes are not filled.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/palette_slots.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

// Compares element by element with a small tolerance, so rounding noise does not count as
// movement.
bool MatrixMoved(const Matrix& a, const Matrix& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.Data()[i] - b.Data()[i]) > 0.0001f) {
            return true;
        }
    }
    return false;
}

// Gathers slots four at a time for FourPaletteSlots; a short last batch goes one slot at a time.
class SlotBatch {
public:
    // Keeps pointers, not copies: matrix and slot must stay where they are until the fourth Add or
    // Flush. FillPalettes meets this by not resizing its buffers while it runs.
    void Add(const Matrix& matrix, float* slot) {
        matrices[count] = &matrix;
        slots[count] = slot;
        if (++count == 4) {
            FourPaletteSlots(matrices, slots);
            count = 0;
        }
    }
    // Has to follow the last Add, or up to three slots keep their old values. Of ten slots, eight
    // are converted in two batches and the last two here.
    void Flush() {
        for (int k = 0; k < count; ++k) {
            AnimationComponent::MatrixToPaletteSlot(*matrices[k], slots[k]);
        }
        count = 0;
    }

private:
    const Matrix* matrices[4] = {};
    float* slots[4] = {};
    int count = 0;
};

}  // namespace

// Skips the work until the update interval has passed, and leaves the skin matrices alone when
// nothing can have changed them.
void AnimationComponent::UpdateSkinning() {
    if (!HasSkeletonData()) {
        return;
    }
    const double now = host.Now();
    // The interval is scaled by 1000 to the unit of Now: an interval of 0.05 lets an update
    // through after 50.
    if (now - lastSkinTime < static_cast<double>(host.GetAnimUpdateInterval()) * 1000.0) {
        return;
    }
    lastSkinTime = now;
    const AnimModelOptions& options = host.GetAnimOptions();
    const bool physicsActive = host.HasActivePhysics();
    const bool posed = animator->current.HasClip();
    const Matrix world = host.GetNodeWorldMatrix();
    // The placement matters only for merging, where it is multiplied into the skin matrices;
    // otherwise moving the model leaves them valid.
    const bool moved = options.mergeDynamicModel && MatrixMoved(world, lastWorldMatrix);
    IAnimSkinnedMesh* first = host.GetMeshCount() > 0 ? host.GetMesh(0) : nullptr;
    if ((posed || physicsActive || moved) && first != nullptr) {
        ComputeSkinMatrices(*first);
        // Runs before the copy below, so that changes it makes to mesh 0's matrices reach the
        // other meshes as well.
        UpdatePhysicalBones();
        const Matrix* source = first->GetSkinMatrices();
        for (size_t i = 1; i < host.GetMeshCount(); ++i) {
            IAnimSkinnedMesh* mesh = host.GetMesh(i);
            Matrix* target = mesh != nullptr ? mesh->GetSkinMatrices() : nullptr;
            if (target == nullptr || source == nullptr) {
                continue;
            }
            // Copying by index relies on the meshes having the same bone tree, as
            // CheckMeshCompatible requires. With 40 bones here and 60 in mesh 0, 40 are copied.
            const uint16_t count = std::min(mesh->GetBoneCount(), first->GetBoneCount());
            std::copy(source, source + count, target);
        }
    }
    // Palette slots read the translation from the fourth row, which a transposed matrix no longer
    // holds there.
    if (packBones && !options.transposedBoneUpload) {
        FillPalettes();
    }
    if (options.mergeDynamicModel) {
        lastWorldMatrix = world;
    }
}

// Builds each skin matrix as inverse bind times pose: a vertex goes first into the bone's space
// and then to the bone's current place in the model.
void AnimationComponent::ComputeSkinMatrices(IAnimSkinnedMesh& mesh) {
    // Cleared before any early return, so the flag is on only when the world matrix has really
    // been applied below.
    host.SetWorldSpaceSkinning(false);
    Matrix* skin = mesh.GetSkinMatrices();
    const Matrix* inverseBind = mesh.GetInverseBindMatrices();
    if (skin == nullptr || inverseBind == nullptr) {
        return;
    }
    const uint8_t* remap = mesh.GetBoneRemap();
    const std::vector<Matrix>& pose = animator->boneMatrices;
    std::vector<Matrix>& adjustment = animator->adjustmentMatrices;
    const uint16_t boneCount = mesh.GetBoneCount();
    for (uint16_t i = 0; i < boneCount; ++i) {
        // The index i counts the mesh's bones and s the skeleton's; the remap table, where there
        // is one, leads from the first to the second.
        const uint16_t s = remap != nullptr ? remap[i] : i;
        if (s >= pose.size()) {
            skin[i] = inverseBind[i];
            continue;
        }
        if (s < adjustment.size()) {
            adjustment[s] = inverseBind[i] * adjustment[s];
            skin[i] = adjustment[s] * pose[s];
        } else {
            skin[i] = inverseBind[i] * pose[s];
        }
    }
    const AnimModelOptions& options = host.GetAnimOptions();
    if (options.mergeDynamicModel && host.QualifiesForDynamicMerge()) {
        host.SetWorldSpaceSkinning(true);
        // The world matrix goes on the right, so it acts last and the vertices come out in world
        // space.
        const Matrix world = host.GetNodeWorldMatrix();
        for (uint16_t i = 0; i < boneCount; ++i) {
            skin[i] = skin[i] * world;
        }
    }
    // Transposing must be the last step, since it reverses the order in which matrices would have
    // to be multiplied.
    if (packBones && options.transposedBoneUpload) {
        for (uint16_t i = 0; i < boneCount; ++i) {
            skin[i].Transpose();
        }
    }
}

// The slot is filled with four-lane divisions the compiler turns into vector instructions; each lane is
// one correctly rounded quotient, so the slot holds the same bits as dividing one value at a time.
void AnimationComponent::MatrixToPaletteSlot(const Matrix& m, float* slot) {
    // sqrtf of a float rounds exactly as the double square root narrowed to float.
    const float scale = std::sqrt(m(0, 0) * m(0, 0) + m(0, 1) * m(0, 1) + m(0, 2) * m(0, 2));
    // The length of the first row stands for the scale of all three axes, so the slot can carry
    // only uniform scaling. The rotation starts as identity and stays so if the scale is zero,
    // infinite or not a number.
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (scale > 0.0f && std::isfinite(scale)) {
        float u[3][4];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                u[r][c] = m(r, c) / scale;
            }
        }
        // Each branch divides by a different quaternion component, chosen to be far from zero. For
        // no rotation the trace is 3, s is 4 and w becomes 1.
        const float trace = u[0][0] + u[1][1] + u[2][2];
        float s;
        // Remembers which component s belongs to, as that one is taken from s itself and not from
        // a quotient.
        int sLane;
        if (trace > 0.0f) {
            s = std::sqrt(trace + 1.0f) * 2.0f;
            q[0] = u[1][2] - u[2][1];
            q[1] = u[2][0] - u[0][2];
            q[2] = u[0][1] - u[1][0];
            sLane = 3;
        } else if (u[0][0] > u[1][1] && u[0][0] > u[2][2]) {
            // A half turn about x has the diagonal 1, -1, -1 and trace -1. Here s is 4 and x
            // becomes 1, whereas the trace formula would give s = 0 and a division by zero.
            s = std::sqrt(1.0f + u[0][0] - u[1][1] - u[2][2]) * 2.0f;
            sLane = 0;
            q[1] = u[0][1] + u[1][0];
            q[2] = u[0][2] + u[2][0];
            q[3] = u[1][2] - u[2][1];
        } else if (u[1][1] > u[2][2]) {
            s = std::sqrt(1.0f + u[1][1] - u[0][0] - u[2][2]) * 2.0f;
            sLane = 1;
            q[0] = u[0][1] + u[1][0];
            q[2] = u[1][2] + u[2][1];
            q[3] = u[2][0] - u[0][2];
        } else {
            s = std::sqrt(1.0f + u[2][2] - u[0][0] - u[1][1]) * 2.0f;
            sLane = 2;
            q[0] = u[0][2] + u[2][0];
            q[1] = u[1][2] + u[2][1];
            q[3] = u[0][1] - u[1][0];
        }
        // The lane of s itself is divided too and then overwritten: s / 4 is exactly s * 0.25.
        for (float& value : q) {
            value /= s;
        }
        q[sLane] = s * 0.25f;
        // Brings the quaternion back to unit length, which rounding or rows that are not quite
        // perpendicular can disturb.
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        if (length != 0.0f) {
            for (float& value : q) {
                value /= length;
            }
        }
    }
    // A bone scaled away keeps the identity rotation rather than a quotient of zeros.
    const float values[kPaletteSlotFloats] = {q[0],    q[1],    q[2],    q[3],
                                              m(3, 0), m(3, 1), m(3, 2), scale > 0.0f ? scale : 0.0f};
    std::copy(values, values + kPaletteSlotFloats, slot);
}

// Lays out the palettes anew from the host's segments, giving each segment the index of its
// palette. Buffers start at zero, and FillPalettes writes the real values.
void AnimationComponent::PackBones() {
    if (!HasSkeletonData()) {
        common::LogError("animator_->m_sk_data.empty()");
        return;
    }
    IBonePaletteManager* manager = host.GetPaletteManager();
    if (manager == nullptr) {
        return;
    }
    // The check for skeleton data above must come first, as set 0 is taken without a test.
    const void* key = animator->animSets[0];
    paletteBuffers.clear();
    paletteSizes.clear();
    paletteSegments.clear();
    paletteBones.clear();
    paletteSuppliers.clear();
    std::map<uint32_t, uint16_t> indexOfId;
    for (size_t i = 0; i < host.GetSegmentCount(); ++i) {
        IBonePaletteSegment* segment = host.GetSegment(i);
        if (segment == nullptr) {
            continue;
        }
        if (segment->GetMesh() != nullptr && !manager->KnowsMesh(*segment->GetMesh())) {
            segment->ClearPaletteFlags();
        }
        uint32_t slots = 0;
        const uint32_t id = manager->AddSegment(key, *segment, slots);
        const std::vector<uint8_t>* bones = id != 0 ? manager->GetPaletteBones(id) : nullptr;
        if (bones == nullptr) {
            common::LogError("AddSegment to PackBoneMgr error!");
            continue;
        }
        // Segments with the same id share a palette: ids 7, 9, 7 get indices 0, 1, 0 and two
        // buffers are made.
        auto [found, added] = indexOfId.try_emplace(id, static_cast<uint16_t>(paletteBuffers.size()));
        const uint16_t index = found->second;
        if (added) {
            paletteBuffers.emplace_back(slots * kPaletteSlotFloats, 0.0f);
            paletteSizes.push_back(slots);
            paletteSegments.push_back(segment);
            paletteSuppliers.emplace_back(slots, nullptr);
        } else if (paletteSegments[index] == nullptr ||
                   segment->GetBones().size() > paletteSegments[index]->GetBones().size()) {
            paletteSegments[index] = segment;
            paletteSizes[index] = slots;
            paletteBuffers[index].assign(slots * kPaletteSlotFloats, 0.0f);
            paletteSuppliers[index].resize(slots, nullptr);
        }
        segment->SetPaletteIndex(index);
        if (paletteBones.size() <= index) {
            paletteBones.resize(index + 1);
        }
        paletteBones[index] = *bones;
        // Inverts the slot list into a lookup by bone: bones 4 and 9 give slotOf[4] = 0 and
        // slotOf[9] = 1. The value 0xFF marks a bone without a slot, so slot numbers stop below
        // it.
        std::array<uint8_t, 256> slotOf;
        slotOf.fill(0xFF);
        for (size_t s = 0; s < bones->size() && s < 0xFF; ++s) {
            slotOf[(*bones)[s]] = static_cast<uint8_t>(s);
        }
        for (const uint8_t bone : segment->GetBones()) {
            const uint8_t slot = slotOf[bone];
            if (slot != 0xFF && slot < paletteSuppliers[index].size()) {
                // If several segments use the same bone, the last one's mesh supplies its matrix.
                paletteSuppliers[index][slot] = segment->GetMesh();
            }
        }
    }
}

// Converts the current skin matrices into the palette buffers. A slot for which no matrix can be
// found keeps its former contents.
void AnimationComponent::FillPalettes() {
    SlotBatch batch;
    for (size_t p = 0; p < paletteBuffers.size(); ++p) {
        const size_t defining = paletteSegments[p] != nullptr ? paletteSegments[p]->GetBones().size() : 0;
        // The smallest of the three keeps the indexing within bounds: 32 slots, 20 defining bones
        // and 24 listed bones fill 20. A palette without a defining segment fills none.
        const size_t slots = std::min<size_t>({paletteSizes[p], defining, paletteBones[p].size()});
        // Neighbouring slots mostly share a supplier: its matrices and bone count are asked once per run.
        IAnimSkinnedMesh* asked = nullptr;
        const Matrix* askedSkin = nullptr;
        uint16_t askedBones = 0;
        for (size_t s = 0; s < slots; ++s) {
            IAnimSkinnedMesh* supplier = paletteSuppliers[p][s];
            const uint8_t bone = paletteBones[p][s];
            // A null supplier does not disturb the remembered one, so the suppliers A, A, null, A
            // ask A once.
            if (supplier != asked && supplier != nullptr) {
                asked = supplier;
                askedSkin = supplier->GetSkinMatrices();
                askedBones = supplier->GetBoneCount();
            }
            if (supplier == nullptr || askedSkin == nullptr) {
                continue;
            }
            if (bone < askedBones) {
                batch.Add(askedSkin[bone], &paletteBuffers[p][s * kPaletteSlotFloats]);
                continue;
            }
            // A bone past its supplier's count comes from the first mesh that has it.
            supplier = nullptr;
            for (size_t m = 0; m < host.GetMeshCount() && supplier == nullptr; ++m) {
                IAnimSkinnedMesh* mesh = host.GetMesh(m);
                if (mesh != nullptr && mesh->GetBoneCount() > bone && mesh->GetSkinMatrices() != nullptr) {
                    supplier = mesh;
                }
            }
            if (supplier == nullptr) {
                continue;
            }
            batch.Add(supplier->GetSkinMatrices()[bone], &paletteBuffers[p][s * kPaletteSlotFloats]);
        }
    }
    // A batch can span two palettes, so the remainder is written after the last one.
    batch.Flush();
}

// All five lists share one index and must be emptied together. FillPalettes then has nothing to do
// until PackBones runs again.
void AnimationComponent::FreePalettes() {
    paletteBuffers.clear();
    paletteSizes.clear();
    paletteSegments.clear();
    paletteBones.clear();
    paletteSuppliers.clear();
}

// Detaches a mesh that is leaving. Palettes it defined are kept with a null segment rather than
// erased, because erasing would shift the indices already given to other segments.
void AnimationComponent::RemoveFromPalettes(IAnimSkinnedMesh& mesh) {
    if (!packBones) {
        return;
    }
    for (IBonePaletteSegment*& segment : paletteSegments) {
        if (segment != nullptr && segment->GetMesh() == &mesh) {
            segment = nullptr;
        }
    }
    if (IBonePaletteManager* manager = host.GetPaletteManager()) {
        manager->RemoveSegments(mesh);
    }
}

}  // namespace zubo::world
