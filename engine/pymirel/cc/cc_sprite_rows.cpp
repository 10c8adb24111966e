// The image side's rows: sprites, their frames and the frame cache, batch nodes, and frame
// animations with their cache.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/nodes/animation.h"
#include "engine/mirel2d/mirel/nodes/animation_cache.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/pymirel/cc/cc_blend_rows.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

// A sprite sheet's loading mode, 0 to 2: any other integer declines the form.
struct SheetMode {
    // Starts at zero and is replaced when ArgumentOf<SheetMode>::From reads the script's integer.
    // Having a type of its own, rather than a bare long, is what lets the binding templates find
    // the range check for this one parameter; a plain long would let any integer through.
    long value = 0;
};

// Tells the binding templates how to read a SheetMode out of a script argument. It stands ahead of
// the row tables because C++ requires an explicit specialization to be declared before the first
// use that would otherwise instantiate the general template, and the addSpriteFrames row makes
// such a use through AddFramesWithMode.
template <>
struct ArgumentOf<SheetMode> {
    using Stored = SheetMode;
    // The type is shown as a plain long, which matches the declared text of the form that uses it.
    // The narrower range is told in that form's note instead.
    static const char* Text() { return "long"; }
    // Returns false to turn the argument down, and raises no error of its own for a number out of
    // range. The caller must not use out after a false result, because the value may already have
    // been written by then.
    static bool From(PyObject* object, SheetMode& out) {
        // The order matters: the range is looked at only once the long conversion has succeeded,
        // so a value left over from a failed conversion is not judged. For example 2 passes all
        // three tests, while 3 converts well and then fails the last one, and -1 fails the second.
        return ArgumentOf<long>::From(object, out.value) && out.value >= 0 && out.value <= 2;
    }
};

