#pragma once

#include <string>
#include <vector>

#include "engine/filesystem/zip_format.h"

namespace zubo::filesystem {

class ZBRealFile;

namespace zip {

struct CentralEntry {
    CentralHeader header;
    std::string name;
};

// Finds the end record within the archive's last bytes and reads every entry of the central
// directory it points to. False when the end record is missing, when the directory is cut short,
// lies outside the archive or spans disks, or when any entry needs zip64 fields. Costs at most the
// archive's own size.
bool ReadCentralDirectory(ZBRealFile& file, std::vector<CentralEntry>& entries);

}  // namespace zip
}  // namespace zubo::filesystem
