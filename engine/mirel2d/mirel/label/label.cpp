/*
 * Shows text either as letter quads from a shared font atlas or, when no atlas is held, as one
 * sprite with a picture of the whole text. Setters of text and layout store their value and mark
 * the content dirty; updateContent does the work later, for example when the size is asked for. An
 * atlas reference taken from FontAtlasCache goes back through giveAtlasBack together with the
 * letters prepared in it. Two custom events tell a TTF label that its atlas was purged or reset,
 * whereupon it drops its letters or builds them again.
 */
#include "engine/mirel2d/mirel/label/label.h"

#include <cmath>
#include <cstdio>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/font.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

namespace mirel2d {
namespace {

// Settings shared by all labels. A new default font reaches an existing label only when its reset
// runs.
struct ClassWide {
    std::string defaultFont;
    bool defaultFontSet = false;
    bool distanceField = false;
    float rowSpacing = 0.0f;
};

ClassWide& classWide() {
    static ClassWide values;
    return values;
}

// Both names must equal those the events are sent under, or a label never learns that its atlas
// has changed.
constexpr const char* kPurgeEvent = "__cc_PURGE_FONTATLAS";
constexpr const char* kResetEvent = "__cc_RESET_FONTATLAS";
constexpr float kDistanceFieldSize = 50.0f;

// True when the field took a new value.
template <class T>
bool changeTo(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

Color4F floatsOf(const Color4B& color) {
    return Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

float contentScale() { return currentDirectorFacts().contentScaleFactor; }

// Autoreleases a made label, or deletes it when its font could not be had.
Label* finish(Label* label, bool ok) {
    if (!ok) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

}  // namespace

void Label::setDefaultFont(const std::string& name) {
    classWide().defaultFont = name;
    classWide().defaultFontSet = true;
}

const std::string& Label::getDefaultFont() {
    ClassWide& values = classWide();
    // The flag, not an empty name, tells that nothing was chosen yet, so an empty name that was
    // set is kept.
    if (!values.defaultFontSet) {
        // Before any script chooses one, the host's own interface font.
        values.defaultFont = "Arial";
        values.defaultFontSet = true;
    }
    return values.defaultFont;
}

void Label::enableDistanceField(bool enabled) { classWide().distanceField = enabled; }
bool Label::isEnableDistanceField() { return classWide().distanceField; }
void Label::setLabelRowSpacing(float spacing) { classWide().rowSpacing = spacing; }

Label::Label(FontAtlas* atlas, TextHAlignment hAlign, TextVAlignment vAlign, bool distanceField, bool a8Shader)
    : fontAtlas(atlas),
      hAlignment(hAlign),
      vAlignment(vAlign),
      distanceFieldEnabled(distanceField),
      useA8Shader(a8Shader) {
    // Keeps the lower 24 bits, puts the node kind into the top byte and then clears the four visit
    // flags listed.
    setVisitFlags(((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)) &
                  ~uint32_t{kVisitProcessParentFlags | kVisitPushMatrix | kVisitDraw | kVisitChildren});
    setAnchorPoint(Vec2(0.5f, 0.5f));
    colorTable = &RichColorDef::getInstance()->find("");
    reset();
    if (EventDispatcher* dispatcher = getEventDispatcher()) {
        // Both listeners capture this, so the destructor has to remove them. Comparing the user
        // data with the own atlas leaves out purges of other fonts.
        purgeListener = EventListenerCustom::create(kPurgeEvent, [this](EventCustom* event) {
            if (event->getUserData() == fontAtlas && labelType == LabelType::TTF) {
                onAtlasPurged();
            }
        });
        dispatcher->addEventListenerWithSceneGraphPriority(purgeListener, this);
        resetListener = EventListenerCustom::create(kResetEvent, [this](EventCustom* event) {
            const void* atlas = event->getUserData();
            // By the time of a reset the purge has already cleared fontAtlas, so purgedAtlas is
            // accepted too. Null is ruled out first because it would match a label that holds
            // neither.
            if (atlas != nullptr && (atlas == fontAtlas || atlas == purgedAtlas) && labelType == LabelType::TTF) {
                onAtlasReset();
            }
        });
        dispatcher->addEventListenerWithSceneGraphPriority(resetListener, this);
    }
}

Label::~Label() {
    giveAtlasBack();
    if (EventDispatcher* dispatcher = getEventDispatcher()) {
        if (purgeListener != nullptr) {
            dispatcher->removeEventListener(purgeListener);
        }
        if (resetListener != nullptr) {
            dispatcher->removeEventListener(resetListener);
        }
    }
    if (mainState != nullptr) {
        mainState->release();
    }
    if (shadowState != nullptr) {
        shadowState->release();
    }
}

Label* Label::create() {
    auto* label = new Label();
    return finish(label, true);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // No atlas is set, which makes updateContent draw the text as one sprite.
    auto* label = new Label(nullptr, hAlign, vAlign);
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    return finish(label, true);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!FileUtils::getInstance()->isFileExist(fontFile)) {
        return nullptr;
    }
    auto* label = new Label(nullptr, hAlign, vAlign);
    TTFConfig config;
    config.fontFilePath = fontFile;
    // Fractions of a size are cut off: 18.7 asks for 18.
    config.fontSize = static_cast<int32_t>(fontSize);
    const bool ok = label->setTTFConfig(config);
    if (ok) {
        label->setDimensions(dimensions.width, dimensions.height);
        label->setString(text);
    }
    return finish(label, ok);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign, int32_t maxWidth) {
    if (!FileUtils::getInstance()->isFileExist(config.fontFilePath)) {
        return nullptr;
    }
    auto* label = new Label(nullptr, hAlign);
    const bool ok = label->setTTFConfig(config);
    if (ok) {
        label->setMaxLineWidth(static_cast<float>(maxWidth));
        label->setString(text);
    }
    return finish(label, ok);
}

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text, TextHAlignment hAlign,
                               int32_t maxWidth, const Vec2& imageOffset) {
    auto* label = new Label(nullptr, hAlign);
    const bool ok = label->setBMFontFilePath(fontFile, imageOffset);
    if (ok) {
        label->setMaxLineWidth(static_cast<float>(maxWidth));
        label->setString(text);
    }
    return finish(label, ok);
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    auto* label = new Label();
    return finish(label, label->setCharMap(plistFile));
}

Label* Label::createWithCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight,
                                int32_t startChar) {
    auto* label = new Label();
    return finish(label, label->setCharMap(imageFile, itemWidth, itemHeight, startChar));
}

Label* Label::createWithCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar) {
    auto* label = new Label();
    return finish(label, label->setCharMap(texture, itemWidth, itemHeight, startChar));
}

