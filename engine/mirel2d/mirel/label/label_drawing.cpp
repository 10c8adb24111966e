// Drawing a label each frame: the system-font text sprite with its shadow, or the letter quads
// page by page, with the shadow pass, letter sprites in place of their quads and the letter fade.
#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

// Brings a label up to date on each visit and then sends its glyphs to the renderer along one of
// three paths. A visit settles font, content and the shadow's transform first, because those steps
// can change which path applies: a text sprite is visited as a node, otherwise the letter quads go
// to draw(). From there a UI switch picks either one custom command, whose drawLetters() runs
// later from buffers filled now, or quad commands per atlas page, the path that also applies and
// advances the letter fade. Commands reach the renderer as pointers to members, so the label and
// those members must stay in place until the renderer has run them. Shadows are issued before the
// text so that they lie beneath it.
uint8_t byteOf(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

}  // namespace

// Font and content are settled before textSprite is tested, since updateContent() can change which
// kind of drawing the label uses. An empty text, or a camera that does not show the label, ends
// the visit before any of that work unless forceDraw is set, so pending changes wait for a later
// visit.
void Label::visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!forceDraw && (utf8Text.empty() || !isVisitableByVisitingCamera())) {
        return;
    }
    applyPendingFont();
    if (contentDirty) {
        updateContent();
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // The shadow is the label itself drawn at an offset: the node is moved, its transform taken,
    // and the position put back. This follows processParentFlags(), so the temporary move does not
    // show in this visit's flags. The result is kept until shadowDirty is set or one of the two
    // low flag bits reports a change.
    if (shadowEnabled && shadowBlurRadius == 0 && (shadowDirty || (flags & 3u) != 0)) {
        const Vec2 position = getPosition();
        Node::setPosition(position.x + shadowOffset.width, position.y + shadowOffset.height);
        shadowTransform = transform(parentTransform);
        Node::setPosition(position.x, position.y);
        shadowDirty = false;
    }
    director->pushMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
    director->loadMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW, getModelViewTransform());
    if (textSprite == nullptr) {
        draw(renderer, getModelViewTransform(), flags);
    } else {
        drawTextSprite(renderer, flags);
    }
    visitPictures(renderer, flags);
    director->popMatrix(Director::MATRIX_STACK_TYPE::MODELVIEW);
}

void Label::drawTextSprite(IRenderer* renderer, uint32_t flags) {
    // The sprite's colour belongs to the font definition it was made from, not to a tint, so a
    // changed text colour or alpha means rebuilding the content. The rebuild may leave no sprite
    // at all, hence the second test.
    if (!(fontDefinition.fontFillColor == Color3B(textColor.r, textColor.g, textColor.b)) ||
        fontDefinition.fontAlpha != textColor.a) {
        updateContent();
        if (textSprite == nullptr) {
            return;
        }
    }
    // The shadow sprite is made on first need and shares the text sprite's texture, so it has the
    // same shape without rendering the text again. shadowOpacity is a factor on the displayed
    // opacity: 200 with 0.5 gives 100. Colour, opacity and offset are set here only at creation.
    if (shadowEnabled && shadowNode == nullptr) {
        shadowNode = Sprite::createWithTexture(textSprite->getTexture());
        if (shadowNode != nullptr) {
            shadowNode->setBlendFunc(textSprite->getBlendFunc());
            shadowNode->setAnchorPoint(Vec2::ZERO);
            shadowNode->setColor(shadowColor3B);
            shadowNode->setOpacity(static_cast<uint8_t>(getDisplayedOpacity() * shadowOpacity));
            shadowNode->setPosition(shadowOffset.width, shadowOffset.height);
            Node::addChild(shadowNode, 0, Node::INVALID_TAG);
        }
    }
    if (shadowNode != nullptr) {
        shadowNode->visit(renderer, getModelViewTransform(), flags);
    }
    textSprite->visit(renderer, getModelViewTransform(), flags);
}

