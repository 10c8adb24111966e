/*
 * Gives callers the Win32 clipboard and global memory calls on top of SDL2's text clipboard. A
 * thread opens the clipboard, reads or writes blocks of text that are converted to and from UTF-8,
 * then closes it. One shared state, guarded by a mutex, records the opener and the blocks the
 * clipboard owns. The memory calls take no lock, so they can run while that mutex is held.
 */
#include "platform/win32/win32_clipboard.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/sdl_video.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_text.h"

// The size is the one asked for, even when it is 0 and one byte was allocated.
struct winapi::HGLOBAL__ {
    size_t size;
    unsigned char* bytes;
};

namespace winapi {

namespace {

struct ClipboardState {
    std::mutex mutex;
    bool open = false;
    std::thread::id opener;
    HGLOBAL handedOut = nullptr;  // the last block GetClipboardData lent
    HGLOBAL taken = nullptr;      // the last block SetClipboardData took over
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

bool OpenedByCaller(ClipboardState& state) { return state.open && state.opener == std::this_thread::get_id(); }

// Call with the state's mutex held. Both fields become null, so a second call does nothing.
void DropHandedOut(ClipboardState& state) {
    state.handedOut = GlobalFree(state.handedOut);
    state.taken = GlobalFree(state.taken);
}

std::string ReadClipboardUtf8() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    // SDL2 allocates the text, so it is copied and given back with SDL_free.
    std::string copy(text);
    SDL_free(text);
    return copy;
}

HGLOBAL BlockWith(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block != nullptr && size > 0) {
        std::memcpy(block->bytes, data, size);
    }
    return block;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    // The flags have no effect: a block is zero-filled and never moves. At least one byte is
    // requested, so a null result means failure even for size 0.
    auto* block = new HGLOBAL__{bytes, static_cast<unsigned char*>(std::calloc(bytes > 0 ? bytes : 1, 1))};
    if (block->bytes == nullptr) {
        delete block;
        return nullptr;
    }
    return block;
}

void* GlobalLock(HGLOBAL memory) { return memory != nullptr ? memory->bytes : nullptr; }

BOOL GlobalUnlock(HGLOBAL memory) { return 0; }

size_t GlobalSize(HGLOBAL memory) { return memory != nullptr ? memory->size : 0; }

HGLOBAL GlobalFree(HGLOBAL memory) {
    if (memory != nullptr) {
        std::free(memory->bytes);
        delete memory;
    }
    // Null in every case, which lets callers free a block and clear its variable in one
    // assignment.
    return nullptr;
}

BOOL OpenClipboard(HWND owner) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    // A second open fails even from the thread that already has it open.
    if (state.open || !detail::StartVideo()) {
        return 0;
    }
    state.open = true;
    state.opener = std::this_thread::get_id();
    return 1;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!OpenedByCaller(state)) {
        return 0;
    }
    DropHandedOut(state);
    state.open = false;
    return 1;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!OpenedByCaller(state)) {
        return 0;
    }
    DropHandedOut(state);
    return SDL_SetClipboardText("") == 0 ? 1 : 0;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if ((format != CF_TEXT && format != CF_UNICODETEXT) || !detail::StartVideo()) {
        return 0;
    }
    // Both formats get the same answer, because either one is made from the same text. The
    // clipboard need not be open.
    return SDL_HasClipboardText() == SDL_TRUE ? 1 : 0;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL memory) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    std::string utf8;
    bool ok = OpenedByCaller(state) && memory != nullptr;
    if (ok && format == CF_UNICODETEXT) {
        // An odd last byte is not a whole unit and is left out.
        const size_t units = memory->size / sizeof(WCHAR);
        std::u16string text(units, u'\0');
        std::memcpy(text.data(), memory->bytes, units * sizeof(WCHAR));
        // Cuts at the first null. The string adds its own terminator, so a block without one is
        // still bounded by its size.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for two
        // units. Two units, one ASCII and one Chinese, get 7 bytes of room and use 4.
        utf8.resize(text.size() * 3 + 1);
        const int32_t written =
            text.empty() ? 0
                         : WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), utf8.data(),
                                               static_cast<int32_t>(utf8.size()), nullptr, nullptr);
        ok = written > 0 || text.empty();
        utf8.resize(static_cast<size_t>(written));
    } else if (ok && format == CF_TEXT) {
        utf8 = AnsiToUtf8(std::string(reinterpret_cast<const char*>(memory->bytes),
                                      strnlen(reinterpret_cast<const char*>(memory->bytes), memory->size)));
    } else {
        ok = false;
    }
    if (ok) {
        ok = SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    // Reached on success and failure alike; the new block is then held until the next set, an
    // empty or a close.
    GlobalFree(state.taken);
    state.taken = memory;
    return ok ? memory : nullptr;
}

HGLOBAL GetClipboardData(UINT format) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!OpenedByCaller(state) || (format != CF_TEXT && format != CF_UNICODETEXT)) {
        return nullptr;
    }
    const std::string utf8 = ReadClipboardUtf8();
    if (utf8.empty()) {
        return nullptr;
    }
    // One lent block exists at a time, so a successful read ends the block of the read before it.
    state.handedOut = GlobalFree(state.handedOut);
    if (format == CF_TEXT) {
        const std::string ansi = IsValidUtf8(utf8) ? Utf8ToAnsi(utf8) : utf8;
        // The terminator is copied too: three characters of ASCII make a block of 4 bytes.
        state.handedOut = BlockWith(ansi.c_str(), ansi.size() + 1);
    } else {
        // The first call only measures. Length -1 means null-terminated, so the count includes the
        // terminator: "abc" gives 4 units, a block of 8 bytes.
        const int32_t units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
        std::u16string wide(static_cast<size_t>(units > 0 ? units : 1), u'\0');
        if (units > 0) {
            MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), units);
        }
        state.handedOut = BlockWith(wide.data(), wide.size() * sizeof(WCHAR));
    }
    return state.handedOut;
}

}  // namespace winapi