// Returns the label to a plain system-font label of size 12, also as the fallback when a font
// cannot be loaded. Text, dimensions and alignment are kept, so the text can still be shown.
void Label::reset() {
    requestedConfig = TTFConfig();
    effectiveConfig = TTFConfig();
    fontScale = 1.0f;
    systemFontDirty = false;
    systemFont = getDefaultFont();
    systemFontSize = 12.0f;
    clearQuads();
    giveAtlasBack();
    effect = LabelEffect::NORMAL;
    shadowBlurRadius = 0;
    labelType = LabelType::STRING_TEXTURE;
    removeAllChildrenWithCleanup(true);
    textSprite = nullptr;
    shadowNode = nullptr;
    textColor = Color4B::WHITE;
    textColorF = Color4F::WHITE;
    setColor(Color3B::WHITE);
    shadowEnabled = false;
    clipEnabled = false;
}

void Label::giveAtlasBack() {
    if (fontAtlas == nullptr) {
        return;
    }
    if (!preparedText.empty()) {
        // The letters go back before the atlas reference, since the atlas may not outlive its last
        // reference.
        fontAtlas->releaseLetterDefinitions(preparedText);
        preparedText.clear();
    }
    FontAtlasCache::releaseFontAtlas(fontAtlas);
    fontAtlas = nullptr;
}

