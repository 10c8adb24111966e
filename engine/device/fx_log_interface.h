#pragma once

#include "engine/fx/log_interface.h"

namespace zubo::device {

// Sends the effect library's messages to the engine log, unchanged.
class FXLogInterface : public fx::LogInterface {
public:
    void Error(const char* text) override;
    void Warning(const char* text) override;
    void Message(int level, const char* text) override;
};

}  // namespace zubo::device
