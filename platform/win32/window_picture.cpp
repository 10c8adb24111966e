/*
 * Shows a layered window's kept pixels: they are copied, forced opaque and blitted unscaled from
 * the top left corner over a blackened window surface, which is then presented. A record without
 * an SDL window or a picture is left alone.
 */
#include "platform/win32/window_picture.h"

#include <SDL.h>

#include <vector>

#include "platform/win32/window_table.h"

namespace winapi::detail {

void DrawPicture(WindowRecord& record) {
    if (record.sdl == nullptr || record.picture.empty()) {
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(record.sdl);
    if (target == nullptr) {
        return;
    }
    // Premultiplied colour is already the picture over black: only alpha must go.
    std::vector<uint32_t> opaque(record.picture);
    for (uint32_t& pixel : opaque) {
        pixel |= 0xFF000000u;
    }
    // The surface borrows the vector's memory, so `opaque` must stay alive and unresized until
    // SDL_FreeSurface.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), record.pictureWidth, record.pictureHeight,
                                                             32, record.pictureWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) {
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(record.sdl);
}

}  // namespace winapi::detail
