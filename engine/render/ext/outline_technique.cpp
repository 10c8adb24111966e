/*
 * Draws outlines with the stencil in three passes over the items. The first marks pixels the items
 * cover, the second draws each item three times with a shifted projection where no mark is set,
 * and the third draws them unshifted with the stencil operation set to zero. Finishing the marks
 * for all items first keeps outlines off pixels marked by any of them. Render sets the shared
 * state block and the pass member, and DrawItem picks its work by that member. The two camera
 * pointers are set only while Render runs.
 */
#include "engine/render/ext/outline_technique.h"

#include <algorithm>
#include <optional>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/material/effect_technique.h"
#include "engine/render/camera_base.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/ext_states.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_param_table.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/scene_context.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

using namespace device;

constexpr uint32_t kAllColors = 15;
// The passes read and write only the mark's bit, whatever else the frame keeps in the stencil.
constexpr uint32_t kMarkBit = 1;

// The depth states of the mark pass by the table's "Type".
void SetMarkDepth(fx::States& states, int32_t type) {
    switch (type) {
        case 0:
            states.Set(kRsDepthTest, 0);
            states.Set(kRsDepthWrite, 0);
            states.Set(kRsDepthFunc, kCmpLess);
            break;
        case 1:
            states.Set(kRsDepthTest, 1);
            states.Set(kRsDepthWrite, 1);
            states.Set(kRsDepthFunc, kCmpLess);
            break;
        // Type 2 passes at every depth and still writes its own, so later depth tests see the item
        // even where it was hidden.
        case 2:
            states.Set(kRsDepthTest, 1);
            states.Set(kRsDepthWrite, 1);
            states.Set(kRsDepthFunc, kCmpAlways);
            break;
        default:
            break;
    }
}

// A camera that can take a moved projection without touching the view's.
CameraBase CopyCamera(ICameraBase& camera) {
    if (auto* base = dynamic_cast<CameraBase*>(&camera)) {
        return *base;
    }
    CameraBase copy(DepthRange::ZeroToOne);
    copy.SetViewMatrix(camera.GetViewMatrix());
    copy.SetProjectionMatrix(camera.GetProjection(false));
    return copy;
}

}  // namespace

OutlineTechnique& OutlineTechnique::Instance() {
    static OutlineTechnique kind;
    return kind;
}

// The list names each state that SetMarkDepth and Render change later, because the block is made
// for exactly the states given here.
OutlineTechnique::OutlineTechnique()
    : VariantExtTechnique(kExtTechOutline, "<Outline>", "勾边", "common/outline.fx", "TNoShader",
                          MaskBinding::TexDiffuse),
      states(MakeStates({{kRsDepthTest, 0},
                         {kRsDepthWrite, 1},
                         {kRsDepthFunc, kCmpLess},
                         {kRsStencilEnable, 1},
                         {kRsTwoSidedStencil, 0},
                         {kRsStencilPass, kStencilKeep},
                         {kRsStencilFail, kStencilKeep},
                         {kRsStencilDepthFail, kStencilKeep},
                         {kRsStencilRef, 0},
                         {kRsStencilReadMask, kMarkBit},
                         {kRsStencilWriteMask, 255},
                         {kRsColorWriteMask, kAllColors},
                         {kRsBlendEnable, 0},
                         {kRsCullMode, 0},
                         {kRsStencilFunc, kCmpAlways}})) {}

bool OutlineTechnique::PrepareContext(ExtContext& context, IMaterial* source) {
    if (context.param == nullptr) {
        return false;
    }
    static const uint32_t kTex0 = common::HashString("Tex0");
    static const uint32_t kTexDiffuse = common::HashString("TexDiffuse");
    // A source without Tex0 sets TexDiffuse to null instead of leaving an older texture in the
    // table.
    CopyMaterialTexture(*context.param, source, kTex0, kTexDiffuse, false);
    return true;
}

// Turns a width in pixels into a shift in normalised device coordinates, which span 2 across the
// viewport: width 3 at 1920 by 1080 gives x = 6 / 1920 = 0.003125 and y = 6 / 1080, about 0.0056.
// The viewport sizes must be above zero, which DrawMoved checks before calling.
OutlineOffsets OutlineTechnique::Offsets(IParamTable& table, float viewportWidth, float viewportHeight,
                                         const ICameraBase& camera, const float* world) {
    static const uint32_t kWidth = common::HashString("Width");
    static const uint32_t kOffsetZ = common::HashString("OffsetZ");
    float width = kDefaultWidth;
    float offsetZ = kDefaultOffsetZ;
    if (!table.GetFloat(kWidth, width)) {
        width = kDefaultWidth;
    }
    if (!table.GetFloat(kOffsetZ, offsetZ)) {
        offsetZ = kDefaultOffsetZ;
    }
    const Matrix& view = camera.GetViewMatrix();
    // The view-space z of the item's origin: elements 12 to 14 of world are its translation.
    const float distance =
        world[12] * view.m[0][2] + world[13] * view.m[1][2] + world[14] * view.m[2][2] + view.m[3][2];
    const float scale = camera.GetProjection(false).m[3][2];
    OutlineOffsets offsets;
    offsets.x = width * 2.0f / viewportWidth;
    offsets.y = width * 2.0f / viewportHeight;
    // The depth shift shrinks with distance: OffsetZ 0.5 and scale -1 give -0.05 at distance 10.
    // Distances below 1, negative ones included, count as 1, which avoids a division by zero and a
    // flipped sign.
    offsets.z = offsetZ * scale / std::max(distance, 1.0f);
    return offsets;
}

