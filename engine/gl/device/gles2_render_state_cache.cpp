/*
 * Sends render state to GL when it differs from what was sent last. Set stores wanted values
 * without touching GL, and Flush compares them with the applied ones and makes the calls. States
 * that GL takes together share a block compared through one hash key, while the others are
 * compared as single values. Applied values describe the context's real state, so after other code
 * changes that state Invalidate must be called before the next Flush. BeginBoundedClear and
 * EndBoundedClear borrow the scissor around a clear and leave the applied values as they were.
 */
#include "engine/gl/device/gles2_render_state_cache.h"

#include <algorithm>
#include <bit>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

using namespace gl;

namespace {

// Selects the hash function by which BlockChanged compares a block.
enum class KeyWidth { Bits64, Bits32, Bits8 };

// The list refers to its values without owning them; they last because the table below is a
// namespace-scope constant.
struct BlockLayout {
    std::initializer_list<unsigned> states;
    KeyWidth width;
};

// In the order of the cache's Block enumeration.
const BlockLayout kStateBlockLayouts[] = {
    {{kRsSlopeScaledDepthBias, kRsDepthBias}, KeyWidth::Bits64},
    {{kRsStencilEnable, kRsTwoSidedStencil}, KeyWidth::Bits8},
    {{kRsStencilFunc, kRsStencilReadMask, kRsStencilRef, kRsTwoSidedStencil, kRsBackStencilFunc, kRsBackStencilReadMask,
      kRsBackStencilRef},
     KeyWidth::Bits64},
    {{kRsStencilFail, kRsStencilDepthFail, kRsStencilPass, kRsTwoSidedStencil, kRsBackStencilFail,
      kRsBackStencilDepthFail, kRsBackStencilPass},
     KeyWidth::Bits32},
    {{kRsStencilWriteMask, kRsTwoSidedStencil, kRsBackStencilWriteMask}, KeyWidth::Bits32},
    {{kRsSeparateAlphaBlend, kRsBlendOp, kRsBlendOpAlpha}, KeyWidth::Bits32},
    {{kRsSeparateAlphaBlend, kRsSrcBlend, kRsDestBlend, kRsSrcBlendAlpha, kRsDestBlendAlpha}, KeyWidth::Bits32},
    {{kRsCullMode, kRsFrontFace}, KeyWidth::Bits8},
};

// Render state index of each single value, in the order of the cache's Single enumeration.
constexpr unsigned kSingleStates[] = {kRsDepthTest,  kRsDepthFunc,   kRsDepthWrite,     kRsBlendEnable,
                                      kRsBlendColor, kRsScissorTest, kRsColorWriteMask, kRsFillMode};

// The engine's value is the index into the table, so 0 means less-or-equal and 6 means always. An
// unknown value is logged and becomes GL_NEVER, so the test fails visibly instead of reading past
// the table.
GLenum CompareFunction(uint32_t value) {
    static constexpr GLenum kTable[] = {GL_LEQUAL, GL_GEQUAL,   GL_LESS,   GL_GREATER,
                                        GL_EQUAL,  GL_NOTEQUAL, GL_ALWAYS, GL_NEVER};
    if (value < std::size(kTable)) {
        return kTable[value];
    }
    common::LogError("Unknown Compare Mode %d", static_cast<int>(value));
    return GL_NEVER;
}

// Value 0 keeps the stencil, which is also what an unknown value falls back to after logging.
GLenum StencilOperation(uint32_t value) {
    static constexpr GLenum kTable[] = {GL_KEEP,      GL_ZERO, GL_REPLACE,   GL_INCR,
                                        GL_INCR_WRAP, GL_DECR, GL_DECR_WRAP, GL_INVERT};
    if (value < std::size(kTable)) {
        return kTable[value];
    }
    common::LogError("Unknown StencilOp %d", static_cast<int>(value));
    return GL_KEEP;
}

GLenum BlendOperation(uint32_t value) {
    static constexpr GLenum kTable[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    if (value >= std::size(kTable)) {
        common::LogError("Unknown BlendOp %d", static_cast<int>(value));
        return GL_FUNC_ADD;
    }
    if (value >= 3 && !GetGLFeatures().Has(GLFeature::BlendMinMax)) {
        common::LogWarning("EXT_blend_minmax not support");
    }
    return kTable[value];
}

// Usual alpha blending is source 6 and destination 7: GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA. The
// order of the table is the engine's numbering and must not change by itself.
GLenum BlendFactor(uint32_t value) {
    static constexpr GLenum kTable[] = {GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_CONSTANT_COLOR,
                                        GL_ONE_MINUS_CONSTANT_COLOR,
                                        GL_CONSTANT_ALPHA,
                                        GL_ONE_MINUS_CONSTANT_ALPHA,
                                        GL_SRC_ALPHA_SATURATE};
    if (value < std::size(kTable)) {
        return kTable[value];
    }
    common::LogError("Unknown BlendFactor %d", static_cast<int>(value));
    return GL_ZERO;
}

// For 0x80FF0000 a shift of 24 gives 128 / 255, about 0.5, and a shift of 16 gives 1.0.
float ArgbChannel(uint32_t argb, unsigned shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; }

void EnableCap(GLenum capability, bool on) {
    if (on) {
        GL.glEnable(capability);
    } else {
        GL.glDisable(capability);
    }
}

// An empty rectangle covers the whole target.
math3d::_Rect<int> OrWholeTarget(const math3d::_Rect<int>& rect, int width, int height) {
    if (rect.right == rect.left || rect.bottom == rect.top) {
        return {0, 0, width, height};
    }
    return rect;
}

}  // namespace

// Builds one state set for each block in enumeration order, so that blocks, layouts and applied
// keys share an index.
GLES2RenderStateCache::GLES2RenderStateCache() {
    for (unsigned block = 0; block < kBlockCount; ++block) {
        const auto& states = kStateBlockLayouts[block].states;
        blocks[block] =
            fx::States::Create(std::span<const unsigned>(states.begin(), states.size()), fx::StatesKind::Render, 0);
    }
    // 15 is 1 + 2 + 4 + 8, all four colour channels. A mask of 0 would switch colour writes off
    // until someone set the state.
    singles[kColorMask] = 15;
}

GLES2RenderStateCache::~GLES2RenderStateCache() = default;

// Makes no GL call; the value waits for the next Flush. A single state returns early and is never
// offered to the blocks. False means the index is out of range, while true doesn't tell whether a
// block holds the state.
bool GLES2RenderStateCache::Set(unsigned state, uint32_t value) {
    if (state >= kRenderStateCount) {
        return false;
    }
    for (unsigned single = 0; single < kSingleCount; ++single) {
        if (kSingleStates[single] == state) {
            singles[single] = value;
            return true;
        }
    }
    // Two-sided stencil and separate alpha blend sit in several blocks.
    for (auto& block : blocks) {
        block->Set(state, value);
    }
    return true;
}

// An empty optional differs from every value, so the next Flush sends everything again. The wanted
// values are kept.
void GLES2RenderStateCache::Invalidate() {
    appliedKeys.fill(std::nullopt);
    appliedSingles.fill(std::nullopt);
    appliedScissor.reset();
    appliedViewport.reset();
}

// Applied rectangles are stored from the top, but the y sent to GL depends on the target's height.
// A rectangle with bottom 100 gives y 100 in a target 200 high and y 200 in one 300 high, so equal
// rectangles must be sent again for a new target.
void GLES2RenderStateCache::CoverTarget(int width, int height) {
    pendingScissor = {0, 0, width, height};
    pendingViewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
    appliedScissor.reset();
    appliedViewport.reset();
}

// Records the new key as applied at the same time as comparing it. A caller that gets true must
// therefore send the block's state straight away, or the change is lost.
bool GLES2RenderStateCache::BlockChanged(Block block) {
    const fx::States& states = *blocks[block];
    uint64_t key = 0;
    switch (kStateBlockLayouts[block].width) {
        case KeyWidth::Bits64:
            key = states.Hash();
            break;
        case KeyWidth::Bits32:
            key = states.Hash32();
            break;
        case KeyWidth::Bits8:
            key = states.Hash8();
            break;
    }
    if (appliedKeys[block] == key) {
        return false;
    }
    appliedKeys[block] = key;
    return true;
}

// Like BlockChanged, it marks the value as applied, so true obliges the caller to send it.
bool GLES2RenderStateCache::SingleChanged(Single single) {
    if (appliedSingles[single] == singles[single]) {
        return false;
    }
    appliedSingles[single] = singles[single];
    return true;
}

// The fallback is what comes back if Get leaves the value unwritten.
uint32_t GLES2RenderStateCache::Read(Block block, unsigned state, uint32_t fallback) const {
    uint32_t value = fallback;
    blocks[block]->Get(state, &value);
    return value;
}

// Needs the current target's size to turn rectangles measured from the top into GL's, which are
// measured from the bottom. No group reads what another has sent.
void GLES2RenderStateCache::Flush(int targetWidth, int targetHeight) {
    FlushScissorAndViewport(targetWidth, targetHeight);
    FlushWriteMasks();
    FlushDepth();
    FlushStencil();
    FlushBlend();
    FlushRaster();
}

void GLES2RenderStateCache::FlushScissorAndViewport(int targetWidth, int targetHeight) {
    if (SingleChanged(kScissorTest)) {
        EnableCap(GL_SCISSOR_TEST, singles[kScissorTest] != 0);
    }
    const math3d::_Rect<int> scissor = OrWholeTarget(pendingScissor, targetWidth, targetHeight);
    if (appliedScissor != scissor) {
        appliedScissor = scissor;
        // With a target 600 high, a rectangle from top 100 to bottom 300 starts at y 300 in GL and
        // is 200 high.
        GL.glScissor(scissor.left, targetHeight - scissor.bottom, scissor.Width(), scissor.Height());
    }
    Viewport viewport = pendingViewport;
    // An empty viewport means the whole target, and its depth range is then 0 to 1 whatever was
    // pending.
    if (viewport.right == viewport.left || viewport.bottom == viewport.top) {
        viewport = Viewport{0, 0, targetWidth, targetHeight, 0.0f, 1.0f};
    }
    if (appliedViewport == viewport) {
        return;
    }
    // Worked out before the applied viewport is overwritten. A viewport that merely moves then
    // costs no depth range call.
    const bool depthChanged = !appliedViewport || appliedViewport->minDepth != viewport.minDepth ||
                              appliedViewport->maxDepth != viewport.maxDepth;
    appliedViewport = viewport;
    GL.glViewport(viewport.left, targetHeight - viewport.bottom, viewport.right - viewport.left,
                  viewport.bottom - viewport.top);
    if (depthChanged) {
        // GL ES offers the float version and older desktop GL just the double one, so either
        // pointer can be null.
        if (GL.glDepthRangef != nullptr) {
            GL.glDepthRangef(viewport.minDepth, viewport.maxDepth);
        } else if (GL.glDepthRange != nullptr) {
            GL.glDepthRange(viewport.minDepth, viewport.maxDepth);
        }
    }
}

// glClear ignores the viewport but obeys the scissor, so the clear is confined by a scissor over
// the overlap of the two. In an 800 by 600 target with a viewport from (100, 100) to (500, 400)
// and the scissor test off, it sends glScissor(100, 200, 400, 300). It works from applied values,
// since those are what GL has now. EndBoundedClear must follow when this returns true, with the
// same target height.
bool GLES2RenderStateCache::BeginBoundedClear(int targetWidth, int targetHeight) {
    math3d::_Rect<int> area{0, 0, targetWidth, targetHeight};
    if (appliedViewport) {
        area = {std::max(area.left, appliedViewport->left), std::max(area.top, appliedViewport->top),
                std::min(area.right, appliedViewport->right), std::min(area.bottom, appliedViewport->bottom)};
    }
    const bool scissorTest = appliedSingles[kScissorTest].value_or(0) != 0;
    if (scissorTest && appliedScissor) {
        area = {std::max(area.left, appliedScissor->left), std::max(area.top, appliedScissor->top),
                std::min(area.right, appliedScissor->right), std::min(area.bottom, appliedScissor->bottom)};
    }
    // Nothing of the target left: an empty scissor clears nothing.
    area.right = std::max(area.right, area.left);
    // If the areas don't overlap, right or bottom may lie before left or top, and glScissor
    // rejects a negative size.
    area.bottom = std::max(area.bottom, area.top);
    const math3d::_Rect<int> whole{0, 0, targetWidth, targetHeight};
    // Either no limit is needed or the scissor in force is already the right one; GL is left
    // untouched and there is nothing to undo.
    if (area == whole || (scissorTest && appliedScissor && area == *appliedScissor)) {
        return false;
    }
    // The applied value isn't updated, so EndBoundedClear can tell from it that the test was off.
    if (!scissorTest) {
        GL.glEnable(GL_SCISSOR_TEST);
    }
    // A scene's step sets the scissor to its viewport already.
    boundedScissorSent = !appliedScissor || area != *appliedScissor;
    if (boundedScissorSent) {
        GL.glScissor(area.left, targetHeight - area.bottom, area.Width(), area.Height());
    }
    return true;
}

void GLES2RenderStateCache::EndBoundedClear(int targetHeight) {
    if (appliedSingles[kScissorTest].value_or(0) == 0) {
        GL.glDisable(GL_SCISSOR_TEST);
    }
    // With no applied scissor there is nothing to put back; it stays unset, so the next Flush
    // sends one anyway.
    if (boundedScissorSent && appliedScissor) {
        GL.glScissor(appliedScissor->left, targetHeight - appliedScissor->bottom, appliedScissor->Width(),
                     appliedScissor->Height());
    }
}

void GLES2RenderStateCache::FlushWriteMasks() {
    if (BlockChanged(kStencilMask)) {
        const bool twoSided = Read(kStencilMask, kRsTwoSidedStencil, 0) != 0;
        const uint32_t front = Read(kStencilMask, kRsStencilWriteMask, 255);
        const uint32_t back = Read(kStencilMask, kRsBackStencilWriteMask, 255);
        // One call sets both faces, so the separate calls are needed just when two-sided stencil
        // is on and the masks differ.
        if (twoSided && front != back) {
            GL.glStencilMaskSeparate(GL_FRONT, front);
            GL.glStencilMaskSeparate(GL_BACK, back);
        } else {
            GL.glStencilMask(front);
        }
    }
    if (SingleChanged(kDepthWrite)) {
        GL.glDepthMask(singles[kDepthWrite] != 0);
    }
    if (SingleChanged(kColorMask)) {
        const uint32_t mask = singles[kColorMask];
        // Bits 1, 2, 4 and 8 are red, green, blue and alpha: a mask of 7 writes colour and leaves
        // alpha alone.
        GL.glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }
}

void GLES2RenderStateCache::FlushDepth() {
    if (SingleChanged(kDepthTest)) {
        EnableCap(GL_DEPTH_TEST, singles[kDepthTest] != 0);
    }
    if (SingleChanged(kDepthFunc)) {
        GL.glDepthFunc(CompareFunction(singles[kDepthFunc]));
    }
    if (BlockChanged(kDepthBias)) {
        // BlockChanged has just stored this key, so the optional holds a value. A key of 0 is
        // taken as no bias, and the offset is switched off.
        if (*appliedKeys[kDepthBias] == 0) {
            GL.glDisable(GL_POLYGON_OFFSET_FILL);
        } else {
            GL.glEnable(GL_POLYGON_OFFSET_FILL);
            // Both biases are floats kept as raw bits in 32-bit states: 0x3F800000 is 1.0. A
            // numeric conversion would give a huge number instead.
            GL.glPolygonOffset(std::bit_cast<float>(Read(kDepthBias, kRsSlopeScaledDepthBias, 0)),
                               std::bit_cast<float>(Read(kDepthBias, kRsDepthBias, 0)));
        }
    }
}

void GLES2RenderStateCache::FlushStencil() {
    if (BlockChanged(kStencilEnable)) {
        EnableCap(GL_STENCIL_TEST, *appliedKeys[kStencilEnable] != 0);
    }
    if (BlockChanged(kStencilFunc)) {
        auto read = [this](unsigned state) { return Read(kStencilFunc, state, 0); };
        // In two-sided mode each face gets its own function, reference and mask; otherwise the
        // front values go to both faces through one call.
        if (read(kRsTwoSidedStencil) != 0) {
            GL.glStencilFuncSeparate(GL_FRONT, CompareFunction(read(kRsStencilFunc)), read(kRsStencilRef),
                                     read(kRsStencilReadMask));
            GL.glStencilFuncSeparate(GL_BACK, CompareFunction(read(kRsBackStencilFunc)), read(kRsBackStencilRef),
                                     read(kRsBackStencilReadMask));
        } else {
            GL.glStencilFunc(CompareFunction(read(kRsStencilFunc)), read(kRsStencilRef), read(kRsStencilReadMask));
        }
    }
    if (BlockChanged(kStencilOp)) {
        // GL takes the operations in the order stencil fail, depth fail, pass.
        auto op = [this](unsigned state) { return StencilOperation(Read(kStencilOp, state, 0)); };
        if (Read(kStencilOp, kRsTwoSidedStencil, 0) != 0) {
            GL.glStencilOpSeparate(GL_FRONT, op(kRsStencilFail), op(kRsStencilDepthFail), op(kRsStencilPass));
            GL.glStencilOpSeparate(GL_BACK, op(kRsBackStencilFail), op(kRsBackStencilDepthFail),
                                   op(kRsBackStencilPass));
        } else {
            GL.glStencilOp(op(kRsStencilFail), op(kRsStencilDepthFail), op(kRsStencilPass));
        }
    }
}

void GLES2RenderStateCache::FlushBlend() {
    if (SingleChanged(kBlendEnable)) {
        EnableCap(GL_BLEND, singles[kBlendEnable] != 0);
    }
    if (SingleChanged(kBlendColor)) {
        const uint32_t argb = singles[kBlendColor];
        // The state packs alpha highest, but GL wants it last: 0x80FF0000 is sent as red 1, green
        // 0, blue 0 and alpha about 0.5.
        GL.glBlendColor(ArgbChannel(argb, 16), ArgbChannel(argb, 8), ArgbChannel(argb, 0), ArgbChannel(argb, 24));
    }
    if (BlockChanged(kBlendEquation)) {
        const GLenum operation = BlendOperation(Read(kBlendEquation, kRsBlendOp, 0));
        // Without separate alpha the colour operation also applies to alpha, and the alpha state
        // is ignored. The blend factors below follow the same rule.
        if (Read(kBlendEquation, kRsSeparateAlphaBlend, 0) != 0) {
            GL.glBlendEquationSeparate(operation, BlendOperation(Read(kBlendEquation, kRsBlendOpAlpha, 0)));
        } else {
            GL.glBlendEquation(operation);
        }
    }
    if (BlockChanged(kBlendFunc)) {
        auto factor = [this](unsigned state) { return BlendFactor(Read(kBlendFunc, state, 0)); };
        if (Read(kBlendFunc, kRsSeparateAlphaBlend, 0) != 0) {
            GL.glBlendFuncSeparate(factor(kRsSrcBlend), factor(kRsDestBlend), factor(kRsSrcBlendAlpha),
                                   factor(kRsDestBlendAlpha));
        } else {
            GL.glBlendFunc(factor(kRsSrcBlend), factor(kRsDestBlend));
        }
    }
}

void GLES2RenderStateCache::FlushRaster() {
    if (SingleChanged(kFillMode)) {
        // GL ES has no glPolygonMode, so filling is all it can do there; asking for mode 1 is
        // logged and drawing goes on filled.
        if (GL.glPolygonMode != nullptr) {
            GL.glPolygonMode(GL_FRONT_AND_BACK, singles[kFillMode] > 0 ? GL_LINE : GL_FILL);
        } else if (singles[kFillMode] == 1) {
            common::LogError("Do not support set fill mode FillLine");
        }
    }
    if (BlockChanged(kCull)) {
        const uint32_t mode = Read(kCull, kRsCullMode, 0);
        if (mode != 0) {
            GL.glEnable(GL_CULL_FACE);
            // Mode 2 culls back faces, any other non-zero mode culls front faces, and 0 turns
            // culling off.
            GL.glCullFace(mode == 2 ? GL_BACK : GL_FRONT);
        } else {
            GL.glDisable(GL_CULL_FACE);
        }
        // Sent even when culling is off, because the winding also decides which face two-sided
        // stencil treats as front.
        GL.glFrontFace(Read(kCull, kRsFrontFace, 0) != 0 ? GL_CCW : GL_CW);
    }
}

}  // namespace zubo::device