void Label::clearQuads() {
    letterQuads.clear();
    pages.clear();
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    // A label's children are its text sprites and letter sprites, none of them quads of the batch.
    Node::removeAllChildrenWithCleanup(cleanup);
    // Both sprites were among the removed children, so the pointers would dangle.
    textSprite = nullptr;
    shadowNode = nullptr;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // Two settings are kept: requestedConfig is what the caller asked for and what later changes
    // start from, effectiveConfig is what the atlas is really rendered with.
    requestedConfig = config;
    effectiveConfig = config;
    // An outline and a distance field exclude each other, and the outline wins.
    if (config.outlineSize >= 1) {
        effectiveConfig.distanceFieldEnabled = false;
        distanceFieldEnabled = false;
        useA8Shader = false;
        effect = LabelEffect::OUTLINE;
    } else {
        effect = LabelEffect::NORMAL;
    }
    if (!effectiveConfig.distanceFieldEnabled) {
        const UISwitches& switches = uiSwitches();
        // Letters may be rendered larger than asked for and shown smaller: size 40 with a scale of
        // 2 and a limit of 60 renders at 60, and the font scale below becomes 40 / 60.
        effectiveConfig.fontSize = std::min(
            static_cast<int32_t>(static_cast<float>(config.fontSize) * switches.ttfFontScale), switches.ttfFontMax);
    }
    // Fetched only to read the line height at the requested size and given back at once, so the
    // reference count stays level.
    if (FontAtlas* requested = FontAtlasCache::getFontAtlasTTF(requestedConfig)) {
        commonLineHeight = requested->getLineHeight();
        FontAtlasCache::releaseFontAtlas(requested);
    }
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(effectiveConfig);
    // On failure the label falls back to the state left by reset, and the caller gets false.
    if (atlas == nullptr) {
        reset();
        return false;
    }
    systemFontDirty = false;
    labelType = LabelType::TTF;
    setFontAtlas(atlas, config.distanceFieldEnabled, true);
    updateShaderProgram();
    if (config.outlineSize < 1) {
        // A distance-field atlas is rendered at one size for every label.
        const float renderedSize =
            effectiveConfig.distanceFieldEnabled ? kDistanceFieldSize : static_cast<float>(effectiveConfig.fontSize);
        // A distance-field label of size 25 gets 25 / 50 = 0.5. A rendered size of 0 would divide
        // by zero, so it falls back to 1.
        setFontScale(renderedSize > 0.0f ? static_cast<float>(config.fontSize) / renderedSize : 1.0f);
    }
    uniformsDirty = true;
    return true;
}

// Common end of the bitmap-font and char-map setters, taking over the atlas reference they
// fetched. A null atlas resets the label.
bool Label::useFixedAtlas(FontAtlas* atlas, LabelType type) {
    if (atlas == nullptr) {
        reset();
        return false;
    }
    // Must come before setFontAtlas, which reads the type to decide about effect and shader.
    labelType = type;
    setFontAtlas(atlas);
    return true;
}

bool Label::setBMFontFilePath(const std::string& file, const Vec2& imageOffset) {
    if (!useFixedAtlas(FontAtlasCache::getFontAtlasFNT(file, imageOffset), LabelType::BMFONT)) {
        return false;
    }
    // Stored only after success, so a failed load does not change the remembered path.
    bmFontPath = file;
    return true;
}

bool Label::setCharMap(const std::string& plistFile) {
    return useFixedAtlas(FontAtlasCache::getFontAtlasCharMap(plistFile), LabelType::CHARMAP);
}

bool Label::setCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight, int32_t startChar) {
    return useFixedAtlas(FontAtlasCache::getFontAtlasCharMap(imageFile, itemWidth, itemHeight, startChar),
                         LabelType::CHARMAP);
}

bool Label::setCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar) {
    return useFixedAtlas(FontAtlasCache::getFontAtlasCharMap(texture, itemWidth, itemHeight, startChar),
                         LabelType::CHARMAP);
}

// Takes over the reference the caller fetched; the caller must not release it.
void Label::setFontAtlas(FontAtlas* atlas, bool distanceField, bool a8Shader) {
    if (atlas == fontAtlas) {
        // The label already holds one reference to this atlas, so the second goes back and the
        // layout stays valid.
        FontAtlasCache::releaseFontAtlas(atlas);
        return;
    }
    giveAtlasBack();
    fontAtlas = atlas;
    if (getTextureAtlas() == nullptr) {
        initWithTexture(atlas->getTexture(0), 30);
    } else {
        setTexture(atlas->getTexture(0));
    }
    // Letter sprites and quads point into the old atlas's pages, so they go before the new atlas
    // is laid out.
    removeAllChildrenWithCleanup(true);
    clearQuads();
    commonLineHeight = atlas->getLineHeight();
    contentDirty = true;
    distanceFieldEnabled = distanceField;
    useA8Shader = a8Shader;
    // These fonts carry no effects, so the shader is chosen here. For TTF, setTTFConfig chooses it
    // after this call.
    if (labelType != LabelType::TTF) {
        effect = LabelEffect::NORMAL;
        updateShaderProgram();
    }
}

void Label::setFontScale(float scale) {
    // The stored factor includes the content scale. The node's own setScale is called because the
    // label's version would multiply by fontScale once more.
    fontScale = scale * contentScale();
    Node::setScale(fontScale);
}

// The |= keeps a change that is still pending when the same name is set again.
void Label::setSystemFontName(const std::string& name) { systemFontDirty |= changeTo(systemFont, name); }

void Label::setSystemFontSize(float size) { systemFontDirty |= changeTo(systemFontSize, size); }

