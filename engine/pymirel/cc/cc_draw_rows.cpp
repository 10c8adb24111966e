// The rows of the nodes that clip, draw shapes or cells: clipping nodes, progress timers, the
// drawing node, motion streaks, atlas nodes and tile-map atlases.
#include <Python.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/atlas_node.h"
#include "engine/mirel2d/mirel/nodes/clipping_node.h"
#include "engine/mirel2d/mirel/nodes/clipping_rectangle_node.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/nodes/motion_streak.h"
#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/tile_map_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/pymirel/cc/cc_blend_rows.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::AtlasNode;
using mirel2d::ClippingNode;
using mirel2d::ClippingRectangleNode;
using mirel2d::Color3B;
using mirel2d::Color4F;
using mirel2d::DrawNode;
using mirel2d::MotionStreak;
using mirel2d::Node;
using mirel2d::ProgressTimer;
using mirel2d::Rect;
using mirel2d::Texture2D;
using mirel2d::TileMapAtlas;
using mirel2d::Vec2;
using python::bind::DeclaredOverload;

// The texture-protocol members are reached through the class's own type.
Texture2D* StreakTexture(MotionStreak& streak) { return streak.getTexture(); }
// Takes the streak as an explicit first parameter, so the free function can stand in the
// kMotionStreakRows table where other rows name a member function.
void SetStreakTexture(MotionStreak& streak, Texture2D* texture) { streak.setTexture(texture); }
// Takes the blend by value although the member it forwards to takes a const reference. The copy
// lives for the whole call, and the declared text shows the setter storing its own copy.
void SetStreakBlend(MotionStreak& streak, mirel2d::BlendFunc blend) { streak.setBlendFunc(blend); }
// The atlas counterpart of the streak getter. The pointer is handed on as it is, with no reference
// counting here.
Texture2D* AtlasTexture(AtlasNode& atlas) { return atlas.getTexture(); }
// Bound by the setTexture row in place of the member itself. A change to the member's parameter
// type has to be made here as well as in the declared text.
void SetAtlasTexture(AtlasNode& atlas, Texture2D* texture) { atlas.setTexture(texture); }
// Same shape as SetStreakBlend but a separate function, because each wrapper fixes the class of
// its receiver.
void SetAtlasBlend(AtlasNode& atlas, mirel2d::BlendFunc blend) { atlas.setBlendFunc(blend); }

// A count of the script's width, kept within the toolkit's.
void SetQuadsToDraw(AtlasNode& atlas, long count) { atlas.setQuadsToDraw(static_cast<int32_t>(count)); }

// The vertices as a list of points, the border width parsed as a number; an empty list passes
// no vertices.
PyObject* DrawPolygon(PyObject* self, PyObject* args) {
    // The receiver is resolved before the arguments are looked at, so a script object with no
    // native node behind it gets the self error whatever was passed.
    DrawNode* node = NativeOf<DrawNode>(self);
    if (node == nullptr) {
        // The string has the form the other rows give as a template argument. This function is
        // written by hand, so it has to spell the name itself to keep its errors in line with
        // theirs.
        return python::bind::pymirel_self_null("pymirel_mirel2d_DrawNode_drawPolygon");
    }
    // These are borrowed references: the "O" format adds no count, and the argument tuple keeps
    // the objects alive during the call. They must not be released on any of the return paths
    // below.
    PyObject* verticesObject = nullptr;
    PyObject* fillObject = nullptr;
    float borderWidth = 0.0f;
    PyObject* borderObject = nullptr;
    // The format demands exactly four arguments in the order vertices, fill, border width, border.
    // The three "O" items are taken without a type check and converted below, while "f" converts
    // the width on the spot.
    if (!PyArg_ParseTuple(args, "OOfO", &verticesObject, &fillObject, &borderWidth, &borderObject)) {
        // PyArg_ParseTuple has already set the Python exception, so returning null is enough.
        // Setting another error here would hide its message.
        return nullptr;
    }
    // Owns the converted points until the function returns, which keeps the pointer given to
    // drawPolygon valid for the length of that call and no longer.
    std::vector<Vec2> vertices;
    if (!ArgumentRule<const std::vector<Vec2>&>::From(verticesObject, vertices)) {
        // Drops whatever exception the conversion may have left, so that the error built on the
        // next line, with the argument's position and expected type, is the one the script sees.
        PyErr_Clear();
        // Positions count from 1 and follow the script's argument list, not the native one, which
        // has the vertex count as a separate second parameter.
        return python::bind::pymirel_conversion_error(1, "std::vector<mirel2d::Vec2>");
    }
    // Both colours are converted before any drawing, so a bad argument leaves the node as it was.
    Color4F fill;
    if (!ArgumentRule<const Color4F&>::From(fillObject, fill)) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(2, "mirel2d::Color4F");
    }
    // The border colour is converted even when the width is 0 or the vertex list is empty. A
    // script therefore cannot pass a placeholder of another type for it.
    Color4F border;
    if (!ArgumentRule<const Color4F&>::From(borderObject, border)) {
        PyErr_Clear();
        // The position is 4, not 3, because the border width is the third argument and its errors
        // come from PyArg_ParseTuple above.
        return python::bind::pymirel_conversion_error(4, "mirel2d::Color4F");
    }
    // The check comes after all conversions, so an empty list with an invalid colour still raises,
    // while an empty list with valid colours returns None and draws nothing.
    if (!vertices.empty()) {
        // The one script list is split into the pointer and count that the native method wants.
        // With three points, a width of 2 and two colours, the call becomes drawPolygon(data, 3,
        // fill, 2.0f, border).
        node->drawPolygon(vertices.data(), static_cast<int32_t>(vertices.size()), fill, borderWidth, border);
    }
    // The native method returns nothing, so the script gets None with a new reference, as the
    // calling convention requires.
    Py_RETURN_NONE;
}

