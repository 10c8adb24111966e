// The script module "_pymirel_test": it makes `cc` (under itself as parent) and hands scripts
// toolkit objects and wrapper functions of every parameter and result rule, the callback kinds and
// a probe node type with instance rows, so the binding runtime is seen from Python before the
// family rows exist. Joins the interpreter's built-in modules before it starts.
#include <Python.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_catmull_rom.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_frame.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_node.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/protected_node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/platform/user_default.h"
#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/ccext/ccext_module.h"
#include "engine/pymirel/cc/cc_loader_callback.h"
#include "engine/pymirel/cc/cc_loader_module.h"
#include "engine/pymirel/ccs/ccs_module.h"
#include "engine/pymirel/ccui/ccui_module.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"
#include "engine/pymirel/pymirel_types.h"
#include "engine/pymirel/python_engine.h"
#include "engine/pymirel/sp/sp_module.h"
#include "engine/mirelui/engine_texture_bridge.h"
#include "engine/pymirel/cc/cc_engine_textures.h"
#include "engine/device/device_texture.h"
#include "engine/python/binding/script_texture.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/python/bind/module.h"
#include "platform/win32/win32_message_box.h"
#include "tests/support/dialog_player/dialog_player.h"

namespace zubo::pymirel {

// The test module's own callables go through unconverted.
template <>
struct ArgumentOf<PyObject*> {
    using Stored = PyObject*;
    static const char* Text() { return "PyObject*"; }
    static bool From(PyObject* object, PyObject*& out) {
        out = object;
        return true;
    }
};

}  // namespace zubo::pymirel