// Keeps a state for as long as it belongs to the label's current program, and otherwise releases
// it and returns a new one holding one retain. The caller must store the result over the pointer
// it passed in, which may have been released. Returns null when the label has no program or no
// state could be made.
GLProgramState* Label::stateFor(GLProgramState* current) {
    GLProgram* program = getGLProgramState() != nullptr ? getGLProgramState()->getGLProgram() : nullptr;
    if (current != nullptr && current->getGLProgram() == program) {
        return current;
    }
    if (current != nullptr) {
        current->release();
    }
    if (program == nullptr) {
        return nullptr;
    }
    GLProgramState* state = GLProgramState::create(program);
    if (state != nullptr) {
        state->retain();
    }
    return state;
}

// With an outline or glow the text colour travels in the uniform. Without one, drawBatched()
// writes the colour into the vertices, so the uniform is white and the colour is not given twice.
// Other label types get no uniforms here.
void Label::setLabelUniforms(GLProgramState* state, bool effectColoured) {
    if (state == nullptr || labelType != LabelType::TTF) {
        return;
    }
    const Color4F text = effectColoured ? textColorF : Color4F::WHITE;
    state->setUniformVec4("u_textColor", Vec4(text.r, text.g, text.b, text.a));
    if (effectColoured) {
        state->setUniformVec4("u_effectColor", Vec4(effectColorF.r, effectColorF.g, effectColorF.b, effectColorF.a));
    }
}

// Takes the letter's size from its laid-out quad and carries the corners through the sprite's own
// transform, so moving, turning or scaling the sprite moves the letter. A quad from x 10 to 22 and
// y 24 to 40 becomes a 12 by 16 box with its origin at the bottom left. Texture coordinates are
// not written, so quad must already be a copy of entry.quad.
void Label::fillQuadFromSprite(V3F_C4B_T2F_Quad& quad, const LetterQuad& entry) const {
    const float w = entry.quad.tr.vertices.x - entry.quad.tl.vertices.x;
    const float h = entry.quad.tl.vertices.y - entry.quad.bl.vertices.y;
    const Mat4& toParent = entry.letterSprite->getNodeToParentTransform();
    toParent.transformPoint(Vec3(0.0f, h, 0.0f), &quad.tl.vertices);
    toParent.transformPoint(Vec3(0.0f, 0.0f, 0.0f), &quad.bl.vertices);
    toParent.transformPoint(Vec3(w, h, 0.0f), &quad.tr.vertices);
    toParent.transformPoint(Vec3(w, 0.0f, 0.0f), &quad.br.vertices);
    const Color3B& color = entry.letterSprite->getDisplayedColor();
    const Color4B colour(color.r, color.g, color.b, entry.letterSprite->getDisplayedOpacity());
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = colour;
}

// Scales alpha per vertex, so the ramp runs smoothly across a letter. It needs charFade to be set
// and quads to be this frame's copies; on the stored quads the fade would compound from frame to
// frame.
void Label::applyFade(std::vector<V3F_C4B_T2F_Quad>& quads) const {
    const CharFade& fade = *charFade;
    // A looping fade wraps its time: 7 seconds into a period of 5 counts as 2. The test on period
    // keeps fmod from dividing by zero.
    const float s = fade.loop && fade.period > 0.0f ? std::fmod(fade.elapsed, fade.period) : fade.elapsed;
    const float k = std::tan(fade.angle);
    // The real width divided by the font scale: the width in atlas units.
    const float contentWidth = Node::getContentSize().width;
    auto fadeOf = [&](float x, float y) {
        // a ramps a point in once the sweep reaches it, b ramps it out so that the right edge ends
        // with the period. With angle 0, step 100, width 0.5, period 5 and a content width of 300,
        // the point x = 100 gives a = (s - 1) / 0.5 and b = (3 - s) / 0.5: it appears from 1 to
        // 1.5, stays full until 2.5 and is gone at 3.
        const float a = (s - (x - y * k) / fade.step) / fade.width;
        const float b = (fade.period - (contentWidth - x + y * k) / fade.step - s) / fade.width;
        const float f = std::min({a, b, 1.0f});
        // A width or step of 0, or a vertical sweep, gives no finite factor: clamp, NaN as hidden.
        return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    };
    for (V3F_C4B_T2F_Quad& quad : quads) {
        for (V3F_C4B_T2F* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            const float f = fadeOf(vertex->vertices.x, vertex->vertices.y);
            vertex->colors.a = static_cast<uint8_t>(vertex->colors.a / 255.0f * f * 255.0f);
        }
    }
}

