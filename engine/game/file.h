#pragma once

#include <memory>

#include "engine/game/i_file.h"

namespace zubo::filesystem {
class ZBFile;
}

namespace zubo::game {

// The file object the game's file systems hand out, over one file of the virtual file system.
class File final : public IFile {
public:
    explicit File(std::shared_ptr<filesystem::ZBFile> file) : file(std::move(file)) {}

    const uint8_t* GetBuffer() override;
    std::shared_ptr<uint8_t[]> GetBufferShared() override;
    uint32_t GetSize() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Tell() override;
    bool IsStream() override;
    bool IsEOF() override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    void Release() override;

private:
    ~File() override = default;

    std::shared_ptr<filesystem::ZBFile> file;
};

}  // namespace zubo::game
