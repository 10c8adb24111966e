/*
 * Fetches the audio service from the host's script interfaces afresh on each call, and unpacks
 * script vectors into plain float arrays for the other audio bindings.
 */
#include "engine/audio/python/audio_service.h"

#include "engine/python/binding/script_vector.h"
#include "engine/python/script_interfaces.h"

namespace zubo::python {

audio::IAudio* AudioService() { return static_cast<audio::IAudio*>(GetScriptInterface(ScriptInterface::kAudio)); }

bool CopyScriptVector(PyObject* object, float out[3]) {
    if (!math3d_vector_Check(object))
        return false;
    const Vector3& value = ScriptVectorValue(object);
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
    return true;
}

}  // namespace zubo::python