void Label::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    if (letterQuads.empty() || renderer == nullptr) {
        return;
    }
    // Visibility is tested again only when the lowest flag bit is set; on other frames the last
    // answer stands.
    if ((flags & 1u) != 0) {
        insideBounds = renderer->checkVisibility(transform, Node::getContentSize());
    }
    if (!insideBounds) {
        return;
    }
    if (uiSwitches().batchOptimize) {
        drawBatched(renderer, transform);
    } else {
        drawUnbatched(renderer, transform, flags);
    }
}

void Label::drawUnbatched(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    if (!bufferSlots) {
        bufferSlots = device->createBufferSlots(hal::kVertexLayoutPosition3ColorTexture);
    }
    // Quads page by page, in list order; the buffers of one run start their vertices at 0.
    static std::vector<V3F_C4B_T2F_Quad> scratchQuads;
    // Both scratch vectors are shared by all labels and overwritten by the next one drawn, so the
    // queued command must read bufferRuns and never these.
    static std::vector<uint16_t> scratchIndices;
    scratchQuads.clear();
    for (const PageRecord& page : pages) {
        for (size_t index : page.quads) {
            scratchQuads.push_back(letterQuads[index].quad);
            if (letterQuads[index].letterSprite != nullptr) {
                fillQuadFromSprite(scratchQuads.back(), letterQuads[index]);
            }
        }
    }
    bufferRuns.clear();
    // Indices are 16 bits wide and restart at 0 in each run, so kQuadsPerRun must not exceed
    // 16384, whose last vertex is 65535. If it were 100, 250 quads would make runs of 100, 100 and
    // 50.
    for (size_t first = 0; first < scratchQuads.size(); first += kQuadsPerRun) {
        BufferRun run;
        run.firstQuad = first;
        run.quadCount = std::min(kQuadsPerRun, scratchQuads.size() - first);
        const auto vertices = static_cast<uint32_t>(run.quadCount * 4);
        const auto indices = static_cast<uint32_t>(run.quadCount * 6);
        run.vertices = vertexBufferPool().take(vertices);
        run.indices = indexBufferPool().take(indices);
        // One missing buffer drops every run and queues no command, so the label is left out of
        // this frame rather than drawn in part.
        if (!run.vertices || !run.indices || !bufferSlots) {
            bufferRuns.clear();
            return;
        }
        scratchIndices.resize(indices);
        for (uint32_t k = 0; k < run.quadCount; ++k) {
            const auto base = static_cast<uint16_t>(k * 4);
            // Vertices lie in the order top left, bottom left, top right, bottom right. The two
            // triangles share the diagonal and wind the same way: quad 2 gives 8, 9, 10 and 11,
            // 10, 9.
            const uint16_t pattern[6] = {base,
                                         static_cast<uint16_t>(base + 1),
                                         static_cast<uint16_t>(base + 2),
                                         static_cast<uint16_t>(base + 3),
                                         static_cast<uint16_t>(base + 2),
                                         static_cast<uint16_t>(base + 1)};
            std::copy(pattern, pattern + 6, scratchIndices.begin() + k * 6);
        }
        run.vertices->updateData(scratchQuads.data() + first, vertices * sizeof(V3F_C4B_T2F), 0);
        run.indices->updateData(scratchIndices.data(), indices * sizeof(uint16_t), 0);
        bufferRuns.push_back(std::move(run));
    }
    customCommand.init(getGlobalZOrder(), transform, flags);
    // The transform is captured by value because the function runs after this call has returned,
    // when the caller's matrix may be gone.
    customCommand.func = [this, transform] { drawLetters(transform); };
    renderer->addCommand(&customCommand);
}

