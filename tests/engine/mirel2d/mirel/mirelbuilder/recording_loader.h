/*
 * Provides a node loader that records the property values a CCBReader parses, so tests can check
 * the parsing apart from what real loaders do with the values. Each handler passes its value to
 * note(), which stores it as text in `heard` under the property name. Handlers that receive sprite
 * frames, textures, nodes or selector targets also keep the pointer in `objects`, for checks of
 * identity. Apart from the content size, no value is applied to the node.
 */
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace zubo::testing {

// A loader whose handlers write down every value they are given, by property name, as text; it
// sets the content size it is given, so that children's percentages have a container.
class RecordingLoader : public mirelbuilder::NodeLoader {
public:
    // The new loader is handed to the autorelease pool, so a caller that needs it beyond the
    // pool's next clearing has to retain it.
    static RecordingLoader* create() {
        auto* made = new RecordingLoader();
        made->autorelease();
        return made;
    }

    // One entry per property name: a name that comes twice, also from different nodes, keeps its
    // last value.
    std::map<std::string, std::string> heard;
    // Plain pointers that are not retained, good for comparing but not for keeping the objects
    // alive.
    std::map<std::string, const void*> objects;

protected:
    using Node = mirel2d::Node;
    using Reader = mirelbuilder::CCBReader;

    template <typename... T>
    void note(const char* name, const T&... values) {
        // Values are joined by single spaces, so a position of (1.5, 2) becomes "1.5 2". Floats
        // take the stream's default form, which drops a trailing ".0", and a bool is written as 0
        // or 1.
        std::ostringstream text;
        ((text << values << ' '), ...);
        std::string written = text.str();
        // Drops the space after the last value. At least one value must be passed, since
        // pop_back() on an empty string is undefined. An empty string value leaves an empty entry,
        // which still differs from a property that was never heard.
        written.pop_back();
        heard[name] = written;
    }

    void onHandlePropTypePosition(Node*, Node*, const char* n, const mirel2d::Vec2& v, Reader*) override {
        note(n, v.x, v.y);
    }
    void onHandlePropTypePoint(Node*, Node*, const char* n, const mirel2d::Vec2& v, Reader*) override {
        note(n, v.x, v.y);
    }
    void onHandlePropTypePointLock(Node*, Node*, const char* n, const mirel2d::Vec2& v, Reader*) override {
        note(n, v.x, v.y);
    }
    void onHandlePropTypeSize(Node* node, Node*, const char* n, const mirel2d::Size& v, Reader*) override {
        // Done before noting, and needed for the children: a child's percentage is taken of its
        // parent's content size, which would otherwise stay at its default.
        node->setContentSize(v);
        note(n, v.width, v.height);
    }
    // Pairs are written in index order, as are the other FloatPair handlers' values.
    void onHandlePropTypeScaleLock(Node*, Node*, const char* n, const mirelbuilder::FloatPair& v, Reader*) override {
        note(n, v[0], v[1]);
    }
    void onHandlePropTypeFloat(Node*, Node*, const char* n, float v, Reader*) override { note(n, v); }
    void onHandlePropTypeDegrees(Node*, Node*, const char* n, float v, Reader*) override { note(n, v); }
    void onHandlePropTypeFloatScale(Node*, Node*, const char* n, float v, Reader*) override { note(n, v); }
    void onHandlePropTypeInteger(Node*, Node*, const char* n, int32_t v, Reader*) override { note(n, v); }
    void onHandlePropTypeIntegerLabeled(Node*, Node*, const char* n, int32_t v, Reader*) override { note(n, v); }
    void onHandlePropTypeFloatVar(Node*, Node*, const char* n, const mirelbuilder::FloatPair& v, Reader*) override {
        note(n, v[0], v[1]);
    }
    void onHandlePropTypeFloatXY(Node*, Node*, const char* n, const mirelbuilder::FloatPair& v, Reader*) override {
        note(n, v[0], v[1]);
    }
    void onHandlePropTypeCheck(Node*, Node*, const char* n, bool v, Reader*) override { note(n, v); }
    void onHandlePropTypeSpriteFrame(Node*, Node*, const char* n, mirel2d::SpriteFrame* v, Reader*) override {
        // A null frame is stored too, so the key being present shows that the handler ran.
        objects[n] = v;
        note(n, v != nullptr ? "frame" : "null");
    }
    // Only the presence of an animation is noted; its pointer is not kept.
    void onHandlePropTypeAnimation(Node*, Node*, const char* n, mirel2d::Animation* v, Reader*) override {
        note(n, v != nullptr ? "animation" : "null");
    }
    void onHandlePropTypeTexture(Node*, Node*, const char* n, mirel2d::Texture2D* v, Reader*) override {
        objects[n] = v;
        note(n, v != nullptr ? "texture" : "null");
    }
    // The conversion to int is needed because a stream writes a uint8_t as a character: 65 would
    // come out as "A". The colour handler below does the same for its channels.
    void onHandlePropTypeByte(Node*, Node*, const char* n, uint8_t v, Reader*) override { note(n, int{v}); }
    void onHandlePropTypeColor3(Node*, Node*, const char* n, const mirel2d::Color3B& v, Reader*) override {
        note(n, int{v.r}, int{v.g}, int{v.b});
    }
    void onHandlePropTypeColor4FVar(Node*, Node*, const char* n, const mirelbuilder::Color4FVar& v, Reader*) override {
        // Eight numbers: red, green, blue and alpha of the first colour, then the same of the
        // second.
        note(n, v[0].r, v[0].g, v[0].b, v[0].a, v[1].r, v[1].g, v[1].b, v[1].a);
    }
    void onHandlePropTypeFlip(Node*, Node*, const char* n, const mirelbuilder::FlipPair& v, Reader*) override {
        note(n, v[0], v[1]);
    }
    void onHandlePropTypeBlendMode(Node*, Node*, const char* n, const mirel2d::BlendFunc& v, Reader*) override {
        note(n, v.src, v.dst);
    }
    void onHandlePropTypeFntFile(Node*, Node*, const char* n, const std::string& v, Reader*) override { note(n, v); }
    void onHandlePropTypeString(Node*, Node*, const char* n, const std::string& v, Reader*) override { note(n, v); }
    void onHandlePropTypeText(Node*, Node*, const char* n, const std::string& v, Reader*) override { note(n, v); }
    void onHandlePropTypeFontTTF(Node*, Node*, const char* n, const std::string& v, Reader*) override { note(n, v); }
    void onHandlePropTypeBlock(Node*, Node*, const char* n, const mirelbuilder::BlockData& v, Reader*) override {
        // The target and the selector are kept apart, so a test can see a target that was found
        // while its selector was not.
        objects[n] = v.target;
        note(n, v.selector != nullptr ? "resolved" : "unresolved");
    }
    void onHandlePropTypeBlockControl(Node*, Node*, const char* n, const mirelbuilder::BlockControlData& v,
                                      Reader*) override {
        objects[n] = v.target;
        // The word is fixed and the handler is not looked at; the part that varies is the events
        // value behind it.
        note(n, "resolved", v.controlEvents);
    }
    void onHandlePropTypeCCBFile(Node*, Node*, const char* n, Node* v, Reader*) override {
        // The embedded node itself is kept, so a test can compare it with what the reader placed
        // in the tree.
        objects[n] = v;
        note(n, v != nullptr ? "node" : "null");
    }
};

}  // namespace zubo::testing
