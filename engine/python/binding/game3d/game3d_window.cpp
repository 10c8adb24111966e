#include <Python.h>

#include <memory>
#include <string>

#include "engine/client/free_type_font_manager.h"
#include "engine/client/i_client.h"
#include "engine/client/win32_window.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/game3d/game3d_dialog_callbacks.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::python::game3d {
namespace {

constexpr int32_t kDefaultStatsX = 4;
constexpr int32_t kDefaultStatsY = 10;
constexpr int32_t kWindowTypeFullscreen = 0;
constexpr int32_t kOkOnly = 0;
constexpr int32_t kOkCancel = 1;
// "错误", "确定", "取消" in UTF-8, the encoding the message box reads.
constexpr const char* kDefaultTitle = "\xe9\x94\x99\xe8\xaf\xaf";
constexpr const char* kDefaultOkText = "\xe7\xa1\xae\xe5\xae\x9a";
constexpr const char* kDefaultCancelText = "\xe5\x8f\x96\xe6\xb6\x88";

// The device start-up chooses, for a query made while no renderer is published.
utils::ZuboConfigItem<bool> g_useD3D9("render", "UseD3D9", false, utils::kUndocumentedOption);

// Null, without an error, while the client has no window.
toolkit::Win32Window* WindowOf(client::IClient* client) { return client != nullptr ? client->GetWindow() : nullptr; }

PyObject* SetWindowSize(PyObject*, PyObject* args) {
    render::RenderMode mode;
    int32_t windowType = 1;
    unsigned char vsync = 0;
    if (!PyArg_ParseTuple(args, "iiii|ib", &mode.width, &mode.height, &mode.colorDepth, &windowType, &mode.multisample,
                          &vsync)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    mode.backBufferWidth = mode.width;
    mode.backBufferHeight = mode.height;
    mode.windowed = windowType != kWindowTypeFullscreen;
    mode.verticalSync = vsync != 0;
    return PyBool_FromLong(game->SetRenderMode(mode));
}

PyObject* GetWindowSize(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    const render::RenderMode mode = game->GetRenderMode();
    return Py_BuildValue("(iiiii)", mode.width, mode.height, mode.colorDepth, mode.windowed ? 1 : 0, mode.multisample);
}

// The window on this platform never changes the screen's resolution.
PyObject* SetResolution(PyObject*, PyObject* args) {
    int32_t width = 0;
    int32_t height = 0;
    if (!PyArg_ParseTuple(args, "ii", &width, &height)) {
        return nullptr;
    }
    Py_RETURN_FALSE;
}

// The window refuses every resolution, so only the renderer's redirect target follows the request.
PyObject* SetResolutionAndRedirectScale(PyObject*, PyObject* args) {
    int32_t width = 0;
    int32_t height = 0;
    float scale = 0.0f;
    if (!PyArg_ParseTuple(args, "iif", &width, &height, &scale)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    const render::RenderMode mode = game->GetRenderMode();
    auto* renderer = Lookup<render::IRenderer>(ScriptInterface::kRenderer);
    if (renderer == nullptr) {
        Py_RETURN_FALSE;
    }
    if (width == mode.width && height == mode.height) {
        renderer->SetRedirectScale(scale, true);
    } else if (mode.width > 0) {
        renderer->SetRedirectScale(static_cast<float>(width) / static_cast<float>(mode.width) * scale, true);
    }
    Py_RETURN_FALSE;
}

PyObject* GetRenderDevice(PyObject*, PyObject*) {
    auto* renderer = Lookup<render::IRenderer>(ScriptInterface::kRenderer);
    if (renderer != nullptr) {
        return PyInt_FromLong(renderer->GetDeviceType());
    }
    return PyInt_FromLong(g_useD3D9.value ? render::IRenderer::kDeviceD3D9 : render::IRenderer::kDeviceGL);
}

PyObject* GetWindowDpi(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    toolkit::Win32Window* window = WindowOf(client);
    return Py_BuildValue("(dd)", window != nullptr ? window->DotsPerInchX() : 0.0,
                         window != nullptr ? window->DotsPerInchY() : 0.0);
}

PyObject* GetDesktopSize(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    int32_t width = 0;
    int32_t height = 0;
    client->GetDesktopSize(&width, &height);
    return Py_BuildValue("(ii)", width, height);
}

PyObject* GetDesktopWorkArea(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    winapi::RECT area{};
    client->GetDesktopWorkArea(&area);
    return Py_BuildValue("(iiii)", static_cast<int>(area.left), static_cast<int>(area.top),
                         static_cast<int>(area.right), static_cast<int>(area.bottom));
}

PyObject* SetWindowTitle(PyObject*, PyObject* args) {
    const char* title = nullptr;
    if (!PyArg_ParseTuple(args, "s", &title)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    if (WindowOf(client) != nullptr) {
        client->SetWindowTitle(title);
    }
    Py_RETURN_NONE;
}

PyObject* SetWindowIcon(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    if (toolkit::Win32Window* window = WindowOf(client)) {
        window->SetIcon(path);
    }
    Py_RETURN_NONE;
}

PyObject* SetWindowPos(PyObject*, PyObject* args) {
    int32_t x = 0;
    int32_t y = 0;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    int32_t currentX = 0;
    int32_t currentY = 0;
    client->GetWindowPos(&currentX, &currentY);
    if (WindowOf(client) != nullptr && (x != currentX || y != currentY)) {
        client->SetWindowPos(x, y);
    }
    Py_RETURN_NONE;
}

PyObject* GetWindowPos(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    int32_t x = 0;
    int32_t y = 0;
    client->GetWindowPos(&x, &y);
    return Py_BuildValue("(ii)", x, y);
}

PyObject* GetWindowHandle(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    toolkit::Win32Window* window = WindowOf(client);
    const void* handle = window != nullptr ? static_cast<const void*>(window->Handle()) : nullptr;
    return PyLong_FromUnsignedLongLong(reinterpret_cast<uintptr_t>(handle));
}

PyObject* Exit(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->Quit();
    Py_RETURN_NONE;
}

PyObject* StopWorldRender(PyObject*, PyObject* args) {
    unsigned char stop = 0;
    if (!PyArg_ParseTuple(args, "b", &stop)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->HideWorld(stop != 0);
    Py_RETURN_NONE;
}

PyObject* ShowErrorHint(PyObject*, PyObject* args) {
    unsigned char show = 0;
    if (!PyArg_ParseTuple(args, "b", &show)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->ShowLogCounts(show != 0);
    Py_RETURN_NONE;
}

PyObject* ShowStats(PyObject* args, void (game::IGame::*show)(bool, int32_t, int32_t)) {
    unsigned char visible = 0;
    int32_t x = kDefaultStatsX;
    int32_t y = kDefaultStatsY;
    if (!PyArg_ParseTuple(args, "b|ii", &visible, &x, &y)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    (game->*show)(visible != 0, x, y);
    Py_RETURN_NONE;
}

PyObject* ShowRenderInfo(PyObject*, PyObject* args) { return ShowStats(args, &game::IGame::ShowFrameStats); }

PyObject* ShowCpuMemInfo(PyObject*, PyObject* args) { return ShowStats(args, &game::IGame::ShowPerfStats); }

PyObject* ShowOcclusionInfo(PyObject*, PyObject* args) {
    unsigned char show = 0;
    if (!PyArg_ParseTuple(args, "b", &show)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->EnableOcclusionStats(show != 0);
    Py_RETURN_NONE;
}

PyObject* GetOcclusionValue(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    return game != nullptr ? PyInt_FromLong(static_cast<long>(game->GetOcclusionCount())) : nullptr;
}

PyObject* SetSysCursor(PyObject*, PyObject* args) {
    const char* file = nullptr;
    if (!PyArg_ParseTuple(args, "s", &file)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    if (toolkit::Win32Window* window = WindowOf(client)) {
        window->SetCursorFile(file);
    }
    Py_RETURN_NONE;
}

PyObject* ShowSysMouse(PyObject*, PyObject* args) {
    unsigned char show = 0;
    if (!PyArg_ParseTuple(args, "b", &show)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    client->ShowSysMouse(show != 0);
    Py_RETURN_NONE;
}

PyObject* IsKeyOn(PyObject*, PyObject* args) {
    int32_t key = 0;
    if (!PyArg_ParseTuple(args, "i", &key)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    return client != nullptr ? PyBool_FromLong(client->IsKeyOn(key)) : nullptr;
}

// The game keeps no key-state table on this platform: no key reads as down.
PyObject* GetAllKeyState(PyObject*, PyObject*) { return PyList_New(0); }

PyObject* SetClipboardText(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    client->SetClipboardText(text);
    std::string kept;
    // The clipboard's own answer tells whether the text arrived.
    return PyBool_FromLong(client->GetClipboardText(&kept) && kept == text);
}

PyObject* GetClipboardText(PyObject*, PyObject*) {
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    std::string text;
    if (!client->GetClipboardText(&text)) {
        text.clear();
    }
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyObject* SetVkType(PyObject*, PyObject* args) {
    int32_t type = 0;
    if (!PyArg_ParseTuple(args, "i", &type)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    if (toolkit::Win32Window* window = WindowOf(client)) {
        window->SetVirtualKeyboardType(type);
    }
    Py_RETURN_NONE;
}

PyObject* AddFontResource(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    toolkit::FreeTypeFontManager& fonts = toolkit::FreeTypeFontManager::Instance();
    if (!fonts.IsEnabled()) {
        fonts.SetEnabled(true);
    }
    return PyBool_FromLong(fonts.AddFontFile(path) != 0);
}

PyObject* Callable(PyObject* object) { return object != nullptr && PyObject_IsTrue(object) == 1 ? object : nullptr; }

PyObject* ShowMsgBox(PyObject*, PyObject* args) {
    const char* text = nullptr;
    const char* title = kDefaultTitle;
    PyObject* ok = nullptr;
    PyObject* cancel = nullptr;
    const char* okText = kDefaultOkText;
    const char* cancelText = kDefaultCancelText;
    if (!PyArg_ParseTuple(args, "s|sOOss", &text, &title, &ok, &cancel, &okText, &cancelText)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    toolkit::Win32Window* window = WindowOf(client);
    if (window == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the game window does not exist");
        return nullptr;
    }
    ok = Callable(ok);
    cancel = Callable(cancel);
    auto holder = std::make_shared<MyMessageBoxCallback>(ok, cancel);
    window->ShowMessageBox(text, title, cancel == nullptr ? kOkOnly : kOkCancel, holder);
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* ShowInputview(PyObject*, PyObject* args) {
    const char* text = nullptr;
    int32_t inputType = 0;
    PyObject* finish = nullptr;
    unsigned char isHint = 1;
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 0;
    int32_t height = 0;
    const char* fontName = "";
    double fontSize = 0.0;
    unsigned int fontColor = 0;
    PyObject* onChar = nullptr;
    if (!PyArg_ParseTuple(args, "siO|biiiisdIO", &text, &inputType, &finish, &isHint, &x, &y, &width, &height,
                          &fontName, &fontSize, &fontColor, &onChar)) {
        return nullptr;
    }
    client::IClient* client = RequireClient();
    if (client == nullptr) {
        return nullptr;
    }
    toolkit::Win32Window* window = WindowOf(client);
    // Without a window no dialog can open: that is told, not hidden behind True.
    if (window == nullptr) {
        Py_RETURN_FALSE;
    }
    auto holder = std::make_shared<MyInputFinishCallback>(finish);
    return PyBool_FromLong(window->OpenInputBox(text, 0, inputType, holder, isHint != 0));
}

PyMethodDef kWindowFunctions[] = {
    {"set_window_size", SetWindowSize, METH_VARARGS, nullptr},
    {"get_window_size", GetWindowSize, METH_NOARGS, nullptr},
    {"set_resolution", SetResolution, METH_VARARGS, nullptr},
    {"set_resolution_and_redirect_scale", SetResolutionAndRedirectScale, METH_VARARGS, nullptr},
    {"get_window_dpi", GetWindowDpi, METH_NOARGS, nullptr},
    {"get_desktop_size", GetDesktopSize, METH_NOARGS, nullptr},
    {"get_desktop_work_area", GetDesktopWorkArea, METH_NOARGS, nullptr},
    {"set_window_title", SetWindowTitle, METH_VARARGS, nullptr},
    {"set_window_icon", SetWindowIcon, METH_VARARGS, nullptr},
    {"set_window_pos", SetWindowPos, METH_VARARGS, nullptr},
    {"get_window_pos", GetWindowPos, METH_NOARGS, nullptr},
    {"get_window_handle", GetWindowHandle, METH_NOARGS, nullptr},
    {"exit", Exit, METH_NOARGS, nullptr},
    {"stop_world_render", StopWorldRender, METH_VARARGS, nullptr},
    {"show_error_hint", ShowErrorHint, METH_VARARGS, nullptr},
    {"show_render_info", ShowRenderInfo, METH_VARARGS, nullptr},
    {"show_cpu_mem_info", ShowCpuMemInfo, METH_VARARGS, nullptr},
    {"show_occlusion_info", ShowOcclusionInfo, METH_VARARGS, nullptr},
    {"get_occlusion_value", GetOcclusionValue, METH_NOARGS, nullptr},
    {"get_render_device", GetRenderDevice, METH_NOARGS, nullptr},
    {"set_sys_cursor", SetSysCursor, METH_VARARGS, nullptr},
    {"show_sys_mouse", ShowSysMouse, METH_VARARGS, nullptr},
    {"is_key_on", IsKeyOn, METH_VARARGS, nullptr},
    {"get_all_key_state", GetAllKeyState, METH_NOARGS, nullptr},
    {"set_clipboard_text", SetClipboardText, METH_VARARGS, nullptr},
    {"get_clipboard_text", GetClipboardText, METH_NOARGS, nullptr},
    {"set_vk_type", SetVkType, METH_VARARGS, nullptr},
    {"add_font_resource", AddFontResource, METH_VARARGS, nullptr},
    {"show_msg_box", ShowMsgBox, METH_VARARGS, nullptr},
    {"show_inputview", ShowInputview, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* WindowFunctions() { return kWindowFunctions; }

}  // namespace zubo::python::game3d