namespace {

using mirel2d::Animation;
using mirel2d::AnimationCache;
using mirel2d::AnimationFrame;
using mirel2d::Rect;
using mirel2d::Size;
using mirel2d::Sprite;
using mirel2d::SpriteBatchNode;
using mirel2d::SpriteFrame;
using mirel2d::SpriteFrameCache;
using mirel2d::Texture2D;
using mirel2d::Vec2;
using python::bind::DeclaredOverload;

// Has the plain self and args shape that a Row stores, so it goes into the table directly without
// pymirel_method around it. The receiver type and the name are fixed here as template arguments of
// BlendOf, which does the whole job for both sprites and batch nodes.
PyObject* SpriteGetBlend(PyObject* self, PyObject* args) {
    return BlendOf<Sprite, "pymirel_mirel2d_Sprite_getBlendFunc">(self, args);
}
// The batch node's twin of SpriteGetBlend. The type and the name must be changed together, since
// nothing makes the compiler compare the name's text with the type beside it.
PyObject* BatchGetBlend(PyObject* self, PyObject* args) {
    return BlendOf<SpriteBatchNode, "pymirel_mirel2d_SpriteBatchNode_getBlendFunc">(self, args);
}

// An adapter in the form the templates accept for a free function: the first parameter is the
// receiver and the remaining ones are the script's arguments. The blend is held by value, so the
// reference that setBlendFunc takes stays good for the length of the call.
void SpriteSetBlend(Sprite& sprite, mirel2d::BlendFunc blend) { sprite.setBlendFunc(blend); }
// Kept apart from SpriteSetBlend because the receiver type is read from the function's first
// parameter; one adapter could not serve both classes without being a template.
void BatchSetBlend(SpriteBatchNode& batch, mirel2d::BlendFunc blend) { batch.setBlendFunc(blend); }
// The parameter's static type selects the texture pointer overload of setTexture. The file name
// overload is bound separately in the same row by a cast, and the two together make up the
// script's setTexture.
void SpriteSetTexture(Sprite& sprite, Texture2D* texture) { sprite.setTexture(texture); }
// Hands back the pointer that the sprite gives, and adds no retain or release of its own.
Texture2D* SpriteGetTexture(Sprite& sprite) { return sprite.getTexture(); }
// The cleanup flag has no default in the row that uses this, so the script has to pass it each
// time.
void SpriteRemoveAll(Sprite& sprite, bool cleanup) { sprite.removeAllChildrenWithCleanup(cleanup); }
// Calls through the batch node's own type, so the batch's override runs, as its declared text
// shows, and not just the general child removal.
void BatchRemoveAll(SpriteBatchNode& batch, bool cleanup) { batch.removeAllChildrenWithCleanup(cleanup); }
// The same pass-through as SpriteGetTexture, with the batch node as receiver.
Texture2D* BatchGetTexture(SpriteBatchNode& batch) { return batch.getTexture(); }
// Batch nodes offer the texture pointer form alone. A script that has only a file name can give it
// to the sprite's setTexture, but not to this one.
void BatchSetTexture(SpriteBatchNode& batch, Texture2D* texture) { batch.setTexture(texture); }

// The fourth form of the script's addSpriteFrames. Its work is mostly in its signature: the
// SheetMode parameter makes the binding check the integer for 0 to 2 before this body runs, so the
// form is not entered with any other number.
void AddFramesWithMode(SpriteFrameCache& cache, const std::string& plist, SheetMode mode) {
    (void)mode;
    // This is the overload that takes the sheet's file name alone. The mode goes no further than
    // the check, so modes 0, 1 and 2 load the sheet in the same way as a call without a mode.
    cache.addSpriteFramesWithFile(plist);
}

// Mode 0 or 1, refused with its own text before the toolkit is reached.
PyObject* RemoveFramesFromFile(PyObject* self, PyObject* args) {
    // The native object behind the script's self. The pointer is used only within this call and is
    // not owned here.
    SpriteFrameCache* cache = NativeOf<SpriteFrameCache>(self);
    // This test comes before the arguments are parsed, so a script object with no native object
    // behind it gets the error about self even when its arguments are wrong too.
    if (cache == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_SpriteFrameCache_removeSpriteFramesFromFile");
    }
    // Both pointers will hold borrowed references, so neither is released on any path out of this
    // function.
    PyObject* plistObject = nullptr;
    // Must start as null: PyArg_ParseTuple leaves the variable of an omitted optional argument
    // untouched, and the test further down relies on null to mean that no mode was given.
    PyObject* modeObject = nullptr;
    // One required argument and one optional, both taken as raw objects so that the conversions
    // below can give their own messages. With no arguments, or with three, Python has already set
    // a TypeError and the null return passes it on.
    if (!PyArg_ParseTuple(args, "O|O", &plistObject, &modeObject)) {
        return nullptr;
    }
    std::string plist;
    // Fills the local string that the cache call at the end reads. The rule is looked up by the
    // native parameter type, const std::string&, so the sheet name is read by the same rule as
    // other parameters of that type.
    if (!ArgumentRule<const std::string&>::From(plistObject, plist)) {
        // The 1 is the position as the script counts it, without self, which agrees with the 2 in
        // the mode's message.
        return python::bind::pymirel_conversion_error(1, "std::string");
    }
    // An omitted mode skips the check and goes straight to the removal, just as an explicit 0
    // would. Passing None is not the same as leaving it out: None is a real object, so it enters
    // here and fails the integer conversion.
    if (modeObject != nullptr) {
        // PyInt_AsLong accepts whatever can be turned into an int, so True counts as 1 and the
        // float 1.5 is cut to 1. It reports failure by returning -1 with an error set.
        const long mode = PyInt_AsLong(modeObject);
        // The first half catches a failed conversion and the second a number that is not allowed.
        // A genuine -1 sets no error, so the first half lets it by, but the second still refuses
        // it; 2 is refused the same way, and 0 and 1 pass.
        if ((mode == -1 && PyErr_Occurred() != nullptr) || (mode != 0 && mode != 1)) {
            // Drops whatever PyInt_AsLong may have set, such as a TypeError for a string or an
            // OverflowError for a huge number, so that each refused mode ends in the same
            // RuntimeError. When the number was merely out of range there is nothing to clear and
            // the call does no harm.
            PyErr_Clear();
            PyErr_SetString(PyExc_RuntimeError, "cannot convert argument 2 to 0 or 1");
            return nullptr;
        }
    }
    // Reached only after both arguments have been accepted, so a refused call leaves the cache as
    // it was. The mode is not passed on: 0, 1 and no mode at all lead to this same call.
    cache->removeSpriteFramesFromFile(plist);
    Py_RETURN_NONE;
}

// The user information is a value map, which has no script form: it is read and dropped.
void DropUserInfo(AnimationFrame& frame) { (void)frame.getUserInfo(); }

// Answers true and leaves the cache alone, so a script may call init repeatedly without losing
// stored animations. The unnamed parameter is still needed, because it is what tells the binding
// which type the method belongs to.
bool AnimationCacheInit(AnimationCache&) { return true; }

// Each entry pairs the declaration's text with a note, which is empty when there is nothing to
// add. The text is plain data: changing it does not change which calls are accepted, so it must be
// kept in step by hand with the dispatcher in the row below, whose forms stand in the same order.
// For create the argument count decides: none, a file name, or a file name with a rectangle.
constexpr DeclaredOverload kSprite_create[] = {
    {"static Sprite* create(const std::string& filename);", ""},
    {"static Sprite* create();", ""},
    {"static Sprite* create(const std::string& filename, const Rect& rect);", ""}};
// The default shown for rotated is only text here. The value that is really used is the trailing
// false in the matching row, so a change of default has to be made in both places.
constexpr DeclaredOverload kSprite_createWithTexture[] = {
    {"static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);", ""},
    {"static Sprite* createWithTexture(Texture2D* texture);", ""}};
constexpr DeclaredOverload kSprite_createWithSpriteFrame[] = {
    {"static Sprite* createWithSpriteFrame(SpriteFrame* frame);", ""}};
constexpr DeclaredOverload kSprite_createWithSpriteFrameName[] = {
    {"static Sprite* createWithSpriteFrameName(const std::string& name);", ""}};
// Both forms take one argument, so its type decides: a frame object is used directly, and a string
// is taken as a frame's name.
constexpr DeclaredOverload kSprite_setSpriteFrame[] = {{"void setSpriteFrame(SpriteFrame* frame);", ""},
                                                       {"void setSpriteFrame(const std::string& name);", ""}};
// As with setSpriteFrame, the forms differ only in the type of their single argument. A string
// here is a file name, not the name of a frame.
constexpr DeclaredOverload kSprite_setTexture[] = {{"void setTexture(Texture2D* texture) override;", ""},
                                                   {"void setTexture(const std::string& filename);", ""}};
// The row for this text binds SpriteGetTexture, and the text describes the toolkit method that the
// adapter calls.
constexpr DeclaredOverload kSprite_getTexture[] = {{"Texture2D* getTexture() const override;", ""}};
constexpr DeclaredOverload kSprite_setFlippedX[] = {{"void setFlippedX(bool value);", ""}};
constexpr DeclaredOverload kSprite_setFlippedY[] = {{"void setFlippedY(bool value);", ""}};
constexpr DeclaredOverload kSprite_isFlippedX[] = {{"bool isFlippedX() const { return flippedX; }", ""}};
constexpr DeclaredOverload kSprite_isFlippedY[] = {{"bool isFlippedY() const { return flippedY; }", ""}};
// The row binds the shared ReportedMemorySize instead of Sprite::GetMemSize, as the rows of the
// same name for sprite frames and batch nodes do.
constexpr DeclaredOverload kSprite_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kSprite_getBatchNode[] = {
    {"SpriteBatchNode* getBatchNode() const { return batchNode; }", ""}};
constexpr DeclaredOverload kSprite_setBatchNode[] = {{"void setBatchNode(SpriteBatchNode* batch);", ""}};
constexpr DeclaredOverload kSprite_getOffsetPosition[] = {
    {"const Vec2& getOffsetPosition() const { return offsetPosition; }", ""}};
constexpr DeclaredOverload kSprite_removeAllChildrenWithCleanup[] = {
    {"void removeAllChildrenWithCleanup(bool cleanup) override;", ""}};
constexpr DeclaredOverload kSprite_removeTexture[] = {
    {"void removeTexture();", "Releases the held texture reference."}};
// The rotated flag and the untrimmed size go together: a call has one argument or three, and a
// call with two fits neither form.
constexpr DeclaredOverload kSprite_setTextureRect[] = {
    {"void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);", ""},
    {"void setTextureRect(const Rect& rect);", ""}};
constexpr DeclaredOverload kSprite_isFrameDisplayed[] = {{"bool isFrameDisplayed(SpriteFrame* frame) const;", ""}};
// The text names a reference to a BlendFunc, while the row uses SpriteGetBlend, a function with
// the raw Python signature that makes the script's result itself.
constexpr DeclaredOverload kSprite_getBlendFunc[] = {{"const BlendFunc& getBlendFunc() const override;", ""}};
constexpr DeclaredOverload kSprite_setBlendFunc[] = {{"void setBlendFunc(const BlendFunc& blend) override;", ""}};
constexpr DeclaredOverload kSprite_setDisplayFrameWithAnimationName[] = {
    {"void setDisplayFrameWithAnimationName(const std::string& animationName, int32_t frameIndex);",
     "A number outside the animation's frames changes nothing."}};
constexpr DeclaredOverload kSprite_getSpriteFrame[] = {{"SpriteFrame* getSpriteFrame() const;", ""}};
constexpr DeclaredOverload kSprite_isDirty[] = {{"bool isDirty() const { return dirty; }", ""}};
constexpr DeclaredOverload kSprite_setDirty[] = {{"void setDirty(bool value) { dirty = value; }", ""}};
// Going by the body in the text, this reads a stored flag; the value is not worked out from the
// rectangle.
constexpr DeclaredOverload kSprite_isTextureRectRotated[] = {
    {"bool isTextureRectRotated() const { return textureRectRotated; }", ""}};
constexpr DeclaredOverload kSprite_getTextureRect[] = {
    {"const Rect& getTextureRect() const { return textureRect; }", ""}};
// By the body in the text, this writes the same field that getTextureRect reads, so a rectangle
// set here is the one a later getTextureRect returns.
constexpr DeclaredOverload kSprite_setVertexRect[] = {
    {"void setVertexRect(const Rect& rect) { textureRect = rect; }", ""}};
constexpr DeclaredOverload kSprite_resetGLProgram[] = {{"void resetGLProgram();", ""}};

// Each row gives the script's name, the function to call, whether the method is static, and the
// declared texts. A true flag goes with a binding name ending in _static, and the two must agree.
// Where several forms share a script name, pymirel_dispatcher lists them in the order of the
// texts, all under one binding name. The static_cast on an overloaded method is required: without
// it the address would be ambiguous and the template would not compile. Values after the function,
// such as the false in createWithTexture, fill in omitted trailing arguments, so a texture and a
// rectangle alone mean not rotated.
const Row kSpriteRows[] = {
    Row{"setSpriteFrame",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Sprite_setSpriteFrame",
            &pymirel_overload<"pymirel_mirel2d_Sprite_setSpriteFrame",
                              static_cast<void (Sprite::*)(SpriteFrame*)>(&Sprite::setSpriteFrame)>,
            &pymirel_overload<"pymirel_mirel2d_Sprite_setSpriteFrame",
                              static_cast<void (Sprite::*)(const std::string&)>(&Sprite::setSpriteFrame)>>,
        false, kSprite_setSpriteFrame},
    Row{"setTexture",
        &pymirel_dispatcher<"pymirel_mirel2d_Sprite_setTexture",
                            &pymirel_overload<"pymirel_mirel2d_Sprite_setTexture", &SpriteSetTexture>,
                            &pymirel_overload<"pymirel_mirel2d_Sprite_setTexture",
                                              static_cast<void (Sprite::*)(const std::string&)>(&Sprite::setTexture)>>,
        false, kSprite_setTexture},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_Sprite_getTexture", &SpriteGetTexture>, false,
        kSprite_getTexture},
    Row{"setFlippedY", &pymirel_method<"pymirel_mirel2d_Sprite_setFlippedY", &Sprite::setFlippedY>, false,
        kSprite_setFlippedY},
    Row{"setFlippedX", &pymirel_method<"pymirel_mirel2d_Sprite_setFlippedX", &Sprite::setFlippedX>, false,
        kSprite_setFlippedX},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Sprite_GetMemSize", &ReportedMemorySize>, false,
        kSprite_GetMemSize},
    Row{"getBatchNode", &pymirel_method<"pymirel_mirel2d_Sprite_getBatchNode", &Sprite::getBatchNode>, false,
        kSprite_getBatchNode},
    Row{"getOffsetPosition", &pymirel_method<"pymirel_mirel2d_Sprite_getOffsetPosition", &Sprite::getOffsetPosition>,
        false, kSprite_getOffsetPosition},
    Row{"removeAllChildrenWithCleanup",
        &pymirel_method<"pymirel_mirel2d_Sprite_removeAllChildrenWithCleanup", &SpriteRemoveAll>, false,
        kSprite_removeAllChildrenWithCleanup},
    Row{"removeTexture", &pymirel_method<"pymirel_mirel2d_Sprite_removeTexture", &Sprite::removeTexture>, false,
        kSprite_removeTexture},
    Row{"isFlippedX", &pymirel_method<"pymirel_mirel2d_Sprite_isFlippedX", &Sprite::isFlippedX>, false,
        kSprite_isFlippedX},
    Row{"setTextureRect",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Sprite_setTextureRect",
            &pymirel_overload<"pymirel_mirel2d_Sprite_setTextureRect",
                              static_cast<void (Sprite::*)(const Rect&, bool, const Size&)>(&Sprite::setTextureRect)>,
            &pymirel_overload<"pymirel_mirel2d_Sprite_setTextureRect",
                              static_cast<void (Sprite::*)(const Rect&)>(&Sprite::setTextureRect)>>,
        false, kSprite_setTextureRect},
    Row{"isFrameDisplayed", &pymirel_method<"pymirel_mirel2d_Sprite_isFrameDisplayed", &Sprite::isFrameDisplayed>,
        false, kSprite_isFrameDisplayed},
    Row{"setBatchNode", &pymirel_method<"pymirel_mirel2d_Sprite_setBatchNode", &Sprite::setBatchNode>, false,
        kSprite_setBatchNode},
    Row{"getBlendFunc", &SpriteGetBlend, false, kSprite_getBlendFunc},
    Row{"setDisplayFrameWithAnimationName",
        &pymirel_method<"pymirel_mirel2d_Sprite_setDisplayFrameWithAnimationName",
                        &Sprite::setDisplayFrameWithAnimationName>,
        false, kSprite_setDisplayFrameWithAnimationName},
    Row{"getSpriteFrame", &pymirel_method<"pymirel_mirel2d_Sprite_getSpriteFrame", &Sprite::getSpriteFrame>, false,
        kSprite_getSpriteFrame},
    Row{"isDirty", &pymirel_method<"pymirel_mirel2d_Sprite_isDirty", &Sprite::isDirty>, false, kSprite_isDirty},
    Row{"setDirty", &pymirel_method<"pymirel_mirel2d_Sprite_setDirty", &Sprite::setDirty>, false, kSprite_setDirty},
    Row{"isTextureRectRotated",
        &pymirel_method<"pymirel_mirel2d_Sprite_isTextureRectRotated", &Sprite::isTextureRectRotated>, false,
        kSprite_isTextureRectRotated},
    Row{"getTextureRect", &pymirel_method<"pymirel_mirel2d_Sprite_getTextureRect", &Sprite::getTextureRect>, false,
        kSprite_getTextureRect},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_Sprite_setBlendFunc", &SpriteSetBlend>, false,
        kSprite_setBlendFunc},
    Row{"isFlippedY", &pymirel_method<"pymirel_mirel2d_Sprite_isFlippedY", &Sprite::isFlippedY>, false,
        kSprite_isFlippedY},
    Row{"setVertexRect", &pymirel_method<"pymirel_mirel2d_Sprite_setVertexRect", &Sprite::setVertexRect>, false,
        kSprite_setVertexRect},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Sprite_create_static",
            &pymirel_overload<"pymirel_mirel2d_Sprite_create_static",
                              static_cast<Sprite* (*)(const std::string&)>(&Sprite::create)>,
            &pymirel_overload<"pymirel_mirel2d_Sprite_create_static", static_cast<Sprite* (*)()>(&Sprite::create)>,
            &pymirel_overload<"pymirel_mirel2d_Sprite_create_static",
                              static_cast<Sprite* (*)(const std::string&, const Rect&)>(&Sprite::create)>>,
        true, kSprite_create},
    Row{"createWithTexture",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Sprite_createWithTexture_static",
            &pymirel_overload<"pymirel_mirel2d_Sprite_createWithTexture_static",
                              static_cast<Sprite* (*)(Texture2D*, const Rect&, bool)>(&Sprite::createWithTexture),
                              false>,
            &pymirel_overload<"pymirel_mirel2d_Sprite_createWithTexture_static",
                              static_cast<Sprite* (*)(Texture2D*)>(&Sprite::createWithTexture)>>,
        true, kSprite_createWithTexture},
    Row{"createWithSpriteFrameName",
        &pymirel_method<"pymirel_mirel2d_Sprite_createWithSpriteFrameName_static", &Sprite::createWithSpriteFrameName>,
        true, kSprite_createWithSpriteFrameName},
    Row{"createWithSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_Sprite_createWithSpriteFrame_static", &Sprite::createWithSpriteFrame>, true,
        kSprite_createWithSpriteFrame},
    Row{"resetGLProgram", &pymirel_method<"pymirel_mirel2d_Sprite_resetGLProgram", &Sprite::resetGLProgram>, false,
        kSprite_resetGLProgram},
};