void Label::drawLetters(const Mat4& transform) {
    hal::Renderer* device = hal::getRenderer();
    GLProgram* program = getGLProgramState() != nullptr ? getGLProgramState()->getGLProgram() : nullptr;
    if (device == nullptr || program == nullptr || bufferRuns.empty()) {
        return;
    }
    Texture2D* first = pages.empty() ? nullptr : pages.front().texture;
    BlendFunc blend = getBlendFunc();
    // A premultiplied source factor would be wrong for a texture with plain alpha, so it is
    // swapped in a local copy; the label's own blend function stays as set. The first page decides
    // for all pages.
    if (first != nullptr && !first->hasPremultipliedAlpha() && blend.src == BlendFunc::ALPHA_PREMULTIPLIED.src) {
        blend.src = BlendFunc::ALPHA_NON_PREMULTIPLIED.src;
    }
    const bool typeTTF = labelType == LabelType::TTF;
    auto drawPages = [&]() {
        size_t pageStart = 0;
        for (const PageRecord& page : pages) {
            const size_t pageEnd = pageStart + page.quads.size();
            if (!page.quads.empty() && page.texture != nullptr && page.texture->getHalTexture()) {
                page.texture->getHalTexture()->bind(0);
                if (Texture2D* alpha = page.texture->getSeparateAlphaTexture();
                    alpha != nullptr && alpha->getHalTexture()) {
                    alpha->getHalTexture()->bind(1);
                }
                // A page may straddle two runs: each part is drawn from its own buffers.
                for (const BufferRun& run : bufferRuns) {
                    // The part of the page held by this run. With runs of 100 quads, a page
                    // covering quads 80 to 130 draws 20 quads from index 480 of the first run,
                    // then 30 from index 0 of the second. The offset counts indices, the last
                    // argument triangles.
                    const size_t from = std::max(pageStart, run.firstQuad);
                    const size_t to = std::min(pageEnd, run.firstQuad + run.quadCount);
                    if (from >= to) {
                        continue;
                    }
                    bufferSlots->setBuffer(0, run.vertices);
                    device->drawElements(hal::PrimitiveType::kTriangles, bufferSlots, run.indices,
                                         static_cast<int32_t>((from - run.firstQuad) * 6),
                                         static_cast<int32_t>((to - from) * 2));
                }
            }
            // Pages skipped for want of a texture still advance the start, since their quads
            // occupy places in the buffers.
            pageStart = pageEnd;
        }
    };
    program->use();
    renderstate::blendFunc(blend.src, blend.dst);
    // The same buffers are drawn twice and only the uniforms differ. The shadow pass leaves its
    // colour and transform in the program, so both are set again below before the text is drawn.
    if (shadowEnabled && shadowBlurRadius < 1) {
        if (typeTTF) {
            program->setUniformWith4f(program->getUniform("u_textColor"), shadowColor3B.r / 255.0f,
                                      shadowColor3B.g / 255.0f, shadowColor3B.b / 255.0f,
                                      getDisplayedOpacity() * shadowOpacity / 255.0f);
        }
        program->setUniformsForBuiltins(shadowTransform);
        drawPages();
    }
    if (typeTTF) {
        const Color4F text = richMode ? Color4F::WHITE : textColorF;
        program->setUniformWith4f(program->getUniform("u_textColor"), text.r, text.g, text.b, text.a);
    }
    if (effect == LabelEffect::OUTLINE || effect == LabelEffect::GLOW) {
        program->setUniformWith4f(program->getUniform("u_effectColor"), effectColorF.r, effectColorF.g, effectColorF.b,
                                  effectColorF.a);
    }
    program->setUniformsForBuiltins(transform);
    drawPages();
}

