#pragma once

#include <memory>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {
struct DspState;
}

namespace FMOD {

class DSPConnection {};

// A unit of the DSP network: a filter added to a channel group, or a group's or the system's head.
class DSP {
public:
    FMOD_RESULT release();
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value, char* valuestr, int valuestrlen);
    FMOD_RESULT getNumParameters(int* count);
    FMOD_RESULT getType(FMOD_DSP_TYPE* type);
    FMOD_RESULT getNumInputs(int* count);
    FMOD_RESULT getInput(int index, DSP** input, DSPConnection** connection);
    FMOD_RESULT remove();

    // The stand-in's own: the unit's state.
    explicit DSP(std::unique_ptr<fmodstandin::DspState> state);
    ~DSP();
    fmodstandin::DspState& State() { return *state; }

private:
    std::unique_ptr<fmodstandin::DspState> state;
};

}  // namespace FMOD
