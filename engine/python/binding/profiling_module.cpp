#include "engine/python/binding/profiling_module.h"

#include <Python.h>

#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/game/async_event.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/process_census.h"
#include "engine/python/game_link.h"
#include "engine/python/py_callback.h"
#include "engine/python/python.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_mem_profiler.h"
#include "engine/utils/i_perf_system.h"
#include "engine/utils/log_front.h"
#include "engine/utils/memory_usage_entry.h"
#include "engine/utils/object_tracker.h"
#include "engine/utils/system_info.h"
#include "engine/world/interface/i_world.h"

namespace zubo::python {
namespace {

game::IGame* Game() { return static_cast<game::IGame*>(GetScriptInterface(ScriptInterface::kGame)); }

template <typename T>
T* Interface(ScriptInterface which) {
    return static_cast<T*>(GetScriptInterface(which));
}

// One item per entry, each made by build; null with the error when one cannot be made.
template <typename Entries, typename Build>
PyObject* TupleOf(const Entries& entries, Build build) {
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(entries.size()));
    for (size_t i = 0; tuple != nullptr && i < entries.size(); ++i) {
        PyObject* item = build(entries[i]);
        if (item == nullptr) {
            Py_CLEAR(tuple);
            break;
        }
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), item);
    }
    return tuple;
}

// A getter of the game's figures: the game's answer, or zero without a game.
template <typename Result, Result (game::IGame::*Getter)()>
PyObject* GameFigure(PyObject*, PyObject*) {
    game::IGame* game = Game();
    const Result value = game != nullptr ? (game->*Getter)() : Result{};
    if constexpr (std::is_floating_point_v<Result>) {
        return PyFloat_FromDouble(value);
    } else {
        return PyInt_FromLong(static_cast<long>(value));
    }
}

PyObject* Enable(PyObject*, PyObject* args) {
    int what = 0;
    char on = 0;
    if (!PyArg_ParseTuple(args, "ib", &what, &on)) {
        return nullptr;
    }
    Py_RETURN_FALSE;
}