void Label::setFontDefinition(const FontDefinition& definition) {
    fontDefinition = definition;
    fontDefinitionGiven = true;
    if (fontDefinition.shadow.shadowEnabled) {
        // The shadow is taken out of the stored definition and handed to enableShadow, which keeps
        // it as the label's own. An opacity of 0.5 arrives there as an alpha of 127.
        fontDefinition.shadow.shadowEnabled = false;
        enableShadow(Color4B(0, 0, 0, static_cast<uint8_t>(definition.shadow.shadowOpacity * 255.0f)),
                     definition.shadow.shadowOffset, static_cast<int32_t>(definition.shadow.shadowBlur));
    }
}

void Label::setString(const std::string& text) { contentDirty |= changeTo(utf8Text, text); }

void Label::setDimensions(float width, float height) {
    if (width != labelWidth || height != labelHeight) {
        labelWidth = width;
        labelHeight = height;
        labelDimensions = Size(width, height);
        // A fixed width is also the wrapping limit, and a width of 0 lifts it.
        maxLineWidth = width;
        contentDirty = true;
    }
}

void Label::setMaxLineWidth(float width) {
    // A fixed width takes precedence: after setDimensions(200, 0) a maximum of 100 changes
    // nothing.
    if (labelWidth == 0.0f && maxLineWidth != width) {
        maxLineWidth = width;
        contentDirty = true;
    }
}

void Label::setLineHeight(float height) {
    if (lineHeight != height) {
        lineHeight = height;
        // Layout works in the atlas's units, before the font scale: a height of 30 at scale 0.5 is
        // kept as 60.
        commonLineHeight = fontScale != 0.0f ? height / fontScale : height;
        contentDirty = true;
    }
}

// A text sprite is a single picture without line metrics, so it reports 0.
float Label::getLineHeight() const { return textSprite != nullptr ? 0.0f : commonLineHeight; }

void Label::setAdditionalKerning(float kerning) { contentDirty |= changeTo(additionalKerning, kerning); }

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    // Stored in a variable first so that || cannot skip it: both fields have to be updated even if
    // the vertical one changed.
    const bool horizontal = changeTo(hAlignment, hAlign);
    contentDirty |= changeTo(vAlignment, vAlign) || horizontal;
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    contentDirty |= changeTo(lineBreakWithoutSpaces, breakWithoutSpace);
}

int32_t Label::getStringLength() const {
    // Counts UTF-16 units of the text last laid out, or UTF-8 bytes while there is none: a lone é
    // counts 1 or 2.
    return !currentText.empty() ? static_cast<int32_t>(currentText.size()) : static_cast<int32_t>(utf8Text.size());
}

int32_t Label::getStringNumLines() {
    // Lines are counted when the content is built, so pending changes are laid out first.
    if (contentDirty) {
        updateContent();
    }
    return lineCount;
}

void Label::setTextColor(const Color4B& color) {
    textColor = color;
    textColorF = floatsOf(color);
}

void Label::enableShadow(const Color4B& color, const Size& offset, int32_t) {
    shadowDirty = true;
    shadowEnabled = true;
    shadowColor3B = Color3B(color.r, color.g, color.b);
    shadowOpacity = color.a / 255.0f;
    shadowOffset = Size(offset.width * contentScale(), offset.height * contentScale());
    shadowBlurRadius = 0;
    // An existing shadow sprite is changed in place, without a new layout. Its opacity follows the
    // label's: a displayed opacity of 200 with a shadow alpha of 128 gives 100.
    if (textSprite != nullptr && shadowNode != nullptr) {
        shadowNode->setColor(shadowColor3B);
        shadowNode->setOpacity(static_cast<uint8_t>(getDisplayedOpacity() * shadowOpacity));
        shadowNode->setPosition(shadowOffset.width, shadowOffset.height);
    }
}

void Label::enableOutline(const Color4B& color, int32_t size) {
    const bool colourChanged = !(color == effectColor);
    effectColor = color;
    effectColorF = floatsOf(color);
    // A size below 1 changes only the stored colour and leaves the current outline as it is.
    if (size < 1) {
        return;
    }
    // Read before setTTFConfig, which replaces effectiveConfig and would hide the change of size.
    const int32_t previous = effectiveConfig.outlineSize;
    outlineSize = size;
    if (labelType == LabelType::TTF) {
        // The stroke is rendered into the atlas, so a new size needs another atlas, while a new
        // colour needs only new uniforms.
        if (requestedConfig.outlineSize != size) {
            TTFConfig config = requestedConfig;
            config.outlineSize = size;
            setTTFConfig(config);
            updateShaderProgram();
        }
        if (previous != size || colourChanged) {
            uniformsDirty = true;
        }
    }
    // Set for a system font too, where createTextSprite turns it into the stroke of the text
    // picture.
    effect = LabelEffect::OUTLINE;
    contentDirty = true;
}