// Each of these tables pairs the text of a declaration with a note, which is empty when there is
// nothing to add. The texts are plain strings that the compiler does not check against the
// headers, so a changed signature must be changed here too. A method with several overloads has
// one pair for each, in the order in which its row lists them.
constexpr DeclaredOverload kClippingNode_create[] = {{"static ClippingNode* create(Node* stencil);", ""},
                                                     {"static ClippingNode* create();", ""}};
constexpr DeclaredOverload kClippingNode_getAlphaThreshold[] = {
    {"float getAlphaThreshold() const { return alphaThreshold; }", ""}};
// The getter hands out the stored pointer. A node made by the create overload without arguments is
// given no stencil by its caller, so a script should be ready for an empty result.
constexpr DeclaredOverload kClippingNode_getStencil[] = {{"Node* getStencil() const { return stencil; }", ""}};
// Content here means having at least one child. The test does not look at whether those children
// are visible or draw anything, and it is virtual, so a subclass may answer differently.
constexpr DeclaredOverload kClippingNode_hasContent[] = {
    {"virtual bool hasContent() const { return !getChildren().empty(); }", ""}};
constexpr DeclaredOverload kClippingNode_isInverted[] = {{"bool isInverted() const { return inverted; }", ""}};
// A plain store with no range check: the value read back by getAlphaThreshold is the one that was
// set.
constexpr DeclaredOverload kClippingNode_setAlphaThreshold[] = {
    {"void setAlphaThreshold(float value) { alphaThreshold = value; }", ""}};
constexpr DeclaredOverload kClippingNode_setInverted[] = {{"void setInverted(bool value) { inverted = value; }", ""}};
constexpr DeclaredOverload kClippingNode_setStencil[] = {{"void setStencil(Node* value);", ""}};
// The tables are sorted by name, so this phase is listed first although it runs last. The order of
// a visit is before_children, the stencil, after_stencil, the children, after_children.
constexpr DeclaredOverload kClippingNode_visitHelper_after_children[] = {
    {"void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) "
     "override;",
     ""}};
// The middle phase, between the stencil and the children. ClippingRectangleNode lists no such
// phase, since it clips to a Rect and not to a stencil node.
constexpr DeclaredOverload kClippingNode_visitHelper_after_stencil[] = {
    {"void visitHelper_after_stencil(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;",
     ""}};
constexpr DeclaredOverload kClippingNode_visitHelper_before_children[] = {
    {"void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) "
     "override;",
     "The visit's phases; the traversal visits the stencil between the first two, the children between the last two."}};
// The overload without arguments comes first here, the reverse of ClippingNode. The row below
// keeps the same order, and the two must be moved together.
constexpr DeclaredOverload kClippingRectangleNode_create[] = {
    {"static ClippingRectangleNode* create();", ""},
    {"static ClippingRectangleNode* create(const Rect& clippingRegion);", ""}};
// Returns a reference to the node's own Rect, so natively it shows later changes made through
// setClippingRegion.
constexpr DeclaredOverload kClippingRectangleNode_getClippingRegion[] = {
    {"const Rect& getClippingRegion() const { return clippingRegion; }", ""}};
constexpr DeclaredOverload kClippingRectangleNode_isClippingEnabled[] = {
    {"bool isClippingEnabled() const { return clippingEnabled; }", ""}};
// Only the flag changes. The region is kept, so clipping can be turned off and on again without
// setting the rectangle a second time.
constexpr DeclaredOverload kClippingRectangleNode_setClippingEnabled[] = {
    {"void setClippingEnabled(bool value) { clippingEnabled = value; }", ""}};
constexpr DeclaredOverload kClippingRectangleNode_setClippingRegion[] = {
    {"void setClippingRegion(const Rect& value) { clippingRegion = value; }", ""}};
// Has to be paired with visitHelper_before_children around the children. Both take the same
// renderer, parent transform and flags.
constexpr DeclaredOverload kClippingRectangleNode_visitHelper_after_children[] = {
    {"void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) "
     "override;",
     ""}};
constexpr DeclaredOverload kClippingRectangleNode_visitHelper_before_children[] = {
    {"void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) "
     "override;",
     ""}};
constexpr DeclaredOverload kProgressTimer_create[] = {{"static ProgressTimer* create(Sprite* sprite);", ""}};
constexpr DeclaredOverload kProgressTimer_getBarChangeRate[] = {
    {"const Vec2& getBarChangeRate() const { return barChangeRate; }", ""}};
