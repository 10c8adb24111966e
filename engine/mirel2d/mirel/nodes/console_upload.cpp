#include "engine/mirel2d/mirel/nodes/console_upload.h"

#include <cstdlib>

#include "engine/mirel2d/mirel/base/base64.h"

namespace mirel2d {

ConsoleUpload::ConsoleUpload(std::FILE* file) : file(file) {}

ConsoleUpload::~ConsoleUpload() { end(); }

size_t ConsoleUpload::feed(std::string_view bytes) {
    lastData = Clock::now();
    for (size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') {
            end();
            return at + 1;
        }
        group[filled++] = static_cast<unsigned char>(bytes[at]);
        if (filled == sizeof(group)) {
            unsigned char* decoded = nullptr;
            const int length = base64Decode(group, sizeof(group), &decoded);
            if (length > 0) {
                std::fwrite(decoded, 1, static_cast<size_t>(length), file);
            }
            std::free(decoded);
            filled = 0;
        }
    }
    return bytes.size();
}

void ConsoleUpload::end() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

}  // namespace mirel2d
