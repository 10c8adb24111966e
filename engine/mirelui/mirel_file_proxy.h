#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace zubo::mirelui {

// The toolkit's file utilities over the engine's resource file system. Names are lower-cased, and
// an image name ("x.png", ".tga", ".dds", ".jpg", ".jpeg") is first tried as its compressed
// variant: ".astc" while the renderer uses ASTC textures, else (or when that is missing) ".dds".
// The text buffer is shared by every text read: main thread only.
class MirelFileProxy final : public mirel2d::FileUtils {
public:
    MirelFileProxy();
    ~MirelFileProxy() override;

    // Empty, with an error line, for a missing file.
    std::string getStringFromFile(const std::string& filename) override;
    mirel2d::Data readFileData(const std::string& filename) override;
    mirel2d::Data readFileDataAtPath(const std::string& path) override;
    // A heap buffer the caller frees, as the toolkit's readers do; null with size 0 for a missing file.
    unsigned char* readFileBytes(const std::string& filename, const char* mode, size_t* size) override;
    // The engine's working folder, with "/" separators and a final "/".
    std::string getWritablePath() const override;
    bool isAbsolutePath(const std::string& path) const override;
    bool isFileExist(const std::string& filename) override;
    // The resource file system's path of the file when it is a file on the disk; empty inside a
    // package.
    std::string getLocalPath(const std::string& fullPath) override;
    bool renameFile(const std::string& directory, const std::string& oldName, const std::string& newName) override;
    bool renameFile(const std::string& oldPath, const std::string& newPath) override;
    bool init() override;

    // The names a read or existence test tries, in order.
    static std::vector<std::string> Candidates(const std::string& name, bool astc);
    // The names the toolkit's own lookup tries: as above, but without ASTC the ".dds" variant is
    // tried only for names outside "ui/" whose extension is not "png".
    static std::vector<std::string> LookupCandidates(const std::string& name, bool astc);

protected:
    bool isFileExistAtPath(const std::string& fullPath) const override;
    // The first candidate of the joined name that exists; empty when none does.
    std::string joinExistingPath(const std::string& directory, const std::string& filename) override;

private:
    // The file at the path as the toolkit's buffer; a missing one is logged by the name asked for.
    mirel2d::Data dataOf(const std::string& path, const std::string& requested) const;
    // The first candidate that opens, read whole; false when none does.
    bool readCandidates(const std::string& name, std::vector<uint8_t>* bytes) const;

    std::vector<uint8_t> textBuffer;
};

// Whether the renderer draws ASTC textures; false without a renderer.
bool AstcTexturesUsed();

}  // namespace zubo::mirelui
