/*
 * Forwards calls to one shared virtual file and answers null, zero or false when there is none.
 */
#include "engine/game/file.h"

#include "engine/filesystem/zb_file.h"

namespace zubo::game {

const uint8_t* File::GetBuffer() { return file ? file->GetBuffer() : nullptr; }

std::shared_ptr<uint8_t[]> File::GetBufferShared() { return file ? file->GetBufferShared() : nullptr; }

uint32_t File::GetSize() { return file ? file->GetSize() : 0; }

uint32_t File::Read(void* buffer, uint32_t count) { return file && buffer != nullptr ? file->Read(buffer, count) : 0; }

uint32_t File::Tell() { return file ? file->Tell() : 0; }

bool File::IsStream() { return file && file->IsStream(); }

bool File::IsEOF() { return file && file->IsEOF(); }

int32_t File::Seek(int32_t offset, int32_t origin) {
    if (!file)
        return 0;
    // An origin that is neither current nor end counts as the start.
    if (origin != filesystem::kSeekCur && origin != filesystem::kSeekEnd)
        origin = filesystem::kSeekSet;
    return file->Seek(offset, origin);
}

// The object deletes itself, so it must come from new and not be touched afterwards.
void File::Release() {
    file.reset();
    delete this;
}

}  // namespace zubo::game
