// The render texture's rows: drawing into a texture of its own or into an engine texture, and
// saving what it holds to a file with a script callback.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/nodes/render_texture.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/pymirel/cc/cc_engine_textures.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Image;
using mirel2d::RenderTexture;
using python::bind::DeclaredOverload;

// The flag alone: the toolkit's default is not the script's.
Image* NewImage(RenderTexture& target, bool flip) { return target.newImage(flip); }

// Over an engine texture of usage 0 or 1; the texture goes with the pool when no render texture
// takes it.
PyObject* CreateTargetOverEngineTexture(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) {
        return nullptr;
    }
    mirel2d::Texture2D* texture = TextureOfEngineTexture(object, EngineTextureUse::kRenderTarget);
    if (texture == nullptr) {
        return nullptr;
    }
    return ToScript(RenderTexture::create(texture));
}

constexpr DeclaredOverload kRenderTexture_begin[] = {{"virtual void begin();", ""}};
constexpr DeclaredOverload kRenderTexture_beginWithClear[] = {
    {"virtual void beginWithClear(float r, float g, float b, float a, float depth);", ""},
    {"virtual void beginWithClear(float r, float g, float b, float a);", ""},
    {"virtual void beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil);", ""}};
constexpr DeclaredOverload kRenderTexture_clear[] = {{"void clear(float r, float g, float b, float a);", ""}};
constexpr DeclaredOverload kRenderTexture_clearDepth[] = {{"virtual void clearDepth(float depth);", ""}};
constexpr DeclaredOverload kRenderTexture_clearStencil[] = {{"virtual void clearStencil(int32_t stencil);", ""}};
constexpr DeclaredOverload kRenderTexture_create[] = {
    {"static RenderTexture* create(int32_t width, int32_t height, int32_t pixelFormat);", ""},
    {"static RenderTexture* create(int32_t width, int32_t height, int32_t pixelFormat, uint32_t depthStencilFormat);",
     ""},
    {"static RenderTexture* create(int32_t width, int32_t height);", ""}};
constexpr DeclaredOverload kRenderTexture_createWithITexture[] = {
    {"static RenderTexture* createWithITexture(render::ITexture* texture);",
     "create a RenderTexture object from an ITexture*."}};
constexpr DeclaredOverload kRenderTexture_end[] = {{"virtual void end();", ""}};
constexpr DeclaredOverload kRenderTexture_endToLua[] = {{"void endToLua() { end(); }", ""}};
constexpr DeclaredOverload kRenderTexture_getClearColor[] = {
    {"const Color4F& getClearColor() const { return clearColor; }", ""}};
constexpr DeclaredOverload kRenderTexture_getClearDepth[] = {
    {"float getClearDepth() const { return clearDepthValue; }", ""}};
constexpr DeclaredOverload kRenderTexture_getClearFlags[] = {
    {"uint32_t getClearFlags() const { return clearFlags; }", ""}};
constexpr DeclaredOverload kRenderTexture_getClearStencil[] = {
    {"int32_t getClearStencil() const { return clearStencilValue; }", ""}};
constexpr DeclaredOverload kRenderTexture_getSprite[] = {{"Sprite* getSprite() const { return sprite; }", ""}};
constexpr DeclaredOverload kRenderTexture_initWithWidthAndHeight[] = {
    {"bool initWithWidthAndHeight(int32_t width, int32_t height, int32_t pixelFormat, uint32_t depthStencilFormat);",
     ""},
    {"bool initWithWidthAndHeight(int32_t width, int32_t height, int32_t pixelFormat);", ""}};
constexpr DeclaredOverload kRenderTexture_isAutoDraw[] = {{"bool isAutoDraw() const { return autoDraw; }", ""}};
constexpr DeclaredOverload kRenderTexture_newImage[] = {
    {"Image* newImage(bool flip = true);", "The target's pixels as an RGBA image the caller owns."}};
constexpr DeclaredOverload kRenderTexture_saveToFile[] = {
    {"bool saveToFile(const std::string& name, Image::Format format, bool isRGBA = true, SaveCallback callback = "
     "nullptr);",
     ""},
    {"bool saveToFile(const std::string& name, bool isRGBA = true, SaveCallback callback = nullptr);",
     "Queued: the file is written in the draw pass, into the writable path; the callback runs only when it was."}};