constexpr DeclaredOverload kProgressTimer_getMidpoint[] = {
    {"const Vec2& getMidpoint() const { return midpoint; }", ""}};
constexpr DeclaredOverload kProgressTimer_getPercentage[] = {
    {"float getPercentage() const { return percentage; }", ""}};
// Gives back the stored pointer itself, so changes made to the returned sprite act on the very one
// the timer holds.
constexpr DeclaredOverload kProgressTimer_getSprite[] = {{"Sprite* getSprite() const { return sprite; }", ""}};
constexpr DeclaredOverload kProgressTimer_getType[] = {{"Type getType() const { return type; }", ""}};
constexpr DeclaredOverload kProgressTimer_isReverseDirection[] = {
    {"bool isReverseDirection() const { return reverseDirection; }", ""}};
// Stores the rate as given. Unlike setMidpoint and setPercentage, the declaration shows no
// clamping and no rebuild.
constexpr DeclaredOverload kProgressTimer_setBarChangeRate[] = {
    {"void setBarChangeRate(const Vec2& rate) { barChangeRate = rate; }", ""}};
// A point of (1.5, -0.2) therefore becomes (1, 0), and that is what getMidpoint gives back
// afterwards.
constexpr DeclaredOverload kProgressTimer_setMidpoint[] = {
    {"void setMidpoint(const Vec2& point);", "Clamped to 0..1; drawn from the next rebuild on."}};
// Setting 150 and then reading getPercentage gives 100, and setting -5 gives 0. A script that
// compares the value it wrote with the one it reads must allow for this.
constexpr DeclaredOverload kProgressTimer_setPercentage[] = {
    {"void setPercentage(float value);",
     "Below 0 (or not a number) is 0, above 100 is 100; an unchanged value does not rebuild."}};
constexpr DeclaredOverload kProgressTimer_setReverseDirection[] = {{"void setReverseDirection(bool value);", ""}};
constexpr DeclaredOverload kProgressTimer_setSprite[] = {{"void setSprite(Sprite* value);", ""}};
constexpr DeclaredOverload kProgressTimer_setType[] = {{"void setType(Type value);", ""}};
// Because the room stays, clearing and redrawing a similar amount in each frame need not allocate
// again, but clearing is no way to give memory back.
constexpr DeclaredOverload kDrawNode_clear[] = {{"void clear();", "Empties the three buffers; their room stays."}};
constexpr DeclaredOverload kDrawNode_create[] = {{"static DrawNode* create();", ""}};
// The forms differ by the two scale factors, which go in before the colour so that the colour
// stays last. Six arguments fit the first form and eight the second.
constexpr DeclaredOverload kDrawNode_drawCircle[] = {
    {"void drawCircle(const Vec2& center, float radius, float angle, uint32_t segments, bool drawLineToCenter, const "
     "Color4F& color);",
     ""},
    {"void drawCircle(const Vec2& center, float radius, float angle, uint32_t segments, bool drawLineToCenter, float "
     "scaleX, float scaleY, const Color4F& color);",
     ""}};
// Takes two control points where drawQuadBezier takes one. In both, the control points lie between
// origin and destination in the argument list, and the segment count comes before the colour.
constexpr DeclaredOverload kDrawNode_drawCubicBezier[] = {
    {"void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination, "
     "uint32_t segments, const Color4F& color);",
     ""}};
// Sized by a radius, whereas drawPoint takes a point size. The two calls have the same shape, so
// swapping them raises no error and only changes what is drawn.
constexpr DeclaredOverload kDrawNode_drawDot[] = {
    {"void drawDot(const Vec2& position, float radius, const Color4F& color);", ""}};
constexpr DeclaredOverload kDrawNode_drawLine[] = {
    {"void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);", ""}};
constexpr DeclaredOverload kDrawNode_drawPoint[] = {
    {"void drawPoint(const Vec2& position, float pointSize, const Color4F& color);", ""}};
// This is the native signature with five parameters. Scripts pass four, because DrawPolygon takes
// the count from the length of the list.
constexpr DeclaredOverload kDrawNode_drawPolygon[] = {
    {"void drawPolygon(const Vec2* verts, int32_t count, const Color4F& fillColor, float borderWidth, const Color4F& "
     "borderColor);",
     ""}};
constexpr DeclaredOverload kDrawNode_drawQuadBezier[] = {
    {"void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, uint32_t segments, const "
     "Color4F& color);",
     ""}};
// Either four corners and a colour, five arguments, or two opposite points and a colour, three
// arguments. No call with four arguments fits.
constexpr DeclaredOverload kDrawNode_drawRect[] = {
    {"void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);", ""},
    {"void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);", ""}};
// Differs from drawLine by the radius, which comes before the colour.
constexpr DeclaredOverload kDrawNode_drawSegment[] = {
    {"void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);", ""}};
// There is no drawLineToCenter flag here as there is in drawCircle, so the two forms take five and
// seven arguments. A call copied from drawCircle has to lose its fifth argument.
constexpr DeclaredOverload kDrawNode_drawSolidCircle[] = {
    {"void drawSolidCircle(const Vec2& center, float radius, float angle, uint32_t segments, const Color4F& color);",
     ""},
    {"void drawSolidCircle(const Vec2& center, float radius, float angle, uint32_t segments, float scaleX, float "
     "scaleY, const Color4F& color);",
     ""}};
