#include "engine/voice/module/py_recognize_callback.h"

#include <Python.h>

#include "engine/game/i_async_loader.h"
#include "engine/python/interpreter_access.h"

namespace zubo::voice {
namespace {

// A tuple of the texts, or None without any; null with the exception set.
PyObject* Results(const std::vector<std::string>& texts) {
    if (texts.empty())
        Py_RETURN_NONE;
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(texts.size()));
    for (size_t i = 0; tuple != nullptr && i < texts.size(); ++i) {
        PyObject* text = PyString_FromStringAndSize(texts[i].data(), static_cast<Py_ssize_t>(texts[i].size()));
        if (text == nullptr) {
            Py_CLEAR(tuple);
            break;
        }
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), text);
    }
    return tuple;
}

}  // namespace

void PyRecognizeCallback::operator()() const {
    const python::InterpreterLockScope lock;
    if (!lock.IsLive() || GetCallable() == nullptr || result == nullptr)
        return;
    const RecognizeOutcome& outcome = result->outcome;
    PyObject* results = Results(outcome.results);
    PyObject* answer =
        results == nullptr
            ? nullptr
            : PyObject_CallFunction(GetCallable(), const_cast<char*>("(iis#O)"), result->id, outcome.errorNumber,
                                    outcome.message.data(), static_cast<int>(outcome.message.size()), results);
    if (answer == nullptr) {
        python::ReportScriptError();
        PyErr_Clear();
    }
    Py_XDECREF(answer);
    Py_XDECREF(results);
}

void RecognizeEvent::Destroy() {
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
        loader->RemoveTask(GetTask());
    common::AsyncEventForRefTask<PyRecognizeCallback, RecognizeAsyncData>::Destroy();
}

}  // namespace zubo::voice