constexpr DeclaredOverload kRenderTexture_setAutoDraw[] = {{"void setAutoDraw(bool value) { autoDraw = value; }", ""}};
constexpr DeclaredOverload kRenderTexture_setClearColor[] = {
    {"void setClearColor(const Color4F& value) { clearColor = value; }", ""}};
constexpr DeclaredOverload kRenderTexture_setClearDepth[] = {
    {"void setClearDepth(float value) { clearDepthValue = value; }", ""}};
constexpr DeclaredOverload kRenderTexture_setClearFlags[] = {
    {"void setClearFlags(uint32_t value) { clearFlags = value; }", ""}};
constexpr DeclaredOverload kRenderTexture_setClearStencil[] = {
    {"void setClearStencil(int32_t value) { clearStencilValue = value; }", ""}};
constexpr DeclaredOverload kRenderTexture_setKeepMatrix[] = {
    {"void setKeepMatrix(bool value) { keepMatrix = value; }", ""}};
constexpr DeclaredOverload kRenderTexture_setSprite[] = {{"void setSprite(Sprite* value);", ""}};
constexpr DeclaredOverload kRenderTexture_setVirtualViewport[] = {
    {"void setVirtualViewport(const Vec2& beginPoint, const Rect& fullRect, const Rect& fullViewport);", ""}};

