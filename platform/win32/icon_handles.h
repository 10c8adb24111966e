#pragma once

#include <SDL.h>

#include "platform/win32/win32_types.h"

// What icon and cursor handles stand for in this layer.
struct winapi::HCURSOR__ {
    SDL_Cursor* cursor;
};

struct winapi::HICON__ {
    SDL_Surface* surface;
};
