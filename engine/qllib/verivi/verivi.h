#pragma once

#include <string>

#include "engine/qllib/verivi/i_verivi.h"

namespace zubo::qlmini {

// The mini application shipped beside the program; its state lives in QLLib.
inline constexpr const char* kMiniApplicationPath = "/verivi_bin/VERivi.exe";
inline constexpr const char* kStartTag = "vqrt";

class VERivi final : public IVERivi {
public:
    static VERivi& Instance();

    void Start() override;
    void Close() override;
    std::string Control(const char* jsonCommand, int context) override;
    std::string GetMessage() override;
    void SetSpeaker() override {}
    void SetAudience() override {}
    void Release() {}
};

}  // namespace zubo::qlmini