// mirel2d::SpriteFrame
constexpr DeclaredOverload kSpriteFrame_create[] = {
    {"static SpriteFrame* create(const std::string& textureFileName, const Rect& rect, bool rotated, const Vec2& "
     "offset, "
     "const Size& originalSize);",
     ""},
    {"static SpriteFrame* create(const std::string& textureFileName, const Rect& rect);", ""}};
// Mirrors the two create forms, with a texture object in place of the texture's file name. A frame
// made this way begins with its texture in hand.
constexpr DeclaredOverload kSpriteFrame_createWithTexture[] = {
    {"static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, "
     "const Size& originalSize);",
     ""},
    {"static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);", ""}};
constexpr DeclaredOverload kSpriteFrame_clone[] = {{"SpriteFrame* clone() const;", ""}};
constexpr DeclaredOverload kSpriteFrame_setRotated[] = {{"void setRotated(bool value) { rotated = value; }", ""}};
constexpr DeclaredOverload kSpriteFrame_isRotated[] = {{"bool isRotated() const { return rotated; }", ""}};
constexpr DeclaredOverload kSpriteFrame_setTexture[] = {{"void setTexture(Texture2D* value);", ""}};
// The note matters to callers: a frame made from a file name may hold no texture of its own, and
// this call then goes to the texture cache for it.
constexpr DeclaredOverload kSpriteFrame_getTexture[] = {
    {"Texture2D* getTexture() const;", "The held texture; else, with a file name, the texture cache's."}};
