#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

bool MatrixMoved(const Matrix& a, const Matrix& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.Data()[i] - b.Data()[i]) > 0.0001f) {
            return true;
        }
    }
    return false;
}

}  // namespace

void AnimationComponent::UpdateSkinning() {
    if (!HasSkeletonData()) {
        return;
    }
    const double now = host.Now();
    if (now - lastSkinTime < static_cast<double>(host.GetAnimUpdateInterval()) * 1000.0) {
        return;
    }
    lastSkinTime = now;
    const AnimModelOptions& options = host.GetAnimOptions();
    const bool physicsActive = host.HasActivePhysics();
    const bool posed = animator->current.HasClip();
    const Matrix world = host.GetNodeWorldMatrix();
    const bool moved = options.mergeDynamicModel && MatrixMoved(world, lastWorldMatrix);
    IAnimSkinnedMesh* first = host.GetMeshCount() > 0 ? host.GetMesh(0) : nullptr;
    if ((posed || physicsActive || moved) && first != nullptr) {
        ComputeSkinMatrices(*first);
        UpdatePhysicalBones();
        const Matrix* source = first->GetSkinMatrices();
        for (size_t i = 1; i < host.GetMeshCount(); ++i) {
            IAnimSkinnedMesh* mesh = host.GetMesh(i);
            Matrix* target = mesh != nullptr ? mesh->GetSkinMatrices() : nullptr;
            if (target == nullptr || source == nullptr) {
                continue;
            }
            const uint16_t count = std::min(mesh->GetBoneCount(), first->GetBoneCount());
            std::copy(source, source + count, target);
        }
    }
    if (packBones && !options.transposedBoneUpload) {
        FillPalettes();
    }
    if (options.mergeDynamicModel) {
        lastWorldMatrix = world;
    }
}

void AnimationComponent::ComputeSkinMatrices(IAnimSkinnedMesh& mesh) {
    host.SetWorldSpaceSkinning(false);
    Matrix* skin = mesh.GetSkinMatrices();
    const Matrix* inverseBind = mesh.GetInverseBindMatrices();
    if (skin == nullptr || inverseBind == nullptr) {
        return;
    }
    const uint8_t* remap = mesh.GetBoneRemap();
    const std::vector<Matrix>& pose = animator->boneMatrices;
    std::vector<Matrix>& adjustment = animator->adjustmentMatrices;
    for (uint16_t i = 0; i < mesh.GetBoneCount(); ++i) {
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
        const Matrix world = host.GetNodeWorldMatrix();
        for (uint16_t i = 0; i < mesh.GetBoneCount(); ++i) {
            skin[i] = skin[i] * world;
        }
    }
    if (packBones && options.transposedBoneUpload) {
        for (uint16_t i = 0; i < mesh.GetBoneCount(); ++i) {
            skin[i].Transpose();
        }
    }
}

void AnimationComponent::MatrixToPaletteSlot(const Matrix& m, float* slot) {
    const Vector3 row0{m(0, 0), m(0, 1), m(0, 2)};
    const float scale = row0.Length();
    Quaternion rotation;
    if (scale > 0.0f && std::isfinite(scale)) {
        Matrix unit = Matrix::Identity();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                unit(r, c) = m(r, c) / scale;
            }
        }
        rotation = Quaternion::FromRotationMatrix(unit);
    }
    // A bone scaled away keeps the identity rotation rather than a quotient of zeros.
    const float values[kPaletteSlotFloats] = {rotation.x, rotation.y, rotation.z, rotation.w,
                                              m(3, 0),    m(3, 1),    m(3, 2),    scale > 0.0f ? scale : 0.0f};
    std::copy(values, values + kPaletteSlotFloats, slot);
}

void AnimationComponent::PackBones() {
    if (!HasSkeletonData()) {
        common::LogError("animator_->m_sk_data.empty()");
        return;
    }
    IBonePaletteManager* manager = host.GetPaletteManager();
    if (manager == nullptr) {
        return;
    }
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
        std::array<uint8_t, 256> slotOf;
        slotOf.fill(0xFF);
        for (size_t s = 0; s < bones->size() && s < 0xFF; ++s) {
            slotOf[(*bones)[s]] = static_cast<uint8_t>(s);
        }
        for (const uint8_t bone : segment->GetBones()) {
            const uint8_t slot = slotOf[bone];
            if (slot != 0xFF && slot < paletteSuppliers[index].size()) {
                paletteSuppliers[index][slot] = segment->GetMesh();
            }
        }
    }
}

void AnimationComponent::FillPalettes() {
    for (size_t p = 0; p < paletteBuffers.size(); ++p) {
        const size_t defining = paletteSegments[p] != nullptr ? paletteSegments[p]->GetBones().size() : 0;
        const size_t slots = std::min<size_t>({paletteSizes[p], defining, paletteBones[p].size()});
        for (size_t s = 0; s < slots; ++s) {
            IAnimSkinnedMesh* supplier = paletteSuppliers[p][s];
            const uint8_t bone = paletteBones[p][s];
            if (supplier == nullptr || supplier->GetSkinMatrices() == nullptr) {
                continue;
            }
            if (bone >= supplier->GetBoneCount()) {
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
            }
            MatrixToPaletteSlot(supplier->GetSkinMatrices()[bone], &paletteBuffers[p][s * kPaletteSlotFloats]);
        }
    }
}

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
