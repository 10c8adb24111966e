#include "engine/filesystem/zpk_file_output.h"

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::filesystem {

namespace {

bool WriteHeaderAtStart(std::FILE* file, const zpk::Header& header) {
    std::vector<uint8_t> bytes;
    common::ByteWriter writer(bytes);
    zpk::WriteHeader(writer, header);
    return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

ZpkFileOutput::~ZpkFileOutput() { Close(); }

void ZpkFileOutput::Close() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

bool ZpkFileOutput::Create(const std::string& path, const zpk::Header& header) {
    file = std::fopen(common::ToSystemPath(path).c_str(), "wb");
    if (file == nullptr) {
        common::LogError("can not open a zpkrawwriter, os error! path: %s", path.c_str());
        return false;
    }
    if (!WriteHeaderAtStart(file, header)) {
        common::LogError("write header to zpk os error! path: %s", path.c_str());
        Close();
        return false;
    }
    return true;
}

bool ZpkFileOutput::Seek(uint32_t offset) { return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0; }

bool ZpkFileOutput::WriteData(const void* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

bool ZpkFileOutput::WritePadding(uint32_t count) {
    static const uint8_t kZeros[zpk::kAlignment] = {};
    return count == 0 || std::fwrite(kZeros, 1, count, file) == count;
}

bool ZpkFileOutput::Finish(const zpk::Header& header, const std::vector<zpk::IndexEntry>& entries) {
    std::vector<uint8_t> bytes;
    common::ByteWriter writer(bytes);
    for (const zpk::IndexEntry& entry : entries) {
        zpk::WriteIndexEntry(writer, entry);
    }
    if (!Seek(header.indexOffset) || !WriteData(bytes.data(), bytes.size())) {
        common::LogError("flush zpk indices error!");
        Close();
        return false;
    }
    bool ok = WriteHeaderAtStart(file, header);
    if (!ok) {
        common::LogError("flush zpk header error!");
    } else {
        ok = std::fflush(file) == 0;
    }
    // a close that fails loses buffered bytes: the package is not complete
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}

}  // namespace zubo::filesystem
