#pragma once

#include <string>

namespace zubo::utils {

// One CSV file of a run. The first write picks a name that no file has yet ("stem.csv", else
// "stem_0.csv", "stem_1.csv" ...), creates it and writes the header; later writes append.
class PerfCsvFile {
public:
    explicit PerfCsvFile(std::string stem) : stem(std::move(stem)) {}

    // False when the file cannot be opened; the row is then dropped.
    bool Write(const std::string& folder, const std::string& header, const std::string& row);

    // Empty until the first write.
    const std::string& Path() const { return path; }

private:
    std::string stem;
    std::string path;
};

}  // namespace zubo::utils