constexpr DeclaredOverload kDrawNode_drawSolidRect[] = {
    {"void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);", ""}};
constexpr DeclaredOverload kDrawNode_drawTriangle[] = {
    {"void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);", ""}};
constexpr DeclaredOverload kDrawNode_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const { return blendFunc; }", ""}};
// The size of the class is a constant. It does not grow with the shapes drawn, so it says nothing
// about the memory the buffers hold.
constexpr DeclaredOverload kDrawNode_GetMemSize[] = {
    {"size_t GetMemSize() const override { return sizeof(DrawNode); }", ""}};
// onDraw, onDrawGLLine and onDrawGLPoint share one signature, a transform and flags, so the
// compiler would not notice two of them being swapped in the rows.
constexpr DeclaredOverload kDrawNode_onDraw[] = {{"void onDraw(const Mat4& transform, uint32_t flags);", ""}};
constexpr DeclaredOverload kDrawNode_onDrawGLLine[] = {
    {"void onDrawGLLine(const Mat4& transform, uint32_t flags);", ""}};
constexpr DeclaredOverload kDrawNode_onDrawGLPoint[] = {
    {"void onDrawGLPoint(const Mat4& transform, uint32_t flags);", ""}};
constexpr DeclaredOverload kDrawNode_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& value) { blendFunc = value; }", ""}};
// Both forms take five arguments and differ only in the last, a texture or a path. The argument
// count cannot tell them apart, so the choice rests on the type of that argument.
constexpr DeclaredOverload kMotionStreak_create[] = {
    {"static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);",
     ""},
    {"static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, const std::string& "
     "path);",
     ""}};
constexpr DeclaredOverload kMotionStreak_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const override { return blendFunc; }", ""}};
constexpr DeclaredOverload kMotionStreak_getTexture[] = {
    {"Texture2D* getTexture() const override { return texture; }", ""}};
constexpr DeclaredOverload kMotionStreak_isFastMode[] = {{"bool isFastMode() const { return fastMode; }", ""}};
constexpr DeclaredOverload kMotionStreak_isStartingPositionInitialized[] = {
    {"bool isStartingPositionInitialized() const { return startingPositionInitialized; }", ""}};
// Only the point count goes back to zero. Fade, colour, texture, fast mode and the starting
// position flag keep their values, so a streak that is to start elsewhere needs its flag handled
// separately.
constexpr DeclaredOverload kMotionStreak_reset[] = {{"void reset() { pointCount = 0; }", ""}};
constexpr DeclaredOverload kMotionStreak_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& value) override { blendFunc = value; }", ""}};
constexpr DeclaredOverload kMotionStreak_setFastMode[] = {{"void setFastMode(bool value) { fastMode = value; }", ""}};
// Just writes the flag. It neither moves the streak nor drops the points it already has; reset
// does the latter.
constexpr DeclaredOverload kMotionStreak_setStartingPositionInitialized[] = {
    {"void setStartingPositionInitialized(bool value) { startingPositionInitialized = value; }", ""}};
constexpr DeclaredOverload kMotionStreak_setTexture[] = {{"void setTexture(Texture2D* value) override;", ""}};
constexpr DeclaredOverload kMotionStreak_tintWithColor[] = {{"void tintWithColor(const Color3B& color);", ""}};
// The third and fourth values are the tile height and the number of items to render. All three
// numbers are int32_t, so a wrong order passes the type check.
constexpr DeclaredOverload kAtlasNode_create[] = {
    {"static AtlasNode* create(const std::string& tile, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender);",
     "Null on failure."}};
constexpr DeclaredOverload kAtlasNode_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const override { return blendFunc; }", ""}};
constexpr DeclaredOverload kAtlasNode_getQuadsToDraw[] = {
    {"int32_t getQuadsToDraw() const { return quadsToDraw; }", ""}};
constexpr DeclaredOverload kAtlasNode_getTexture[] = {{"Texture2D* getTexture() const override;", ""}};
constexpr DeclaredOverload kAtlasNode_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }", ""}};
// The text names ssize_t, while the row binds SetQuadsToDraw, which takes a long and hands on an
// int32_t, the type that getQuadsToDraw returns.
constexpr DeclaredOverload kAtlasNode_setQuadsToDraw[] = {{"void setQuadsToDraw(ssize_t quadsToDraw);", ""}};
constexpr DeclaredOverload kAtlasNode_setTexture[] = {{"void setTexture(Texture2D* texture) override;", ""}};
// The map file comes second, ahead of the tile sizes, so the arguments do not line up with those
// of AtlasNode's create, where the tile width is second.
constexpr DeclaredOverload kTileMapAtlas_create[] = {
    {"static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int32_t tileWidth, int32_t "
     "tileHeight);",
     ""}};
// The cell's value is a colour triple, not an index, and (0, 0, 0) stands for no tile. A script
// cannot tell an empty cell from a position outside the map by this result alone.
constexpr DeclaredOverload kTileMapAtlas_getTileAt[] = {
    {"Color3B getTileAt(const Vec2& position) const;", "Black (empty) outside the map or without one."}};
