#include "engine/mirel2d/mirel/nodes/clipping_node.h"

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/stencil_layers.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

namespace {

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
    clip.inverted = inverted;
    clip.queueBeforeShape(renderer, globalZOrder, getGLProgramState(), director);
    if (stencil != nullptr && alphaThreshold < 1.0f) {
        if (GLProgram* program =
                GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColorAlphaTest_NoMV")) {
            program->setUniformWith1f(program->getUniform("CC_alpha_value"), alphaThreshold);
            setProgramRecursively(stencil, program);
        }
    }
}

void ClippingNode::visitHelper_after_stencil(IRenderer* renderer, const Mat4&, uint32_t) {
    clip.queueAfterShape(renderer, globalZOrder);
}

void ClippingNode::visitHelper_after_children(IRenderer* renderer, const Mat4&, uint32_t) {
    clip.queueAfterContent(renderer, globalZOrder);
}

}  // namespace mirel2d
