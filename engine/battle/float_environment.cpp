#include "engine/battle/float_environment.h"

#include <xmmintrin.h>

namespace zubo::game {
namespace {

// MXCSR with every exception masked and flags clear: round to nearest, FTZ and DAZ off.
constexpr uint32_t kDefaultControl = 0x1f80;

}  // namespace

DefaultFloatEnvironment::DefaultFloatEnvironment() : callersControl(_mm_getcsr()) {
    std::feholdexcept(&callers);
    std::fesetround(FE_TONEAREST);
    _mm_setcsr(kDefaultControl);
}

DefaultFloatEnvironment::~DefaultFloatEnvironment() {
    std::fesetenv(&callers);
    _mm_setcsr(callersControl);
}

}  // namespace zubo::game
