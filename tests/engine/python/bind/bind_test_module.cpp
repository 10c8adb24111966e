#include "tests/engine/python/bind/bind_test_module.h"

#include <Python.h>

#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/python/bind/call.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/doc_string.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/enum_type.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/bind/value_instance.h"

namespace zubo::python::bind::testing {

enum class Colour : int32_t { red = 1, green = 2, blue = 4 };

int32_t Add(int32_t a, int32_t b) { return a + b; }
int32_t WithDefault(int32_t a, int32_t b) { return a * 100 + b; }
uint32_t EchoUnsigned(uint32_t value) { return value; }
uint64_t EchoUnsigned64(uint64_t value) { return value; }
int64_t EchoSigned64(int64_t value) { return value; }
double EchoDouble(double value) { return value; }
std::string EchoString(const std::string& value) { return value; }
std::string EchoView(std::string_view value) { return std::string(value); }
bool Negate(bool value) { return !value; }
int32_t ColourValue(Colour colour) { return static_cast<int32_t>(colour); }
Colour Brightest() { return Colour::blue; }
PyObject* Identity(PyObject* value) {
    Py_INCREF(value);
    return value;
}

// Each kind of C++ failure a bound function can end with.
void Fail(int32_t kind) {
    switch (kind) {
        case 0:
            throw std::bad_alloc();
        case 1:
            throw std::out_of_range("index beyond the end");
        case 2:
            throw std::invalid_argument("not a valid name");
        case 3:
            throw std::overflow_error("too large");
        case 4:
            throw std::runtime_error("the native side failed");
        case 5:
            PyErr_SetString(PyExc_KeyError, "set by the native side");
            throw ErrorAlreadySet();
        default:
            throw 42;
    }
}

// A native object that keeps a back reference to its script instance (borrowed: the instance
// owns this object).
class Counter {
public:
    explicit Counter(PyObject* self) : self_(self) {}
    Counter(PyObject* self, int32_t start) : self_(self), total_(start) {}

