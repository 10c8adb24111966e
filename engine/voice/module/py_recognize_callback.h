#pragma once

#include "engine/game/async_event.h"
#include "engine/python/py_callback.h"
#include "engine/voice/recognition/recognize_async_data.h"

namespace zubo::voice {

// A recognition's script callback, carried by the event that delivers its result: called on the
// main thread with (request id, error number, message, results as a tuple of str or None).
class PyRecognizeCallback : public python::PyCallback {
public:
    PyRecognizeCallback(PyObject* callable, const RecognizeResult* result)
        : python::PyCallback(callable, nullptr, nullptr), result(result) {}

    // A raised error is reported and cleared.
    void operator()() const;

private:
    const RecognizeResult* result;
};

// The event of one recognition: ready once the work is done; when it goes unrun it takes the work
// off the loader's queue.
class RecognizeEvent final : public common::AsyncEventForRefTask<PyRecognizeCallback, RecognizeAsyncData> {
public:
    RecognizeEvent(RecognizeAsyncData* data, PyRecognizeCallback callback)
        : common::AsyncEventForRefTask<PyRecognizeCallback, RecognizeAsyncData>(data, std::move(callback), false) {}

    void Destroy() override;
};

}  // namespace zubo::voice