constexpr DeclaredOverload kSpriteFrame_getOffset[] = {{"const Vec2& getOffset() const { return offset; }", ""}};
constexpr DeclaredOverload kSpriteFrame_setOffset[] = {{"void setOffset(const Vec2& value);", ""}};
// A frame keeps its offset twice, in points and in pixels. By the bodies in the texts, each getter
// returns its own stored field, so reading one does not convert from the other.
constexpr DeclaredOverload kSpriteFrame_getOffsetInPixels[] = {
    {"const Vec2& getOffsetInPixels() const { return offsetInPixels; }", ""}};
// The pixel setter is bound separately from setOffset, and the script must choose the one that
// fits the unit of its numbers, as both accept the same Vec2.
constexpr DeclaredOverload kSpriteFrame_setOffsetInPixels[] = {{"void setOffsetInPixels(const Vec2& value);", ""}};
constexpr DeclaredOverload kSpriteFrame_getRect[] = {{"const Rect& getRect() const { return rect; }", ""}};
constexpr DeclaredOverload kSpriteFrame_setRect[] = {{"void setRect(const Rect& value);", ""}};
// Like the offset, the rectangle is stored in both units, and this getter returns the stored pixel
// copy without any scaling at the time of the call.
constexpr DeclaredOverload kSpriteFrame_getRectInPixels[] = {
    {"const Rect& getRectInPixels() const { return rectInPixels; }", ""}};
constexpr DeclaredOverload kSpriteFrame_setRectInPixels[] = {{"void setRectInPixels(const Rect& value);", ""}};
// The original size is the third value kept in both units. It is also the last argument of the
// long create forms, where the frame's size before trimming is given beside its offset.
constexpr DeclaredOverload kSpriteFrame_getOriginalSize[] = {
    {"const Size& getOriginalSize() const { return originalSize; }", ""}};
constexpr DeclaredOverload kSpriteFrame_setOriginalSize[] = {{"void setOriginalSize(const Size& value);", ""}};
constexpr DeclaredOverload kSpriteFrame_getOriginalSizeInPixels[] = {
    {"const Size& getOriginalSizeInPixels() const { return originalSizeInPixels; }", ""}};
// Takes a Size, the same type as setOriginalSize, so the compiler cannot catch a swap of the two
// in the table below; only the names tell them apart.
constexpr DeclaredOverload kSpriteFrame_setOriginalSizeInPixels[] = {
    {"void setOriginalSizeInPixels(const Size& value);", ""}};
constexpr DeclaredOverload kSpriteFrame_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};

// Laid out like the sprite table. Neither factory has default values after its function, so the
// long forms need all five arguments and the short ones exactly two; three or four fit nothing.
// Each long form must be cast with its full parameter list, and a change to the native signature
// shows up as a compile error at that cast, though the declared texts above would not notice.
const Row kSpriteFrameRows[] = {
    Row{"clone", &pymirel_method<"pymirel_mirel2d_SpriteFrame_clone", &SpriteFrame::clone>, false, kSpriteFrame_clone},
    Row{"setRotated", &pymirel_method<"pymirel_mirel2d_SpriteFrame_setRotated", &SpriteFrame::setRotated>, false,
        kSpriteFrame_setRotated},
    Row{"setTexture", &pymirel_method<"pymirel_mirel2d_SpriteFrame_setTexture", &SpriteFrame::setTexture>, false,
        kSpriteFrame_setTexture},
    Row{"getOffset", &pymirel_method<"pymirel_mirel2d_SpriteFrame_getOffset", &SpriteFrame::getOffset>, false,
        kSpriteFrame_getOffset},
    Row{"setRectInPixels",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_setRectInPixels", &SpriteFrame::setRectInPixels>, false,
        kSpriteFrame_setRectInPixels},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_SpriteFrame_getTexture", &SpriteFrame::getTexture>, false,
        kSpriteFrame_getTexture},
    Row{"getRect", &pymirel_method<"pymirel_mirel2d_SpriteFrame_getRect", &SpriteFrame::getRect>, false,
        kSpriteFrame_getRect},
    Row{"setOffsetInPixels",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_setOffsetInPixels", &SpriteFrame::setOffsetInPixels>, false,
        kSpriteFrame_setOffsetInPixels},
    Row{"getRectInPixels",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_getRectInPixels", &SpriteFrame::getRectInPixels>, false,
        kSpriteFrame_getRectInPixels},
    Row{"setOriginalSize",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_setOriginalSize", &SpriteFrame::setOriginalSize>, false,
        kSpriteFrame_setOriginalSize},
    Row{"getOriginalSizeInPixels",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_getOriginalSizeInPixels", &SpriteFrame::getOriginalSizeInPixels>,
        false, kSpriteFrame_getOriginalSizeInPixels},
    Row{"setOriginalSizeInPixels",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_setOriginalSizeInPixels", &SpriteFrame::setOriginalSizeInPixels>,
        false, kSpriteFrame_setOriginalSizeInPixels},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_SpriteFrame_GetMemSize", &ReportedMemorySize>, false,
        kSpriteFrame_GetMemSize},
    Row{"setOffset", &pymirel_method<"pymirel_mirel2d_SpriteFrame_setOffset", &SpriteFrame::setOffset>, false,
        kSpriteFrame_setOffset},
    Row{"isRotated", &pymirel_method<"pymirel_mirel2d_SpriteFrame_isRotated", &SpriteFrame::isRotated>, false,
        kSpriteFrame_isRotated},
    Row{"setRect", &pymirel_method<"pymirel_mirel2d_SpriteFrame_setRect", &SpriteFrame::setRect>, false,
        kSpriteFrame_setRect},
    Row{"getOffsetInPixels",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_getOffsetInPixels", &SpriteFrame::getOffsetInPixels>, false,
        kSpriteFrame_getOffsetInPixels},
    Row{"getOriginalSize",
        &pymirel_method<"pymirel_mirel2d_SpriteFrame_getOriginalSize", &SpriteFrame::getOriginalSize>, false,
        kSpriteFrame_getOriginalSize},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_SpriteFrame_create_static",
            &pymirel_overload<"pymirel_mirel2d_SpriteFrame_create_static",
                              static_cast<SpriteFrame* (*)(const std::string&, const Rect&, bool, const Vec2&,
                                                           const Size&)>(&SpriteFrame::create)>,
            &pymirel_overload<"pymirel_mirel2d_SpriteFrame_create_static",
                              static_cast<SpriteFrame* (*)(const std::string&, const Rect&)>(&SpriteFrame::create)>>,
        true, kSpriteFrame_create},
    Row{"createWithTexture",
        &pymirel_dispatcher<
            "pymirel_mirel2d_SpriteFrame_createWithTexture_static",
            &pymirel_overload<"pymirel_mirel2d_SpriteFrame_createWithTexture_static",
                              static_cast<SpriteFrame* (*)(Texture2D*, const Rect&, bool, const Vec2&, const Size&)>(
                                  &SpriteFrame::createWithTexture)>,
            &pymirel_overload<"pymirel_mirel2d_SpriteFrame_createWithTexture_static",
                              static_cast<SpriteFrame* (*)(Texture2D*, const Rect&)>(&SpriteFrame::createWithTexture)>>,
        true, kSpriteFrame_createWithTexture},
};