// The graph switches of other builds: their arguments are checked and nothing is drawn here.
template <const char* Format>
PyObject* NoGraph(PyObject*, PyObject* args) {
    int values[4] = {};
    char flag = 0;
    int parsed = 0;
    if constexpr (Format[0] == 'b') {
        parsed = PyArg_ParseTuple(args, Format, &flag);
    } else if constexpr (Format[1] == 'b') {
        parsed = PyArg_ParseTuple(args, Format, &values[0], &flag);
    } else {
        parsed = PyArg_ParseTuple(args, Format, &values[0], &values[1], &values[2], &values[3]);
    }
    if (!parsed) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

constexpr char kFlag[] = "b";
constexpr char kIntFlag[] = "ib";
constexpr char kArea[] = "iiii";
constexpr char kScale[] = "ii";

PyObject* Cpu(PyObject*, PyObject* args) {
    const char* scope = nullptr;
    if (!PyArg_ParseTuple(args, "s", &scope)) {
        return nullptr;
    }
    // The program has no processor-profiler service.
    Py_RETURN_NONE;
}

PyObject* ShowRenderInfo(PyObject*, PyObject* args) {
    char show = 0;
    int x = 4;
    int y = 10;
    if (!PyArg_ParseTuple(args, "b|ii", &show, &x, &y)) {
        return nullptr;
    }
    if (game::IGame* game = Game()) {
        game->ShowFrameStats(show != 0, x, y);
    }
    Py_RETURN_NONE;
}

PyObject* ShowOcclusionInfo(PyObject*, PyObject* args) {
    char show = 0;
    if (!PyArg_ParseTuple(args, "b", &show)) {
        return nullptr;
    }
    if (game::IGame* game = Game()) {
        game->EnableOcclusionStats(show != 0);
    }
    Py_RETURN_NONE;
}

PyObject* GetPixNum(PyObject*, PyObject*) { return PyInt_FromLong(0); }

template <bool on>
PyObject* SkillSfxProfile(PyObject*, PyObject*) {
    if (game::IGame* game = Game()) {
        game->SetSkillSfxProfile(on);
    }
    Py_RETURN_NONE;
}

PyObject* GetCpuCount(PyObject*, PyObject*) {
    return PyInt_FromLong(static_cast<long>(common::SystemInfo::Instance().processorCount));
}

PyObject* GetCpuName(PyObject*, PyObject* args) {
    int ignored = 0;
    if (!PyArg_ParseTuple(args, "i", &ignored)) {
        return nullptr;
    }
    return PyString_FromString(common::SystemInfo::Instance().cpuName.c_str());
}

PyObject* GetCpuMhz(PyObject*, PyObject* args) {
    int ignored = 0;
    if (!PyArg_ParseTuple(args, "i", &ignored)) {
        return nullptr;
    }
    return PyInt_FromLong(static_cast<long>(common::SystemInfo::Instance().cpuMHz));
}

PyObject* GetProcessMemUsed(PyObject*, PyObject*) {
    return PyLong_FromUnsignedLongLong(common::GetProcessWorkingSet());
}

PyObject* GetTextureMemUsed(PyObject*, PyObject*) {
    auto* renderer = Interface<render::IRenderer>(ScriptInterface::kRenderer);
    return PyLong_FromUnsignedLongLong(renderer != nullptr ? renderer->GetTextureMemoryUsed() : 0);
}

PyObject* GetTotalMemory(PyObject*, PyObject*) {
    return PyLong_FromUnsignedLongLong(common::GetTotalPhysicalMemoryMiB());
}

PyObject* GetRenderMemoryInfo(PyObject*, PyObject*) {
    std::vector<utils::MemoryUsageEntry> entries;
    if (auto* renderer = Interface<render::IRenderer>(ScriptInterface::kRenderer)) {
        renderer->GetMemoryInfo(entries);
    }
    if (auto* world = Interface<world::IWorld>(ScriptInterface::kWorld)) {
        world->GetMemoryInfo(entries);
    }
    return TupleOf(entries, [](const utils::MemoryUsageEntry& entry) {
        return Py_BuildValue("(sL)", entry.name.c_str(), static_cast<long long>(entry.size));
    });
}

PyObject* GetTimerData(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    auto* perf = Interface<utils::IPerfSystem>(ScriptInterface::kPerfSystem);
    utils::IPerfTimer* timer = perf != nullptr ? perf->FindTimer(name) : nullptr;
    if (timer == nullptr) {
        common::LogError("Invalid timer name: %s", name);
        return PyFloat_FromDouble(0.0);
    }
    const utils::PerfValue data = timer->GetLast();
    return PyFloat_FromDouble(data.value - data.count);
}

PyObject* GetCounterData(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    auto* perf = Interface<utils::IPerfSystem>(ScriptInterface::kPerfSystem);
    utils::IPerfCounter* counter = perf != nullptr ? perf->FindCounter(name) : nullptr;
    if (counter == nullptr) {
        common::LogError("Invalid counter name: %s", name);
        return PyFloat_FromDouble(0.0);
    }
    return PyFloat_FromDouble(counter->GetLast().value);
}

PyObject* SetTimerGraphCurves(PyObject*, PyObject* args) {
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(args); ++i) {
        PyObject* curve = PyTuple_GET_ITEM(args, i);
        if (!PyInt_Check(curve) && !PyLong_Check(curve)) {
            PyErr_Format(PyExc_TypeError, "Invalid curve type: #%d", static_cast<int>(i));
            return nullptr;
        }
    }
    Py_RETURN_NONE;
}

PyObject* GetVideoCardName(PyObject*, PyObject*) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    return PyString_FromString(device != nullptr ? device->GetAdapter(0).description.c_str() : "");
}

// Hands the census to the script's callable as a tuple of (image path, digest) pairs.
class PyGetAllProcessInfoCallBack {
public:
    static constexpr bool kIsScript = true;

    explicit PyGetAllProcessInfoCallBack(PyObject* callable) : callback(callable, nullptr, nullptr) {}

