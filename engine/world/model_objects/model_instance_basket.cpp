/*
 * Draws a group of like models with a single instanced draw issued by the first member. Adding the
 * first model fixes the instance type, the type fixes the record size, and Render has
 * FillInstanceData write one record per member into a new holder before the first member draws
 * with it. When no records can be written, each member draws itself instead. Member pointers are
 * borrowed, so a model has to leave the basket before it is destroyed.
 */
#include "engine/world/model_objects/model_instance_basket.h"

#include <algorithm>
#include <cstring>

#include "engine/render/vertex/i_instance_info.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/basket_bounds.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// The first three rows of the transposed world matrix: its first three columns.
void WriteMatrixRows(const Matrix& world, float* out) {
    // The indices are swapped and the fourth matrix column is dropped: world.m[3][0], m[3][1] and
    // m[3][2] land in out[3], out[7] and out[11], so each group of four floats ends with one of
    // them.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            out[row * 4 + column] = world.m[column][row];
    }
}

}  // namespace

ModelInstanceBasket::ModelInstanceBasket(size_t reserved) : reservedMembers(reserved) { members.reserve(reserved); }

ModelInstanceBasket::~ModelInstanceBasket() = default;

void ModelInstanceBasket::ForgetMembers() {
    members.clear();
    members.reserve(reservedMembers);
    // With the type back at 0 the next first model chooses it again; a leftover value would make
    // AddModel skip the choice.
    instanceType = 0;
}

void ModelInstanceBasket::Reset() {
    for (IInstancingModel* member : members)
        member->RemoveBasketRecordEntry(owner, -1);
    ForgetMembers();
}

uint32_t ModelInstanceBasket::InstanceTypeFor(IInstancingModel& model) {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool fake = model.GetLightmapMode() == kFakeLightmapMode;
    // Hardware instancing wins when both switches are on. The fake lightmap mode is tested before
    // the lightmap, so a mode 3 model that also has a lightmap gets type 9, not 2.
    if (switches.hardwareInstancing)
        return fake ? kTypeFakeLightmap : model.HasLightmap(0) ? kTypePrsLightmap : kTypePrs;
    if (switches.shaderInstancing)
        return fake ? kTypeFakeLightmapShader : model.HasLightmap(0) ? kTypePrsLightmapShader : kTypePrsShader;
    return 0;
}

bool ModelInstanceBasket::AddModel(IInstancingModel* model) {
    if (model == nullptr)
        return false;
    // Only the first member chooses the type, and one that does not allow instancing leaves it 0.
    // RecordSize(0) is 0, so such a basket gets no records and its members draw one by one.
    if (members.empty() && model->AllowsInstancing() && instanceType == 0)
        instanceType = InstanceTypeFor(*model);
    members.push_back(model);
    return true;
}

bool ModelInstanceBasket::AddSubMesh(IInstancingModel*, uint32_t) { return false; }

void ModelInstanceBasket::RemoveModel(IInstancingModel* model) {
    members.erase(std::remove(members.begin(), members.end(), model), members.end());
}

void ModelInstanceBasket::Prepare() {
    bounds = math3d::BoundingBox();
    for (IInstancingModel* member : members)
        GrowBounds(bounds, member->GetWorldBox());
}

void ModelInstanceBasket::SetSortKeys(uint32_t first, uint32_t second) {
    if (!members.empty())
        members.front()->SetSortKeys(first, second);
}

void ModelInstanceBasket::RefreshForPass(IInstancingModel& model, uint8_t pass) {
    if (pass == kShadowPass)
        model.RefreshSubMeshInstancing();
    else
        model.RefreshVisibility();
}

uint32_t ModelInstanceBasket::RecordSize(uint32_t type) {
    switch (type) {
        case kTypePrs:
        case kTypePrsShader:
            return kMatrixRecordSize;
        case kTypePrsLightmap:
        case kTypePrsLightmapShader:
            return kLightmapRecordSize;
        case kTypeFakeLightmap:
        case kTypeFakeLightmapShader:
            return kFakeLightmapRecordSize;
        default:
            return 0;
    }
}

bool ModelInstanceBasket::FillInstanceData(render::IInstanceInfo& holder) {
    holder.SetInstancingType(instanceType);
    const uint32_t size = RecordSize(instanceType);
    const auto count = static_cast<uint32_t>(members.size());
    void* data = nullptr;
    // A type without a layout skips the allocation, so data stays null and takes the same path as
    // a refused one.
    if (size != 0)
        holder.AllocStream(kInstanceStream, size, count, &data);
    if (data == nullptr) {
        common::LogError("instacne object too much, out of instance data range, switch to normal draw, %u", count);
        return false;
    }
    auto* record = static_cast<uint8_t*>(data);
    for (IInstancingModel* member : members) {
        member->MarkDrawn();
        float rows[12];
        WriteMatrixRows(member->GetWorldMatrix(), rows);
        float parameters[4] = {};
        switch (size) {
            case kMatrixRecordSize:
                std::memcpy(record, rows, sizeof(rows));
                break;
            case kLightmapRecordSize:
                member->WriteLightmapRecord(parameters);
                std::memcpy(record, parameters, sizeof(parameters));
                std::memcpy(record + 16, rows, sizeof(rows));
                break;
            default:
                // The first 16 bytes are not the basket's.
                member->WriteFakeLightmapRecord(parameters);
                std::memcpy(record + 16, parameters, sizeof(parameters));
                std::memcpy(record + 32, rows, sizeof(rows));
                break;
        }
        // Records are packed without gaps: with 64-byte lightmap records the third member's starts
        // at byte 128, its parameters first and its matrix at 144.
        record += size;
    }
    return true;
}

void ModelInstanceBasket::ApplyBatchRule(render::IInstanceInfo& holder) {
    if (!GetWorldSwitches().shaderInstancing || members.empty())
        return;
    const uint32_t records = holder.GetAllocatedCount();
    const uint32_t batch = members.front()->GetShaderInstancingBatchSize();
    // Integer division makes this start at exactly two full batches: with a batch of 50, 99
    // records give 1 + 1 and change nothing, while 120 give 2 + 1 and set the count to 124.
    if (batch != 0 && records / batch + 1 > 2)
        members.front()->SetInstanceCount(records + 4);
}

void ModelInstanceBasket::Render(render::ISceneContext& queue, uint8_t) {
    if (members.empty())
        return;
    IInstancingModel& first = *members.front();
    first.RefreshVisibility();
    render::IInstanceInfo* holder = render::InstanceInfoMgr::Instance().Create(true);
    if (!FillInstanceData(*holder)) {
        // Without records one instanced draw would show the first member only.
        for (IInstancingModel* member : members) {
            if (member != &first)
                member->RefreshVisibility();
            member->DrawAlone(queue);
        }
        return;
    }
    ApplyBatchRule(*holder);
    first.DrawInstanced(queue, holder);
}

}  // namespace zubo::world