// mirel2d::SpriteFrameCache
constexpr DeclaredOverload kFrameCache_addSpriteFramesWithFileContent[] = {
    {"void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);",
     "The sheet read from the text itself."}};
// The second argument decides between the forms: none, a string for the texture's file name, a
// texture object, or an integer mode. With the mode form, 2 is accepted while 3 is declined by
// ArgumentOf<SheetMode>, and since no other form takes an integer, the call as a whole finds no
// match.
constexpr DeclaredOverload kFrameCache_addSpriteFrames[] = {
    {"void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);", ""},
    {"void addSpriteFramesWithFile(const std::string& plist);", ""},
    {"void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);", ""},
    {"void addSpriteFramesWithFile(const std::string& plist, long mode);", "The mode is 0, 1 or 2."}};
// The frame comes first and its name second, the same order as addAnimation on the animation
// cache.
constexpr DeclaredOverload kFrameCache_addSpriteFrame[] = {
    {"void addSpriteFrame(SpriteFrame* frame, const std::string& name);", ""}};
constexpr DeclaredOverload kFrameCache_removeUnusedSpriteFrames[] = {{"void removeUnusedSpriteFrames();", ""}};
// The script's name for this is getSpriteFrame, while the text and the binding name keep the
// native getSpriteFrameByName. Search for both when tracing a call.
constexpr DeclaredOverload kFrameCache_getSpriteFrame[] = {
    {"SpriteFrame* getSpriteFrameByName(const std::string& name);", ""}};
// The default in the text is carried out by RemoveFramesFromFile, which treats an omitted mode as
// acceptable. No default value stands in the row.
constexpr DeclaredOverload kFrameCache_removeSpriteFramesFromFile[] = {
    {"void removeSpriteFramesFromFile(const std::string& plist, long mode = 0);", "The mode is 0 or 1."}};
constexpr DeclaredOverload kFrameCache_init[] = {{"bool init();", ""}};
constexpr DeclaredOverload kFrameCache_removeSpriteFrames[] = {{"void removeSpriteFrames();", ""}};
constexpr DeclaredOverload kFrameCache_removeSpriteFramesFromTexture[] = {
    {"void removeSpriteFramesFromTexture(Texture2D* texture);", ""}};
constexpr DeclaredOverload kFrameCache_removeSpriteFramesFromFileContent[] = {
    {"void removeSpriteFramesFromFileContent(const std::string& plistContent);", ""}};
constexpr DeclaredOverload kFrameCache_removeSpriteFrameByName[] = {
    {"void removeSpriteFrameByName(const std::string& name);", ""}};
// Static, so a script calls it on the class and not on an instance.
constexpr DeclaredOverload kFrameCache_destroyInstance[] = {{"static void destroyInstance();", ""}};
constexpr DeclaredOverload kFrameCache_getInstance[] = {{"static SpriteFrameCache* getInstance();", ""}};

// Like the animation cache's init, this reports success and leaves the stored frames untouched.
bool FrameCacheInit(SpriteFrameCache&) { return true; }