    int32_t add(int32_t amount) { return total_ += amount * step_; }
    int32_t total() const { return total_; }
    int32_t step() const { return step_; }
    void set_step(int32_t step) { step_ = step; }
    // Calls the script's own override of "describe" through the back reference, counting the asks
    // after the call.
    PyObject* ask_script() {
        PyObject* answer = PyObject_CallMethod(self_, const_cast<char*>("describe"), nullptr);
        ++asked_;
        return answer;
    }

private:
    PyObject* self_;
    int32_t total_ = 0;
    int32_t step_ = 1;
    int32_t asked_ = 0;
};

namespace {

// The sum of any number of int arguments, as a variadic method sees them.
PyObject* Sum(PyObject* self, PyObject* args) {
    if (NativeOf<Counter>(self) == nullptr) {
        return RaiseArgumentError("counter", "sum", args, "Counter {lvalue}, ...");
    }
    long sum = 0;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(args); ++i) {
        sum += PyInt_AsLong(PyTuple_GET_ITEM(args, i));
    }
    return PyErr_Occurred() != nullptr ? nullptr : PyInt_FromLong(sum);
}

std::string SpaceDeclaration(const std::string& declaration) { return SpaceDeclarationTokens(declaration); }

// Doc strings made before the tables that point at them, as the UI modules' are.
constexpr DeclaredOverload kGetInstance[] = {
    {"static Director* getInstance();", "returns a shared instance of the director"},
};
constexpr DeclaredOverload kSetPosition[] = {
    {"virtual void setPosition(const Vec2& position);", "Sets the position (x,y) of the node in its parent's frame."},
    {"virtual void setPosition(float x, float y);", ""},
};
const std::string g_getInstanceDoc = FormatDocString(kGetInstance);
const std::string g_setPositionDoc = FormatDocString(kSetPosition);

PyMethodDef g_functions[] = {
    Function<"add", &Add>(),
    Function<"with_default", &WithDefault, 7>(),
    Function<"echo_unsigned", &EchoUnsigned>(),
    Function<"echo_unsigned64", &EchoUnsigned64>(),
    Function<"echo_signed64", &EchoSigned64>(),
    Function<"echo_double", &EchoDouble>(),
    Function<"echo_string", &EchoString>(),
    Function<"echo_view", &EchoView>(),
    Function<"negate", &Negate>(),
    Function<"colour_value", &ColourValue>(),
    Function<"brightest", &Brightest>(),
    Function<"identity", &Identity>(),
    Function<"fail", &Fail>(),
    Function<"get_instance", &Brightest>(g_getInstanceDoc.c_str()),
    Function<"space_declaration", &SpaceDeclaration>(),
    kEndOfTable,
};

// The hand-written method the layer's methods are measured against.
PyObject* AddParsedToCounter(PyObject* self, PyObject* args) {
    Counter* counter = NativeOf<Counter>(self);
    int amount = 1;
    if (counter == nullptr || !PyArg_ParseTuple(args, "|i", &amount)) {
        if (!PyErr_Occurred()) {
            PyErr_SetString(PyExc_TypeError, "no native counter");
        }
        return nullptr;
    }
    return PyInt_FromLong(counter->add(amount));
}

PyMethodDef g_counterMethods[] = {
    Method<"add", &Counter::add, 1>(),
    {"add_parsed", AddParsedToCounter, METH_VARARGS, nullptr},
    Method<"ask_script", &Counter::ask_script>(),
    Method<"set_position", &Counter::set_step>(g_setPositionDoc.c_str()),
    RawMethod<"sum", &Sum>(),
    kEndOfTable,
};

PyGetSetDef g_counterProperties[] = {
    Property<"total", &Counter::total>(),
    Property<"step", &Counter::step, &Counter::set_step>(),
    kEndOfProperties,
};

constexpr EnumValue kColours[] = {{"red", 1}, {"green", 2}, {"blue", 4}};

// The parsed policy: a format, the module's own error text.
double Scale(double value, int factor) { return value * factor; }

PyMethodDef g_parsedFunctions[] = {
    ParsedFunction<"scale", "di", &Scale>(),
    kEndOfTable,
};

// The hand-written function the layer's calls are measured against.
PyObject* AddParsed(PyObject*, PyObject* args) {
    int a = 0;
    int b = 0;
    if (!PyArg_ParseTuple(args, "ii", &a, &b)) {
        return nullptr;
    }
    return PyInt_FromLong(a + b);
}

PyMethodDef g_handWritten = {"add_parsed", AddParsed, METH_VARARGS, nullptr};

// A counted native object the "engine" hands to the scripts: a gauge holds one reference while it
// points at it, and the engine may detach it first.
struct Gauge {
    int32_t references = 1;
    int32_t level = 0;
};
int32_t g_releasedGauges = 0;

void ReleaseGauge(Gauge& gauge) {
    if (--gauge.references == 0) {
        delete &gauge;
        ++g_releasedGauges;
    }
}

constexpr char kGaugeRefused[] = "gauges come from make_gauge";
constexpr char kGaugeGone[] = "the gauge's object is gone";
using GaugeOwner = EngineOwner<Gauge, &PyExc_RuntimeError, kGaugeGone>;

PyTypeObject g_gaugeType;

void DetachGauge(PyObject* self) {
    auto* instance = AsEngineInstance(self);
    ReleaseGauge(*static_cast<Gauge*>(instance->native));
    instance->native = nullptr;
}

void ReleaseGaugeInstance(PyObject* self) {
    if (AsEngineInstance(self)->native != nullptr) {
        DetachGauge(self);
    }
}

int32_t Raise(Gauge& gauge, int step) { return gauge.level += step; }
int32_t Level(Gauge& gauge) { return gauge.level; }
bool SetLevel(Gauge& gauge, PyObject* value) {
    if (!PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a level is an int");
        return false;
    }
    gauge.level = static_cast<int32_t>(PyInt_AS_LONG(value));
    return true;
}

PyMethodDef g_gaugeMethods[] = {
    TargetFunction<"raise_level", "|i", GaugeOwner, &Raise, 1>(),
    kEndOfTable,
};

PyGetSetDef g_gaugeProperties[] = {
    TargetProperty<"level", GaugeOwner, &Level, &SetLevel>(),
    TargetProperty<"level_read_only", GaugeOwner, &Level>(),
    TargetProperty<"level_write_only", GaugeOwner, nullptr, &SetLevel>(),
    kEndOfProperties,
};

// A value the instance holds itself: a point, copied by value.
struct Point {
    int32_t x;
    int32_t y;
};

PyTypeObject g_pointType;
using PointOwner = ValueOwner<Point, &g_pointType>;

int InitPoint(PyObject* self, PyObject* args, PyObject*) {
    Point* point = RecordOf<Point, &g_pointType>(self);
    return PyArg_ParseTuple(args, "ii", &point->x, &point->y) ? 0 : -1;
}

int32_t X(Point& point) { return point.x; }
bool SetX(Point& point, PyObject* value) {
    if (!PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "x is an int");
        return false;
    }
    point.x = static_cast<int32_t>(PyInt_AS_LONG(value));
    return true;
}
int32_t Y(Point& point) { return point.y; }
int32_t PointSum(Point& point) { return point.x + point.y; }

PyMethodDef g_pointMethods[] = {
    TargetFunction<"sum", "", PointOwner, &PointSum>(),
    kEndOfTable,
};