void Label::drawBatched(IRenderer* renderer, const Mat4& transform) {
    const bool effectColoured = effect == LabelEffect::OUTLINE || effect == LabelEffect::GLOW;
    mainState = stateFor(mainState);
    setLabelUniforms(mainState, effectColoured);
    const size_t pageCount = pages.size();
    // Sized in full before any command is queued: the renderer receives pointers to these elements
    // and to their quad data, and a later resize in the frame could move them.
    mainCommands.resize(pageCount);
    mainQuads.resize(pageCount);
    const Color3B& displayed = getDisplayedColor();
    const float opacity = getDisplayedOpacity();
    auto fillPage = [&](std::vector<V3F_C4B_T2F_Quad>& out, const PageRecord& page) {
        out.clear();
        for (size_t index : page.quads) {
            const LetterQuad& entry = letterQuads[index];
            // A copy, so that sprite corners, colours and fade leave the laid-out quad untouched
            // for the next frame.
            out.push_back(entry.quad);
            if (entry.letterSprite != nullptr) {
                fillQuadFromSprite(out.back(), entry);
            }
        }
    };
    if (shadowEnabled && shadowBlurRadius < 1) {
        shadowState = stateFor(shadowState);
        setLabelUniforms(shadowState, effectColoured);
        const Color4B shadow(static_cast<uint8_t>(shadowColor3B.r / 255.0f * displayed.r),
                             static_cast<uint8_t>(shadowColor3B.g / 255.0f * displayed.g),
                             static_cast<uint8_t>(shadowColor3B.b / 255.0f * displayed.b),
                             static_cast<uint8_t>(opacity * shadowOpacity));
        shadowCommands.resize(pageCount);
        shadowQuads.resize(pageCount);
        for (size_t p = 0; p < pageCount; ++p) {
            if (pages[p].quads.empty()) {
                continue;
            }
            fillPage(shadowQuads[p], pages[p]);
            if (!effectColoured) {
                for (V3F_C4B_T2F_Quad& quad : shadowQuads[p]) {
                    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = shadow;
                }
            }
            if (charFade) {
                applyFade(shadowQuads[p]);
            }
            shadowCommands[p].init(getGlobalZOrder(), pages[p].texture, shadowState, getBlendFunc(),
                                   shadowQuads[p].data(), shadowQuads[p].size(), shadowTransform, 0);
            renderer->addCommand(&shadowCommands[p]);
        }
    }
    const Color4B tinted(byteOf(displayed.r * textColorF.r), byteOf(displayed.g * textColorF.g),
                         byteOf(displayed.b * textColorF.b), byteOf(opacity * textColorF.a));
    Color4B main = tinted;
    // Here the colour channels carry the opacity too: a displayed red of 200 with a text red of 1
    // and an opacity of 51 becomes 40.
    if (opacityModifyRGB) {
        main.r = byteOf(displayed.r * textColorF.r * opacity / 255.0f);
        main.g = byteOf(displayed.g * textColorF.g * opacity / 255.0f);
        main.b = byteOf(displayed.b * textColorF.b * opacity / 255.0f);
        main.a = byteOf(textColorF.a * opacity * opacity / 255.0f);
    }
    for (size_t p = 0; p < pageCount; ++p) {
        if (pages[p].quads.empty()) {
            continue;
        }
        fillPage(mainQuads[p], pages[p]);
        // Outlined, glowing and rich letters keep the colours of their quads, and a letter with a
        // sprite keeps the sprite's. k counts every letter of the page, sprites included, to stay
        // in step with mainQuads.
        if (!effectColoured && !richMode) {
            size_t k = 0;
            for (size_t index : pages[p].quads) {
                if (letterQuads[index].letterSprite == nullptr) {
                    V3F_C4B_T2F_Quad& quad = mainQuads[p][k];
                    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = main;
                }
                ++k;
            }
        }
        // The fade comes after the colours, which would otherwise overwrite the alpha it has
        // scaled.
        if (charFade) {
            applyFade(mainQuads[p]);
        }
        mainCommands[p].init(getGlobalZOrder(), pages[p].texture, mainState, getBlendFunc(), mainQuads[p].data(),
                             mainQuads[p].size(), transform, 0);
        renderer->addCommand(&mainCommands[p]);
    }
    if (mainState != nullptr) {
        mainState->setValuesChanged(uniformsDirty);
    }
    if (shadowState != nullptr) {
        shadowState->setValuesChanged(uniformsDirty);
    }
    uniformsDirty = false;
    // Time advances after the quads are built, so the first frame shows the fade at its starting
    // time, and a label outside the view does not advance. A fade that does not loop is dropped
    // once past its period, after which the letters are drawn without it.
    if (charFade) {
        charFade->elapsed += director->getDeltaTime();
        if (!charFade->loop && charFade->elapsed > charFade->period) {
            charFade.reset();
        }
    }
}

}  // namespace mirel2d
