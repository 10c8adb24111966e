#pragma once

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"

namespace zubo::mirelui {

// The input method of the game window: characters arrive as window messages, and there is no
// on-screen keyboard to open or close.
class MirelIME final : public mirel2d::IMEProvider {
public:
    void openKeyboard() override {}
    void closeKeyboard() override {}
};

}  // namespace zubo::mirelui
