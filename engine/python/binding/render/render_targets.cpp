// Render targets: registering textures and back-buffer regions as numbered targets, switching the
// current target, reading pixels back, and the clear, viewport and capture settings.
#include <Python.h>

#include <cstdint>
#include <memory>

#include "engine/device/i_d3d_device.h"
#include "engine/device/zubo_device.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/script_interfaces.h"
#include "engine/render/i_render_target.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::python::render_module {
namespace {

constexpr char kTextureRequired[] = "a texture is required!";
constexpr char kCreateFailed[] = "create render target error!";

// A depth format code of 0 asks for D24S8.
uint64_t DepthFormatOf(unsigned code) {
    // Only 0 is special; other codes go through the same lookup as colour formats, so the depth
    // format can be left at its default in create_render_target.
    return code == 0 ? image::PixelFormat::D24S8.value : image::FindPixelFormatEntry(code).value;
}

// Ids beyond a byte name no target (they must not wrap onto one that exists).
bool ToTargetId(int id, uint8_t* out) {
    // Without the test the cast would turn 256 into 0 and -1 into 255, which scripts know as
    // CURRENT_RT_ID and BACKBUFFER_ID. On false, out is left unwritten.
    if (id < 0 || id > UINT8_MAX) {
        return false;
    }
    *out = static_cast<uint8_t>(id);
    return true;
}

// Does nothing when the renderer has no target under the id, so the callers need no test of their
// own.
void SetClearColor(render::IRenderer* renderer, uint8_t id, uint32_t color) {
    if (render::IRenderTarget* target = renderer->GetRenderTarget(id)) {
        target->SetClearColor(color);
    }
}

// Registers a texture as a render target and returns its id. The second argument may be another
// texture or None, and the clear colour is set in a second step once the id is known.
PyObject* CreateRenderTarget(PyObject*, PyObject* args) {
    PyObject* destination = nullptr;
    PyObject* target = Py_None;
    unsigned int depthFormat = 0;
    int cubeFace = 0;
    unsigned int color = 0;
    // Arguments after the bar keep the values above when left out: no second texture, depth code
    // 0, which DepthFormatOf reads as D24S8, face 0 and colour 0.
    if (!PyArg_ParseTuple(args, "O|OIiI", &destination, &target, &depthFormat, &cubeFace, &color)) {
        return nullptr;
    }
    // Both objects are checked before GetScriptTexture is called on them, and None is let through
    // for the second only.
    if (!render_texture_Check(destination) || (target != Py_None && !render_texture_Check(target))) {
        PyErr_SetString(PyExc_ValueError, kTextureRequired);
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    const uint8_t id = renderer->RegisterRenderTarget(GetScriptTexture(destination),
                                                      target == Py_None ? nullptr : GetScriptTexture(target),
                                                      DepthFormatOf(depthFormat), static_cast<uint32_t>(cubeFace));
    // Id 0 means that registering failed, so a successful call never returns it.
    if (id == 0) {
        PyErr_SetString(PyExc_ValueError, kCreateFailed);
        return nullptr;
    }
    SetClearColor(renderer, id, color);
    return PyInt_FromLong(id);
}

// Like CreateRenderTarget, but the size, colour format and multisample value come from the script
// and are required. A depth code of 0 still means D24S8, while a colour format code of 0 goes to
// the lookup like other codes.
PyObject* CreateRenderTargetSurface(PyObject*, PyObject* args) {
    PyObject* destination = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int format = 0;
    unsigned int depthFormat = 0;
    unsigned int multisample = 0;
    int cubeFace = 0;
    unsigned int color = 0;
    if (!PyArg_ParseTuple(args, "OIIIII|iI", &destination, &width, &height, &format, &depthFormat, &multisample,
                          &cubeFace, &color)) {
        return nullptr;
    }
    if (!render_texture_Check(destination)) {
        PyErr_SetString(PyExc_ValueError, kTextureRequired);
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    const uint8_t id = renderer->RegisterRenderTargetSurface(
        GetScriptTexture(destination), width, height, image::FindPixelFormatEntry(format).value,
        DepthFormatOf(depthFormat), multisample, static_cast<uint32_t>(cubeFace));
    if (id == 0) {
        PyErr_SetString(PyExc_ValueError, "register render target error!");
        return nullptr;
    }
    SetClearColor(renderer, id, color);
    return PyInt_FromLong(id);
}

// Takes a target id without any texture, then turns it into a rectangle of the back buffer through
// its viewport.
PyObject* CreateBackBufferViewport(PyObject*, PyObject* args) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (!PyArg_ParseTuple(args, "iiii", &x, &y, &width, &height)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    const uint8_t id = renderer->RegisterRenderTarget(nullptr, nullptr, DepthFormatOf(0), 0);
    if (id == 0) {
        PyErr_SetString(PyExc_ValueError, kCreateFailed);
        return nullptr;
    }
    if (render::IRenderTarget* target = renderer->GetRenderTarget(id)) {
        target->SetBackBufferViewport(true);
        target->SetViewport(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height), 0.0f, 1.0f);
    }
    return PyInt_FromLong(id);
}

PyObject* ReleaseRenderTarget(PyObject*, PyObject* args) {
    int given = 0;
    if (!PyArg_ParseTuple(args, "i", &given)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    uint8_t id = 0;
    // An id outside 0 to 255 is passed over and the script gets None, whereas SetRenderTarget
    // raises ValueError for the same id.
    if (ToTargetId(given, &id)) {
        renderer->UnregisterRenderTarget(id);
    }
    Py_RETURN_NONE;
}

// The target is read back and the surface dropped: scripts get nothing from it.
PyObject* GetRenderTargetData(PyObject*, PyObject* args) {
    int given = 0;
    if (!PyArg_ParseTuple(args, "i", &given)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    uint8_t id = 0;
    if (ToTargetId(given, &id)) {
        std::shared_ptr<image::Surface> surface;
        renderer->ReadRenderTargetData(surface, id, image::PixelFormat::A8R8G8B8.value);
    }
    Py_RETURN_NONE;
}

// An id no target can have reads as 0.
PyObject* GetRenderTargetPixel(PyObject*, PyObject* args) {
    int given = 0;
    int x = 0;
    int y = 0;
    if (!PyArg_ParseTuple(args, "iii", &given, &x, &y)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    uint8_t id = 0;
    const uint32_t color = ToTargetId(given, &id) ? renderer->ReadRenderTargetPixel(id, x, y) : 0;
    // The sign depends on the platform: 0xFF000000 becomes -16777216 where long has 32 bits and
    // 4278190080 where it has 64, so a script that compares colours has to allow for both.
    return PyInt_FromLong(static_cast<long>(color));
}

PyObject* SetRenderTarget(PyObject*, PyObject* args) {
    int given = 0;
    if (!PyArg_ParseTuple(args, "i", &given)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    uint8_t id = 0;
    // The conversion runs first, so the renderer only sees ids in range; a bad id and a refusal by
    // the renderer raise the same error.
    if (!ToTargetId(given, &id) || !renderer->SetCurrentRenderTarget(id)) {
        PyErr_SetString(PyExc_ValueError, "set render target error!");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* SetRenderTargetNeedPostProcess(PyObject*, PyObject* args) {
    int given = 0;
    PyObject* enable = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &given, &enable)) {
        return nullptr;
    }
    // Compares with the two bool objects themselves, so 1, 0 and None are refused though Python
    // treats them as true or false. This happens before the renderer lookup, so the ValueError
    // comes first.
    if (enable != Py_True && enable != Py_False) {
        PyErr_SetString(PyExc_ValueError, "param enable must be True or False!");
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    uint8_t id = 0;
    // An id out of range and an id without a target both end as null and share the error below.
    render::IRenderTarget* target = ToTargetId(given, &id) ? renderer->GetRenderTarget(id) : nullptr;
    if (target == nullptr) {
        PyErr_SetString(PyExc_ValueError, "RenderTarget not exist!");
        return nullptr;
    }
    target->SetNeedPostProcess(enable == Py_True);
    Py_RETURN_NONE;
}

// The mode is accepted and the screen left alone: the renderer clears its targets itself.
PyObject* ClearScreen(PyObject*, PyObject* args) {
    // The default equals CLEAR_ALL, which is 1 + 2 + 4, the three other clear modes together.
    // Parsing still matters: a string argument raises TypeError.
    int mode = 7;
    if (!PyArg_ParseTuple(args, "|i", &mode)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* GetViewportSize(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    int32_t width = 0;
    int32_t height = 0;
    // Both start at 0, so the script reads (0, 0) if the renderer writes nothing.
    renderer->GetViewportSize(&width, &height);
    return Py_BuildValue("(ii)", width, height);
}

PyObject* SetBackgroundColor(PyObject*, PyObject* args) {
    unsigned int color = 0;
    if (!PyArg_ParseTuple(args, "I", &color)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->SetBackgroundColor(color);
    Py_RETURN_NONE;
}

PyObject* InvalidateFbo(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    // This goes to the device and not to the renderer, so it doesn't depend on a renderer being
    // published and fails on its own when the device interface is missing.
    auto* owner = RequireScriptInterface<device::ID3DDevice>(ScriptInterface::kD3DDevice);
    if (owner == nullptr) {
        return nullptr;
    }
    // The interface may exist without a device behind it; then there is nothing to invalidate and
    // the call still returns None.
    if (device::ZuboDevice* device = owner->GetDevice()) {
        device->InvalidateFBO();
    }
    Py_RETURN_NONE;
}

PyObject* SetCapture(PyObject*, PyObject* args) {
    int start = 0;
    int interval = 0;
    int count = 0;
    if (!PyArg_ParseTuple(args, "iii", &start, &interval, &count)) {
        return nullptr;
    }
    // Capture belongs to the game interface, so this function needs no renderer. The three numbers
    // are passed on as given.
    auto* game = RequireScriptInterface<game::IGame>(ScriptInterface::kGame);
    if (game == nullptr) {
        return nullptr;
    }
    game->SetCapture(start, interval, count);
    Py_RETURN_NONE;
}

// set_rt_mem_auto_clear only forwards one flag, so it uses the shared PassFlag template and has no
// wrapper above. The last entry's null name is what stops FunctionTable when it copies this table.
PyMethodDef kRenderTargetFunctions[] = {
    {"create_render_target", CreateRenderTarget, METH_VARARGS, nullptr},
    {"create_render_target_surface", CreateRenderTargetSurface, METH_VARARGS, nullptr},
    {"create_back_buffer_viewport", CreateBackBufferViewport, METH_VARARGS, nullptr},
    {"release_render_target", ReleaseRenderTarget, METH_VARARGS, nullptr},
    {"get_render_target_data", GetRenderTargetData, METH_VARARGS, nullptr},
    {"get_render_target_pixel", GetRenderTargetPixel, METH_VARARGS, nullptr},
    {"set_render_target", SetRenderTarget, METH_VARARGS, nullptr},
    {"set_render_target_need_post_process", SetRenderTargetNeedPostProcess, METH_VARARGS, nullptr},
    {"clear_screen", ClearScreen, METH_VARARGS, nullptr},
    {"get_viewport_size", GetViewportSize, METH_VARARGS, nullptr},
    {"set_background_color", SetBackgroundColor, METH_VARARGS, nullptr},
    {"set_rt_mem_auto_clear", PassFlag<&render::IRenderer::SetRtMemAutoClear>, METH_VARARGS, nullptr},
    {"invalidate_fbo", InvalidateFbo, METH_VARARGS, nullptr},
    {"set_capture", SetCapture, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* RenderTargetFunctions() { return kRenderTargetFunctions; }

}  // namespace zubo::python::render_module