// Takes the same four arguments as create but works on an existing object and reports failure as
// false, where create returns a pointer.
constexpr DeclaredOverload kTileMapAtlas_initWithTileFile[] = {
    {"bool initWithTileFile(const std::string& tile, const std::string& mapFile, int32_t tileWidth, int32_t "
     "tileHeight);",
     ""}};
constexpr DeclaredOverload kTileMapAtlas_releaseMap[] = {{"void releaseMap();", ""}};
// A cell that getTileAt reads as (0, 0, 0) stays empty after setTile, so maps can have their tiles
// replaced but not extended into gaps.
constexpr DeclaredOverload kTileMapAtlas_setTile[] = {
    {"void setTile(const Color3B& tile, const Vec2& position);", "Only a cell that holds a tile takes another."}};

// Each row gives the script's name, the function that serves the call, whether the method is
// static, and the declarations above. The create rows are the static ones, and their internal
// names end in "_static" while the script's name does not. Overloaded members need the
// static_cast, because the bare name of an overload set cannot serve as a template argument. Rows
// are sorted by name without regard to case.
const Row kClippingNodeRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ClippingNode_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ClippingNode_create_static",
                                              static_cast<ClippingNode* (*)(Node*)>(&ClippingNode::create)>,
                            &pymirel_overload<"pymirel_mirel2d_ClippingNode_create_static",
                                              static_cast<ClippingNode* (*)()>(&ClippingNode::create)>>,
        true, kClippingNode_create},
    Row{"getAlphaThreshold",
        &pymirel_method<"pymirel_mirel2d_ClippingNode_getAlphaThreshold", &ClippingNode::getAlphaThreshold>, false,
        kClippingNode_getAlphaThreshold},
    Row{"getStencil", &pymirel_method<"pymirel_mirel2d_ClippingNode_getStencil", &ClippingNode::getStencil>, false,
        kClippingNode_getStencil},
    Row{"hasContent", &pymirel_method<"pymirel_mirel2d_ClippingNode_hasContent", &ClippingNode::hasContent>, false,
        kClippingNode_hasContent},
    Row{"isInverted", &pymirel_method<"pymirel_mirel2d_ClippingNode_isInverted", &ClippingNode::isInverted>, false,
        kClippingNode_isInverted},
    Row{"setAlphaThreshold",
        &pymirel_method<"pymirel_mirel2d_ClippingNode_setAlphaThreshold", &ClippingNode::setAlphaThreshold>, false,
        kClippingNode_setAlphaThreshold},
    Row{"setInverted", &pymirel_method<"pymirel_mirel2d_ClippingNode_setInverted", &ClippingNode::setInverted>, false,
        kClippingNode_setInverted},
    Row{"setStencil", &pymirel_method<"pymirel_mirel2d_ClippingNode_setStencil", &ClippingNode::setStencil>, false,
        kClippingNode_setStencil},
    Row{"visitHelper_after_children",
        &pymirel_method<"pymirel_mirel2d_ClippingNode_visitHelper_after_children",
                        &ClippingNode::visitHelper_after_children>,
        false, kClippingNode_visitHelper_after_children},
    Row{"visitHelper_after_stencil",
        &pymirel_method<"pymirel_mirel2d_ClippingNode_visitHelper_after_stencil",
                        &ClippingNode::visitHelper_after_stencil>,
        false, kClippingNode_visitHelper_after_stencil},
    Row{"visitHelper_before_children",
        &pymirel_method<"pymirel_mirel2d_ClippingNode_visitHelper_before_children",
                        &ClippingNode::visitHelper_before_children>,
        false, kClippingNode_visitHelper_before_children},
};

// The casts name the exact signature of each create, so a changed parameter list stops the build
// here instead of quietly binding another overload. That check does not extend to the declared
// text passed as the last field.
const Row kClippingRectangleNodeRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ClippingRectangleNode_create_static",
            &pymirel_overload<"pymirel_mirel2d_ClippingRectangleNode_create_static",
                              static_cast<ClippingRectangleNode* (*)()>(&ClippingRectangleNode::create)>,
            &pymirel_overload<"pymirel_mirel2d_ClippingRectangleNode_create_static",
                              static_cast<ClippingRectangleNode* (*)(const Rect&)>(&ClippingRectangleNode::create)>>,
        true, kClippingRectangleNode_create},
    Row{"getClippingRegion",
        &pymirel_method<"pymirel_mirel2d_ClippingRectangleNode_getClippingRegion",
                        &ClippingRectangleNode::getClippingRegion>,
        false, kClippingRectangleNode_getClippingRegion},
    Row{"isClippingEnabled",
        &pymirel_method<"pymirel_mirel2d_ClippingRectangleNode_isClippingEnabled",
                        &ClippingRectangleNode::isClippingEnabled>,
        false, kClippingRectangleNode_isClippingEnabled},
    Row{"setClippingEnabled",
        &pymirel_method<"pymirel_mirel2d_ClippingRectangleNode_setClippingEnabled",
                        &ClippingRectangleNode::setClippingEnabled>,
        false, kClippingRectangleNode_setClippingEnabled},
    Row{"setClippingRegion",
        &pymirel_method<"pymirel_mirel2d_ClippingRectangleNode_setClippingRegion",
                        &ClippingRectangleNode::setClippingRegion>,
        false, kClippingRectangleNode_setClippingRegion},
    Row{"visitHelper_after_children",
        &pymirel_method<"pymirel_mirel2d_ClippingRectangleNode_visitHelper_after_children",
                        &ClippingRectangleNode::visitHelper_after_children>,
        false, kClippingRectangleNode_visitHelper_after_children},
    Row{"visitHelper_before_children",
        &pymirel_method<"pymirel_mirel2d_ClippingRectangleNode_visitHelper_before_children",
                        &ClippingRectangleNode::visitHelper_before_children>,
        false, kClippingRectangleNode_visitHelper_before_children},
};

