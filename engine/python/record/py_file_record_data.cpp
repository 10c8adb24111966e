#include "engine/python/record/py_file_record_data.h"

#include <fstream>
#include <iterator>

#include "engine/game/i_record_stream.h"
#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"

namespace zubo::python {
namespace {

// A size field counts the closing zero byte, which must be there; a name holds no other zero.
bool ReadZeroEnded(common::IRecordStream& stream, uint32_t size, bool isName, std::string& text) {
    if (size == 0 || !common::ReadRecordBytes(stream, size, text) || text.back() != '\0')
        return false;
    text.pop_back();
    return !isName || text.find('\0') == std::string::npos;
}

bool WriteZeroEnded(common::IRecordStream& stream, const std::string& text) {
    char end = '\0';
    return stream.Transfer(const_cast<char*>(text.data()), text.size()) && stream.Transfer(&end, 1);
}

}  // namespace

bool FileRecordTraits::Transfer(common::IRecordStream& stream, Value& value) {
    if (stream.IsReading()) {
        uint32_t nameSize = 0;
        uint32_t contentSize = 0;
        Value read;
        if (!common::TransferU32(stream, nameSize) || !common::TransferU32(stream, contentSize) ||
            !ReadZeroEnded(stream, nameSize, true, read.name) ||
            !ReadZeroEnded(stream, contentSize, false, read.content))
            return false;
        value = std::move(read);
        return true;
    }
    if (value.name.size() >= common::kMaxRecordBytes || value.content.size() >= common::kMaxRecordBytes)
        return false;
    uint32_t nameSize = static_cast<uint32_t>(value.name.size() + 1);
    uint32_t contentSize = static_cast<uint32_t>(value.content.size() + 1);
    return common::TransferU32(stream, nameSize) && common::TransferU32(stream, contentSize) &&
           WriteZeroEnded(stream, value.name) && WriteZeroEnded(stream, value.content);
}

int32_t FileRecordTraits::Describe(const Value& value, char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "PyFileRecordData:filename:%s", value.name.c_str());
}

ScriptFile CaptureScriptFile(const char* name) {
    ScriptFile file{name, {}};
    std::ifstream in(name, std::ios::binary);
    if (in)
        file.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return file;
}

}  // namespace zubo::python
