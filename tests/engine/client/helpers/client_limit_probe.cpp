// A second client for the running-client limit: prepares a game window with the limit given
// and says whether it got past the check (exit code 1 when it did not). Arguments: the marks folder and the limit.
#include <cstdio>
#include <cstdlib>

#include "engine/client/running_client_marks.h"
#include "engine/client/win32_window.h"
#include "platform/win32/win32_message_box.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    zubo::toolkit::RunningClientMarks::SetFolder(argv[1]);
    winapi::SetMessageBoxHook([](const winapi::MessageBoxRequest& request) {
        std::printf("box %s|%s|%u\n", request.caption.c_str(), request.text.c_str(), request.type);
        std::fflush(stdout);
        return 1;
    });
    zubo::toolkit::WindowDesc desc;
    desc.width = 100;
    desc.height = 100;
    desc.clientLimit = std::atoi(argv[2]);
    zubo::toolkit::Win32Window window;
    window.Init(desc);
    winapi::RECT rect{};
    if (!window.PreCreate(nullptr, nullptr, &rect)) {
        std::printf("refused\n");
        return 1;
    }
    std::printf("passed\n");
    return 0;
}
