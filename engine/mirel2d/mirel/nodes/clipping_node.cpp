#include "engine/mirel2d/mirel/nodes/clipping_node.h"

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/stencil_layers.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

namespace {

constexpr uint32_t kCompareNever = 0;
constexpr uint32_t kCompareEqual = 2;
constexpr uint32_t kOpKeep = 0;
constexpr uint32_t kOpZero = 1;
constexpr uint32_t kOpReplace = 2;
// The node-event code of entering the stage, for script engines of kind 2.
constexpr int32_t kNodeOnEnter = 0;
constexpr int32_t kScriptTypeJavascript = 2;

void setProgramRecursively(Node* node, GLProgram* program) {
    node->setGLProgram(program);
    for (Node* child : node->getChildren()) {
        setProgramRecursively(child, program);
    }
}

}  // namespace

ClippingNode::ClippingNode() {
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor"));
    setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24));
    const Color4B white(255, 255, 255, 255);
    for (V3F_C4B_T2F* corner : {&clearQuad.tl, &clearQuad.bl, &clearQuad.tr, &clearQuad.br}) {
        corner->colors = white;
    }
}

ClippingNode::~ClippingNode() {
    if (stencil != nullptr) {
        stencil->stopAllActions();
        stencil->release();
    }
}

ClippingNode* ClippingNode::create() {
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ClippingNode::init(Node* value) {
    replaceRetained(&stencil, value);
    alphaThreshold = 1.0f;
    inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* value) {
    replaceRetained(&stencil, value);
    setSceneGraphChanged(true);
}

int32_t ClippingNode::getCurrentLayer() { return StencilLayers::current(); }

void ClippingNode::onEnter() {
    if (scriptType == kScriptTypeJavascript) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
            ScriptNodeEventData data{this, &kNodeOnEnter};
            ScriptEvent event{ScriptEventType::kNodeEvent, &data};
            if (engine->sendEvent(&event) != 0) {
                return;
            }
        }
    }
    Node::onEnter();
    if (stencil != nullptr) {
        stencil->onEnter();
    } else {
        logWithLevel(0, "ClippingNode warning: _stencil is nil.");
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil != nullptr) {
        stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit() {
    if (stencil != nullptr) {
        stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil != nullptr) {
        stencil->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::visitHelper_before_children(IRenderer* renderer, const Mat4&, uint32_t) {
    group.push(renderer, globalZOrder);

    beforeVisitCommand.init(globalZOrder);
    beforeVisitCommand.func = [this] { onBeforeVisit(); };
    renderer->addCommand(&beforeVisitCommand);

    const Vec2 origin = director->getVisibleOrigin();
    const Size size = director->getVisibleSize();
    clearQuad.bl.vertices = Vec3(origin.x, origin.y, 0.0f);
    clearQuad.br.vertices = Vec3(origin.x + size.width, origin.y, 0.0f);
    clearQuad.tl.vertices = Vec3(origin.x, origin.y + size.height, 0.0f);
    clearQuad.tr.vertices = Vec3(origin.x + size.width, origin.y + size.height, 0.0f);
    clearQuadCommand.init(globalZOrder, static_cast<Texture2D*>(nullptr), getGLProgramState(), BlendFunc::DISABLE,
                          &clearQuad, 1, Mat4::IDENTITY, 0);
    renderer->addCommand(&clearQuadCommand);

    afterClearCommand.init(globalZOrder);
    afterClearCommand.func = [this] { onAfterClearStencil(); };
    renderer->addCommand(&afterClearCommand);

    if (stencil != nullptr) {
        if (alphaThreshold < 1.0f) {
            if (GLProgram* program =
                    GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColorAlphaTest_NoMV")) {
                program->setUniformWith1f(program->getUniform("CC_alpha_value"), alphaThreshold);
                setProgramRecursively(stencil, program);
            }
        }
    }
}

void ClippingNode::visitHelper_after_stencil(IRenderer* renderer, const Mat4&, uint32_t) {
    afterDrawStencilCommand.init(globalZOrder);
    afterDrawStencilCommand.func = [this] { onAfterDrawStencil(); };
    renderer->addCommand(&afterDrawStencilCommand);
}

void ClippingNode::visitHelper_after_children(IRenderer* renderer, const Mat4&, uint32_t) {
    afterVisitCommand.init(globalZOrder);
    afterVisitCommand.func = [this] { onAfterVisit(); };
    renderer->addCommand(&afterVisitCommand);
    renderer->popGroup();
}

void ClippingNode::onBeforeVisit() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    savedDepth = states->getDepthState();
    savedStencil = states->getStencilState();
    hal::StencilStateDesc desc = savedStencil;
    layered = StencilLayers::raise();
    if (layered) {
        mask = StencilLayers::mask();
        maskAndBelow = StencilLayers::maskAndBelow();
        desc.enabled = true;
        desc.compareFunction = kCompareNever;
        desc.reference = mask;
        desc.writeMask = mask;
        desc.readMask = mask;
        desc.failOperation = inverted ? kOpReplace : kOpZero;
    } else {
        // The clear quad and the stencil touch nothing: their test fails and they write no bit.
        desc.enabled = true;
        desc.compareFunction = kCompareNever;
        desc.writeMask = 0;
        desc.failOperation = kOpKeep;
    }
    desc.depthFailOperation = kOpKeep;
    desc.passOperation = kOpKeep;
    states->setStencilState(&desc);
    hal::DepthStateDesc depth = savedDepth;
    depth.depthWriteEnabled = false;
    states->setDepthState(&depth);
}

void ClippingNode::onAfterClearStencil() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || !layered) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    hal::StencilStateDesc desc = states->getStencilState();
    desc.compareFunction = kCompareNever;
    desc.reference = mask;
    desc.readMask = mask;
    desc.failOperation = inverted ? kOpZero : kOpReplace;
    desc.depthFailOperation = kOpKeep;
    desc.passOperation = kOpKeep;
    states->setStencilState(&desc);
}

void ClippingNode::onAfterDrawStencil() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    states->setDepthState(&savedDepth);
    if (!layered) {
        states->setStencilState(&savedStencil);
        return;
    }
    hal::StencilStateDesc desc = states->getStencilState();
    desc.compareFunction = kCompareEqual;
    desc.reference = maskAndBelow;
    desc.readMask = maskAndBelow;
    desc.failOperation = kOpKeep;
    desc.depthFailOperation = kOpKeep;
    desc.passOperation = kOpKeep;
    states->setStencilState(&desc);
}

void ClippingNode::onAfterVisit() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    device->getRenderStates()->setStencilState(&savedStencil);
    if (layered) {
        StencilLayers::lower();
    }
}

}  // namespace mirel2d
