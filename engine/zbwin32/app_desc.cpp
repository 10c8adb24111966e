/*
 * Fills a window description from the entry's arguments, the default size and the game's title.
 */
#include "engine/zbwin32/app_desc.h"

namespace zubo::win32 {

AppDesc MakeAppDesc(winapi::HINSTANCE instance, winapi::HINSTANCE prevInstance, const char* commandLine,
                    int32_t showCommand, int32_t screenWidth, int32_t screenHeight, bool resizable) {
    AppDesc desc;
    desc.instance = instance;
    desc.prevInstance = prevInstance;
    // Only the pointer is kept, so the text must outlive the description.
    desc.commandLine = commandLine;
    desc.showCommand = showCommand;
    // A 1920 by 1080 screen gives x = 448 and y = 156.
    desc.x = (screenWidth - kDefaultWindowWidth) / 2;
    desc.y = (screenHeight - kDefaultWindowHeight) / 2;
    desc.width = kDefaultWindowWidth;
    desc.height = kDefaultWindowHeight;
    desc.title = kGameTitle;
    desc.resizable = resizable;
    return desc;
}

}  // namespace zubo::win32