void Label::enableGlow(const Color4B& color) {
    if (labelType != LabelType::TTF) {
        return;
    }
    // The glow shader needs a distance-field atlas. The outline is set to 0 because setTTFConfig
    // would otherwise turn the distance field off again.
    if (!requestedConfig.distanceFieldEnabled) {
        TTFConfig config = requestedConfig;
        config.distanceFieldEnabled = true;
        config.outlineSize = 0;
        setTTFConfig(config);
        contentDirty = true;
    }
    // Has to follow setTTFConfig, which sets the effect back to NORMAL and chooses the shader for
    // that.
    effect = LabelEffect::GLOW;
    effectColor = color;
    effectColorF = floatsOf(color);
    uniformsDirty = true;
    updateShaderProgram();
}

void Label::disableEffect() {
    // The outline is part of the atlas's letters and needs an atlas without it. Glow exists only
    // in the shader, so its atlas can stay.
    if (effect == LabelEffect::OUTLINE) {
        requestedConfig.outlineSize = 0;
        setTTFConfig(requestedConfig);
    }
    effect = LabelEffect::NORMAL;
    uniformsDirty = true;
    updateShaderProgram();
    contentDirty = true;
    shadowEnabled = false;
    if (shadowNode != nullptr) {
        Node::removeChild(shadowNode, true);
        shadowNode = nullptr;
    }
}

// Copies outline or glow with its colour but no shadow; disableEffect also turns off a shadow this
// label had.
void Label::copyEffectPropertiesFrom(Label* other) {
    disableEffect();
    if (other->effect == LabelEffect::OUTLINE) {
        enableOutline(other->effectColor, other->outlineSize);
    } else if (other->effect == LabelEffect::GLOW) {
        enableGlow(other->effectColor);
    }
}

void Label::updateShaderProgram() {
    std::string name;
    switch (effect) {
        case LabelEffect::NORMAL:
            name = distanceFieldEnabled ? "ShaderLabelDFNormal"
                   : useA8Shader        ? "ShaderLabelNormal"
                                        : "ShaderPositionTextureColor";
            break;
        case LabelEffect::OUTLINE:
            name = "ShaderLabelOutline";
            break;
        case LabelEffect::GLOW:
            name = "ShaderLabelDFGlow";
            break;
    }
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(name);
    // With batching on, a variant without the model-view matrix is preferred. If the cache has
    // none under that name, the first program stays.
    if (uiSwitches().batchOptimize && program != nullptr && program->usesModelView()) {
        // The plain texture shader has its own suffix; the label shaders append _NoMV, as in
        // ShaderLabelNormal_NoMV.
        const std::string plain =
            name == "ShaderPositionTextureColor" ? "ShaderPositionTextureColor_noMVP" : name + "_NoMV";
        if (GLProgram* withoutModelView = cache->getGLProgram(plain)) {
            program = withoutModelView;
        }
    }
    if (program != nullptr) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
    }
}

void Label::setCharFade(bool loop, float period, float width, float step, float angle) {
    if (!charFade) {
        charFade = std::make_unique<CharFade>();
    }
    *charFade = CharFade{loop, period, width, step, angle, 0.0f};
}

// Gives the right edge of the last thing shown, for placing something after the text. TTF
// positions are in atlas units and are multiplied by the font scale before they are returned.
Vec2 Label::getLastCharPosition() {
    if (richMode && !rich.atoms.empty()) {
        const RichDetail::AtomBase& last = *rich.atoms.back();
        Vec2 point(last.position.x + last.size.width, last.position.y);
        if (last.kind == RichDetail::AtomKind::IMAGE) {
            point.y += last.size.height;
        }
        return labelType == LabelType::TTF ? Vec2(point.x * fontScale, point.y * fontScale) : point;
    }
    const float raise = distanceFieldEnabled ? 5.0f : systemFontSize / 10.0f;
    // Walks back over letters without a definition to the last one that has one. Rich text without
    // atoms starts at -1, so it skips the loop and takes the fallback below.
    for (int32_t i = richMode ? -1 : letterCount - 1; i >= 0; --i) {
        const LetterInfo& info = letters[static_cast<size_t>(i)];
        if (!info.def.validDefinition) {
            continue;
        }
        Vec2 point(info.position.x + info.def.width, info.position.y + info.def.offsetY + raise);
        if (labelType == LabelType::TTF) {
            point = Vec2(point.x * fontScale, point.y * fontScale);
        }
        return point;
    }
    return distanceFieldEnabled ? Vec2(0.0f, 25.0f) : Vec2(0.0f, systemFontSize * 2.2f);
}

