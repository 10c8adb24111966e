#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"
#include "engine/mirel2d/mirel/label/rich_text_parser.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

namespace hal {
class BufferSlots;
class IndexBuffer;
class VertexBuffer;
}  // namespace hal

class EventListenerCustom;
class GLProgramState;
class Sprite;
class Texture2D;

enum class TextHAlignment : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment : int32_t { TOP = 0, CENTER = 1, BOTTOM = 2 };

// The toolkit's text node. A TrueType, bitmap-font or char-map label turns every letter into a
// quad of its atlas page and draws the quads page by page; a system-font label shows its whole
// text as one texture in a child sprite. Setters only mark the label dirty: the layout runs on the
// next visit or query. Main thread only.
class Label : public SpriteBatchNode, private RichAtomFactory {
public:
    static constexpr uint8_t kNodeKind = 5;
    // The quads one run of 16-bit indices reaches: 4 vertices each, 65,536 in all.
    static constexpr size_t kQuadsPerRun = 16384;
    enum class LabelType : int32_t { TTF = 0, BMFONT = 1, CHARMAP = 2, STRING_TEXTURE = 3 };
    enum class LabelEffect : int32_t { NORMAL = 0, OUTLINE = 1, GLOW = 3 };

    struct LetterInfo {
        FontLetterDefinition def;
        Vec2 position;
        Size contentSize;
        int32_t atlasIndex = 0;
    };
    struct LetterQuad {
        V3F_C4B_T2F_Quad quad{};
        Sprite* letterSprite = nullptr;
    };
    struct PageRecord {
        Texture2D* texture = nullptr;
        std::vector<size_t> quads;
    };
    struct CharFade {
        bool loop = false;
        float period = 0.0f;
        float width = 0.0f;
        float step = 0.0f;
        float angle = 0.0f;
        float elapsed = 0.0f;
    };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int32_t maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int32_t maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithCharMap(const std::string& plistFile);
    static Label* createWithCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight,
                                    int32_t startChar);
    static Label* createWithCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar);

    static void setDefaultFont(const std::string& name);
    static const std::string& getDefaultFont();
    static void enableDistanceField(bool enabled);
    static bool isEnableDistanceField();
    static void setLabelRowSpacing(float spacing);

    ~Label() override;
    size_t GetMemSize() const override;
    std::string getDescription() const override;

    // Font selection: false, with the label reset to a system-font label, when the font cannot be had.
    virtual bool setTTFConfig(const TTFConfig& config);
    virtual const TTFConfig& getTTFConfig() const { return requestedConfig; }
    virtual bool setBMFontFilePath(const std::string& file, const Vec2& imageOffset = Vec2::ZERO);
    virtual bool setCharMap(const std::string& plistFile);
    virtual bool setCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight, int32_t startChar);
    virtual bool setCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar);
    virtual void setSystemFontName(const std::string& name);
    virtual const std::string& getSystemFontName() const { return systemFont; }
    virtual void setSystemFontSize(float size);
    virtual float getSystemFontSize() const { return systemFontSize; }
    virtual void requestSystemFontRefresh() { systemFontDirty = true; }
    virtual void setTextColor(const Color4B& color);
    virtual void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int32_t blur = 0);
    virtual void enableOutline(const Color4B& color, int32_t size = -1);
    virtual void enableGlow(const Color4B& color);
    virtual void disableEffect();
    virtual void updateContent();
    virtual Sprite* getLetter(int32_t index);
    virtual const Size& getRealSize();
    virtual void setFontDefinition(const FontDefinition& definition);
    virtual void setFontAtlas(FontAtlas* atlas, bool distanceField = false, bool useA8Shader = false);
    virtual void layoutText();
    virtual void updateShaderProgram();

    void copyEffectPropertiesFrom(Label* other);
    void setFontScale(float scale);
    float getFontScale() const { return fontScale; }

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return utf8Text; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return labelDimensions; }
    void setWidth(float width) { setDimensions(width, labelHeight); }
    void setHeight(float height) { setDimensions(labelWidth, height); }
    float getWidth() const { return labelWidth; }
    float getHeight() const { return labelHeight; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth; }
    void setLineHeight(float height);
    float getLineHeight() const;
    void setAdditionalKerning(float kerning);
    float getAdditionalKerning() const { return additionalKerning; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, vAlignment); }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(hAlignment, alignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment; }
    TextHAlignment getTextAlignment() const { return hAlignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setClipMarginEnabled(bool enabled) { clipEnabled = enabled; }
    bool isClipMarginEnabled() const { return clipEnabled; }
    const std::string& getBMFontFilePath() const { return bmFontPath; }
    const Color4B& getTextColor() const { return textColor; }
    int32_t getStringLength() const;
    int32_t getStringNumLines();
    void enableForceDraw(bool force) { forceDraw = force; }
    void setCharFade(bool loop, float period, float width, float step, float angle);
    Vec2 getLastCharPosition();

    // Rich mode: the text is markup (colours, pictures, emotes, click events).
    void setRichMode(bool rich);
    bool isRichMode() const { return richMode; }
    // Takes the tag's colour table; the node colour becomes its entry 4.
    void setRichColorDef(const std::string& tag);
    // The name of the event range whose character lies under the point (node space), or "".
    std::string getClickEvent(const Vec2& point);
    float getPictureScale() const { return pictureScale; }
    // The scale of emotes in rich mode until the markup gives another; the text is laid out again.
    void setIconScale(float scale) {
        pictureScale = scale;
        contentDirty = true;
    }
    const std::vector<std::unique_ptr<RichDetail::AtomBase>>& getAtoms() const { return rich.atoms; }
    const std::vector<std::string>& getEventNames() const { return rich.eventNames; }
    const std::vector<RichDetail::AtomImage*>& getImageAtoms() const { return imageAtoms; }

    LabelType getLabelType() const { return labelType; }
    LabelEffect getLabelEffectType() const { return effect; }
    int32_t getOutlineSize() const { return outlineSize; }
    FontAtlas* getFontAtlas() const { return fontAtlas; }
    Sprite* getTextSprite() const { return textSprite; }
    const std::u16string& getCurrentText() const { return currentText; }
    const std::vector<LetterInfo>& getLetterInfos() const { return letters; }
    int32_t getLetterCount() const { return letterCount; }
    const std::vector<LetterQuad>& getLetterQuads() const { return letterQuads; }
    const std::vector<PageRecord>& getPages() const { return pages; }
    bool isShadowEnabled() const { return shadowEnabled; }
    const CharFade* getCharFade() const { return charFade.get(); }

    // Node.
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void setScale(float scale) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    float getScaleX() const override;
    float getScaleY() const override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB; }
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateColor() override;
    void setBlendFunc(const BlendFunc& blend) override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The layout steps layoutText runs, in the label's units.
    bool placeGlyphs();
    void alignLines();
    void layoutRichAtoms();