namespace zubo::pymirel::testing {

// A node kind of the tests' own, bound below as `_pymirel_test.Probe`.
class ProbeNode final : public mirel2d::Node {
public:
    static ProbeNode* create() {
        auto* node = new ProbeNode();
        node->autorelease();
        return node;
    }
    std::string pick(int32_t value) { return "int " + std::to_string(value); }
    std::string pickText(const std::string& text) { return "text " + text; }
    std::string pickNode(mirel2d::Node* node, int32_t times) {
        return "node " + std::to_string(node->getTag()) + " " + std::to_string(times);
    }
};

// A node kind no module registers.
class UnregisteredNode final : public mirel2d::Node {};

// A counted class no module binds at all.
class UnboundObject final : public mirel2d::Ref {};

namespace {

using python::bind::DeclaredOverload;

mirel2d::Node* NewNode() { return mirel2d::Node::create(); }
mirel2d::Node* NewScene() { return mirel2d::Scene::create(); }
mirel2d::Node* NewProbe() { return ProbeNode::create(); }
mirel2d::Node* NewUnregistered() {
    auto* node = new UnregisteredNode();
    node->autorelease();
    return node;
}
mirel2d::Ref* AsRef(mirel2d::Node* node) { return node; }
UnboundObject* NewUnbound() {
    auto* object = new UnboundObject();
    object->autorelease();
    return object;
}
mirel2d::Scene* AsScene(mirel2d::Scene* scene) { return scene; }
mirel2d::FileUtils* Files() { return mirel2d::FileUtils::getInstance(); }
mirel2d::UserDefault* UserDefaults() { return mirel2d::UserDefault::getInstance(); }
// An action that runs for the whole suite, not paused, through the director's action manager.
void RunLongAction(mirel2d::Node* node) {
    mirel2d::Director::getInstance()->getActionManager()->addAction(mirel2d::DelayTime::create(1000.0f), node, false);
}
void ToolkitLog(int32_t level, const std::string& text) { mirel2d::logWithLevel(level, "%s", text.c_str()); }

// A loader thread logging at level 40 until it is stopped; stopping joins it with the
// interpreter's lock let go, since the thread's script sink takes that lock.
std::thread g_logger;
std::atomic<bool> g_loggerStop{false};
std::atomic<int32_t> g_loggerSent{0};
void StartLogThread() {
    g_loggerStop = false;
    g_loggerSent = 0;
    g_logger = std::thread([] {
        while (!g_loggerStop.load()) {
            mirel2d::logWithLevel(40, "loader line %d", g_loggerSent.fetch_add(1));
        }
    });
}
int32_t StopLogThread() {
    g_loggerStop = true;
    PyThreadState* saved = PyEval_SaveThread();
    g_logger.join();
    PyEval_RestoreThread(saved);
    return g_loggerSent.load();
}
mirel2d::MergedSpriteFrameMgr* MergedFrames() { return mirel2d::MergedSpriteFrameMgr::getInstance(); }
void Retain(mirel2d::Ref* object) { object->retain(); }
void Release(mirel2d::Ref* object) { object->release(); }
uint32_t Count(mirel2d::Ref* object) { return object->getReferenceCount(); }
void Drain() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
// The bytes the program holds on the heap now, for checks that a loop leaves memory flat (the leak
// checker passes over whatever the interpreter's calls allocate).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator statistics (their runtime's interface; Debian ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
uint32_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<uint32_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<uint32_t>(mallinfo2().uordblks);
#endif
}
// A new autoreleased key frame of the older editor's actions, of the kind numbered as its frame type.
mirel2d::Ref* NewActionFrame(int32_t kind) {
    mirelstudio::ActionFrame* frame = nullptr;
    switch (kind) {
        case mirelstudio::kKeyframeMove:
            frame = new mirelstudio::ActionMoveFrame();
            break;
        case mirelstudio::kKeyframeScale:
            frame = new mirelstudio::ActionScaleFrame();
            break;
        case mirelstudio::kKeyframeRotate:
            frame = new mirelstudio::ActionRotationFrame();
            break;
        case mirelstudio::kKeyframeTint:
            frame = new mirelstudio::ActionTintFrame();
            break;
        case mirelstudio::kKeyframeFade:
            frame = new mirelstudio::ActionFadeFrame();
            break;
        default:
            frame = new mirelstudio::ActionFrame();
            break;
    }
    frame->autorelease();
    return frame;
}
// A new autoreleased node of key frames, on no widget yet.
mirel2d::Ref* NewActionNode() {
    auto* node = new mirelstudio::ActionNode();
    node->autorelease();
    return node;
}
// A spline action over two points (no row makes one), and an empty image.
mirel2d::CardinalSplineTo* NewSpline() {
    mirel2d::PointArray* points = mirel2d::PointArray::create();
    points->addControlPoint(mirel2d::Vec2(0.0f, 0.0f));
    points->addControlPoint(mirel2d::Vec2(10.0f, 20.0f));
    auto* spline = new mirel2d::CatmullRomTo();
    spline->initWithDuration(2.0f, points);
    spline->autorelease();
    return spline;
}
mirel2d::Image* NewImage() {
    auto* image = new mirel2d::Image();
    image->autorelease();
    return image;
}
// The director's scheduler stepped by a fixed time, for what plays on it.
void StepScheduler(float seconds) { mirel2d::Director::getInstance()->getScheduler()->update(seconds); }
// One logic frame of the director: scenes switch, then the pool drains.
void Frame() { mirel2d::Director::getInstance()->updateLogic(); }
// Off, the toolkit has no script engine; on again, a new Python one.
void UsePythonEngine(bool on) {
    mirel2d::ScriptEngineManager::getInstance()->setScriptEngine(on ? new zubo::mirelui::PythonEngine() : nullptr);
}
void SwitchFontScale(bool on) { mirel2d::Node::setFontScaleEnabled(on); }

// The toolkit's log lines from the first catch_log on.
std::string& CaughtLog() {
    static auto* text = new std::string();
    return *text;
}
void CatchLog() {
    CaughtLog().clear();
    mirel2d::setLogCallback([](const char* line) { CaughtLog() += std::string(line) + "\n"; });
}
std::string TakeCaughtLog() { return std::exchange(CaughtLog(), std::string()); }

// What a label keeps that no row reads back: its effect kind and its fade.
int32_t LabelEffectType(mirel2d::Label* label) { return static_cast<int32_t>(label->getLabelEffectType()); }
int32_t LabelOutlineSize(mirel2d::Label* label) { return label->getOutlineSize(); }
bool LabelRichMode(mirel2d::Label* label) { return label->isRichMode(); }
const mirel2d::Vector<mirel2d::Node*>& ProtectedChildren(mirel2d::ProtectedNode* node) {
    return node->getProtectedChildren();
}
PyObject* LabelFade(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    mirel2d::Label* label = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object) || !ArgumentRule<mirel2d::Label*>::From(object, label)) {
        return nullptr;
    }
    const mirel2d::Label::CharFade* fade = label->getCharFade();
    if (fade == nullptr) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(Offff)", fade->loop ? Py_True : Py_False, fade->period, fade->width, fade->step,
                         fade->angle);
}