// Two of the script names here differ from the native ones: addSpriteFrames stands for
// addSpriteFramesWithFile, and getSpriteFrame for getSpriteFrameByName. The first column is what
// scripts depend on, so renaming a native method must leave it alone. The row for
// removeSpriteFramesFromFile points straight at a hand-written function, because its mode has an
// error text of its own, whereas the mode of addSpriteFrames is judged during the choice of form.
const Row kSpriteFrameCacheRows[] = {
    Row{"addSpriteFramesWithFileContent",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFileContent",
                        &SpriteFrameCache::addSpriteFramesWithFileContent>,
        false, kFrameCache_addSpriteFramesWithFileContent},
    Row{"addSpriteFrames",
        &pymirel_dispatcher<
            "pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile",
            &pymirel_overload<"pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile",
                              static_cast<void (SpriteFrameCache::*)(const std::string&, const std::string&)>(
                                  &SpriteFrameCache::addSpriteFramesWithFile)>,
            &pymirel_overload<"pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile",
                              static_cast<void (SpriteFrameCache::*)(const std::string&)>(
                                  &SpriteFrameCache::addSpriteFramesWithFile)>,
            &pymirel_overload<"pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile",
                              static_cast<void (SpriteFrameCache::*)(const std::string&, Texture2D*)>(
                                  &SpriteFrameCache::addSpriteFramesWithFile)>,
            &pymirel_overload<"pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile", &AddFramesWithMode>>,
        false, kFrameCache_addSpriteFrames},
    Row{"addSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_addSpriteFrame", &SpriteFrameCache::addSpriteFrame>, false,
        kFrameCache_addSpriteFrame},
    Row{"removeUnusedSpriteFrames",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_removeUnusedSpriteFrames",
                        &SpriteFrameCache::removeUnusedSpriteFrames>,
        false, kFrameCache_removeUnusedSpriteFrames},
    Row{"getSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_getSpriteFrameByName",
                        &SpriteFrameCache::getSpriteFrameByName>,
        false, kFrameCache_getSpriteFrame},
    Row{"removeSpriteFramesFromFile", &RemoveFramesFromFile, false, kFrameCache_removeSpriteFramesFromFile},
    Row{"init", &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_init", &FrameCacheInit>, false, kFrameCache_init},
    Row{"removeSpriteFrames",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_removeSpriteFrames", &SpriteFrameCache::removeSpriteFrames>,
        false, kFrameCache_removeSpriteFrames},
    Row{"removeSpriteFramesFromTexture",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_removeSpriteFramesFromTexture",
                        &SpriteFrameCache::removeSpriteFramesFromTexture>,
        false, kFrameCache_removeSpriteFramesFromTexture},
    Row{"removeSpriteFramesFromFileContent",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_removeSpriteFramesFromFileContent",
                        &SpriteFrameCache::removeSpriteFramesFromFileContent>,
        false, kFrameCache_removeSpriteFramesFromFileContent},
    Row{"removeSpriteFrameByName",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_removeSpriteFrameByName",
                        &SpriteFrameCache::removeSpriteFrameByName>,
        false, kFrameCache_removeSpriteFrameByName},
    Row{"destroyInstance",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_destroyInstance_static", &SpriteFrameCache::destroyInstance>,
        true, kFrameCache_destroyInstance},
    Row{"getInstance",
        &pymirel_method<"pymirel_mirel2d_SpriteFrameCache_getInstance_static", &SpriteFrameCache::getInstance>, true,
        kFrameCache_getInstance},
};

// mirel2d::SpriteBatchNode
constexpr DeclaredOverload kBatch_appendChild[] = {{"void appendChild(Sprite* sprite);", ""}};
// Unlike appendChild, this returns a batch node pointer to the script. The z and the tag are both
// required, as the row gives no defaults.
constexpr DeclaredOverload kBatch_addSpriteWithoutQuad[] = {
    {"SpriteBatchNode* addSpriteWithoutQuad(Sprite* sprite, int32_t z, int32_t tag);", ""}};
// By the body in the text, this only stores the flag that marks the children's order as stale; no
// sorting is done within the call.
constexpr DeclaredOverload kBatch_reorderBatch[] = {
    {"void reorderBatch(bool reorder) { reorderChildDirty = reorder; }", ""}};
constexpr DeclaredOverload kBatch_removeAllChildrenWithCleanup[] = {
    {"void removeAllChildrenWithCleanup(bool cleanup) override;", ""}};
constexpr DeclaredOverload kBatch_getBlendFunc[] = {{"const BlendFunc& getBlendFunc() const override;", ""}};
constexpr DeclaredOverload kBatch_setBlendFunc[] = {{"void setBlendFunc(const BlendFunc& blend) override;", ""}};
// Asks for an index and takes the z as an argument of its own, so the answer is for the z that is
// passed in.
constexpr DeclaredOverload kBatch_atlasIndexForChild[] = {
    {"ssize_t atlasIndexForChild(Sprite* sprite, int32_t z);", ""}};
constexpr DeclaredOverload kBatch_getTexture[] = {{"Texture2D* getTexture() const override;", ""}};
constexpr DeclaredOverload kBatch_setTexture[] = {{"void setTexture(Texture2D* texture) override;", ""}};
constexpr DeclaredOverload kBatch_insertQuadFromSprite[] = {
    {"void insertQuadFromSprite(Sprite* sprite, ssize_t index);", ""}};
constexpr DeclaredOverload kBatch_GetMemSize[] = {{"size_t GetMemSize() const override { return sizeof(*this); }", ""}};
// The native parent is a Node, but the row binds RebuildIndex, which narrows what a script may
// pass to a Sprite.
constexpr DeclaredOverload kBatch_rebuildIndexInOrder[] = {
    {"ssize_t rebuildIndexInOrder(Node* parent, ssize_t index);", ""}};
constexpr DeclaredOverload kBatch_removeChildAtIndex[] = {
    {"void removeChildAtIndex(ssize_t index, bool cleanup);", ""}};
// The capacity in the text is shown by its constant's name. The row passes the same constant, so
// changing kDefaultCapacity in the toolkit updates the behaviour and this text stays right.
constexpr DeclaredOverload kBatch_create[] = {
    {"static SpriteBatchNode* create(const std::string& file, ssize_t capacity = kDefaultCapacity);", ""}};
constexpr DeclaredOverload kBatch_createWithTexture[] = {
    {"static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = kDefaultCapacity);", ""}};

// Bridges the types on both sides: the Sprite pointer converts upward to the Node the toolkit
// wants, and the index goes from long to ssize_t and back again. The returned index is the
// toolkit's answer unchanged, and can be passed as the starting index of a further call.
long RebuildIndex(SpriteBatchNode& batch, Sprite* parent, long index) {
    return batch.rebuildIndexInOrder(parent, index);
}

// Adapters are used where the script's view differs from the toolkit's, as with RebuildIndex, or
// where sprites and batches need a function each, as with the blend and texture pairs. Both
// factories end with kDefaultCapacity, so a file name or a texture alone is enough, and an
// explicit second argument replaces the default. Since each has a single form, pymirel_method with
// a default does the job and no dispatcher is needed.
const Row kSpriteBatchNodeRows[] = {
    Row{"appendChild", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_appendChild", &SpriteBatchNode::appendChild>,
        false, kBatch_appendChild},
    Row{"addSpriteWithoutQuad",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_addSpriteWithoutQuad", &SpriteBatchNode::addSpriteWithoutQuad>,
        false, kBatch_addSpriteWithoutQuad},
    Row{"reorderBatch", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_reorderBatch", &SpriteBatchNode::reorderBatch>,
        false, kBatch_reorderBatch},
    Row{"removeAllChildrenWithCleanup",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_removeAllChildrenWithCleanup", &BatchRemoveAll>, false,
        kBatch_removeAllChildrenWithCleanup},
    Row{"getBlendFunc", &BatchGetBlend, false, kBatch_getBlendFunc},
    Row{"atlasIndexForChild",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_atlasIndexForChild", &SpriteBatchNode::atlasIndexForChild>,
        false, kBatch_atlasIndexForChild},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_getTexture", &BatchGetTexture>, false,
        kBatch_getTexture},
    Row{"insertQuadFromSprite",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_insertQuadFromSprite", &SpriteBatchNode::insertQuadFromSprite>,
        false, kBatch_insertQuadFromSprite},
    Row{"setTexture", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_setTexture", &BatchSetTexture>, false,
        kBatch_setTexture},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_GetMemSize", &ReportedMemorySize>, false,
        kBatch_GetMemSize},
    Row{"rebuildIndexInOrder", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_rebuildIndexInOrder", &RebuildIndex>,
        false, kBatch_rebuildIndexInOrder},
    Row{"removeChildAtIndex",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_removeChildAtIndex", &SpriteBatchNode::removeChildAtIndex>,
        false, kBatch_removeChildAtIndex},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_setBlendFunc", &BatchSetBlend>, false,
        kBatch_setBlendFunc},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_create_static", &SpriteBatchNode::create,
                        SpriteBatchNode::kDefaultCapacity>,
        true, kBatch_create},
    Row{"createWithTexture",
        &pymirel_method<"pymirel_mirel2d_SpriteBatchNode_createWithTexture_static", &SpriteBatchNode::createWithTexture,
                        SpriteBatchNode::kDefaultCapacity>,
        true, kBatch_createWithTexture},
};

// mirel2d::Animation
constexpr DeclaredOverload kAnimation_create[] = {
    {"static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops = 1);", ""},
    {"static Animation* create();", ""}};
// Both trailing arguments may be left out. With the frames alone the delay is 0 and the loop count
// 1; with frames and 0.5 the delay is 0.5 and the count is still 1. A loop count cannot be given
// without a delay, as arguments are matched by position.
constexpr DeclaredOverload kAnimation_createWithSpriteFrames[] = {
    {"static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f, uint32_t loops "
     "= 1);",
     ""}};