const Size& Label::getContentSize() const {
    // Const for callers, though it may apply a pending font and lay out the text, which changes
    // the label. Pending work comes first because the stored size is old until then.
    auto* self = const_cast<Label*>(this);
    self->applyPendingFont();
    if (contentDirty) {
        self->updateContent();
    }
    if (labelType == LabelType::TTF) {
        return self->getRealSize();
    }
    return Node::getContentSize();
}

const Size& Label::getRealSize() {
    const Size& size = Node::getContentSize();
    // Kept in a member so that a reference can be returned; the next call overwrites it.
    realSize = Size(size.width * fontScale, size.height * fontScale);
    return realSize;
}

Rect Label::getBoundingBox() const {
    // Called for its side effect: the node computes the box from its stored size, which must be up
    // to date.
    getContentSize();
    return Node::getBoundingBox();
}

// The font scale is hidden from callers: at a font scale of 0.5, setScale(2) stores 1 and
// getScaleX returns 2 again.
void Label::setScale(float scale) { Node::setScale(labelType == LabelType::TTF ? scale * fontScale : scale); }
void Label::setScaleX(float scale) { Node::setScaleX(labelType == LabelType::TTF ? scale * fontScale : scale); }
void Label::setScaleY(float scale) { Node::setScaleY(labelType == LabelType::TTF ? scale * fontScale : scale); }

float Label::getScaleX() const {
    // A font scale of 0 cannot be divided out, so the stored value is returned.
    return labelType == LabelType::TTF && fontScale != 0.0f ? Node::getScaleX() / fontScale : Node::getScaleX();
}

float Label::getScaleY() const {
    return labelType == LabelType::TTF && fontScale != 0.0f ? Node::getScaleY() / fontScale : Node::getScaleY();
}

void Label::setOpacity(uint8_t opacity) {
    if (opacity != getOpacity()) {
        contentDirty = true;
    }
    Node::setOpacity(opacity);
}

void Label::setOpacityModifyRGB(bool modify) {
    if (modify != opacityModifyRGB) {
        opacityModifyRGB = modify;
        updateColor();
    }
}

void Label::setBlendFunc(const BlendFunc& blend) {
    SpriteBatchNode::setBlendFunc(blend);
    // Remembers that a blend was chosen, so a text sprite made later takes it instead of its
    // default.
    blendFuncDirty = true;
    if (textSprite != nullptr) {
        textSprite->setBlendFunc(blend);
    }
    if (shadowNode != nullptr) {
        shadowNode->setBlendFunc(blend);
    }
}

Color4B Label::letterColor() const {
    Color4B color(getDisplayedColor().r, getDisplayedColor().g, getDisplayedColor().b, getDisplayedOpacity());
    if (opacityModifyRGB) {
        // Premultiplies the colour by its opacity: red 200 at opacity 128 becomes 100.
        color.r = static_cast<uint8_t>(color.r * color.a / 255.0f);
        color.g = static_cast<uint8_t>(color.g * color.a / 255.0f);
        color.b = static_cast<uint8_t>(color.b * color.a / 255.0f);
    }
    return color;
}

