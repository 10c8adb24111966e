// Restarts itself through the application object; the restarted copy writes the arguments it
// received, one a line, to "restarted.txt" beside itself.
#include <cstdio>
#include <string>

#include "engine/client/win32_app.h"
#include "engine/utils/paths.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string record = zubo::common::ToSystemPath(zubo::common::GetProgramDirectory()) + "/restarted.txt";
        FILE* out = std::fopen(record.c_str(), "w");
        for (int i = 1; i < argc; ++i) {
            std::fprintf(out, "%s\n", argv[i]);
        }
        std::fclose(out);
        return 0;
    }
    zubo::toolkit::Win32App app("", nullptr);
    if (!app.Restart()) {
        return 1;
    }
    winapi::MSG message{};
    const bool quit =
        winapi::PeekMessageA(&message, nullptr, 0, 0, winapi::PM_REMOVE) != 0 && message.message == winapi::WM_QUIT;
    return quit ? 0 : 3;
}
