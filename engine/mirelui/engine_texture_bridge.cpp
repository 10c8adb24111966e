/*
 * Wraps the device texture behind a Python render.texture in a new UI texture. A chain of checks
 * runs first, each setting a TypeError before it returns null, so a caller can pass the null
 * straight on as a raised exception.
 */
#include "engine/mirelui/engine_texture_bridge.h"

#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/python/binding/script_texture.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_kinds.h"

namespace zubo::mirelui {

mirel2d::Texture2D* TextureOfScriptTexture(PyObject* object, pymirel::EngineTextureUse use) {
    // Must come before GetScriptTexture, which is given only objects of the checked type.
    if (!python::render_texture_Check(object)) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    render::ITexture* texture = python::GetScriptTexture(object);
    if (texture == nullptr || texture->GetTextureType() != render::kTextureTypeNormal) {
        PyErr_SetString(PyExc_TypeError, "try to init mirel rt with non-normal texture!");
        return nullptr;
    }
    auto* normal = dynamic_cast<render::TextureNormal*>(texture);
    if (normal == nullptr) {
        PyErr_SetString(PyExc_TypeError, "convert to texture normal failed!");
        return nullptr;
    }
    // Only a render target is held to usage 0 or 1; for other uses the usage is not looked at.
    if (use == pymirel::EngineTextureUse::kRenderTarget && normal->GetUsage() != 0 && normal->GetUsage() != 1) {
        PyErr_SetString(PyExc_TypeError, "texture usage error!");
        return nullptr;
    }
    // Without the UI renderer over the engine device there is no device texture to share.
    auto* renderer = dynamic_cast<ZuboMirelRenderer*>(mirel2d::hal::getRenderer());
    // The cast also gives null when there is no renderer at all, so both cases end here.
    if (renderer == nullptr) {
        PyErr_SetString(PyExc_TypeError, "convert to texture normal failed!");
        return nullptr;
    }
    auto* result = new mirel2d::Texture2D();
    // The new object's reference goes to the autorelease pool, so a caller that keeps the texture
    // must retain it.
    result->autorelease();
    result->initWithHalTexture(renderer->shareDeviceTexture(normal->GetDeviceTexture()));
    return result;
}

}  // namespace zubo::mirelui
