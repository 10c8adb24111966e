#pragma once

#include <cstdint>

#include "engine/filesystem/zb_file_system_log.h"

namespace zubo::game {

// Carries the virtual file system's messages into the engine log.
class FileSystemLogger final : public filesystem::ZBFileSystemLogInterface {
public:
    void Error(const char* text) override;
    void Warning(const char* text) override;
    void Log(int32_t level, const char* text) override;
};

}  // namespace zubo::game