    void operator()(GetAllProcessInfoData* census) const {
        PyObject* tuple = TupleOf(census->GetImages(), [](const GetAllProcessInfoData::Image& image) {
            return Py_BuildValue("(ss)", image.first.c_str(), image.second.c_str());
        });
        PyObject* arguments = tuple != nullptr ? Py_BuildValue("(N)", tuple) : nullptr;
        if (arguments == nullptr) {
            Python::Instance().PrintError();
            PyErr_Clear();
            return;
        }
        PyCallback(callback.GetCallable(), arguments, nullptr).Call();
        Py_DECREF(arguments);
    }

private:
    PyCallback callback;
};

PyObject* GetAllProcessInfo(PyObject*, PyObject* args) {
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "O", &callback)) {
        return nullptr;
    }
    IGameLink* game = GetGameLink();
    if (game == nullptr) {
        Py_RETURN_NONE;
    }
    auto* census = new GetAllProcessInfoData();
    game->PostEvent(new common::AsyncEventForRefTask<PyGetAllProcessInfoCallBack, GetAllProcessInfoData>(
        census, PyGetAllProcessInfoCallBack(callback), false));
    census->Start();
    census->Release();
    Py_RETURN_NONE;
}

PyObject* GetDeviceInfo(PyObject*, PyObject*) {
    int32_t width = 0;
    int32_t height = 0;
    if (game::IGame* game = Game()) {
        game->GetWindowClientSize(&width, &height);
    }
    return Py_BuildValue("(ssssii)", "", "", "", "windows", width, height);
}

PyObject* GetDeviceModel(PyObject*, PyObject*) { return PyString_FromString(common::GetDeviceModel()); }

PyObject* FindByType(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    const auto found = utils::ObjectTracker::Instance().FindByType(name);
    return TupleOf(found, [](const auto& record) {
        return Py_BuildValue("(ls)", static_cast<long>(record.first), record.second.c_str());
    });
}

PyObject* GetTypeCounts(PyObject*, PyObject*) {
    const auto counts = utils::ObjectTracker::Instance().CountByType();
    return TupleOf(counts, [](const auto& count) { return Py_BuildValue("(si)", count.first.c_str(), count.second); });
}

template <void (utils::IMemProfiler::*Operation)(const char*)>
PyObject* MemProfilerCall(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    if (auto* profiler = Interface<utils::IMemProfiler>(ScriptInterface::kMemProfiler)) {
        (profiler->*Operation)(name);
    }
    Py_RETURN_NONE;
}

using game::IGame;