// The setters and getters bind the members directly, since none of the names is overloaded.
// setReverseDirection goes through the dispatcher with a single candidate, so its call takes the
// dispatcher's path, unlike its neighbours'.
const Row kProgressTimerRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ProgressTimer_create_static", &ProgressTimer::create>, true,
        kProgressTimer_create},
    Row{"getBarChangeRate",
        &pymirel_method<"pymirel_mirel2d_ProgressTimer_getBarChangeRate", &ProgressTimer::getBarChangeRate>, false,
        kProgressTimer_getBarChangeRate},
    Row{"getMidpoint", &pymirel_method<"pymirel_mirel2d_ProgressTimer_getMidpoint", &ProgressTimer::getMidpoint>, false,
        kProgressTimer_getMidpoint},
    Row{"getPercentage", &pymirel_method<"pymirel_mirel2d_ProgressTimer_getPercentage", &ProgressTimer::getPercentage>,
        false, kProgressTimer_getPercentage},
    Row{"getSprite", &pymirel_method<"pymirel_mirel2d_ProgressTimer_getSprite", &ProgressTimer::getSprite>, false,
        kProgressTimer_getSprite},
    Row{"getType", &pymirel_method<"pymirel_mirel2d_ProgressTimer_getType", &ProgressTimer::getType>, false,
        kProgressTimer_getType},
    Row{"isReverseDirection",
        &pymirel_method<"pymirel_mirel2d_ProgressTimer_isReverseDirection", &ProgressTimer::isReverseDirection>, false,
        kProgressTimer_isReverseDirection},
    Row{"setBarChangeRate",
        &pymirel_method<"pymirel_mirel2d_ProgressTimer_setBarChangeRate", &ProgressTimer::setBarChangeRate>, false,
        kProgressTimer_setBarChangeRate},
    Row{"setMidpoint", &pymirel_method<"pymirel_mirel2d_ProgressTimer_setMidpoint", &ProgressTimer::setMidpoint>, false,
        kProgressTimer_setMidpoint},
    Row{"setPercentage", &pymirel_method<"pymirel_mirel2d_ProgressTimer_setPercentage", &ProgressTimer::setPercentage>,
        false, kProgressTimer_setPercentage},
    Row{"setReverseDirection",
        &pymirel_dispatcher<"pymirel_mirel2d_ProgressTimer_setReverseDirection",
                            &pymirel_overload<"pymirel_mirel2d_ProgressTimer_setReverseDirection",
                                              &ProgressTimer::setReverseDirection>>,
        false, kProgressTimer_setReverseDirection},
    Row{"setSprite", &pymirel_method<"pymirel_mirel2d_ProgressTimer_setSprite", &ProgressTimer::setSprite>, false,
        kProgressTimer_setSprite},
    Row{"setType", &pymirel_method<"pymirel_mirel2d_ProgressTimer_setType", &ProgressTimer::setType>, false,
        kProgressTimer_setType},
};