// The touch the dispatches below carry, one for the module's life so claims follow it.
mirel2d::Touch* DispatchedTouch() {
    static auto* touch = new mirel2d::Touch();
    return touch;
}

// One touch event through the director's dispatcher, as the view sends it.
void DispatchTouch(int32_t code, float x, float y) {
    mirel2d::Touch* touch = DispatchedTouch();
    touch->setTouchInfo(0, x, y, 0, 0);
    mirel2d::EventTouch event;
    event.setEventCode(static_cast<mirel2d::EventTouch::EventCode>(code));
    event.setTouches({touch});
    mirel2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void DispatchCustom(const std::string& name) {
    mirel2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

// The probe last made, kept by the module so a script can wrap it again.
mirel2d::Node* g_kept = nullptr;
void Keep(mirel2d::Node* node) {
    node->retain();
    if (g_kept != nullptr) {
        g_kept->release();
    }
    g_kept = node;
}
mirel2d::Node* Kept() { return g_kept; }

bool EchoBool(bool value) { return value; }
int32_t EchoInt(int32_t value) { return value; }
int16_t EchoShort(int16_t value) { return value; }
long EchoLong(long value) { return value; }
uint32_t EchoUnsigned(uint32_t value) { return value; }
uint16_t EchoUnsignedShort(uint16_t value) { return value; }
uint8_t EchoUnsignedChar(uint8_t value) { return value; }
float EchoFloat(float value) { return value; }
double EchoDouble(double value) { return value; }
std::string EchoString(const std::string& value) { return value; }
const char* EchoChars(const char* value) { return value; }
const char* NullChars() { return nullptr; }
mirel2d::EventKeyboard::KeyCode EchoKeyCode(mirel2d::EventKeyboard::KeyCode value) { return value; }
mirel2d::Vec2 EchoVec2(const mirel2d::Vec2& value) { return value; }
mirel2d::Size EchoSize(mirel2d::Size value) { return value; }
const mirel2d::Color3B* NullColour() { return nullptr; }
mirel2d::Vec3 ZeroVec3() { return mirel2d::Vec3(0, 0, 0); }
mirel2d::Vec3 UpVec3() { return mirel2d::Vec3(0, 1, 0); }
bool SameMatrices(const mirel2d::Mat4& a, const mirel2d::Mat4& b) { return std::equal(a.m, a.m + 16, b.m); }
float Vec3Sum(const mirel2d::Vec3& v) { return v.x + v.y + v.z; }
void WriteVec3(mirel2d::Vec3* out) { *out = mirel2d::Vec3(1, 2, 3); }
mirel2d::Node* EchoNode(mirel2d::Node* node) { return node; }
uint32_t BlendCodes(mirel2d::BlendFunc blend) { return blend.src * 1000 + blend.dst; }
int32_t NodeTags(const mirel2d::Vector<mirel2d::Node*>& nodes) {
    int32_t sum = 0;
    for (mirel2d::Node* node : nodes) {
        sum += node->getTag();
    }
    return sum;
}
float PointsX(const std::vector<mirel2d::Vec2>& points) {
    float sum = 0;
    for (const mirel2d::Vec2& point : points) {
        sum += point.x;
    }
    return sum;
}
mirel2d::Vector<mirel2d::Node*> TwoNodes(mirel2d::Node* first, mirel2d::Node* second) {
    mirel2d::Vector<mirel2d::Node*> nodes;
    nodes.pushBack(first);
    nodes.pushBack(second);
    return nodes;
}
void TakeValueMap(const mirel2d::ValueMap&) {}
void TakeStrings(const std::vector<std::string>&) {}
void TakeValue(const mirel2d::Value&) {}
void TakeFont(const mirel2d::FontDefinition&) {}
void TakeAttributes(mirel2d::GLContextAttrs) {}
void TakeKeyboardInfo(const mirel2d::IMEKeyboardNotificationInfo&) {}
void TakeUnsignedLongLong(unsigned long long) {}
bool TakeOptionalOutput(int32_t, float* out) { return out == nullptr; }
int32_t WithDefault(int32_t a, int32_t b) { return a * 100 + b; }
mirel2d::Vec2 WithValueDefault(float x, mirel2d::Vec2 at) { return mirel2d::Vec2(at.x + x, at.y); }

// The held functions of every callback kind.
struct Held {
    std::function<void()> plain;
    std::function<bool(mirel2d::Touch*, mirel2d::Event*)> touchBegan;
    std::function<void(mirel2d::Touch*, mirel2d::Event*)> touch;
    std::function<void(const std::vector<mirel2d::Touch*>&, mirel2d::Event*)> touches;
    std::function<void(mirel2d::EventKeyboard::KeyCode, mirel2d::Event*)> key;
    std::function<void(mirel2d::Event*)> event;
    std::function<void(mirel2d::EventCustom*)> custom;
    std::function<void(int, const char*)> log;
    std::function<void()> copy;
};
Held& Functions() {
    static auto* held = new Held();
    return *held;
}

void HoldPlain(std::function<void()> f) { Functions().plain = std::move(f); }
void HoldClearing(ClearingCallback<void()> f) { Functions().plain = std::move(f.function); }
void HoldTouchBegan(std::function<bool(mirel2d::Touch*, mirel2d::Event*)> f) { Functions().touchBegan = std::move(f); }
void HoldTouch(std::function<void(mirel2d::Touch*, mirel2d::Event*)> f) { Functions().touch = std::move(f); }
void HoldTouches(std::function<void(const std::vector<mirel2d::Touch*>&, mirel2d::Event*)> f) {
    Functions().touches = std::move(f);
}
void HoldKey(std::function<void(mirel2d::EventKeyboard::KeyCode, mirel2d::Event*)> f) {
    Functions().key = std::move(f);
}
void HoldEvent(std::function<void(mirel2d::Event*)> f) { Functions().event = std::move(f); }
void HoldCustom(std::function<void(mirel2d::EventCustom*)> f) { Functions().custom = std::move(f); }
void HoldLog(std::function<void(int, const char*)> f) { Functions().log = std::move(f); }
void CopyPlain() { Functions().copy = Functions().plain; }
void DropAll() { Functions() = Held(); }
// A timeline stepped on a thread of its own, as a loader's or the UI's own thread would: its
// callbacks take the interpreter's lock themselves.
void StepOnWorker(mirelstudio::timeline::ActionTimeline* action, float delta, int32_t steps) {
    PyThreadState* saved = PyEval_SaveThread();
    std::thread worker([action, delta, steps] {
        for (int32_t i = 0; i < steps; ++i) {
            action->step(delta);
        }
    });
    worker.join();
    PyEval_RestoreThread(saved);
}
// As the engine does outside script calls: copies and drops with the interpreter's lock let go.
void CopyAndDropUnlocked() {
    PyThreadState* saved = PyEval_SaveThread();
    CopyPlain();
    DropAll();
    PyEval_RestoreThread(saved);
}
bool HasPlain() { return static_cast<bool>(Functions().plain); }

// A background load's callback kept as a pending job keeps it.
LoadCallback& PendingLoad() {
    static auto* held = new LoadCallback();
    return *held;
}
void HoldLoad(LoadCallback callback) { PendingLoad() = std::move(callback); }
void RunLoad() { PendingLoad()(nullptr, nullptr); }
void DropLoad() { PendingLoad() = LoadCallback(); }

// The JSON layouts' progress boxes, answered at once; their captions, one a line.
std::string& BoxCaptions() {
    static auto* captions = new std::string();
    return *captions;
}
void AnswerMessageBoxes() {
    winapi::SetMessageBoxHook([](const winapi::MessageBoxRequest& request) {
        BoxCaptions() += request.caption + "\n";
        return 1;
    });
}
std::string ShownBoxes() { return std::exchange(BoxCaptions(), std::string()); }

// The player at the input dialog the next tap opens; its prompt and initial text once it ended.
std::unique_ptr<zubo::testing::InputDialogPlayer>& DialogPlayerSlot() {
    static std::unique_ptr<zubo::testing::InputDialogPlayer> player;
    return player;
}
bool DialogDisplayReady() { return zubo::testing::DialogDisplayReady(); }
void PlayInputDialog(bool accepted, const std::string& typed) {
    DialogPlayerSlot() = std::make_unique<zubo::testing::InputDialogPlayer>(accepted, typed);
}
// The dialog's prompt and initial text, a line each; empty when no dialog showed.
std::string FinishInputDialog() {
    const std::unique_ptr<zubo::testing::InputDialogPlayer> player = std::move(DialogPlayerSlot());
    if (player == nullptr) {
        return "";
    }
    const zubo::testing::InputDialogShown& shown = player->Finish();
    return player->Played() ? shown.prompt + "\n" + shown.initialText : "";
}

// One touch and one event for the calls, alive while the module is.
mirel2d::Touch* TheTouch() {
    static auto* touch = [] {
        auto* made = new mirel2d::Touch();
        made->setTouchInfo(3, 10, 20, 0, 0);
        return made;
    }();
    return touch;
}
mirel2d::EventTouch* TheEvent() {
    static auto* event = new mirel2d::EventTouch();
    return event;
}

void RunPlain() { Functions().plain(); }
bool RunTouchBegan() { return Functions().touchBegan(TheTouch(), TheEvent()); }
void RunTouch() { Functions().touch(TheTouch(), TheEvent()); }
void RunTouches() { Functions().touches({TheTouch(), TheTouch()}, TheEvent()); }
void RunKey(int32_t code) { Functions().key(static_cast<mirel2d::EventKeyboard::KeyCode>(code), TheEvent()); }
void RunEvent() { Functions().event(TheEvent()); }
void RunCustom(const std::string& name) {
    mirel2d::EventCustom event(name);
    Functions().custom(&event);
}
void RunLog(int32_t level, const std::string& text) { Functions().log(level, text.c_str()); }

// Result adapters in isolation: the callable's answer as the toolkit sees it.
bool AnswerBool(PyObject* callable) { return CallScript<bool>(callable); }
mirel2d::Size AnswerSize(PyObject* callable) { return CallScript<mirel2d::Size>(callable); }
long AnswerLong(PyObject* callable) { return CallScript<long>(callable); }

PyObject* TypeMapSize(PyObject*, PyObject*) {
    return PyInt_FromSsize_t(static_cast<Py_ssize_t>(python::bind::pymirel_type_map_size()));
}

PyObject* Unused(PyObject*, PyObject*) { Py_RETURN_NONE; }

// Engine textures no script row makes: a cube (kind 2), or an ordinary texture of the given usage.
// The manager and the textures stay for the process, each with a reference of its own.
class UsageTexture final : public render::TextureNormal {
public:
    UsageTexture(render::TextureMgr& manager, int32_t given) : TextureNormal(manager) { usage = given; }
};
PyObject* EngineTexture(PyObject*, PyObject* args) {
    int kind = 0;
    int usage = 0;
    if (!PyArg_ParseTuple(args, "ii", &kind, &usage)) {
        return nullptr;
    }
    static auto* manager = new render::TextureMgr(render::TextureServices{});
    static auto* kept = new std::vector<render::TextureBase*>();
    render::TextureBase* texture = kind == static_cast<int>(render::kTextureTypeCube)
                                       ? static_cast<render::TextureBase*>(new render::TextureCube(*manager))
                                       : new UsageTexture(*manager, usage);
    texture->AddRef();
    kept->push_back(texture);
    return python::NewScriptTexture(texture);
}

// A wrapper of the named Bezier type (no toolkit class of its own) over a new move action.
PyObject* AsBezier(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    mirel2d::MoveBy* move = mirel2d::MoveBy::create(1.0f, mirel2d::Vec2(3.0f, 4.0f));
    return python::bind::pymirel_wrap_object(move, CcType(name));
}

// A type whose method table the interpreter refuses: it is left out, and no error stays pending.
PyObject* AddUnreadyType(PyObject*, PyObject*) {
    static PyTypeObject type{};
    static PyMethodDef methods[] = {{"both", &Unused, METH_VARARGS | METH_CLASS | METH_STATIC, nullptr},
                                    {nullptr, nullptr, 0, nullptr}};
    PyObject* module = PyImport_AddModule("_pymirel_test");
    const bool added = python::bind::pymirel_add_type(module, type,
                                                      {.name = "Unready",
                                                       .qualifiedName = "_pymirel_test.Unready",
                                                       .layout = python::bind::UiLayout::kObject,
                                                       .methods = methods},
                                                      "zubo::pymirel::testing::Unready");
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    return PyBool_FromLong(added ? 1 : 0);
}

#define ROW(NAME, FN, ...)                                                                         \
    Row {                                                                                          \
#NAME, &pymirel_method < "pymirel_test_" #NAME, &FN __VA_OPT__(, ) __VA_ARGS__>, false, {} \
    }

const Row kRows[] = {
    ROW(new_node, NewNode),
    ROW(new_scene, NewScene),
    ROW(new_probe, NewProbe),
    ROW(new_unregistered, NewUnregistered),
    ROW(as_ref, AsRef),
    ROW(new_unbound, NewUnbound),
    ROW(as_scene, AsScene),
    ROW(files, Files),
    ROW(merged_frames, MergedFrames),
    ROW(user_defaults, UserDefaults),
    ROW(run_long_action, RunLongAction),
    ROW(toolkit_log, ToolkitLog),
    ROW(start_log_thread, StartLogThread),
    ROW(stop_log_thread, StopLogThread),
    ROW(retain, Retain),
    ROW(release, Release),
    ROW(count, Count),
    ROW(drain, Drain),
    ROW(step_on_worker, StepOnWorker),
    ROW(heap_bytes, HeapBytes),
    ROW(frame, Frame),
    ROW(new_action_frame, NewActionFrame),
    ROW(new_action_node, NewActionNode),
    ROW(step_scheduler, StepScheduler),
    ROW(use_python_engine, UsePythonEngine),
    ROW(switch_font_scale, SwitchFontScale),
    ROW(dispatch_touch, DispatchTouch),
    ROW(dispatch_custom, DispatchCustom),
    ROW(keep, Keep),
    ROW(kept, Kept),
    ROW(echo_bool, EchoBool),
    ROW(echo_int, EchoInt),
    ROW(echo_short, EchoShort),
    ROW(echo_long, EchoLong),
    ROW(echo_unsigned, EchoUnsigned),
    ROW(echo_unsigned_short, EchoUnsignedShort),
    ROW(echo_unsigned_char, EchoUnsignedChar),
    ROW(echo_float, EchoFloat),
    ROW(echo_double, EchoDouble),
    ROW(echo_string, EchoString),
    ROW(echo_chars, EchoChars),
    ROW(null_chars, NullChars),
    ROW(echo_key_code, EchoKeyCode),
    ROW(echo_vec2, EchoVec2),
    ROW(echo_size, EchoSize),
    ROW(null_colour, NullColour),
    ROW(zero_vec3, ZeroVec3),
    ROW(vec3_sum, Vec3Sum),
    ROW(up_vec3, UpVec3),
    ROW(same_matrices, SameMatrices),
    ROW(write_vec3, WriteVec3),
    ROW(echo_node, EchoNode),
    ROW(new_spline, NewSpline),
    ROW(new_image, NewImage),
    ROW(blend_codes, BlendCodes),
    ROW(node_tags, NodeTags),
    ROW(points_x, PointsX),
    ROW(two_nodes, TwoNodes),
    ROW(take_value_map, TakeValueMap),
    ROW(take_strings, TakeStrings),
    ROW(take_value, TakeValue),
    ROW(take_font, TakeFont),
    ROW(take_attributes, TakeAttributes),
    ROW(take_keyboard_info, TakeKeyboardInfo),
    ROW(take_unsigned_long_long, TakeUnsignedLongLong),
    ROW(take_optional_output, TakeOptionalOutput, nullptr),
    ROW(with_default, WithDefault, 7),
    ROW(with_value_default, WithValueDefault, [] { return mirel2d::Vec2(1, 2); }),
    ROW(hold_plain, HoldPlain),
    ROW(hold_clearing, HoldClearing),
    ROW(hold_touch_began, HoldTouchBegan),
    ROW(hold_touch, HoldTouch),
    ROW(hold_touches, HoldTouches),
    ROW(hold_key, HoldKey),
    ROW(hold_event, HoldEvent),
    ROW(hold_custom, HoldCustom),
    ROW(hold_log, HoldLog),
    ROW(copy_plain, CopyPlain),
    ROW(drop_all, DropAll),
    ROW(copy_and_drop_unlocked, CopyAndDropUnlocked),
    ROW(has_plain, HasPlain),
    ROW(hold_load, HoldLoad),
    ROW(run_load, RunLoad),
    ROW(drop_load, DropLoad),
    ROW(release_pending_loads, ReleasePendingLoadCallbacks),
    ROW(answer_message_boxes, AnswerMessageBoxes),
    ROW(shown_boxes, ShownBoxes),
    ROW(dialog_display_ready, DialogDisplayReady),
    ROW(play_input_dialog, PlayInputDialog),
    ROW(finish_input_dialog, FinishInputDialog),
    ROW(run_plain, RunPlain),
    ROW(run_touch_began, RunTouchBegan),
    ROW(run_touch, RunTouch),
    ROW(run_touches, RunTouches),
    ROW(run_key, RunKey),
    ROW(run_event, RunEvent),
    ROW(run_custom, RunCustom),
    ROW(run_log, RunLog),
    ROW(answer_bool, AnswerBool),
    ROW(answer_size, AnswerSize),
    ROW(answer_long, AnswerLong),
    ROW(label_effect, LabelEffectType),
    ROW(label_outline_size, LabelOutlineSize),
    ROW(label_rich_mode, LabelRichMode),
    ROW(protected_children, ProtectedChildren),
    ROW(catch_log, CatchLog),
    ROW(caught_log, TakeCaughtLog),
    Row{"label_fade", &LabelFade, false, {}},
    Row{"type_map_size", &TypeMapSize, false, {}},
    Row{"engine_texture", &EngineTexture, false, {}},
    Row{"as_bezier", &AsBezier, false, {}},
    Row{"add_unready_type", &AddUnreadyType, false, {}},
};

#undef ROW

constexpr DeclaredOverload kSetEye[] = {{"void setEye(float x, float y, float z);", ""},
                                        {"void setEye(const Vec3& eye);", ""}};
constexpr DeclaredOverload kGetStep[] = {
    {"inline const Vec2& getStep(void) const { return _step; }", "pixels between the grids"}};
constexpr DeclaredOverload kSetRotation[] = {{"virtual void setRotation(float rotation);", ""}};

float ProbeEye(ProbeNode& probe, float x, float, float) { return x + probe.getRotation(); }
float ProbeEyeVector(ProbeNode&, const mirel2d::Vec3& eye) { return eye.z; }

const Row kProbeRows[] = {
    {"setRotation", &pymirel_method<"pymirel_mirel2d_Node_setRotation", &mirel2d::Node::setRotation>, false,
     kSetRotation},
    {"getRotation", &pymirel_method<"pymirel_mirel2d_Node_getRotation", &mirel2d::Node::getRotation>, false, {}},
    {"pick",
     &pymirel_dispatcher<"pymirel_test_Probe_pick", &pymirel_overload<"pymirel_test_Probe_pick", &ProbeNode::pick>,
                         &pymirel_overload<"pymirel_test_Probe_pick", &ProbeNode::pickText>,
                         &pymirel_overload<"pymirel_test_Probe_pick", &ProbeNode::pickNode, 7>>,
     false,
     {}},
    {"create_static",
     &pymirel_dispatcher<"pymirel_test_Probe_create_static",
                         &pymirel_overload<"pymirel_test_Probe_create_static", &NewProbe>>,
     true,
     {}},
    {"setEye",
     &pymirel_dispatcher<"pymirel_test_Probe_setEye", &pymirel_overload<"pymirel_test_Probe_setEye", &ProbeEye>,
                         &pymirel_overload<"pymirel_test_Probe_setEye", &ProbeEyeVector>>,
     false, kSetEye},
    {"getStep", &pymirel_method<"pymirel_test_Probe_getStep", &ProbeNode::getContentSize>, false, kGetStep},
};

PyTypeObject g_probeType{};

}  // namespace
}  // namespace zubo::pymirel::testing

