#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/label/label_new.h"
#include "engine/mirel2d/mirel/label/rich_text_parser.h"

namespace mirel2d {

class FontFreeType;

// A marked-up text (colours, pictures, emotes, line breaks, event ranges) drawn glyph by glyph
// from a TrueType font into one texture; pictures and emotes are child sprites. Every texture
// update parses and lays the text out again. Main thread only.
class LabelRich : public LabelNew, private RichAtomFactory {
public:
    // Empty, the default font at 12, no box, LEFT and TOP.
    static LabelRich* create();

    ~LabelRich() override;
    bool init() override;
    std::string getDescription() const override;
    void updateTexture() override;

    // Takes the tag's colour table; the font colour becomes its entry 4.
    void setRichColorDef(const std::string& tag);
    Vec2 getLastCharPosition() const;
    // Removes nothing; answers 1.
    int32_t removeLast() { return 1; }

    const std::vector<std::unique_ptr<RichDetail::AtomBase>>& getAtoms() const { return rich.atoms; }
    const std::vector<std::string>& getEventNames() const { return rich.eventNames; }
    const std::vector<RichDetail::AtomImage*>& getImageAtoms() const { return imageAtoms; }

protected:
    LabelRich() = default;

private:
    std::unique_ptr<RichDetail::AtomChar> makeChar(char16_t code) override;
    std::unique_ptr<RichDetail::AtomImage> makePicture(const std::string& file) override;
    std::unique_ptr<RichDetail::AtomImage> makeEmote(int32_t number, int32_t variant) override;
    // The texture of the laid-out atoms; null when there is nothing to show.
    Texture2D* buildTexture();
    bool createFont();
    void parse();
    // Positions the atoms; answers the texture's width and height.
    void layout(int32_t* width, int32_t* height);
    void drawGlyphs(std::vector<unsigned char>& pixels, int32_t width, int32_t height);
    void releaseFont();
    void dropImages();

    FontFreeType* font = nullptr;
    RichText rich;
    std::vector<RichDetail::AtomImage*> imageAtoms;
    const RichColorTable* colorTable = nullptr;
    Color3B drawColor;
};

}  // namespace mirel2d