constexpr DeclaredOverload kAnimation_getLoops[] = {{"uint32_t getLoops() const { return loops; }", ""}};
// The count is unsigned on the native side, and by the body in the text it is stored as given,
// with no upper limit applied.
constexpr DeclaredOverload kAnimation_setLoops[] = {{"void setLoops(uint32_t count) { loops = count; }", ""}};
constexpr DeclaredOverload kAnimation_addSpriteFrame[] = {{"void addSpriteFrame(SpriteFrame* frame);", ""}};
constexpr DeclaredOverload kAnimation_addSpriteFrameWithFile[] = {
    {"void addSpriteFrameWithFile(const std::string& filename);", ""}};
constexpr DeclaredOverload kAnimation_addSpriteFrameWithTexture[] = {
    {"void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);", ""}};
// Only the flag is stored here, going by the text's body; no frame is changed at the time of the
// call.
constexpr DeclaredOverload kAnimation_setRestoreOriginalFrame[] = {
    {"void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame = restore; }", ""}};
constexpr DeclaredOverload kAnimation_getRestoreOriginalFrame[] = {
    {"bool getRestoreOriginalFrame() const { return restoreOriginalFrame; }", ""}};
constexpr DeclaredOverload kAnimation_clone[] = {{"Animation* clone() const override;", ""}};
// By the body in the text, the duration is the total of the delay units times the seconds per
// unit: 5 units at 0.2 seconds make 1 second. It covers one pass, as the loop count is not part of
// the product.
constexpr DeclaredOverload kAnimation_getDuration[] = {
    {"float getDuration() const { return totalDelayUnits * delayPerUnit; }", ""}};
// Takes a list of AnimationFrame objects, not of bare sprite frames; createWithSpriteFrames is the
// call that accepts the latter.
constexpr DeclaredOverload kAnimation_setFrames[] = {
    {"void setFrames(const Vector<AnimationFrame*>& list) { frames = list; }", ""}};
constexpr DeclaredOverload kAnimation_getFrames[] = {
    {"const Vector<AnimationFrame*>& getFrames() const { return frames; }", ""}};
// The value is in seconds for one unit. Because getDuration multiplies on each call, a new value
// here shows in the duration at once: 10 units go from 1 second at 0.1 to 2 seconds at 0.2.
constexpr DeclaredOverload kAnimation_setDelayPerUnit[] = {
    {"void setDelayPerUnit(float seconds) { delayPerUnit = seconds; }", ""}};
constexpr DeclaredOverload kAnimation_getDelayPerUnit[] = {
    {"float getDelayPerUnit() const { return delayPerUnit; }", ""}};
// A float and not a count of frames, because each frame has its own delay units, which may be a
// fraction.
constexpr DeclaredOverload kAnimation_getTotalDelayUnits[] = {
    {"float getTotalDelayUnits() const { return totalDelayUnits; }", ""}};

// The create row has two forms: one with no arguments, and one where the frames and the delay are
// required and 1u supplies a missing loop count. So a call with the frame list alone fits neither
// form, while createWithSpriteFrames accepts it, having a default for the delay too. That float
// default is written as a Real so that it can be a template argument, and the defaults stand in
// parameter order, with the last one belonging to the last parameter.
const Row kAnimationRows[] = {
    Row{"getLoops", &pymirel_method<"pymirel_mirel2d_Animation_getLoops", &Animation::getLoops>, false,
        kAnimation_getLoops},
    Row{"addSpriteFrame", &pymirel_method<"pymirel_mirel2d_Animation_addSpriteFrame", &Animation::addSpriteFrame>,
        false, kAnimation_addSpriteFrame},
    Row{"setRestoreOriginalFrame",
        &pymirel_method<"pymirel_mirel2d_Animation_setRestoreOriginalFrame", &Animation::setRestoreOriginalFrame>,
        false, kAnimation_setRestoreOriginalFrame},
    Row{"clone", &pymirel_method<"pymirel_mirel2d_Animation_clone", &Animation::clone>, false, kAnimation_clone},
    Row{"getDuration", &pymirel_method<"pymirel_mirel2d_Animation_getDuration", &Animation::getDuration>, false,
        kAnimation_getDuration},
    Row{"setFrames", &pymirel_method<"pymirel_mirel2d_Animation_setFrames", &Animation::setFrames>, false,
        kAnimation_setFrames},
    Row{"getFrames", &pymirel_method<"pymirel_mirel2d_Animation_getFrames", &Animation::getFrames>, false,
        kAnimation_getFrames},
    Row{"setLoops", &pymirel_method<"pymirel_mirel2d_Animation_setLoops", &Animation::setLoops>, false,
        kAnimation_setLoops},
    Row{"setDelayPerUnit", &pymirel_method<"pymirel_mirel2d_Animation_setDelayPerUnit", &Animation::setDelayPerUnit>,
        false, kAnimation_setDelayPerUnit},
    Row{"addSpriteFrameWithFile",
        &pymirel_method<"pymirel_mirel2d_Animation_addSpriteFrameWithFile", &Animation::addSpriteFrameWithFile>, false,
        kAnimation_addSpriteFrameWithFile},
    Row{"getTotalDelayUnits",
        &pymirel_method<"pymirel_mirel2d_Animation_getTotalDelayUnits", &Animation::getTotalDelayUnits>, false,
        kAnimation_getTotalDelayUnits},
    Row{"getDelayPerUnit", &pymirel_method<"pymirel_mirel2d_Animation_getDelayPerUnit", &Animation::getDelayPerUnit>,
        false, kAnimation_getDelayPerUnit},
    Row{"getRestoreOriginalFrame",
        &pymirel_method<"pymirel_mirel2d_Animation_getRestoreOriginalFrame", &Animation::getRestoreOriginalFrame>,
        false, kAnimation_getRestoreOriginalFrame},
    Row{"addSpriteFrameWithTexture",
        &pymirel_method<"pymirel_mirel2d_Animation_addSpriteFrameWithTexture", &Animation::addSpriteFrameWithTexture>,
        false, kAnimation_addSpriteFrameWithTexture},
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_Animation_create_static",
                            &pymirel_overload<"pymirel_mirel2d_Animation_create_static",
                                              static_cast<Animation* (*)(const mirel2d::Vector<AnimationFrame*>&, float,
                                                                         uint32_t)>(&Animation::create),
                                              1u>,
                            &pymirel_overload<"pymirel_mirel2d_Animation_create_static",
                                              static_cast<Animation* (*)()>(&Animation::create)>>,
        true, kAnimation_create},
    Row{"createWithSpriteFrames",
        &pymirel_method<"pymirel_mirel2d_Animation_createWithSpriteFrames_static", &Animation::createWithSpriteFrames,
                        Real(0.0f), 1u>,
        true, kAnimation_createWithSpriteFrames},
};

// mirel2d::AnimationFrame
constexpr DeclaredOverload kAnimationFrame_create[] = {
    {"static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);", ""}};
// Replaces the picture only; the frame's delay is set through setDelayUnits.
constexpr DeclaredOverload kAnimationFrame_setSpriteFrame[] = {{"void setSpriteFrame(SpriteFrame* frame);", ""}};
constexpr DeclaredOverload kAnimationFrame_getSpriteFrame[] = {
    {"SpriteFrame* getSpriteFrame() const { return spriteFrame; }", ""}};