extern "C" void init_pymirel_test() {
    using namespace zubo::pymirel;
    using namespace zubo::pymirel::testing;
    mirel2d::ScriptEngineManager::getInstance()->setScriptEngine(new zubo::mirelui::PythonEngine());
    // As the UI module does, before the director is made: nodes then run their actions.
    mirel2d::setActionManagerFactory([] { return mirel2d::ActionManager::create(); });
    PyObject* module = Py_InitModule4("_pymirel_test", BuildMethodTable(kRows), nullptr, nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    pymirel_init_cc(module);
    pymirel_init_ccext(module);
    pymirel_init_ccui(module);
    pymirel_init_ccs(module);
    pymirel_init_cc_loader(module);
    pymirel_init_sp(module);
    // The UI module's bridge from engine textures, as the client installs it.
    SetEngineTextureBridge(&zubo::mirelui::TextureOfScriptTexture);
    const char* name = RunTimeName(typeid(ProbeNode)).c_str();
    DeclareType(name, &g_probeType);
    zubo::python::bind::pymirel_add_type(module, g_probeType,
                                         {.name = "Probe",
                                          .qualifiedName = "_pymirel_test.Probe",
                                          .layout = zubo::python::bind::UiLayout::kObject,
                                          .base = CcType("Node"),
                                          .methods = BuildMethodTable(kProbeRows)},
                                         name);
}

namespace {
[[maybe_unused]] const bool g_appended =
    PyImport_AppendInittab(const_cast<char*>("_pymirel_test"), init_pymirel_test) == 0;
}  // namespace