PyGetSetDef g_pointProperties[] = {
    TargetProperty<"x", PointOwner, &X, &SetX>(),
    TargetProperty<"y", PointOwner, &Y>(),
    kEndOfProperties,
};

// Module functions on no target: the format's letters as the parser fills them.
std::tuple<uint32_t, uint32_t, uint32_t, uint64_t, double> Letters(NoTarget&, unsigned char b, unsigned short h,
                                                                   unsigned int i, unsigned long k, double d) {
    return {b, h, i, k, d};
}

PyObject* MakeGauge(NoTarget&, int level) {
    auto* gauge = new Gauge;
    gauge->level = level;
    return NewEngineInstance(g_gaugeType, gauge, DetachGauge);
}

// What the engine does when its object goes: the instance's hook.
PyObject* DetachFromEngine(NoTarget&, PyObject* instance) {
    if (!PyObject_TypeCheck(instance, &g_gaugeType) || AsEngineInstance(instance)->native == nullptr) {
        PyErr_SetString(PyExc_TypeError, "an attached gauge is required");
        return nullptr;
    }
    AsEngineInstance(instance)->detach(instance);
    Py_RETURN_NONE;
}

int32_t ReleasedGauges(NoTarget&) { return g_releasedGauges; }

bool HasPoint(NoTarget&, PyObject* object) { return RecordOf<Point, &g_pointType>(object) != nullptr; }

PyMethodDef g_engineFunctions[] = {
    TargetFunction<"letters", "BHIkd", NoTarget, &Letters>(),
    TargetFunction<"make_gauge", "i", NoTarget, &MakeGauge>(),
    TargetFunction<"detach", "O", NoTarget, &DetachFromEngine>(),
    TargetFunction<"released_gauges", "", NoTarget, &ReleasedGauges>(),
    TargetFunction<"has_point", "O", NoTarget, &HasPoint>(),
    kEndOfTable,
};

[[maybe_unused]] const bool g_appended =
    PyImport_AppendInittab(const_cast<char*>("_bind_test"), init_bind_test) == 0 &&
    PyImport_AppendInittab(const_cast<char*>("_bind_parsed_test"), init_bind_parsed_test) == 0 &&
    PyImport_AppendInittab(const_cast<char*>("_bind_engine_test"), init_bind_engine_test) == 0;

}  // namespace
}  // namespace zubo::python::bind::testing

extern "C" void init_bind_test() {
    using namespace zubo::python::bind;
    using namespace zubo::python::bind::testing;
    PyObject* module = CreateModule({"_bind_test", nullptr, g_functions});
    if (module == nullptr) {
        return;
    }
    PyObject* handWritten = PyCFunction_NewEx(&g_handWritten, nullptr, nullptr);
    if (handWritten == nullptr || PyModule_AddObject(module, "add_parsed", handWritten) < 0) {
        return;
    }
    const EnumSpec colours{"colour", "_bind_test.colour", "Colour", kColours, std::size(kColours)};
    const ClassSpec counter{"counter",          "_bind_test.counter", "A counter with a back reference.",
                            "Counter",          g_counterMethods,     g_counterProperties,
                            &Construct<Counter>};
    if (!AddEnum<Colour>(module, colours) || !AddClass<Counter>(module, counter)) {
        return;
    }
    PyObject* argumentError = ArgumentErrorType();
    if (argumentError != nullptr) {
        Py_INCREF(argumentError);
        PyModule_AddObject(module, "ArgumentError", argumentError);
    }
}

extern "C" void init_bind_parsed_test() {
    using namespace zubo::python::bind;
    using namespace zubo::python::bind::testing;
    CreateModule({"_bind_parsed_test", nullptr, g_parsedFunctions, &PyExc_ValueError, "invalid parameter!"});
}

extern "C" void init_bind_engine_test() {
    using namespace zubo::python::bind;
    using namespace zubo::python::bind::testing;
    PyObject* module = CreateModule({"_bind_engine_test", nullptr, g_engineFunctions});
    if (module == nullptr) {
        return;
    }
    AddEngineType(module, g_gaugeType,
                  {.name = "gauge",
                   .qualifiedName = "_bind_engine_test.gauge",
                   .doc = "A gauge the engine hands out.",
                   .subclassable = false,
                   .weakReferences = true,
                   .methods = g_gaugeMethods,
                   .properties = g_gaugeProperties,
                   .init = RefuseConstruction<kGaugeRefused>,
                   .dealloc = EngineDealloc<ReleaseGaugeInstance>});
    AddValueType<Point>(module, g_pointType,
                        {.name = "point",
                         .qualifiedName = "_bind_engine_test.point",
                         .doc = "A point held by value.",
                         .methods = g_pointMethods,
                         .properties = g_pointProperties,
                         .init = InitPoint});
}