// The text shows the native return type, but the row binds DropUserInfo, which returns void, so
// the map itself does not reach the script.
constexpr DeclaredOverload kAnimationFrame_getUserInfo[] = {
    {"const ValueMap& getUserInfo() const { return userInfo; }", ""}};
constexpr DeclaredOverload kAnimationFrame_setUserInfo[] = {
    {"void setUserInfo(const ValueMap& info) { userInfo = info; }", ""}};
// Counted in units, not seconds: the animation's delayPerUnit gives the length of one. A frame of
// 2 units in an animation with 0.25 seconds per unit is shown for half a second.
constexpr DeclaredOverload kAnimationFrame_setDelayUnits[] = {
    {"void setDelayUnits(float units) { delayUnits = units; }", ""}};
constexpr DeclaredOverload kAnimationFrame_getDelayUnits[] = {
    {"float getDelayUnits() const { return delayUnits; }", ""}};
constexpr DeclaredOverload kAnimationFrame_clone[] = {{"AnimationFrame* clone() const override;", ""}};

// The getUserInfo row uses a dispatcher around a single form, so that its argument handling
// follows the same path as the methods with several forms. The create row has no default values,
// so the frame, the delay and the user information must all be given.
const Row kAnimationFrameRows[] = {
    Row{"setSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_AnimationFrame_setSpriteFrame", &AnimationFrame::setSpriteFrame>, false,
        kAnimationFrame_setSpriteFrame},
    Row{"getUserInfo",
        &pymirel_dispatcher<"pymirel_mirel2d_AnimationFrame_getUserInfo",
                            &pymirel_overload<"pymirel_mirel2d_AnimationFrame_getUserInfo", &DropUserInfo>>,
        false, kAnimationFrame_getUserInfo},
    Row{"setDelayUnits",
        &pymirel_method<"pymirel_mirel2d_AnimationFrame_setDelayUnits", &AnimationFrame::setDelayUnits>, false,
        kAnimationFrame_setDelayUnits},
    Row{"clone", &pymirel_method<"pymirel_mirel2d_AnimationFrame_clone", &AnimationFrame::clone>, false,
        kAnimationFrame_clone},
    Row{"getSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_AnimationFrame_getSpriteFrame", &AnimationFrame::getSpriteFrame>, false,
        kAnimationFrame_getSpriteFrame},
    Row{"getDelayUnits",
        &pymirel_method<"pymirel_mirel2d_AnimationFrame_getDelayUnits", &AnimationFrame::getDelayUnits>, false,
        kAnimationFrame_getDelayUnits},
    Row{"setUserInfo", &pymirel_method<"pymirel_mirel2d_AnimationFrame_setUserInfo", &AnimationFrame::setUserInfo>,
        false, kAnimationFrame_setUserInfo},
    Row{"create", &pymirel_method<"pymirel_mirel2d_AnimationFrame_create_static", &AnimationFrame::create>, true,
        kAnimationFrame_create},
};

// mirel2d::AnimationCache
constexpr DeclaredOverload kAnimationCache_getAnimation[] = {
    {"Animation* getAnimation(const std::string& name) const;", ""}};
// The animation comes first and the name it is stored under second; getAnimation and
// removeAnimation then use that same name.
constexpr DeclaredOverload kAnimationCache_addAnimation[] = {
    {"void addAnimation(Animation* animation, const std::string& name);", ""}};
constexpr DeclaredOverload kAnimationCache_init[] = {{"bool init();", ""}};
constexpr DeclaredOverload kAnimationCache_addAnimationsWithDictionary[] = {
    {"void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);", ""}};
constexpr DeclaredOverload kAnimationCache_removeAnimation[] = {{"void removeAnimation(const std::string& name);", ""}};
// Reads animations from a file. The script's name is addAnimations, without the native ending, in
// the same way as addSpriteFrames on the frame cache.
constexpr DeclaredOverload kAnimationCache_addAnimations[] = {
    {"void addAnimationsWithFile(const std::string& plist);", ""}};
// Bound as static beside getInstance. A script that keeps the object from an earlier getInstance
// should ask for it again after this call.
constexpr DeclaredOverload kAnimationCache_destroyInstance[] = {{"static void destroyInstance();", ""}};
constexpr DeclaredOverload kAnimationCache_getInstance[] = {{"static AnimationCache* getInstance();", ""}};

// Here too the first column is the script's contract: addAnimations leads to the native
// addAnimationsWithFile, and only the binding name shows it. The init row goes to the small
// function near the top, and the other rows bind toolkit methods directly, as none of them is
// overloaded here and no casts are needed.
const Row kAnimationCacheRows[] = {
    Row{"getAnimation", &pymirel_method<"pymirel_mirel2d_AnimationCache_getAnimation", &AnimationCache::getAnimation>,
        false, kAnimationCache_getAnimation},
    Row{"addAnimation", &pymirel_method<"pymirel_mirel2d_AnimationCache_addAnimation", &AnimationCache::addAnimation>,
        false, kAnimationCache_addAnimation},
    Row{"init", &pymirel_method<"pymirel_mirel2d_AnimationCache_init", &AnimationCacheInit>, false,
        kAnimationCache_init},
    Row{"addAnimationsWithDictionary",
        &pymirel_method<"pymirel_mirel2d_AnimationCache_addAnimationsWithDictionary",
                        &AnimationCache::addAnimationsWithDictionary>,
        false, kAnimationCache_addAnimationsWithDictionary},
    Row{"removeAnimation",
        &pymirel_method<"pymirel_mirel2d_AnimationCache_removeAnimation", &AnimationCache::removeAnimation>, false,
        kAnimationCache_removeAnimation},
    Row{"addAnimations",
        &pymirel_method<"pymirel_mirel2d_AnimationCache_addAnimationsWithFile", &AnimationCache::addAnimationsWithFile>,
        false, kAnimationCache_addAnimations},
    Row{"destroyInstance",
        &pymirel_method<"pymirel_mirel2d_AnimationCache_destroyInstance_static", &AnimationCache::destroyInstance>,
        true, kAnimationCache_destroyInstance},
    Row{"getInstance",
        &pymirel_method<"pymirel_mirel2d_AnimationCache_getInstance_static", &AnimationCache::getInstance>, true,
        kAnimationCache_getInstance},
};

// Joins each script type name to its row table. A table that is not listed here is not reachable
// from outside, as everything in the unnamed namespace is private to this source file, so a new
// type needs both its rows and an entry. The list comes after the tables because it refers to
// them.
const CcTypeMethods kSprites[] = {
    {"Sprite", kSpriteRows, nullptr},
    {"SpriteFrame", kSpriteFrameRows, nullptr},
    {"SpriteFrameCache", kSpriteFrameCacheRows, nullptr},
    {"SpriteBatchNode", kSpriteBatchNodeRows, nullptr},
    {"Animation", kAnimationRows, nullptr},
    {"AnimationFrame", kAnimationFrameRows, nullptr},
    {"AnimationCache", kAnimationCacheRows, nullptr},
};

}  // namespace

// The way out of the unnamed namespace for all the tables above. The span only views kSprites and
// copies nothing; the array has static storage, so the view stays valid for the whole run and the
// caller has nothing to free.
std::span<const CcTypeMethods> SpriteMethods() { return kSprites; }

}  // namespace zubo::pymirel
