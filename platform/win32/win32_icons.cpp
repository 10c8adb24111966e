/*
 * Turns icon and cursor files into SDL objects wrapped in handles that the caller destroys. Both
 * loaders read the whole file into memory, let the icon file reader pick and decode one picture,
 * and copy its pixels into an ARGB surface. An icon keeps that surface, scaled if a size was asked
 * for, while a cursor keeps only the SDL cursor made from it. Each failing step returns null after
 * errno has been set.
 */
#include "platform/win32/win32_icons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/icon_file.h"
#include "platform/win32/icon_handles.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/window_table.h"

namespace winapi {
namespace {

// Bytes are appended chunk by chunk until fread gives 0, which means either the end or an error;
// ferror tells the two apart. A null name, a failed open and a failed read all leave ENOENT.
bool ReadWholeFile(const char* name, std::vector<uint8_t>& bytes) {
    FILE* file = name != nullptr ? std::fopen(name, "rb") : nullptr;
    if (file == nullptr) {
        errno = ENOENT;
        return false;
    }
    uint8_t chunk[4096];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof(chunk), file)) != 0) {
        bytes.insert(bytes.end(), chunk, chunk + read);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = ENOENT;
    }
    return !failed;
}

SDL_Surface* SurfaceOf(const detail::IconPicture& picture) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4,
    // while the picture's rows lie back to back.
    for (int32_t y = 0; y < picture.height; ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y,
                    &picture.argb[static_cast<size_t>(y) * picture.width], static_cast<size_t>(picture.width) * 4);
    }
    return surface;
}

// The surface scaled to the size, or itself when it has it already.
SDL_Surface* ScaledTo(SDL_Surface* surface, int32_t width, int32_t height) {
    if (surface->w == width && surface->h == height) {
        return surface;
    }
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled != nullptr) {
        // Without this the blit could blend by alpha into the empty target and change the colours
        // of see-through pixels; it has to copy them as they are.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(surface, nullptr, scaled, nullptr) != 0) {
            SDL_FreeSurface(scaled);
            scaled = nullptr;
        }
    }
    // The function takes over the surface it is given: it is freed here even when scaling failed,
    // so the caller may use only the result.
    SDL_FreeSurface(surface);
    return scaled;
}

}  // namespace

HANDLE LoadImageA(HINSTANCE, const char* name, UINT type, int32_t width, int32_t height, UINT flags) {
    if (type != IMAGE_ICON || (flags & LR_LOADFROMFILE) == 0) {
        errno = EINVAL;
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(name, bytes)) {
        return nullptr;
    }
    if (width == 0 && (flags & LR_DEFAULTSIZE) != 0) {
        width = detail::kIconSize;
    }
    if (height == 0 && (flags & LR_DEFAULTSIZE) != 0) {
        height = detail::kIconSize;
    }
    detail::IconPicture picture;
    // A width still 0 here chooses the entry as if kIconSize had been asked for, but does not
    // cause scaling.
    if (!detail::ReadIconFile(bytes.data(), bytes.size(), width != 0 ? width : detail::kIconSize, picture)) {
        errno = EINVAL;
        return nullptr;
    }
    SDL_Surface* surface = SurfaceOf(picture);
    // Scaling needs both sides. With 32 by 0 and no LR_DEFAULTSIZE, the entry nearest 32 is
    // returned at its stored size.
    if (surface != nullptr && width != 0 && height != 0) {
        surface = ScaledTo(surface, width, height);
    }
    if (surface == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    return new HICON__{surface};
}

HCURSOR LoadCursorFromFileA(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        return nullptr;
    }
    detail::IconPicture picture;
    // An animated cursor is a RIFF container. The length is tested first so that memcmp stays
    // inside a short file.
    const bool animated = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    const bool read = animated
                          ? detail::ReadAnimatedCursorFirstFrame(bytes.data(), bytes.size(), detail::kIconSize, picture)
                          : detail::ReadIconFile(bytes.data(), bytes.size(), detail::kIconSize, picture);
    if (!read) {
        errno = EINVAL;
        return nullptr;
    }
    if (!detail::StartVideo()) {
        errno = ENODEV;
        return nullptr;
    }
    SDL_Surface* surface = SurfaceOf(picture);
    SDL_Cursor* cursor =
        surface != nullptr ? SDL_CreateColorCursor(surface, picture.hotspotX, picture.hotspotY) : nullptr;
    // The cursor has its own copy of the pixels, so the surface goes in either case;
    // SDL_FreeSurface accepts null.
    SDL_FreeSurface(surface);
    if (cursor == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    return new HCURSOR__{cursor};
}

BOOL DestroyIcon(HICON icon) {
    if (icon == nullptr) {
        return 0;
    }
    // The handle owns its surface, so both end together and the handle must not be used again.
    SDL_FreeSurface(icon->surface);
    delete icon;
    return 1;
}

BOOL DestroyCursor(HCURSOR cursor) {
    if (cursor == nullptr) {
        return 0;
    }
    SDL_FreeCursor(cursor->cursor);
    delete cursor;
    return 1;
}

}  // namespace winapi
