#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class Sprite;

// The pieces a marked-up text is parsed into, in text order. The label that parses owns them;
// the layout gives them positions.
namespace RichDetail {

enum class AtomKind : int32_t { CHAR = 1, COLOR = 2, IMAGE = 3, EVENT_START = 4, EVENT_END = 5, EOL = 6 };

// Where no event range is open.
constexpr int32_t kNoEvent = 0xFFFF;

class AtomBase {
public:
    explicit AtomBase(AtomKind kind) : kind(kind) {}
    virtual ~AtomBase() = default;
    AtomBase(const AtomBase&) = delete;
    AtomBase& operator=(const AtomBase&) = delete;

    // The atom's own bytes and the capacities of what it holds, for its label's memory report.
    virtual size_t GetMemSize() const { return sizeof(AtomBase); }
    virtual void setPositionX(float x) { position.x = x; }
    virtual void setPositionY(float y) { position.y = y; }
    virtual void addPositionX(float dx) { setPositionX(position.x + dx); }
    virtual void addPositionY(float dy) { setPositionY(position.y + dy); }

    const AtomKind kind;
    Size size;
    Vec2 position;
};

class AtomChar : public AtomBase {
public:
    explicit AtomChar(char16_t code) : AtomBase(AtomKind::CHAR), code(code) {}
    size_t GetMemSize() const override { return sizeof(AtomChar); }
    // Where the glyph's left edge goes.
    virtual Vec2 getDrawPosition() const { return Vec2(position.x + glyphRect.origin.x, position.y); }

    // Offsets and size of the glyph's bitmap.
    Rect glyphRect;
    int32_t eventIndex = 0;
    char16_t code;
};

class AtomColor : public AtomBase {
public:
    explicit AtomColor(uint32_t rgb) : AtomBase(AtomKind::COLOR), color(rgb) {}
    size_t GetMemSize() const override { return sizeof(AtomColor); }
    const uint32_t color;
};

// A picture shown by a child sprite of the label, anchored at its top left. The atom holds the
// sprite, so a label that drops its children never leaves an atom pointing at a freed sprite.
class AtomImage : public AtomBase {
public:
    // A sprite of the sprite frame of that name or, when the texture cache already has a texture
    // under that name, of the file; without either the atom has no sprite.
    explicit AtomImage(const std::string& file);
    ~AtomImage() override;
    size_t GetMemSize() const override { return sizeof(AtomImage) + file.capacity(); }

    void setPositionX(float x) override;
    void setPositionY(float y) override;
    void setImageScale(float scale);
    Sprite* getSprite() const { return sprite; }

    const std::string file;

private:
    Sprite* sprite = nullptr;
};

class AtomEventStart : public AtomBase {
public:
    explicit AtomEventStart(int32_t index) : AtomBase(AtomKind::EVENT_START), eventIndex(index) {}
    size_t GetMemSize() const override { return sizeof(AtomEventStart); }
    // Counted from 1.
    const int32_t eventIndex;
};

class AtomEventEnd : public AtomBase {
public:
    AtomEventEnd() : AtomBase(AtomKind::EVENT_END) {}
    size_t GetMemSize() const override { return sizeof(AtomEventEnd); }
};

class AtomEOL : public AtomBase {
public:
    AtomEOL() : AtomBase(AtomKind::EOL) {}
    size_t GetMemSize() const override { return sizeof(AtomEOL); }
};

}  // namespace RichDetail
}  // namespace mirel2d
