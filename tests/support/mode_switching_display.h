#pragma once

#include <sys/types.h>

#include <string>

namespace zubo::testing {

// An X server of the dummy video driver, whose one screen lists the modes 1024x768 (its start),
// 800x600 and 640x480 and switches between them through XRandR; Xvfb lists one mode and changes
// none. It keeps a changed mode when its clients leave, as a desktop's server does. Started by the
// test (it needs the X server and the dummy driver installed, and root), ended with it.
class ModeSwitchingDisplay {
public:
    ModeSwitchingDisplay();
    ~ModeSwitchingDisplay();
    ModeSwitchingDisplay(const ModeSwitchingDisplay&) = delete;
    ModeSwitchingDisplay& operator=(const ModeSwitchingDisplay&) = delete;

    // ":N"; empty when the server did not start (Problem says why).
    const std::string& Name() const { return name; }
    const std::string& Problem() const { return problem; }

private:
    std::string folder;
    std::string name;
    std::string problem;
    pid_t server = -1;
};

// The current mode of the display's primary output as xrandr --query reports it ("800x600");
// empty when xrandr reports none.
std::string XrandrCurrentMode(const std::string& display);

}  // namespace zubo::testing
