#pragma once

// Script callables handed to the toolkit as its function objects. Each copy of the function holds
// one counted reference to the callable; a call takes the interpreter lock through the script
// host, converts the arguments to script objects, prints and clears what the callable raises, and
// converts its result, falling back to a fixed value where the result is refused or the call
// raised. Copying and destroying such a function touches the callable's count: do it under the
// interpreter lock. After the interpreter has ended, a call answers the fallback and a release is
// skipped.
#include <Python.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/pymirel/pymirel_convert.h"

namespace zubo::python {
class IPython;
}

namespace mirel2d {
class Touch;
class RenderTexture;
namespace ui {
class Widget;
}
namespace extension {
class ScrollView;
class TableView;
class TableViewCell;
}  // namespace extension
}  // namespace mirel2d

namespace zubo::pymirel {

// The script host whose lock the callbacks take, fetched once as the UI module starts; without
// one they take the interpreter's own.
void SetScriptHost(python::IPython* host);

class PyObjectRef {
public:
    // The count changes under the interpreter's lock: the engine copies and drops its function
    // objects outside script calls too, where the main thread has let the lock go.
    explicit PyObjectRef(PyObject* object);
    PyObjectRef(const PyObjectRef& other) : PyObjectRef(other.object) {}
    PyObjectRef& operator=(const PyObjectRef& other);
    ~PyObjectRef();
    PyObject* get() const { return object; }

private:
    PyObject* object;
};

// Holds the interpreter lock for its scope; `held` is false once the interpreter has ended.
class ScriptLock {
public:
    ScriptLock();
    ~ScriptLock();
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;
    bool held() const { return running; }

private:
    bool running;
    int state = 0;
};

// What a callable's result becomes for the toolkit, and the value of a refused one.
template <typename R>
struct CallbackResult;

template <>
struct CallbackResult<void> {
    static void Fallback() {}
};

template <>
struct CallbackResult<bool> {
    static bool Fallback() { return false; }
    static bool From(PyObject* result);
};

template <>
struct CallbackResult<mirel2d::Size> {
    static mirel2d::Size Fallback() { return mirel2d::Size(0, 0); }
    static mirel2d::Size From(PyObject* result);
};

template <>
struct CallbackResult<long> {
    static long Fallback() { return 0; }
    static long From(PyObject* result);
};

// A cell the callable gave (None refused); a new empty cell where it gave none.
template <>
struct CallbackResult<mirel2d::extension::TableViewCell*> {
    static mirel2d::extension::TableViewCell* Fallback();
    static mirel2d::extension::TableViewCell* From(PyObject* result);
};

template <typename R, typename... A>
R CallScript(PyObject* callable, A... arguments) {
    ScriptLock lock;
    if (!lock.held()) {
        return CallbackResult<R>::Fallback();
    }
    PyObject* tuple = nullptr;
    if constexpr (sizeof...(A) > 0) {
        tuple = PyTuple_New(sizeof...(A));
        if (tuple == nullptr) {
            PyErr_Print();
            return CallbackResult<R>::Fallback();
        }
        Py_ssize_t at = 0;
        bool made = true;
        ((made = made &&
                 [&] {
                     PyObject* item = ToScript(arguments);
                     if (item == nullptr) {
                         return false;
                     }
                     PyTuple_SET_ITEM(tuple, at++, item);
                     return true;
                 }()),
         ...);
        if (!made) {
            Py_DECREF(tuple);
            PyErr_Print();
            return CallbackResult<R>::Fallback();
        }
    }
    // The call may replace the function that holds the callable.
    Py_INCREF(callable);
    PyObject* result = PyObject_CallObject(callable, tuple);
    Py_DECREF(callable);
    Py_XDECREF(tuple);
    if (result == nullptr) {
        PyErr_Print();
        PyErr_Clear();
        return CallbackResult<R>::Fallback();
    }
    if constexpr (std::is_void_v<R>) {
        Py_DECREF(result);
    } else {
        R value = CallbackResult<R>::From(result);
        Py_DECREF(result);
        return value;
    }
}

template <typename Signature>
struct Callback;

template <typename R, typename... A>
struct Callback<R(A...)> {
    static std::function<R(A...)> Make(PyObject* callable) {
        return [held = PyObjectRef(callable)](A... arguments) -> R {
            return CallScript<R, A...>(held.get(), arguments...);
        };
    }
};

// How the conversion error spells each signature the scripts may fill.
template <typename Signature>
struct SignatureText;

#define ZUBO_PYMIREL_SIGNATURE(SIGNATURE, TEXT)    \
    template <>                                    \
    struct SignatureText<SIGNATURE> {              \
        static const char* Text() { return TEXT; } \
    };

ZUBO_PYMIREL_SIGNATURE(void(), "std::function<void ()>")
ZUBO_PYMIREL_SIGNATURE(bool(mirel2d::Touch*, mirel2d::Event*),
                       "std::function<bool (mirel2d::Touch *, mirel2d::Event *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::Touch*, mirel2d::Event*),
                       "std::function<void (mirel2d::Touch *, mirel2d::Event *)>")
ZUBO_PYMIREL_SIGNATURE(void(const std::vector<mirel2d::Touch*>&, mirel2d::Event*),
                       "std::function<void (const std::vector<mirel2d::Touch *, std::allocator<mirel2d::Touch *> > &, "
                       "mirel2d::Event *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::EventKeyboard::KeyCode, mirel2d::Event*),
                       "std::function<void (mirel2d::EventKeyboard::KeyCode, mirel2d::Event *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::Event*), "std::function<void (mirel2d::Event *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::ui::Widget*, mirel2d::ui::Widget*),
                       "std::function<void (mirel2d::ui::Widget *, mirel2d::ui::Widget *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::EventCustom*), "std::function<void (mirel2d::EventCustom *)>")
ZUBO_PYMIREL_SIGNATURE(void(int, const char*), "std::function<void (int, const char *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::RenderTexture*, const std::string&),
                       "std::function<void (mirel2d::RenderTexture *, const std::string &)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::Ref*, void*), "std::function<void (mirel2d::Ref *, void *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::extension::ScrollView*), "std::function<void (mirel2d::extension::ScrollView *)>")
ZUBO_PYMIREL_SIGNATURE(void(mirel2d::extension::TableView*, mirel2d::extension::TableViewCell*),
                       "std::function<void (mirel2d::extension::TableView *, mirel2d::extension::TableViewCell *)>")
ZUBO_PYMIREL_SIGNATURE(mirel2d::Size(mirel2d::extension::TableView*),
                       "std::function<mirel2d::Size (mirel2d::extension::TableView *)>")
ZUBO_PYMIREL_SIGNATURE(long(mirel2d::extension::TableView*), "std::function<long (mirel2d::extension::TableView *)>")
ZUBO_PYMIREL_SIGNATURE(mirel2d::extension::TableViewCell*(mirel2d::extension::TableView*, long),
                       "std::function<mirel2d::extension::TableViewCell *(mirel2d::extension::TableView *, long)>")
// The size for an index takes the scripts' int and is spelled as the table's own.
ZUBO_PYMIREL_SIGNATURE(mirel2d::Size(mirel2d::extension::TableView*, int),
                       "std::function<mirel2d::Size (mirel2d::extension::TableView *, long)>")

#undef ZUBO_PYMIREL_SIGNATURE

// A callable parameter: anything callable, wrapped; everything else refused.
template <typename R, typename... A>
struct ArgumentOf<std::function<R(A...)>> {
    using Stored = std::function<R(A...)>;
    static const char* Text() { return SignatureText<R(A...)>::Text(); }
    static bool From(PyObject* object, Stored& out) {
        if (PyCallable_Check(object) == 0) {
            return false;
        }
        out = Callback<R(A...)>::Make(object);
        return true;
    }
};

// A callable parameter that anything not callable (None too) clears.
template <typename Signature>
struct ClearingCallback {
    std::function<Signature> function;
};

template <typename Signature>
struct ArgumentOf<ClearingCallback<Signature>> {
    using Stored = ClearingCallback<Signature>;
    static const char* Text() { return SignatureText<Signature>::Text(); }
    static bool From(PyObject* object, Stored& out) {
        out.function = nullptr;
        if (PyCallable_Check(object) != 0) {
            out.function = Callback<Signature>::Make(object);
        }
        return true;
    }
};

}  // namespace zubo::pymirel
