/*
 * Keeps one kind per thread in thread-local storage, so access needs no lock.
 */
#include "engine/utils/thread_kind.h"

namespace zubo::common {
namespace {

thread_local int32_t t_threadKind = 0;

}  // namespace

int32_t GetThreadKind() { return t_threadKind; }

void SetThreadKind(int32_t kind) { t_threadKind = kind; }

}  // namespace zubo::common
