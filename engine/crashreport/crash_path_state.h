#pragma once

#include <cstddef>

namespace zubo::crashreport {

// The address space the start reserves for the crash path, handed back before the dump is written.
inline constexpr size_t kReservedCrashMemoryBytes = 83886080;

using CrashCallback = void (*)();

// Reserves address space without committing it and without any access; null when refused.
void* ReserveAddressSpace(size_t bytes);
// Keeps the reserve the crash path releases; null keeps none.
void storeReservedMemory(void* address);
// Unmaps the kept reserve, once; safe on a crashing thread.
void releaseReservedMemory();

// The application's function the crash path calls last.
void storeCrashCallBack(CrashCallback callback);
CrashCallback storedCrashCallBack();

}  // namespace zubo::crashreport