// Three kinds of row meet here: members bound directly, overloads behind a dispatcher, and
// functions standing in for a member. The last are DrawPolygon, which is a complete Python
// function and so needs no template around it, BlendOf for reading the blend, and
// ReportedMemorySize for GetMemSize. setBlendFunc can name the member itself, where the streak and
// atlas rows use wrappers.
const Row kDrawNodeRows[] = {
    Row{"clear", &pymirel_method<"pymirel_mirel2d_DrawNode_clear", &DrawNode::clear>, false, kDrawNode_clear},
    Row{"create", &pymirel_method<"pymirel_mirel2d_DrawNode_create_static", &DrawNode::create>, true, kDrawNode_create},
    Row{"drawCircle",
        &pymirel_dispatcher<
            "pymirel_mirel2d_DrawNode_drawCircle",
            &pymirel_overload<"pymirel_mirel2d_DrawNode_drawCircle",
                              static_cast<void (DrawNode::*)(const Vec2&, float, float, uint32_t, bool,
                                                             const Color4F&)>(&DrawNode::drawCircle)>,
            &pymirel_overload<"pymirel_mirel2d_DrawNode_drawCircle",
                              static_cast<void (DrawNode::*)(const Vec2&, float, float, uint32_t, bool, float, float,
                                                             const Color4F&)>(&DrawNode::drawCircle)>>,
        false, kDrawNode_drawCircle},
    Row{"drawCubicBezier", &pymirel_method<"pymirel_mirel2d_DrawNode_drawCubicBezier", &DrawNode::drawCubicBezier>,
        false, kDrawNode_drawCubicBezier},
    Row{"drawDot", &pymirel_method<"pymirel_mirel2d_DrawNode_drawDot", &DrawNode::drawDot>, false, kDrawNode_drawDot},
    Row{"drawLine", &pymirel_method<"pymirel_mirel2d_DrawNode_drawLine", &DrawNode::drawLine>, false,
        kDrawNode_drawLine},
    Row{"drawPoint", &pymirel_method<"pymirel_mirel2d_DrawNode_drawPoint", &DrawNode::drawPoint>, false,
        kDrawNode_drawPoint},
    Row{"drawPolygon", &DrawPolygon, false, kDrawNode_drawPolygon},
    Row{"drawQuadBezier", &pymirel_method<"pymirel_mirel2d_DrawNode_drawQuadBezier", &DrawNode::drawQuadBezier>, false,
        kDrawNode_drawQuadBezier},
    Row{"drawRect",
        &pymirel_dispatcher<
            "pymirel_mirel2d_DrawNode_drawRect",
            &pymirel_overload<"pymirel_mirel2d_DrawNode_drawRect",
                              static_cast<void (DrawNode::*)(const Vec2&, const Vec2&, const Vec2&, const Vec2&,
                                                             const Color4F&)>(&DrawNode::drawRect)>,
            &pymirel_overload<"pymirel_mirel2d_DrawNode_drawRect",
                              static_cast<void (DrawNode::*)(const Vec2&, const Vec2&, const Color4F&)>(
                                  &DrawNode::drawRect)>>,
        false, kDrawNode_drawRect},
    Row{"drawSegment", &pymirel_method<"pymirel_mirel2d_DrawNode_drawSegment", &DrawNode::drawSegment>, false,
        kDrawNode_drawSegment},
    Row{"drawSolidCircle",
        &pymirel_dispatcher<
            "pymirel_mirel2d_DrawNode_drawSolidCircle",
            &pymirel_overload<"pymirel_mirel2d_DrawNode_drawSolidCircle",
                              static_cast<void (DrawNode::*)(const Vec2&, float, float, uint32_t, const Color4F&)>(
                                  &DrawNode::drawSolidCircle)>,
            &pymirel_overload<"pymirel_mirel2d_DrawNode_drawSolidCircle",
                              static_cast<void (DrawNode::*)(const Vec2&, float, float, uint32_t, float, float,
                                                             const Color4F&)>(&DrawNode::drawSolidCircle)>>,
        false, kDrawNode_drawSolidCircle},
    Row{"drawSolidRect", &pymirel_method<"pymirel_mirel2d_DrawNode_drawSolidRect", &DrawNode::drawSolidRect>, false,
        kDrawNode_drawSolidRect},
    Row{"drawTriangle", &pymirel_method<"pymirel_mirel2d_DrawNode_drawTriangle", &DrawNode::drawTriangle>, false,
        kDrawNode_drawTriangle},
    Row{"getBlendFunc", &BlendOf<DrawNode, "pymirel_mirel2d_DrawNode_getBlendFunc">, false, kDrawNode_getBlendFunc},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_DrawNode_GetMemSize", &ReportedMemorySize>, false,
        kDrawNode_GetMemSize},
    Row{"onDraw", &pymirel_method<"pymirel_mirel2d_DrawNode_onDraw", &DrawNode::onDraw>, false, kDrawNode_onDraw},
    Row{"onDrawGLLine", &pymirel_method<"pymirel_mirel2d_DrawNode_onDrawGLLine", &DrawNode::onDrawGLLine>, false,
        kDrawNode_onDrawGLLine},
    Row{"onDrawGLPoint", &pymirel_method<"pymirel_mirel2d_DrawNode_onDrawGLPoint", &DrawNode::onDrawGLPoint>, false,
        kDrawNode_onDrawGLPoint},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_DrawNode_setBlendFunc", &DrawNode::setBlendFunc>, false,
        kDrawNode_setBlendFunc},
};