protected:
    Label(FontAtlas* atlas = nullptr, TextHAlignment hAlignment = TextHAlignment::LEFT,
          TextVAlignment vAlignment = TextVAlignment::TOP, bool distanceField = false, bool useA8Shader = false);
    void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    void reset();
    void giveAtlasBack();
    bool useFixedAtlas(FontAtlas* atlas, LabelType type);
    void clearQuads();
    void setCurrentText(const std::u16string& text);
    void setCurrentText(const std::u16string& text, std::vector<int32_t> textKernings);
    std::vector<int32_t> rewrapKernings(const std::u16string& text, std::span<const int32_t> from) const;
    void computeKernings();
    void recordPlaceholder(int32_t index);
    // The first line's top and the lines' start of a placement.
    void placementStart(float scale, float& totalHeight, float& startY, float& lineStart) const;
    // What wrapping reads of a placed letter: its left edge, its image's width, whether it is drawn.
    struct LetterPen {
        float left = 0.0f;
        float width = 0.0f;
        bool valid = false;
    };
    // The lowest clipped letters' gaps a placement finds, for trimming the content's height.
    struct ClipGaps {
        float top = 0.0f;
        float bottom = 0.0f;
        // Letters other than line feeds and 0 that the font lacks, warned of once placed.
        int32_t missing = 0;
    };
    // The one walk along the lines that placing and measuring share: with records it writes each
    // letter's record and the clip gaps, else only its pen. Gives the width in pixels.
    template <bool kRecords>
    float walkLetters(float scale, float startY, float lineStart, LetterPen* pens, ClipGaps& gaps);
    // The letters' pens as placeGlyphs would place them, without their records; gives the width.
    float measurePens(std::vector<LetterPen>& pens);
    // placeGlyphs without setting the content size or warning of missing letters: gives the size.
    Size placeRecords(int32_t& missing);
    void logMissingLetters(int32_t missing) const;
    // The pens of the letters placeGlyphs placed.
    void pensOfRecords(std::vector<LetterPen>& pens) const;
    void wrapLines(const std::vector<LetterPen>& pens);
    // Whether a text with a maximum width will probably need wrapping; only speed depends on it.
    bool likelyWraps() const;
    void buildLetterQuads();
    // The displayed colour and opacity the letters' quads carry, premultiplied when asked.
    Color4B letterColor() const;
    void appendLetterQuad(LetterInfo& info, float left, float top, const Color4B& color);
    void parseMarkup();
    void buildRichQuads();
    void visitPictures(IRenderer* renderer, uint32_t flags);
    std::unique_ptr<RichDetail::AtomChar> makeChar(char16_t code) override;
    std::unique_ptr<RichDetail::AtomImage> makePicture(const std::string& file) override;
    std::unique_ptr<RichDetail::AtomImage> makeEmote(int32_t number, int32_t variant) override;
    void setPictureScale(float scale) override { pictureScale = scale; }
    void createTextSprite();
    void drawTextSprite(IRenderer* renderer, uint32_t flags);
    void drawBatched(IRenderer* renderer, const Mat4& transform);
    void drawUnbatched(IRenderer* renderer, const Mat4& transform, uint32_t flags);
    void drawLetters(const Mat4& transform);
    void fillQuadFromSprite(V3F_C4B_T2F_Quad& quad, const LetterQuad& entry) const;
    void applyFade(std::vector<V3F_C4B_T2F_Quad>& quads) const;
    void onAtlasPurged();
    void onAtlasReset();
    void applyPendingFont();
    GLProgramState* stateFor(GLProgramState* current);
    void setLabelUniforms(GLProgramState* state, bool effectColoured);

    std::string bmFontPath;
    bool opacityModifyRGB = false;
    bool contentDirty = false;
    bool systemFontDirty = false;
    std::string systemFont;
    float systemFontSize = 12.0f;
    LabelType labelType = LabelType::STRING_TEXTURE;
    FontAtlas* fontAtlas = nullptr;
    // The atlas a purge took, never dereferenced.
    const FontAtlas* purgedAtlas = nullptr;
    std::u16string preparedText;
    std::vector<LetterInfo> letters;
    std::vector<LetterQuad> letterQuads;
    std::vector<PageRecord> pages;
    TTFConfig effectiveConfig;
    TTFConfig requestedConfig;
    Sprite* textSprite = nullptr;
    Sprite* shadowNode = nullptr;
    FontDefinition fontDefinition;
    bool fontDefinitionGiven = false;
    int32_t letterCount = 0;
    float additionalKerning = 0.0f;
    float commonLineHeight = 0.0f;
    float lineHeight = 0.0f;
    bool lineBreakWithoutSpaces = false;
    std::vector<int32_t> kernings;
    float maxLineWidth = 0.0f;
    Size labelDimensions;
    mutable Size realSize;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    int32_t lineCount = -1;
    std::u16string sourceText;
    std::u16string currentText;
    std::string utf8Text;
    float fontScale = 1.0f;
    float pictureScale = 1.0f;
    bool distanceFieldEnabled = false;
    bool useA8Shader = false;
    LabelEffect effect = LabelEffect::NORMAL;
    Color4B effectColor = Color4B::WHITE;
    Color4F effectColorF = Color4F::WHITE;
    int32_t outlineSize = 0;
    bool shadowDirty = false;
    bool shadowEnabled = false;
    Size shadowOffset;
    int32_t shadowBlurRadius = 0;
    Mat4 shadowTransform;
    Color3B shadowColor3B = Color3B::BLACK;
    float shadowOpacity = 0.0f;
    Color4B textColor = Color4B::WHITE;
    Color4F textColorF = Color4F::WHITE;
    bool clipEnabled = false;
    bool blendFuncDirty = false;
    bool forceDraw = false;
    bool insideBounds = true;
    bool uniformsDirty = true;
    bool richMode = false;
    RichText rich;
    std::vector<RichDetail::AtomImage*> imageAtoms;
    const RichColorTable* colorTable = nullptr;
    EventListenerCustom* purgeListener = nullptr;
    EventListenerCustom* resetListener = nullptr;
    std::vector<QuadCommand> mainCommands;
    std::vector<QuadCommand> shadowCommands;
    std::vector<std::vector<V3F_C4B_T2F_Quad>> mainQuads;
    std::vector<std::vector<V3F_C4B_T2F_Quad>> shadowQuads;
    GLProgramState* mainState = nullptr;
    GLProgramState* shadowState = nullptr;
    std::unique_ptr<CharFade> charFade;
    // The unbatched path: runs of quads that 16-bit indices can address, each with its buffers.
    struct BufferRun {
        std::shared_ptr<hal::VertexBuffer> vertices;
        std::shared_ptr<hal::IndexBuffer> indices;
        size_t firstQuad = 0;
        size_t quadCount = 0;
    };
    CustomCommand customCommand;
    std::shared_ptr<hal::BufferSlots> bufferSlots;
    std::vector<BufferRun> bufferRuns;
};

}  // namespace mirel2d
