#pragma once

#include <memory>
#include <string>

namespace zubo::filesystem {

class ZBFileLoaderCreator;
class ZBRealFileOpener;

// Process-wide registries of openers and loader creators by tag. The openers "cfile", "mmap",
// "sys" and the creators "discrete", "indexed_discrete", "zpk", "qvt", "zip", "ppk" are there from
// the first use on.
bool RegisterOpener(std::shared_ptr<ZBRealFileOpener> opener);
bool RegisterLoaderCreator(std::shared_ptr<ZBFileLoaderCreator> creator);
// "os" always gives a new "cfile" opener of its own.
std::shared_ptr<ZBRealFileOpener> FindOpener(const std::string& tag);
std::shared_ptr<ZBFileLoaderCreator> FindLoaderCreator(const std::string& tag);

}  // namespace zubo::filesystem