// The texture and blend setters and the texture getter use the wrappers from the top, and the
// remaining methods name the members. Within create, the texture form is listed before the path
// form, matching the declarations.
const Row kMotionStreakRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_MotionStreak_create_static",
            &pymirel_overload<"pymirel_mirel2d_MotionStreak_create_static",
                              static_cast<MotionStreak* (*)(float, float, float, const Color3B&, Texture2D*)>(
                                  &MotionStreak::create)>,
            &pymirel_overload<"pymirel_mirel2d_MotionStreak_create_static",
                              static_cast<MotionStreak* (*)(float, float, float, const Color3B&, const std::string&)>(
                                  &MotionStreak::create)>>,
        true, kMotionStreak_create},
    Row{"getBlendFunc", &BlendOf<MotionStreak, "pymirel_mirel2d_MotionStreak_getBlendFunc">, false,
        kMotionStreak_getBlendFunc},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_MotionStreak_getTexture", &StreakTexture>, false,
        kMotionStreak_getTexture},
    Row{"isFastMode", &pymirel_method<"pymirel_mirel2d_MotionStreak_isFastMode", &MotionStreak::isFastMode>, false,
        kMotionStreak_isFastMode},
    Row{"isStartingPositionInitialized",
        &pymirel_method<"pymirel_mirel2d_MotionStreak_isStartingPositionInitialized",
                        &MotionStreak::isStartingPositionInitialized>,
        false, kMotionStreak_isStartingPositionInitialized},
    Row{"reset", &pymirel_method<"pymirel_mirel2d_MotionStreak_reset", &MotionStreak::reset>, false,
        kMotionStreak_reset},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_MotionStreak_setBlendFunc", &SetStreakBlend>, false,
        kMotionStreak_setBlendFunc},
    Row{"setFastMode", &pymirel_method<"pymirel_mirel2d_MotionStreak_setFastMode", &MotionStreak::setFastMode>, false,
        kMotionStreak_setFastMode},
    Row{"setStartingPositionInitialized",
        &pymirel_method<"pymirel_mirel2d_MotionStreak_setStartingPositionInitialized",
                        &MotionStreak::setStartingPositionInitialized>,
        false, kMotionStreak_setStartingPositionInitialized},
    Row{"setTexture", &pymirel_method<"pymirel_mirel2d_MotionStreak_setTexture", &SetStreakTexture>, false,
        kMotionStreak_setTexture},
    Row{"tintWithColor", &pymirel_method<"pymirel_mirel2d_MotionStreak_tintWithColor", &MotionStreak::tintWithColor>,
        false, kMotionStreak_tintWithColor},
};

// Apart from create, getQuadsToDraw and BlendOf, the rows go through the wrappers. setQuadsToDraw
// needs its own to turn the script's long into the int32_t that is passed on.
const Row kAtlasNodeRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_AtlasNode_create_static", &AtlasNode::create>, true,
        kAtlasNode_create},
    Row{"getBlendFunc", &BlendOf<AtlasNode, "pymirel_mirel2d_AtlasNode_getBlendFunc">, false, kAtlasNode_getBlendFunc},
    Row{"getQuadsToDraw", &pymirel_method<"pymirel_mirel2d_AtlasNode_getQuadsToDraw", &AtlasNode::getQuadsToDraw>,
        false, kAtlasNode_getQuadsToDraw},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_AtlasNode_getTexture", &AtlasTexture>, false,
        kAtlasNode_getTexture},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_AtlasNode_setBlendFunc", &SetAtlasBlend>, false,
        kAtlasNode_setBlendFunc},
    Row{"setQuadsToDraw", &pymirel_method<"pymirel_mirel2d_AtlasNode_setQuadsToDraw", &SetQuadsToDraw>, false,
        kAtlasNode_setQuadsToDraw},
    Row{"setTexture", &pymirel_method<"pymirel_mirel2d_AtlasNode_setTexture", &SetAtlasTexture>, false,
        kAtlasNode_setTexture},
};

// Lists only the map's own methods. releaseMap takes effect for the rows beside it too: without a
// map, getTileAt answers black for each position.
const Row kTileMapAtlasRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_TileMapAtlas_create_static", &TileMapAtlas::create>, true,
        kTileMapAtlas_create},
    Row{"getTileAt", &pymirel_method<"pymirel_mirel2d_TileMapAtlas_getTileAt", &TileMapAtlas::getTileAt>, false,
        kTileMapAtlas_getTileAt},
    Row{"initWithTileFile",
        &pymirel_method<"pymirel_mirel2d_TileMapAtlas_initWithTileFile", &TileMapAtlas::initWithTileFile>, false,
        kTileMapAtlas_initWithTileFile},
    Row{"releaseMap", &pymirel_method<"pymirel_mirel2d_TileMapAtlas_releaseMap", &TileMapAtlas::releaseMap>, false,
        kTileMapAtlas_releaseMap},
    Row{"setTile", &pymirel_method<"pymirel_mirel2d_TileMapAtlas_setTile", &TileMapAtlas::setTile>, false,
        kTileMapAtlas_setTile},
};

// Ties each script type name to its rows. A new class needs its declarations, its row table and an
// entry here; without the entry its rows are compiled but never reach the caller. The last field
// is null in each entry.
const CcTypeMethods kDrawingMethodsTable[] = {
    {"ClippingNode", kClippingNodeRows, nullptr},   {"ClippingRectangleNode", kClippingRectangleNodeRows, nullptr},
    {"ProgressTimer", kProgressTimerRows, nullptr}, {"DrawNode", kDrawNodeRows, nullptr},
    {"MotionStreak", kMotionStreakRows, nullptr},   {"AtlasNode", kAtlasNodeRows, nullptr},
    {"TileMapAtlas", kTileMapAtlasRows, nullptr},
};

}  // namespace

// The one function visible outside the unnamed namespace. The span takes its length from the
// array, so added entries are picked up without a count to maintain, and it views static storage,
// so the caller may keep it for the life of the program and must not free it.
std::span<const CcTypeMethods> DrawingMethods() { return kDrawingMethodsTable; }

}  // namespace zubo::pymirel