void Label::updateColor() {
    // Rich text is left out because its quads carry colours of their own, which one label colour
    // would overwrite.
    if (getTextureAtlas() == nullptr || richMode) {
        return;
    }
    const Color4B color = letterColor();
    for (LetterQuad& entry : letterQuads) {
        entry.quad.tl.colors = color;
        entry.quad.bl.colors = color;
        entry.quad.tr.colors = color;
        entry.quad.br.colors = color;
    }
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    // Must run first: letterColor reads the displayed colour that this call updates.
    Node::updateDisplayedColor(parentColor);
    updateColor();
    if (textSprite != nullptr) {
        textSprite->updateDisplayedColor(getDisplayedColor());
    }
    if (shadowNode != nullptr) {
        shadowNode->updateDisplayedColor(getDisplayedColor());
    }
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
    // updateColor skips rich text, so only the alpha of its quads is changed here and their
    // colours stay.
    if (richMode) {
        if (getTextureAtlas() != nullptr) {
            const uint8_t opacity = getDisplayedOpacity();
            for (LetterQuad& entry : letterQuads) {
                entry.quad.tl.colors.a = entry.quad.bl.colors.a = entry.quad.tr.colors.a = entry.quad.br.colors.a =
                    opacity;
            }
        }
        for (Node* child : getChildren()) {
            child->updateDisplayedOpacity(parentOpacity);
        }
    }
    if (textSprite != nullptr) {
        textSprite->updateDisplayedOpacity(getDisplayedOpacity());
    }
    if (shadowNode != nullptr) {
        shadowNode->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void Label::setCurrentText(const std::u16string& text) {
    setCurrentText(text, {});
    // Follows the text assignment because the kernings are sized and measured from currentText.
    computeKernings();
}

void Label::setCurrentText(const std::u16string& text, std::vector<int32_t> textKernings) {
    currentText = text;
    lineCount = text.empty() ? 0 : 1;
    // The last character is not looked at, so a closing line break adds no line: "a\nb" counts 2
    // and "a\n" counts 1. Writing i + 1 avoids the wrap of size() - 1 on an empty text.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        lineCount += text[i] == u'\n' ? 1 : 0;
    }
    kernings = std::move(textKernings);
}

void Label::computeKernings() {
    // Every character starts with 0, so a font that returns no kernings leaves valid values
    // behind.
    kernings.assign(currentText.size(), 0);
    if (fontAtlas == nullptr || currentText.empty()) {
        return;
    }
    int32_t count = 0;
    int32_t* values = fontAtlas->getFont()->getHorizontalKerningForTextUTF16(currentText, &count);
    if (values != nullptr) {
        // Bounded by both lengths, so a count that differs from the text's length cannot write
        // past the end.
        for (int32_t i = 0; i < count && static_cast<size_t>(i) < kernings.size(); ++i) {
            kernings[static_cast<size_t>(i)] = values[i];
        }
        // The font hands over an array made with new[], which is freed here.
        delete[] values;
    }
}

void Label::applyPendingFont() {
    if (!systemFontDirty) {
        return;
    }
    // Dropping the atlas is what switches the label to the system font: updateContent then takes
    // the text sprite path.
    if (fontAtlas != nullptr) {
        giveAtlasBack();
        clearQuads();
    }
    systemFontDirty = false;
    contentDirty = true;
}

void Label::updateContent() {
    std::u16string text;
    StringUtils::UTF8ToUTF16(utf8Text, text);
    sourceText = text;
    setCurrentText(text);
    // The old picture goes before the new content is built, together with the shadow sprite that
    // belongs to it.
    if (textSprite != nullptr) {
        Node::removeChild(textSprite, true);
        textSprite = nullptr;
        if (shadowNode != nullptr) {
            Node::removeChild(shadowNode, true);
            shadowNode = nullptr;
        }
    }
    if (fontAtlas == nullptr) {
        createTextSprite();
    } else {
        layoutText();
    }
    // Cleared last, so a flag raised during the layout does not cause a second one.
    contentDirty = false;
}

void Label::createTextSprite() {
    // A definition given through setFontDefinition is used as it stands; otherwise one is built
    // from the label's own font, size, alignment, colour and outline at each call.
    if (!fontDefinitionGiven) {
        fontDefinition = FontDefinition();
        fontDefinition.fontName = systemFont;
        fontDefinition.fontSize = static_cast<int32_t>(systemFontSize);
        fontDefinition.alignment = static_cast<int32_t>(hAlignment);
        fontDefinition.vertAlignment = static_cast<int32_t>(vAlignment);
        fontDefinition.dimensions = Size(labelWidth, labelHeight);
        fontDefinition.fontFillColor = Color3B(textColor.r, textColor.g, textColor.b);
        fontDefinition.fontAlpha = textColor.a;
        if (effect == LabelEffect::OUTLINE && outlineSize > 0) {
            fontDefinition.stroke.strokeEnabled = true;
            fontDefinition.stroke.strokeColor = Color3B(effectColor.r, effectColor.g, effectColor.b);
            fontDefinition.stroke.strokeAlpha = effectColor.a;
            fontDefinition.stroke.strokeSize = static_cast<float>(outlineSize);
        }
    }
    labelType = LabelType::STRING_TEXTURE;
    auto* texture = new Texture2D();
    texture->initWithString(utf8Text, fontDefinition);
    textSprite = Sprite::createWithTexture(texture);
    // Gives up the reference from new, so that the sprite's hold decides how long the texture
    // lives.
    texture->release();
    if (textSprite == nullptr) {
        // Without a sprite the label takes up no space, and textSprite stays null.
        setContentSize(Size::ZERO);
        return;
    }
    textSprite->setAnchorPoint(Vec2::ZERO);
    setContentSize(textSprite->getContentSize());
    // The text texture is not premultiplied: its sprite blends it as such unless told otherwise.
    textSprite->setBlendFunc(blendFuncDirty ? getBlendFunc() : BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Node::addChild(textSprite, 0, Node::INVALID_TAG);
    textSprite->updateDisplayedColor(getDisplayedColor());
    textSprite->updateDisplayedOpacity(getDisplayedOpacity());
}

// Makes a separate sprite for one laid-out letter and adds it as a child. The index serves as its
// tag, so asking again while that child exists gives null.
Sprite* Label::getLetter(int32_t index) {
    // A label drawn as one picture has no separate letters, and with a system font pending it is
    // about to become one.
    if (systemFontDirty || labelType == LabelType::STRING_TEXTURE) {
        return nullptr;
    }
    if (contentDirty) {
        updateContent();
    }
    if (textSprite != nullptr || index < 0 || index >= letterCount) {
        return nullptr;
    }
    const LetterInfo& info = letters[static_cast<size_t>(index)];
    // A letter without image (a space) has no sprite: a rich text's breaking stops at it.
    if (!info.def.validDefinition || info.def.width <= 0.0f || info.def.height <= 0.0f ||
        getChildByTag(index) != nullptr) {
        return nullptr;
    }
    Texture2D* texture = fontAtlas->getTexture(info.def.textureID);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(info.def.U, info.def.V, info.def.width, info.def.height));
    if (sprite == nullptr) {
        return nullptr;
    }
    // The letter's position is its top left corner and the sprite is placed by its middle: x = 10
    // with width 8 gives 14, y = 30 with height 12 gives 24.
    sprite->setPosition(info.position.x + info.def.width * 0.5f, info.position.y - info.def.height * 0.5f);
    sprite->setOpacity(getOpacity());
    Node::addChild(sprite, 0, index);
    if (info.atlasIndex >= 0 && static_cast<size_t>(info.atlasIndex) < letterQuads.size()) {
        // Links the letter's quad to the sprite that now stands for it.
        letterQuads[static_cast<size_t>(info.atlasIndex)].letterSprite = sprite;
    }
    return sprite;
}

void Label::onAtlasPurged() {
    logWithLevel(20, "Label %p: font atlas purged, its letters given back", static_cast<void*>(this));
    // Sprites and quads refer to the atlas's pages, so they are removed before the atlas is given
    // back.
    removeAllChildrenWithCleanup(true);
    clearQuads();
    // Remembered, not held, so that the reset that follows is known as this label's.
    purgedAtlas = fontAtlas;
    giveAtlasBack();
}

void Label::onAtlasReset() {
    purgedAtlas = nullptr;
    fontAtlas = nullptr;
    // Starting again from requestedConfig applies the current size scale and limit, and fetches
    // the atlas anew from the cache.
    setTTFConfig(requestedConfig);
    // Lays out at once instead of waiting for the next query, as the old letters are gone.
    updateContent();
    logWithLevel(20, "Label %p: font atlas reset, %d letters laid out again", static_cast<void*>(this),
                 static_cast<int>(letterCount));
}

size_t Label::GetMemSize() const {
    constexpr size_t kBase = 256;
    size_t size = sizeof(*this) + kBase;
    // Capacities are counted rather than sizes, since reserved storage takes memory too. The
    // result is an estimate with flat amounts for some parts.
    size += bmFontPath.capacity() + systemFont.capacity() + utf8Text.capacity();
    size += (preparedText.capacity() + sourceText.capacity() + currentText.capacity()) * sizeof(char16_t);
    size += letters.capacity() * sizeof(LetterInfo) + letterQuads.capacity() * sizeof(LetterQuad);
    size += pages.capacity() * sizeof(PageRecord) + kernings.capacity() * sizeof(int32_t);
    for (const TTFConfig* config : {&requestedConfig, &effectiveConfig}) {
        // A zero-terminated string with no stored length, so its characters are counted here.
        size += config->customGlyphs != nullptr ? std::char_traits<char>::length(config->customGlyphs) : 0;
    }
    size += mainState != nullptr ? 64 : 0;
    size += shadowState != nullptr ? 64 : 0;
    size += charFade ? sizeof(CharFade) : 0;
    // A rich text's atoms, and the event names they refer to.
    size += rich.atoms.capacity() * sizeof(rich.atoms[0]) + rich.eventNames.capacity() * sizeof(std::string);
    for (const auto& atom : rich.atoms) {
        size += atom->GetMemSize();
    }
    for (const std::string& name : rich.eventNames) {
        size += name.capacity();
    }
    return size;
}

std::string Label::getDescription() const {
    std::string text;
    // Shows the text last laid out, which may lag behind a setString that is still pending.
    StringUtils::UTF16ToUTF8(currentText, text);
    char head[64];
    // Only the fixed part and the tag go into the 64-byte buffer, and they fit for any int; the
    // text is appended as a string and can be of any length.
    std::snprintf(head, sizeof(head), "<Label | Tag = %d, Label = '", getTag());
    return head + text + "'>";
}

}  // namespace mirel2d