PyMethodDef g_profilingFunctions[] = {
    {"enable", Enable, METH_VARARGS, nullptr},
    {"profiler", NoGraph<kFlag>, METH_VARARGS, nullptr},
    {"cpu", Cpu, METH_VARARGS, nullptr},
    {"show_render_info", ShowRenderInfo, METH_VARARGS, nullptr},
    {"show_occlusion_info", ShowOcclusionInfo, METH_VARARGS, nullptr},
    {"get_occlusion_value", GameFigure<uint32_t, &IGame::GetOcclusionCount>, METH_NOARGS, nullptr},
    {"get_logic_rate", GameFigure<float, &IGame::GetLogicFps>, METH_NOARGS, nullptr},
    {"get_render_rate", GameFigure<float, &IGame::GetRenderFps>, METH_NOARGS, nullptr},
    {"get_render_frame_time", GameFigure<float, &IGame::GetRenderFrameTime>, METH_NOARGS, nullptr},
    {"get_dp_num", GameFigure<int32_t, &IGame::GetDrawCalls>, METH_NOARGS, nullptr},
    {"get_ideal_dp_num", GameFigure<int32_t, &IGame::GetIdealDrawCalls>, METH_NOARGS, nullptr},
    {"get_prim_num", GameFigure<int32_t, &IGame::GetPrimitives>, METH_NOARGS, nullptr},
    {"get_pix_num", GetPixNum, METH_NOARGS, nullptr},
    {"get_frame_time", GameFigure<float, &IGame::GetFrameTime>, METH_NOARGS, nullptr},
    {"get_sfx_trigger_num", GameFigure<int32_t, &IGame::GetSfxTriggerCount>, METH_NOARGS, nullptr},
    {"begin_skill_sfx_profile", SkillSfxProfile<true>, METH_NOARGS, nullptr},
    {"end_skill_sfx_profile", SkillSfxProfile<false>, METH_NOARGS, nullptr},
    {"get_model_dp_num", GameFigure<int32_t, &IGame::GetModelDrawCalls>, METH_NOARGS, nullptr},
    {"get_model_prim_num", GameFigure<int32_t, &IGame::GetModelPrimitives>, METH_NOARGS, nullptr},
    {"get_fx_dp_num", GameFigure<int32_t, &IGame::GetFxDrawCalls>, METH_NOARGS, nullptr},
    {"get_cpu_count", GetCpuCount, METH_NOARGS, nullptr},
    {"get_cpu_name", GetCpuName, METH_VARARGS, nullptr},
    {"get_cpu_mhz", GetCpuMhz, METH_VARARGS, nullptr},
    {"get_process_mem_used", GetProcessMemUsed, METH_NOARGS, nullptr},
    {"get_texture_mem_used", GetTextureMemUsed, METH_NOARGS, nullptr},
    {"get_total_memory", GetTotalMemory, METH_NOARGS, nullptr},
    {"get_render_memory_info", GetRenderMemoryInfo, METH_NOARGS, nullptr},
    {"get_timer_data", GetTimerData, METH_VARARGS, nullptr},
    {"get_counter_data", GetCounterData, METH_VARARGS, nullptr},
    {"activate_timer_graph", NoGraph<kFlag>, METH_VARARGS, nullptr},
    {"set_timer_graph_area", NoGraph<kArea>, METH_VARARGS, nullptr},
    {"set_timer_graph_curves", SetTimerGraphCurves, METH_VARARGS, nullptr},
    {"set_timer_graph_scale", NoGraph<kScale>, METH_VARARGS, nullptr},
    {"activate_counter_graph", NoGraph<kIntFlag>, METH_VARARGS, nullptr},
    {"get_video_card_name", GetVideoCardName, METH_NOARGS, nullptr},
    {"get_all_process_info", GetAllProcessInfo, METH_VARARGS, nullptr},
    {"get_device_info", GetDeviceInfo, METH_NOARGS, nullptr},
    {"get_device_model", GetDeviceModel, METH_NOARGS, nullptr},
    {"find_by_type", FindByType, METH_VARARGS, nullptr},
    {"get_type_counts", GetTypeCounts, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef g_memProfilerFunctions[] = {
    {"start", MemProfilerCall<&utils::IMemProfiler::Start>, METH_VARARGS, nullptr},
    {"dump", MemProfilerCall<&utils::IMemProfiler::Dump>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Objects of the type come only from a processor-profiler service, which this program lacks.
PyObject* RefuseCpuProfiler(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_RuntimeError, "cpu_profiler objects are made by profiling.cpu");
    return nullptr;
}

PyTypeObject g_cpuProfilerType;

[[maybe_unused]] const bool g_profilingInTable = RegisterScriptModule("profiling", InitProfilingModule);

}  // namespace

void InitProfilingModule() {
    PyObject* module =
        Py_InitModule4("profiling", g_profilingFunctions, "Module profiling.", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    PyObject* memProfiler = Py_InitModule4("profiling.mem_profiler", g_memProfilerFunctions,
                                           "Module profiling.mem_profiler.", nullptr, PYTHON_API_VERSION);
    if (memProfiler == nullptr) {
        return;
    }
    Py_INCREF(memProfiler);
    if (PyModule_AddObject(module, "mem_profiler", memProfiler) < 0) {
        return;
    }
    if (g_cpuProfilerType.tp_name == nullptr) {
        InitTypeObject(g_cpuProfilerType, "profiling.cpu_profiler", sizeof(PyObject));
        g_cpuProfilerType.tp_new = RefuseCpuProfiler;
    }
    if (PyType_Ready(&g_cpuProfilerType) < 0) {
        return;
    }
    Py_INCREF(&g_cpuProfilerType);
    PyModule_AddObject(module, "cpu_profiler", reinterpret_cast<PyObject*>(&g_cpuProfilerType));
}

}  // namespace zubo::python
