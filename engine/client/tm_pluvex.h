#pragma once

#include <cstddef>
#include <cstdint>

// The maker's platform SDK ("TmPluvexZpay.dll"), an outside library loaded at run time: the
// entry points it exports and the interfaces its instance and its callback receiver share
// with the program.
namespace TmPluvex {

// An order as the SDK reports it back; texts belong to the SDK and live during the call.
struct PluvexOrderRecord {
    const char* orderId;
    const char* productId;
    int32_t count;
    int32_t reserved;
    double amount;
    const char* text;
    const char* extraText1;
    const char* extraText2;
    int32_t status;
};

// The program's receiver of the SDK's events, called on the thread that pumps the SDK.
class ITmPluvexDelgate {
public:
    virtual ~ITmPluvexDelgate() = default;
    virtual void onInitFinish(int32_t code) = 0;
    virtual void onLoginFinish(int32_t code) = 0;
    virtual void onLogoutFinish(int32_t code) = 0;
    virtual void onOrderCheck(const PluvexOrderRecord* record) = 0;
    // Events this program does not act on.
    virtual void onPairEventA(int32_t first, int32_t second) = 0;
    virtual void onPairEventB(int32_t first, int32_t second) = 0;
    virtual void onSixValueEvent(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) = 0;
    virtual void onValueEventA(int32_t value) = 0;
    virtual void onValueEventB(int32_t value) = 0;
    virtual void onValueEventC(int32_t value) = 0;
};

// The SDK's instance.
class ITmPluvex {
public:
    virtual ~ITmPluvex() = default;
    // The receiver stays the program's; null stops the events.
    virtual void setDelegate(ITmPluvexDelgate* delegate) = 0;
    // Once per frame with the seconds since the last call.
    virtual void update(float seconds) = 0;
    // The game asks to close.
    virtual void onQuitRequest() = 0;
};

// Exported entry points.
using GetPluvexInstanceFunction = ITmPluvex* (*)(int32_t flags);
using PluvexMallocFunction = void* (*)(size_t bytes);
using PluvexFreeFunction = void (*)(void* block);

inline constexpr const char* kLibraryName = "TmPluvexZpay.dll";
inline constexpr const char* kGetInstanceEntry = "getPluvexInstance";
inline constexpr const char* kMallocEntry = "PluvexMalloc";
inline constexpr const char* kFreeEntry = "PluvexFree";

}  // namespace TmPluvex