void OutlineTechnique::Render(SceneContext& view) {
    if (view.GetCamera() == nullptr) {
        return;
    }
    CameraBase copy = CopyCamera(*view.GetCamera());
    original = view.GetCamera();
    drawn = &copy;
    fx::States& block = *states;
    // The reference's bit above the stored one: the items' pixels not marked yet take the mark, so the
    // moved copies cannot cover them.
    block.Set(kRsStencilFunc, kCmpGreater);
    // With reference 1, a stored bit of 0 passes since 1 > 0 and becomes 1; a bit already 1 fails
    // and stays.
    block.Set(kRsStencilPass, kStencilReplace);
    // Stays in force for all three passes, so marking turns a stencil value of 128 into 129 and
    // leaves the upper bits alone.
    block.Set(kRsStencilWriteMask, kMarkBit);
    block.Set(kRsColorWriteMask, 0);
    block.Set(kRsStencilRef, kMarkBit);
    pass = Pass::Mark;
    DrawItems(view, &copy);
    // Reference 1 differs only from a clear bit, so the shifted copies show just outside the
    // marks.
    block.Set(kRsStencilFunc, kCmpNotEqual);
    block.Set(kRsStencilPass, kStencilKeep);
    block.Set(kRsColorWriteMask, kAllColors);
    pass = Pass::Outline;
    DrawItems(view, &copy);
    block.Set(kRsStencilFunc, kCmpAlways);
    block.Set(kRsStencilPass, kStencilZero);
    block.Set(kRsColorWriteMask, 0);
    pass = Pass::Clear;
    DrawItems(view, &copy);
    original = nullptr;
    drawn = nullptr;
}

void OutlineTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    if (UseVariant(method, item) == nullptr) {
        return;
    }
    ApplyParamsTo(method.GetTechnique(), item.table);
    uint32_t stencilRef = 0;
    states->Get(kRsStencilRef, &stencilRef);
    switch (pass) {
        case Pass::Mark: {
            static const uint32_t kType = common::HashString("Type");
            int32_t type = 0;
            // A missing table or Type entry counts as type 0, which marks without a depth test.
            if (item.table == nullptr || !item.table->GetInt(kType, type)) {
                type = 0;
            }
            SetMarkDepth(*states, type);
            DrawGeometry(method, item, states.get(), stencilRef);
            break;
        }
        case Pass::Outline:
            DrawMoved(method, item);
            break;
        case Pass::Clear:
            DrawGeometry(method, item, states.get(), stencilRef);
            break;
    }
}

void OutlineTechnique::DrawMoved(TechniqueRenderMethod& method, ExtItem& item) {
    IRenderer* renderer = GetExtServices().renderer;
    if (item.table == nullptr || renderer == nullptr) {
        return;
    }
    static const uint32_t kFrameTime = common::HashString("FrameTime");
    item.table->SetFloat(kFrameTime, static_cast<float>(renderer->GetFrameTime() / 1000.0));
    int32_t width = 0;
    int32_t height = 0;
    if (!renderer->GetViewportSize(&width, &height) || width <= 0 || height <= 0) {
        return;
    }
    const OutlineOffsets offsets =
        Offsets(*item.table, static_cast<float>(width), static_cast<float>(height), *original, item.draw.world);
    // Taken from the view's camera, not the copy, so each shift starts from the unshifted
    // projection and the shifts do not add up.
    const Matrix projection = original->GetProjection(false);
    uint32_t stencilRef = 0;
    states->Get(kRsStencilRef, &stencilRef);
    const float moves[3][2] = {{offsets.x, offsets.y}, {-offsets.x, offsets.y}, {0.0f, -offsets.y}};
    for (const auto& move : moves) {
        // The translation comes after the projection, so it is scaled by w and the perspective
        // divide cancels that: the outline keeps its pixel width at any distance.
        drawn->SetProjectionMatrix(projection * Matrix::MakeTranslation(move[0], move[1], offsets.z));
        DrawGeometry(method, item, states.get(), stencilRef);
    }
    // Put back for the items and passes that follow, which draw through the same copy.
    drawn->SetProjectionMatrix(projection);
}

}  // namespace zubo::render