const Row kRenderTextureRows[] = {
    Row{"begin", &pymirel_method<"pymirel_mirel2d_RenderTexture_begin", &RenderTexture::begin>, false,
        kRenderTexture_begin},
    Row{"beginWithClear",
        &pymirel_dispatcher<
            "pymirel_mirel2d_RenderTexture_beginWithClear",
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_beginWithClear",
                              static_cast<void (RenderTexture::*)(float, float, float, float, float)>(
                                  &RenderTexture::beginWithClear)>,
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_beginWithClear",
                              static_cast<void (RenderTexture::*)(float, float, float, float)>(
                                  &RenderTexture::beginWithClear)>,
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_beginWithClear",
                              static_cast<void (RenderTexture::*)(float, float, float, float, float, int32_t)>(
                                  &RenderTexture::beginWithClear)>>,
        false, kRenderTexture_beginWithClear},
    Row{"clear", &pymirel_method<"pymirel_mirel2d_RenderTexture_clear", &RenderTexture::clear>, false,
        kRenderTexture_clear},
    Row{"clearDepth", &pymirel_method<"pymirel_mirel2d_RenderTexture_clearDepth", &RenderTexture::clearDepth>, false,
        kRenderTexture_clearDepth},
    Row{"clearStencil", &pymirel_method<"pymirel_mirel2d_RenderTexture_clearStencil", &RenderTexture::clearStencil>,
        false, kRenderTexture_clearStencil},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_RenderTexture_create_static",
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_create_static",
                              static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t)>(&RenderTexture::create)>,
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_create_static",
                              static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t, uint32_t)>(
                                  &RenderTexture::create)>,
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_create_static",
                              static_cast<RenderTexture* (*)(int32_t, int32_t)>(&RenderTexture::create)>>,
        true, kRenderTexture_create},
    Row{"createWithITexture", &CreateTargetOverEngineTexture, true, kRenderTexture_createWithITexture},
    Row{"end", &pymirel_method<"pymirel_mirel2d_RenderTexture_end", &RenderTexture::end>, false, kRenderTexture_end},
    Row{"endToLua", &pymirel_method<"pymirel_mirel2d_RenderTexture_endToLua", &RenderTexture::endToLua>, false,
        kRenderTexture_endToLua},
    Row{"getClearColor", &pymirel_method<"pymirel_mirel2d_RenderTexture_getClearColor", &RenderTexture::getClearColor>,
        false, kRenderTexture_getClearColor},
    Row{"getClearDepth", &pymirel_method<"pymirel_mirel2d_RenderTexture_getClearDepth", &RenderTexture::getClearDepth>,
        false, kRenderTexture_getClearDepth},
    Row{"getClearFlags", &pymirel_method<"pymirel_mirel2d_RenderTexture_getClearFlags", &RenderTexture::getClearFlags>,
        false, kRenderTexture_getClearFlags},
    Row{"getClearStencil",
        &pymirel_method<"pymirel_mirel2d_RenderTexture_getClearStencil", &RenderTexture::getClearStencil>, false,
        kRenderTexture_getClearStencil},
    Row{"getSprite", &pymirel_method<"pymirel_mirel2d_RenderTexture_getSprite", &RenderTexture::getSprite>, false,
        kRenderTexture_getSprite},
    Row{"initWithWidthAndHeight",
        &pymirel_dispatcher<"pymirel_mirel2d_RenderTexture_initWithWidthAndHeight",
                            &pymirel_overload<"pymirel_mirel2d_RenderTexture_initWithWidthAndHeight",
                                              static_cast<bool (RenderTexture::*)(int32_t, int32_t, int32_t, uint32_t)>(
                                                  &RenderTexture::initWithWidthAndHeight)>,
                            &pymirel_overload<"pymirel_mirel2d_RenderTexture_initWithWidthAndHeight",
                                              static_cast<bool (RenderTexture::*)(int32_t, int32_t, int32_t)>(
                                                  &RenderTexture::initWithWidthAndHeight)>>,
        false, kRenderTexture_initWithWidthAndHeight},
    Row{"isAutoDraw", &pymirel_method<"pymirel_mirel2d_RenderTexture_isAutoDraw", &RenderTexture::isAutoDraw>, false,
        kRenderTexture_isAutoDraw},
    Row{"newImage", &pymirel_method<"pymirel_mirel2d_RenderTexture_newImage", &NewImage>, false,
        kRenderTexture_newImage},
    Row{"saveToFile",
        &pymirel_dispatcher<
            "pymirel_mirel2d_RenderTexture_saveToFile",
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_saveToFile",
                              static_cast<bool (RenderTexture::*)(const std::string&, Image::Format, bool,
                                                                  RenderTexture::SaveCallback)>(
                                  &RenderTexture::saveToFile),
                              true, nullptr>,
            &pymirel_overload<"pymirel_mirel2d_RenderTexture_saveToFile",
                              static_cast<bool (RenderTexture::*)(
                                  const std::string&, bool, RenderTexture::SaveCallback)>(&RenderTexture::saveToFile),
                              true, nullptr>>,
        false, kRenderTexture_saveToFile},
    Row{"setAutoDraw", &pymirel_method<"pymirel_mirel2d_RenderTexture_setAutoDraw", &RenderTexture::setAutoDraw>, false,
        kRenderTexture_setAutoDraw},
    Row{"setClearColor", &pymirel_method<"pymirel_mirel2d_RenderTexture_setClearColor", &RenderTexture::setClearColor>,
        false, kRenderTexture_setClearColor},
    Row{"setClearDepth", &pymirel_method<"pymirel_mirel2d_RenderTexture_setClearDepth", &RenderTexture::setClearDepth>,
        false, kRenderTexture_setClearDepth},
    Row{"setClearFlags", &pymirel_method<"pymirel_mirel2d_RenderTexture_setClearFlags", &RenderTexture::setClearFlags>,
        false, kRenderTexture_setClearFlags},
    Row{"setClearStencil",
        &pymirel_method<"pymirel_mirel2d_RenderTexture_setClearStencil", &RenderTexture::setClearStencil>, false,
        kRenderTexture_setClearStencil},
    Row{"setKeepMatrix", &pymirel_method<"pymirel_mirel2d_RenderTexture_setKeepMatrix", &RenderTexture::setKeepMatrix>,
        false, kRenderTexture_setKeepMatrix},
    Row{"setSprite", &pymirel_method<"pymirel_mirel2d_RenderTexture_setSprite", &RenderTexture::setSprite>, false,
        kRenderTexture_setSprite},
    Row{"setVirtualViewport",
        &pymirel_method<"pymirel_mirel2d_RenderTexture_setVirtualViewport", &RenderTexture::setVirtualViewport>, false,
        kRenderTexture_setVirtualViewport},
};

const CcTypeMethods kRenderTextureMethodsTable[] = {
    {"RenderTexture", kRenderTextureRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> RenderTextureMethods() { return kRenderTextureMethodsTable; }

}  // namespace zubo::pymirel
