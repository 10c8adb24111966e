#include "tests/support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {

namespace {

// Generous: a sanitized program starting on a loaded runner takes many seconds to show its window and its
// first frames (at a load of 30 on 15 cores, half a minute was seen), and a wait that is met costs no more
// for it.
constexpr auto kWaitLimit = std::chrono::minutes(2);

std::string DisplayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

}  // namespace

pid_t StartReportingXServer(const char* program, std::vector<std::string> arguments, std::string* number) {
    number->clear();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return -1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server == 0) {
        // Only calls safe after a fork in a process of threads, up to the exec. The server ends when the thread
        // that made it does: the tests' main thread, which lives as long as the process.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that went before the request was made sends nothing.
        if (getppid() != parent) {
            _exit(1);
        }
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(nothing, 2);
        dup2(pipeEnds[1], 3);
        execv(program, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (server > 0) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 30000) == 1 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            *number += c;
        }
    }
    close(pipeEnds[0]);
    if (number->empty()) {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        return -1;
    }
    return server;
}

std::string DisplayProblem() {
    const std::string name = DisplayName();
    return name.empty() ? "no X display (DISPLAY unset)" : "X display \"" + name + "\" does not answer";
}

namespace {

// Starts an X server of this process's own (Xvfb picks a free number and reports it on a pipe: -displayfd)
// and points DISPLAY at it, for this process and what it starts. The server goes with the process, however
// it ends, and what the tests leave on it (a clipboard's xclip) with the server.
bool StartOwnServer() {
    std::string number;
    const pid_t server = StartReportingXServer(
        "/usr/bin/Xvfb", {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, &number);
    if (server <= 0) {
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

}  // namespace

bool AcquireDisplay() {
    static const bool acquired = [] {
        if (DisplayName().empty()) {
            return false;
        }
        // The test run asks for a server a window test of its own (ZUBO_TEST_OWN_DISPLAY=1): window tests then
        // run side by side, none waiting for another's display. Without one, the shared display is held below.
        const char* own = std::getenv("ZUBO_TEST_OWN_DISPLAY");
        if (own != nullptr && std::string(own) == "1" && !StartOwnServer()) {
            return false;
        }
        const std::string name = DisplayName();
        // A display that was just started, or is resetting because its last client left, may
        // take a moment to answer. The connection is held until the process ends: the server
        // resets whenever its last client leaves and refuses whoever connects meanwhile, and a
        // client that is connected can never be the one cut off by such a reset.
        static Display* held = nullptr;
        WaitFor([&] { return (held = XOpenDisplay(name.c_str())) != nullptr; },
                [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
        if (held == nullptr) {
            return false;
        }
        // An abstract socket name is held by one process at a time and let go when the process
        // ends; it leaves no file behind.
        const int holder = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string key = "zubo-x-display-" + name;
        std::memcpy(address.sun_path + 1, key.data(), std::min(key.size(), sizeof(address.sun_path) - 2));
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                                        std::min(key.size(), sizeof(address.sun_path) - 2));
        while (holder >= 0 && bind(holder, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }();
    return acquired;
}

std::string ProgramOutput(const std::vector<std::string>& arguments, int* exitCode) {
    std::string output;
    int code = -1;
    if (!winapi::RunProcessForOutput(arguments, &output, &code)) {
        code = -1;
    }
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return output;
}

namespace {

unsigned long SearchWindow(const std::vector<std::string>& criteria) {
    std::vector<std::string> command = {"env", "LC_ALL=C.UTF-8", "xdotool", "search"};
    command.insert(command.end(), criteria.begin(), criteria.end());
    unsigned long found = 0;
    WaitFor(
        [&] {
            found = std::strtoul(ProgramOutput(command).c_str(), nullptr, 10);
            return found != 0;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    return found;
}

}  // namespace

unsigned long FindWindowByTitle(const std::string& title) { return SearchWindow({"--name", "^" + title + "$"}); }

unsigned long FindWindowInTree(const std::string& prefix, std::string* title) {
    // Lines of "     0x400007 \"title\": (...)  geometry".
    std::istringstream tree(ProgramOutput({"xwininfo", "-root", "-tree"}));
    for (std::string line; std::getline(tree, line);) {
        const size_t quote = line.find(" \"");
        const size_t end = quote != std::string::npos ? line.find("\":", quote + 2) : std::string::npos;
        if (end == std::string::npos || line.compare(quote + 2, prefix.size(), prefix) != 0) {
            continue;
        }
        if (title != nullptr) {
            *title = line.substr(quote + 2, end - quote - 2);
        }
        return std::strtoul(line.c_str(), nullptr, 16);
    }
    return 0;
}

unsigned long FindWindowOfProcess(long pid, const std::string& title) {
    return SearchWindow({"--all", "--pid", std::to_string(pid), "--name", "^" + title + "$"});
}

std::vector<uint32_t> WindowIcon(unsigned long window) {
    std::vector<uint32_t> icon;
    Display* display = XOpenDisplay(DisplayName().c_str());
    if (display == nullptr) {
        return icon;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL,
                           &type, &format, &count, &left, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit items as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        icon.assign(items, items + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return icon;
}

void PointerAt(unsigned long window, const char* action, int x, int y) {
    ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
    if (action != nullptr) {
        ProgramOutput({"xdotool", action, "1"});
    }
}

void SendCloseRequest(unsigned long window) {
    Display* display = XOpenDisplay(DisplayName().c_str());
    if (display == nullptr) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

bool ScreenPixel(int x, int y, uint32_t* rgb) {
    // ImageMagick reads the screen; "txt:" prints the one pixel as text.
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const std::string output = ProgramOutput({"import", "-window", "root", "-crop", crop, "-depth", "8", "txt:-"});
    // The first line is a comment that also starts with '#'.
    const size_t hash = output.find('#', output.find('\n'));
    if (hash == std::string::npos || hash + 7 > output.size()) {
        return false;
    }
    *rgb = static_cast<uint32_t>(std::strtoul(output.substr(hash + 1, 6).c_str(), nullptr, 16));
    return true;
}

::testing::AssertionResult ServeClipboard(const std::string& file) {
    Display* display = XOpenDisplay(DisplayName().c_str());
    if (display == nullptr) {
        return ::testing::AssertionFailure() << DisplayProblem();
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboard);
    // The xclip that stays must hold none of this program's output open, or whoever reads
    // that output would wait for it.
    const std::string errors = TempPath("xclip-errors");
    int code = -1;
    ProgramOutput(
        {"sh", "-c", "exec xclip -selection clipboard -t UTF8_STRING -i \"$0\" >/dev/null 2>\"$1\"", file, errors},
        &code);
    // xclip's first process ends before the one it leaves behind has sent a request: the
    // clipboard is served once the server names a new owner.
    const bool served = code == 0 && WaitFor(
                                         [&] {
                                             const Window owner = XGetSelectionOwner(display, clipboard);
                                             return owner != None && owner != before;
                                         },
                                         [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    XCloseDisplay(display);
    if (served) {
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ::testing::AssertionFailure() << "xclip exited with " << code << (code == 0 ? " but took no clipboard" : "")
                                         << ": " << said;
}

void TakeClipboardAway() {
    Display* display = XOpenDisplay(DisplayName().c_str());
    if (display == nullptr) {
        return;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

namespace {

bool WindowManagerRuns() {
    Display* display = XOpenDisplay(DisplayName().c_str());
    if (display == nullptr) {
        return false;
    }
    // The ICCCM's manager selection of the first screen.
    const Atom selection = XInternAtom(display, "WM_S0", False);
    const bool runs = XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return runs;
}

}  // namespace

WindowManager::WindowManager() {
    if (WindowManagerRuns()) {
        runs = true;
        return;
    }
    process = winapi::LaunchProcess({"openbox", "--sm-disable"});
    if (process <= 0) {
        return;
    }
    runs = WaitFor(WindowManagerRuns, [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
}

WindowManager::~WindowManager() {
    if (process > 0) {
        kill(static_cast<pid_t>(process), SIGTERM);
        int status = 0;
        waitpid(static_cast<pid_t>(process), &status, 0);
    }
}

bool WaitForFocus(unsigned long window) {
    const std::string id = std::to_string(window);
    return WaitFor(
        [&] {
            return std::strtoul(ProgramOutput({"xdotool", "getwindowfocus"}).c_str(), nullptr, 10) == window;
        },
        [&] {
            ProgramOutput({"xdotool", "windowactivate", id});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
}

bool WindowShows(const std::string& title) {
    const std::string found =
        ProgramOutput({"env", "LC_ALL=C.UTF-8", "xdotool", "search", "--name", "^" + title + "$"});
    return std::strtoul(found.c_str(), nullptr, 10) != 0;
}

bool ReadWindowGeometry(unsigned long window, WindowGeometry* geometry) {
    const std::string text = ProgramOutput({"xwininfo", "-id", std::to_string(window)});
    auto field = [&](const char* name, int* value) {
        const size_t at = text.find(name);
        return at != std::string::npos && std::sscanf(text.c_str() + at + std::strlen(name), "%d", value) == 1;
    };
    return field("Absolute upper-left X:", &geometry->x) && field("Absolute upper-left Y:", &geometry->y) &&
           field("Width:", &geometry->width) && field("Height:", &geometry->height);
}

std::vector<uint8_t> WindowPixels(unsigned long window, int* width, int* height) {
    WindowGeometry geometry;
    if (!ReadWindowGeometry(window, &geometry)) {
        return {};
    }
    const std::string bytes = ProgramOutput({"import", "-window", std::to_string(window), "-depth", "8", "rgb:-"});
    if (bytes.size() != static_cast<size_t>(geometry.width) * geometry.height * 3) {
        return {};
    }
    *width = geometry.width;
    *height = geometry.height;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

KeysymOnSpareKey::KeysymOnSpareKey(const char* keysymName) {
    Display* display = XOpenDisplay(DisplayName().c_str());
    const KeySym keysym = XStringToKeysym(keysymName);
    if (display == nullptr || keysym == NoSymbol) {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        return;
    }
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    // The highest key without a keysym, where xdotool would bind one for the moment.
    for (int code = last; map != nullptr && code >= first && keycode == 0; --code) {
        const KeySym* syms = map + static_cast<ptrdiff_t>(code - first) * perKey;
        if (std::all_of(syms, syms + perKey, [](KeySym sym) { return sym == NoSymbol; })) {
            keycode = code;
        }
    }
    if (map != nullptr) {
        XFree(map);
    }
    if (keycode != 0) {
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(display, keycode, 2, both, 1);
        XSync(display, False);
    }
    XCloseDisplay(display);
}

KeysymOnSpareKey::~KeysymOnSpareKey() {
    Display* display = keycode != 0 ? XOpenDisplay(DisplayName().c_str()) : nullptr;
    if (display == nullptr) {
        return;
    }
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, keycode, 2, none, 1);
    XSync(display, False);
    XCloseDisplay(display);
}

bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        step();
    }
    return done();
}

}  // namespace zubo::testing
